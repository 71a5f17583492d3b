#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Folders the engine reads and writes, those of the current context (Context::Running): set on
// it before the game starts.
class Paths {
 public:
  // Where the store and other per-user files live: --data-dir, else the platform's per-user
  // folder for the program; empty until set.
  static const std::filesystem::path& DataDir();
  static void SetDataDir(std::filesystem::path dir);
  // The platform's per-user folder of the program `appId`, from this process's environment and
  // its user's entry in the password database (DataDirFrom); only computed, nothing is made.
  static std::optional<std::filesystem::path> DefaultDataDir(std::string_view appId);
  // $XDG_DATA_HOME/<id>, else <home>/.local/share/<id> where home is $HOME, else the user's home
  // in the password database. Only absolute paths count (a relative or empty one is ignored, as
  // the XDG base directory rules say), so the folder never depends on the current directory;
  // nothing when none is left. Each argument may be null.
  static std::optional<std::filesystem::path> DataDirFrom(std::string_view appId,
                                                          const char* xdgDataHome, const char* home,
                                                          const char* passwordHome);

  // The shipped assets folder, set at start-up.
  static const std::filesystem::path& AssetsDir();
  static void SetAssetsDir(std::filesystem::path dir);

  // Assets the build makes from sources in assets/ (the binary tables), searched after AssetsDir;
  // unless set, the same folder (a built or installed assets folder holds both).
  static const std::filesystem::path& GeneratedAssetsDir();
  static void SetGeneratedAssetsDir(std::filesystem::path dir);

  // The running executable (empty when the system cannot say).
  static std::filesystem::path Executable();
  // Folders that may hold the assets of `executable` of the program `appId`, in the order to try
  // them: beside it (a portable copy), the install prefix's share/<id>/assets, and the build
  // folder's assets.
  static std::vector<std::filesystem::path> AssetsFoldersBeside(
      const std::filesystem::path& executable, std::string_view appId);
  // Whether `dir` looks like a complete assets folder (settings and scenes).
  static bool IsAssetsFolder(const std::filesystem::path& dir);
};

}  // namespace engine
