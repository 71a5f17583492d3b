// libFuzzer target: any bytes as the store's prefs.json load without a fault; whatever is not
// loaded, or loads not clean, is set aside in a file of its own; what loads writes and reads back
// the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearWorkFolder();
  const std::filesystem::path& folder = fuzz::WorkFolder();
  fuzz::WriteFile(folder / "prefs.json", reinterpret_cast<const char*>(data), size);
  engine::LogCapture log;
  engine::Store store(folder);
  if (log.Count(engine::LogLevel::Error) > 0) {
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      kept = kept || entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0 ||
             entry.path().filename().string().rfind(engine::Store::kKeptPrefix, 0) == 0;
    if (!kept)
      fuzz::Broken();
  }
  if (!store.Flush())
    fuzz::Broken();
  const engine::Store again(folder);
  if (again.Keys() != store.Keys())
    fuzz::Broken();
  for (const std::string& key : store.Keys()) {
    if (again.Get(key) != store.Get(key))
      fuzz::Broken();
  }
  return 0;
}
