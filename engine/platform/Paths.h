#pragma once

#include <filesystem>

namespace engine {

// Folders the engine reads and writes. Both are fixed before the game starts.
class Paths {
 public:
  // Where the store and other per-user files live: --data-dir, else the platform's per-user
  // folder ($XDG_DATA_HOME/quorvix or ~/.local/share/quorvix on Linux).
  static const std::filesystem::path& DataDir();
  static void SetDataDir(std::filesystem::path dir);

  // The shipped assets/ folder: $QUORVIX_ASSETS, else the folder the build was configured with.
  static const std::filesystem::path& AssetsDir();
  static void SetAssetsDir(std::filesystem::path dir);

  // Assets the build makes from sources in assets/ (the binary tables): searched after
  // AssetsDir. $QUORVIX_GENERATED_ASSETS, else the build folder's assets/.
  static const std::filesystem::path& GeneratedAssetsDir();
  static void SetGeneratedAssetsDir(std::filesystem::path dir);
};

}  // namespace engine
