#include "FuzzSupport.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "GameHost.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"

namespace fuzz {
namespace {

// Made on first use, removed with everything in it when the process exits.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvix-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& WorkFolder() {
  static const Folder folder;
  return folder.path;
}

void ClearWorkFolder() {
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder()))
    std::filesystem::remove_all(entry.path());
}

void WriteFile(const std::filesystem::path& file, const char* bytes, size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(size));
  if (!out)
    std::abort();
}

}  // namespace fuzz

// Every target finds the assets the build gathered (the settings, templates, tables) as the
// game does: beside its build folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // What is set up here, every target's apps start from; it lives as long as the process.
  static engine::Context setup;
  engine::Context::SetCurrent(&setup);
  for (const std::filesystem::path& dir :
       engine::Paths::AssetsFoldersBeside(engine::Paths::Executable(), GameName().id)) {
    if (engine::Paths::IsAssetsFolder(dir)) {
      engine::Paths::SetAssetsDir(dir);
      break;
    }
  }
  return 0;
}
