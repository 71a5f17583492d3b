/*
 * Carries a scene change across frames as a small state machine. Start adds an input-phase hook
 * and asks for the file's text, Read parses it on arrival, and Step builds one root per call, then
 * swaps the scenes one call after the last root. The loader writes to a SceneLoad that it shares
 * with the caller, who polls it. Once a load has begun, success and failure both finish in End,
 * which frees the loader for the next Start.
 */
#include "engine/template/SceneLoad.h"

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/template/Template.h"

namespace engine {

// Steps the one load under way from the app's input phase, before the services phase completes
// the frame's file reads, so the scene is replaced before any component of the frame runs. The
// app stays awake while it loads. One per app, as a part of its context: a load ends with its app.
class SceneLoader {
 public:
  explicit SceneLoader(Context& context) : app_(*context.app.Get()) {}

  bool Busy() const { return load_ != nullptr; }

  std::shared_ptr<const SceneLoad> Start(World& world, std::string_view name) {
    auto load = std::make_shared<SceneLoad>(std::string(name));
    // A refused load comes back marked failed without touching load_, so the one under way carries
    // on.
    if (Busy()) {
      Log::Error("scene " + std::string(name) + ": another scene load is under way");
      load->failed_ = true;
      return load;
    }
    if (!Template::SceneExists(name)) {
      Log::Error("scene " + std::string(name) + ": no such scene");
      load->failed_ = true;
      return load;
    }
    load_ = load;
    world_ = &world;
    stage_ = Stage::Reading;
    hook_ = app_.AddHook(
        App::Phase::Input, [this] { Step(); }, [] { return true; });
    Assets::LoadTextAsync("Scenes/" + std::string(name),
                          [this, load](std::optional<std::string> text) {
                            // The callback shares ownership of its load, so no later load can have
                            // the same address, and text for a load that is no longer current is
                            // dropped.
                            if (load_ == load)
                              Read(text);
                          });
    return load;
  }

 private:
  enum class Stage { Reading, Building, Ready };

  void Read(const std::optional<std::string>& text) {
    if (!text)
      return Fail("cannot be read");
    std::string problem;
    std::optional<nlohmann::json> doc = ParseJsonWithin(*text, kInputJsonLimits, problem);
    if (!doc)
      return Fail("malformed JSON (" + problem + ")");
    // The document moves into doc_ before SceneRoots sees it, because roots_ points inside doc_
    // and is used on later frames.
    doc_ = std::move(*doc);
    roots_ = Template::SceneRoots(doc_, load_->name_);
    if (roots_ == nullptr)
      return Fail({});
    stage_ = Stage::Building;
    load_->progress_ = StepProgress(0);
  }

  // Reading the file counts as one step, each root as one more; all built is exactly 0.9.
  float StepProgress(size_t builtRoots) const {
    // With three roots the progress is 0.225 after the read, then 0.45, 0.675 and 0.9. A scene
    // with no roots goes to 0.9 at once.
    if (builtRoots == roots_->size())
      return 0.9f;
    return 0.9f * static_cast<float>(builtRoots + 1) / static_cast<float>(roots_->size() + 1);
  }

  void Step() {
    if (!load_)
      return;
    // Tested before the building step, so the call that builds the last root never swaps the scene
    // as well.
    if (stage_ == Stage::Ready) {
      Template::ReplaceScene(*world_, load_->name_, std::move(built_));
      load_->progress_ = 1;
      load_->done_ = true;
      return End();
    }
    // roots_ is null until Read has run, so nothing below may be reached while reading.
    if (stage_ != Stage::Building)
      return;
    const size_t total = roots_->size();
    if (built_.size() < total) {
      std::unique_ptr<Node> node =
          Template::Build((*roots_)[built_.size()], "Scenes/" + load_->name_);
      // The roots built so far are destroyed in End, and the world has not been touched yet.
      if (!node)
        return Fail({});
      built_.push_back(std::move(node));
    }
    load_->progress_ = StepProgress(built_.size());
    if (built_.size() == total)
      stage_ = Stage::Ready;
  }

  // An empty `why` means that the Template call has already logged the reason. The load is marked
  // before End, which lets go of it.
  void Fail(const std::string& why) {
    if (!why.empty())
      Log::Error("scene " + load_->name_ + ": " + why);
    load_->failed_ = true;
    End();
  }

  // Clears roots_ along with doc_, which it points into. The caller's SceneLoad keeps its final
  // state.
  void End() {
    app_.RemoveHook(hook_);
    load_.reset();
    built_.clear();
    doc_ = nullptr;
    roots_ = nullptr;
    world_ = nullptr;
  }

  App& app_;
  std::shared_ptr<SceneLoad> load_;
  World* world_ = nullptr;
  App::HookId hook_ = 0;
  Stage stage_ = Stage::Reading;
  nlohmann::json doc_;
  const nlohmann::json* roots_ = nullptr;
  std::vector<std::unique_ptr<Node>> built_;
};

std::shared_ptr<const SceneLoad> SceneLoad::Start(World& world, std::string_view name) {
  App* app = App::Current();
  if (app == nullptr) {
    Log::Error("scene " + std::string(name) + ": no running app");
    auto load = std::make_shared<SceneLoad>(std::string(name));
    load->failed_ = true;
    return load;
  }
  Context& context = app->GetContext();
  return context.Make(context.sceneLoader, context).Start(world, name);
}

bool SceneLoad::Busy() {
  const App* app = App::Current();
  const SceneLoader* loader = app != nullptr ? app->GetContext().sceneLoader.Get() : nullptr;
  return loader != nullptr && loader->Busy();
}

}  // namespace engine
