#include "engine/platform/Paths.h"

#include <cstdlib>

#include "SDL.h"

namespace engine {
namespace {

std::filesystem::path DefaultDataDir() {
  if (char* pref = SDL_GetPrefPath(nullptr, "quorvix")) {
    std::filesystem::path dir(pref);
    SDL_free(pref);
    return dir;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "quorvix";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/quorvix";
}

std::filesystem::path FromEnvironment(const char* name, const char* fallback) {
  if (const char* env = std::getenv(name); env != nullptr && *env != '\0')
    return env;
  return fallback;
}

std::filesystem::path& DataDirSlot() {
  static std::filesystem::path dir;
  return dir;
}

std::filesystem::path& AssetsDirSlot() {
  static std::filesystem::path dir = FromEnvironment("QUORVIX_ASSETS", QUORVIX_ASSETS_DIR);
  return dir;
}

std::filesystem::path& GeneratedAssetsDirSlot() {
  static std::filesystem::path dir =
      FromEnvironment("QUORVIX_GENERATED_ASSETS", QUORVIX_GENERATED_ASSETS_DIR);
  return dir;
}

}  // namespace

const std::filesystem::path& Paths::DataDir() {
  std::filesystem::path& dir = DataDirSlot();
  if (dir.empty())
    dir = DefaultDataDir();
  return dir;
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
  return GeneratedAssetsDirSlot();
}

void Paths::SetGeneratedAssetsDir(std::filesystem::path dir) {
  GeneratedAssetsDirSlot() = std::move(dir);
}

}  // namespace engine
