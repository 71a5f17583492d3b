#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// Folders the engine reads and writes. Both are fixed before the game starts.
class Paths {
 public:
  // Where the store and other per-user files live: --data-dir, else the platform's per-user
  // folder ($XDG_DATA_HOME/quorvix, or ~/.local/share/quorvix without it).
  static const std::filesystem::path& DataDir();
  static void SetDataDir(std::filesystem::path dir);
  // The per-user folder DataDir falls back to; only computed, nothing is made.
  static std::filesystem::path DefaultDataDir();

  // The shipped assets folder: set at start-up, else $QUORVIX_ASSETS.
  static const std::filesystem::path& AssetsDir();
  static void SetAssetsDir(std::filesystem::path dir);

  // Assets the build makes from sources in assets/ (the binary tables), searched after AssetsDir;
  // unless set, the same folder (a built or installed assets folder holds both).
  static const std::filesystem::path& GeneratedAssetsDir();
  static void SetGeneratedAssetsDir(std::filesystem::path dir);

  // The running executable (empty when the system cannot say).
  static std::filesystem::path Executable();
  // Folders that may hold the assets of `executable`, in the order to try them: beside it (a
  // portable copy), the install prefix's share/quorvix/assets, and the build folder's assets.
  static std::vector<std::filesystem::path> AssetsFoldersBeside(
      const std::filesystem::path& executable);
  // Whether `dir` looks like a complete assets folder (settings and scenes).
  static bool IsAssetsFolder(const std::filesystem::path& dir);
};

}  // namespace engine
