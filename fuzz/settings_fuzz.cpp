// libFuzzer target: any bytes as assets/settings.json are read or refused with an error line,
// without a fault.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::WorkFolder();
  fuzz::WriteFile(folder / "settings.json", reinterpret_cast<const char*>(data), size);
  engine::Paths::SetAssetsDir(folder);
  engine::Settings::Reload();
  engine::LogCapture log;
  for (const char* key : {"profile_key", "font_cjk", "time_url", ""})
    engine::Settings::Get(key);
  return 0;
}
