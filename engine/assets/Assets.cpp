#include "engine/assets/Assets.h"

#include <array>
#include <deque>
#include <memory>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 7> kExtensions = {".json", ".txt", ".bytes", ".png",
                                                         ".ogg",  ".wav", ".csv"};

struct Request {
  std::string name;
  Assets::TextCallback done;
};

std::deque<Request>& Pending() {
  static std::deque<Request> pending;
  return pending;
}

// Joins the running app's services phase once; the hook owns the token, so a new app joins
// again.
void JoinServices() {
  static std::weak_ptr<App*> joined;
  App* app = App::Current();
  if (app == nullptr)
    return;
  if (const std::shared_ptr<App*> token = joined.lock(); token && *token == app)
    return;
  auto token = std::make_shared<App*>(app);
  joined = token;
  app->AddHook(
      App::Phase::Services, [token] { Assets::Update(); },
      [] { return Assets::PendingCount() > 0; });
}

// Anything but a folder: a FIFO or device under an asset's name is found, and LoadText refuses it
// by name instead of calling the asset missing.
bool IsEntry(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

std::optional<std::filesystem::path> Assets::Resolve(std::string_view name) {
  const std::filesystem::path relative(name);
  if (name.empty() || relative.is_absolute())
    return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") {
      Log::Error("assets: refusing a name outside the assets folder: " + std::string(name));
      return std::nullopt;
    }
  }
  for (const std::filesystem::path* root : {&Paths::AssetsDir(), &Paths::GeneratedAssetsDir()}) {
    const std::filesystem::path base = *root / relative;
    if (IsEntry(base))
      return base;
    for (std::string_view ext : kExtensions) {
      std::filesystem::path candidate = base;
      candidate += ext;
      if (IsEntry(candidate))
        return candidate;
    }
  }
  return std::nullopt;
}

bool Assets::Exists(std::string_view name) {
  return Resolve(name).has_value();
}

std::optional<std::string> Assets::LoadText(std::string_view name) {
  const auto path = Resolve(name);
  if (!path) {
    Log::Error("assets: missing asset \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  std::string problem;
  std::optional<std::string> bytes = ReadRegularFile(*path, kMaxBytes, problem);
  if (!bytes)
    Log::Error("assets: cannot read " + path->string() + " (" + problem + ")");
  return bytes;
}

void Assets::LoadTextAsync(std::string_view name, TextCallback done) {
  Pending().push_back({std::string(name), std::move(done)});
  JoinServices();
}

size_t Assets::PendingCount() {
  return Pending().size();
}

void Assets::Update() {
  // Requests made by the callbacks below wait for the next frame.
  size_t count = Pending().size();
  while (count-- > 0 && !Pending().empty()) {
    Request request = std::move(Pending().front());
    Pending().pop_front();
    if (request.done)
      request.done(LoadText(request.name));
  }
}

void Assets::Reset() {
  Pending().clear();
}

}  // namespace engine
