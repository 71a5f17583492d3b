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

std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("QUORVIX_ASSETS"); env != nullptr && *env != '\0') {
    return env;
  }
  return QUORVIX_ASSETS_DIR;
}

std::filesystem::path& DataDirSlot() {
  static std::filesystem::path dir;
  return dir;
}

std::filesystem::path& AssetsDirSlot() {
  static std::filesystem::path dir = DefaultAssetsDir();
  return dir;
}

}  // namespace

const std::filesystem::path& Paths::DataDir() {
  std::filesystem::path& dir = DataDirSlot();
  if (dir.empty()) dir = DefaultDataDir();
  return dir;
}

void Paths::SetDataDir(std::filesystem::path dir) { DataDirSlot() = std::move(dir); }

const std::filesystem::path& Paths::AssetsDir() { return AssetsDirSlot(); }

void Paths::SetAssetsDir(std::filesystem::path dir) { AssetsDirSlot() = std::move(dir); }

}  // namespace engine
