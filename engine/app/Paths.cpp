/*
 * Computes the folders the game may use and keeps the chosen ones on the running context, so
 * contexts side by side can have different folders. DefaultDataDir collects the environment and
 * the password database entry, then leaves the choice to DataDirFrom, which works from its
 * arguments alone. The getters and setters go through Context::Running and end the process when no
 * context is current; the functions that compute a path or look at the disk need no context.
 */
#include "engine/app/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/app/Context.h"

namespace engine {
namespace {

std::optional<std::filesystem::path> Absolute(const char* text) {
  if (text == nullptr || *text != '/')
    return std::nullopt;
  return std::filesystem::path(text);
}

// The home folder of this process's user in the password database; empty when it has none.
std::string PasswordHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, so 16384 is the starting size then. Each
  // ERANGE doubles the buffer until it has reached 1 MiB: from 16384 that is six doublings.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  // The entry's strings live in the buffer, so the folder is copied into the returned string
  // before the buffer goes.
  return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : "";
}

}  // namespace

std::optional<std::filesystem::path> Paths::DefaultDataDir(std::string_view appId) {
  const char* home = std::getenv("HOME");
  // The database is asked only when HOME cannot be used.
  const std::string passwordHome = Absolute(home) ? "" : PasswordHome();
  // When HOME is usable, passwordHome is empty here and Absolute refuses it.
  return DataDirFrom(appId, std::getenv("XDG_DATA_HOME"), home, passwordHome.c_str());
}

std::optional<std::filesystem::path> Paths::DataDirFrom(std::string_view appId,
                                                        const char* xdgDataHome, const char* home,
                                                        const char* passwordHome) {
  if (const auto xdg = Absolute(xdgDataHome))
    return *xdg / appId;
  for (const char* candidate : {home, passwordHome}) {
    if (const auto folder = Absolute(candidate))
      return *folder / ".local/share" / appId;
  }
  return std::nullopt;
}

const std::filesystem::path& Paths::DataDir() {
  return Context::Running().dataDir;
}

void Paths::SetDataDir(std::filesystem::path dir) {
  Context::Running().dataDir = std::move(dir);
}

const std::filesystem::path& Paths::AssetsDir() {
  return Context::Running().assetsDir;
}

void Paths::SetAssetsDir(std::filesystem::path dir) {
  Context::Running().assetsDir = std::move(dir);
}

const std::filesystem::path& Paths::GeneratedAssetsDir() {
  const Context& context = Context::Running();
  // The fallback is decided at each call, so while nothing is set a later SetAssetsDir moves this
  // folder too.
  return context.generatedAssetsDir ? *context.generatedAssetsDir : context.assetsDir;
}

void Paths::SetGeneratedAssetsDir(std::filesystem::path dir) {
  Context::Running().generatedAssetsDir = std::move(dir);
}

std::filesystem::path Paths::Executable() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

std::vector<std::filesystem::path> Paths::AssetsFoldersBeside(
    const std::filesystem::path& executable, std::string_view appId) {
  const std::filesystem::path dir = executable.parent_path();
  // For /usr/bin/game these are /usr/bin/assets, /usr/share/<id>/assets and /usr/assets.
  return {dir / "assets", (dir.parent_path() / "share" / appId / "assets").lexically_normal(),
          (dir.parent_path() / "assets").lexically_normal()};
}

bool Paths::IsAssetsFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  // With the error code, a missing or unreadable folder answers false instead of throwing.
  return std::filesystem::is_regular_file(dir / "settings.json", ec) &&
         std::filesystem::is_directory(dir / "Scenes", ec);
}

}  // namespace engine
