/*
 * Turns asset names into files under the assets folders and reads them, at once or on a later
 * frame. LoadTextAsync only queues a request in the running context; Complete later takes it from
 * the queue, reads it through LoadText and hands the result to its callback. The queue is made on
 * first use, by PendingCount and Update as well, and that is when it joins the app's services
 * phase.
 */
#include "engine/assets/Assets.h"

#include <array>
#include <deque>
#include <memory>

#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/platform/FileRead.h"

namespace engine {
namespace {

// The order is the precedence: with both Level.json and Level.txt in a folder, "Level" means the
// first.
constexpr std::array<std::string_view, 7> kExtensions = {".json", ".txt", ".bytes", ".png",
                                                         ".ogg",  ".wav", ".csv"};

struct Request {
  std::string name;
  Assets::TextCallback done;
};

}  // namespace

// The running app's requests, as a part of its context; made with the app's services hook.
struct AssetRequests {
  explicit AssetRequests(Context& context) {
    // The hook is joined only at this moment; if the context has no app now, requests wait for a
    // call to Update.
    if (App* app = context.app.Get()) {
      app->AddHook(
          App::Phase::Services, [this] { Complete(); }, [this] { return !pending.empty(); });
    }
  }
  void Complete() {
    // Requests made by the callbacks below wait for the next frame.
    size_t count = pending.size();
    // A callback may itself call Update and drain the queue. With three requests, the first
    // callback doing so leaves count at 2 and nothing pending, so emptiness is checked too.
    while (count-- > 0 && !pending.empty()) {
      // Taken off the queue before its callback runs, so a nested Update cannot complete it twice.
      Request request = std::move(pending.front());
      pending.pop_front();
      if (request.done)
        request.done(Assets::LoadText(request.name));
    }
  }
  std::deque<Request> pending;
};

namespace {

AssetRequests& Requests() {
  Context& context = Context::Running();
  return context.Make(context.requests, context);
}

std::deque<Request>& Pending() {
  return Requests().pending;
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
  // An absolute path joined to a root would replace the root.
  if (name.empty() || relative.is_absolute())
    return std::nullopt;
  // Whole path components are compared: "a..b" passes, while "Data/../x" is refused even though it
  // stays inside.
  for (const auto& part : relative) {
    if (part == "..") {
      Log::Error("assets: refusing a name outside the assets folder: " + std::string(name));
      return std::nullopt;
    }
  }
  // The shipped folder is tried with every extension before the generated one, so its Level.json
  // wins over a generated file named exactly "Level".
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
  // The name is copied because the caller's view may be gone by the time the request completes.
  Pending().push_back({std::string(name), std::move(done)});
}

size_t Assets::PendingCount() {
  return Pending().size();
}

void Assets::Update() {
  Requests().Complete();
}

}  // namespace engine
