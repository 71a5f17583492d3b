/*
 * Keeps the program's data and assets folders in function-local statics and works out default
 * places for them. The data and assets folders are empty paths until their setters run, so these
 * come first at start-up; access takes no lock. The other functions only compute paths or look at
 * the disk, and make no folder.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  // A variable set to nothing counts as unset; an empty XDG_DATA_HOME would otherwise give a path
  // relative to the working folder.
  if (const char* env = std::getenv(name); env != nullptr && *env != '\0')
    return std::filesystem::path(env);
  return std::nullopt;
}

std::filesystem::path& DataDirSlot() {
  static std::filesystem::path dir;
  return dir;
}

std::filesystem::path& AssetsDirSlot() {
  static std::filesystem::path dir;
  return dir;
}

std::optional<std::filesystem::path>& GeneratedAssetsDirSlot() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

}  // namespace

std::filesystem::path Paths::DefaultDataDir(std::string_view appId) {
  // What SDL_GetPrefPath gives on Linux, without making the folder.
  if (const auto xdg = FromEnvironment("XDG_DATA_HOME"))
    return *xdg / appId;
  return FromEnvironment("HOME").value_or(".") / ".local/share" / appId;
}

const std::filesystem::path& Paths::DataDir() {
  return DataDirSlot();
}

void Paths::SetDataDir(std::filesystem::path dir) {
  DataDirSlot() = std::move(dir);
}

const std::filesystem::path& Paths::AssetsDir() {
  return AssetsDirSlot();
}

void Paths::SetAssetsDir(std::filesystem::path dir) {
  AssetsDirSlot() = std::move(dir);
}

const std::filesystem::path& Paths::GeneratedAssetsDir() {
  // Chosen on each call, so without a folder of its own this follows a later SetAssetsDir.
  const std::optional<std::filesystem::path>& dir = GeneratedAssetsDirSlot();
  return dir ? *dir : AssetsDir();
}

void Paths::SetGeneratedAssetsDir(std::filesystem::path dir) {
  GeneratedAssetsDirSlot() = std::move(dir);
}

std::filesystem::path Paths::Executable() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

std::vector<std::filesystem::path> Paths::AssetsFoldersBeside(
    const std::filesystem::path& executable, std::string_view appId) {
  const std::filesystem::path dir = executable.parent_path();
  // For /usr/bin/game these are /usr/bin/assets, /usr/share/<appId>/assets and /usr/assets.
  return {dir / "assets", (dir.parent_path() / "share" / appId / "assets").lexically_normal(),
          (dir.parent_path() / "assets").lexically_normal()};
}

bool Paths::IsAssetsFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  // With `ec` passed, a folder that cannot be examined gives false instead of an exception.
  return std::filesystem::is_regular_file(dir / "settings.json", ec) &&
         std::filesystem::is_directory(dir / "Scenes", ec);
}

}  // namespace engine
