// libFuzzer target: any bytes as assets/settings.json are read or refused with an error line,
// without a fault.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/app/Paths.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::WorkFolder();
  fuzz::WriteFile(folder / "settings.json", reinterpret_cast<const char*>(data), size);
  engine::Paths::SetAssetsDir(folder);
  engine::LogCapture log;
  // The settings are read once per app: a new one per input reads the file afresh.
  engine::App app;
  for (const char* key : {"profile_key", "font_cjk", "time_url", ""})
    engine::Settings::Get(key);
  return 0;
}
