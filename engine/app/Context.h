#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/app/AppFacts.h"
#include "engine/app/Part.h"

namespace engine {

// Parts of modules above this one, each defined in its own module.
class App;
struct Clock;
class RoutineScheduler;
class World;
class Ui;
class TweenManager;
class SceneLoader;
class GlyphPages;
class ComponentRegistry;
class Transfers;
struct WorldObjects;
struct KindNameTable;
struct InputQueues;
struct SettingsTable;
struct MainStoreState;
struct AssetRequests;
struct TextureCache;
struct AtlasCache;
struct FontCache;
struct BackgroundState;
struct ParsedTemplates;
struct ActiveScene;
struct ScrambleStream;
struct LayoutControllers;
struct EditedField;
struct AudioDeviceState;
struct StateBehaviourKindTable;

// The state of one running game, every part named here (as Dear ImGui's context is one struct):
// what the engine keeps that is not a constant. Parts of the modules above this one are slots
// (Part) made by their module on first use, or lent by their owner; the made ones end with the
// context, the last made first, so a part that ends may still reach those made before it.
//
// The App owns one and makes it current while it lives, so the calls that are static by nature
// (Time, Input, the main store) reach the running game's state. What is set up before a game
// starts (folders, the settings prefix, the seed) is set on a context of the caller's own, made
// current; an App made then starts from it (TakeSetupFrom). Tests make contexts as they need
// them, several side by side.
class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The context of the running game; nullptr while none is current.
  static Context* Current();
  static void SetCurrent(Context* context);
  // The current context, for calls that only make sense inside a running game: without one, an
  // error line and the process ends (a fault of the caller, not of play).
  static Context& Running();

  // Copies what is set up before a game starts: the folders, the settings prefix, the random
  // stream as it stands and the registries (the parts made with MakeSetup).
  void TakeSetupFrom(const Context& base);

  // The part in `part` (a slot of this context), made from `args` on first use.
  template <class T, class... Args>
  T& Make(Part<T>& part, Args&&... args) {
    return part.Make(order_, std::forward<Args>(args)...);
  }
  // As Make, for a part of the setup (a registry): a context that takes its setup from this one
  // starts with a copy.
  template <class T, class... Args>
  T& MakeSetup(Part<T>& part, Args&&... args) {
    return part.MakeCopyable(order_, std::forward<Args>(args)...);
  }

  // The application's own state above the engine (a game's managers and windows): one object of
  // the application's type T, made at first use and ended before every part of the engine.
  template <class T>
  T& Application() {
    if (application_ == nullptr) {
      std::unique_ptr<T> made;
      if constexpr (std::is_constructible_v<T, Context&>)
        made = std::make_unique<T>(*this);
      else
        made = std::make_unique<T>();
      application_ = {made.release(), [](void* state) { delete static_cast<T*>(state); }};
      applicationType_ = &typeid(T);
    }
    CheckApplication(typeid(T));
    return *static_cast<T*>(application_.get());
  }
  // The application's state, or nullptr while it has not been made.
  template <class T>
  T* FindApplication() const {
    if (application_ == nullptr)
      return nullptr;
    CheckApplication(typeid(T));
    return static_cast<T*>(application_.get());
  }
  // Ends the application's state now (it is made anew at the next use).
  void EndApplication();

  // app: folders, facts, randomness
  // The player's data (the store, the device id); empty until set.
  std::filesystem::path dataDir;
  // The shipped assets.
  std::filesystem::path assetsDir;
  // What the build makes from the assets' sources; unless set, the assets folder.
  std::optional<std::filesystem::path> generatedAssetsDir;
  // The game's one random stream (Random).
  std::mt19937 random;
  // This installation's id, once read from the data folder.
  std::string deviceId;
  // The wall clock, while a test pins it.
  std::optional<LocalClock::time_point> pinnedNow;
  // The prefix of the variables that override settings; none override while it is empty.
  std::string environmentPrefix;

  // loop: lent by the App that owns this context
  Part<App> app;                    // the app itself
  Part<Clock> clock;                // game and real time, frame count, time scale
  Part<RoutineScheduler> routines;  // the routines started on components
  Part<World> world;                // the scene: nodes and their components

  // object
  Part<WorldObjects> objects;     // the handle table of this context's world
  Part<KindNameTable> kindNames;  // the kind names components go by, by type

  // input, assets, settings, store
  Part<InputQueues> input;       // pointer events, keys and text waiting for the next frame
  Part<AssetRequests> requests;  // text assets asked for asynchronously
  Part<SettingsTable> settings;  // the settings file as read
  Part<MainStoreState> store;    // the main key/value store in the data folder

  // tween
  Part<TweenManager> tweens;      // the playing tweens
  Part<ScrambleStream> scramble;  // the letters of scrambling text tweens

  // render
  Part<TextureCache> textures;       // loaded pictures by asset name, and the next texture id
  Part<AtlasCache> atlases;          // read sprite atlases by name
  Part<FontCache> fonts;             // opened fonts by size, the raster scale
  Part<GlyphPages> glyphs;           // the pages the fonts' glyphs are drawn on
  Part<BackgroundState> background;  // the game's colour behind and around the design canvas

  // template
  Part<ComponentRegistry> components;  // component kinds by name: factories and fields
  Part<ParsedTemplates> templates;     // parsed templates and scenes by asset name
  Part<ActiveScene> scene;             // the name of the scene loaded last
  Part<SceneLoader> sceneLoader;       // the scene being loaded asynchronously

  // ui: lent by the interface while it lives
  Part<Ui> ui;                      // event routing, draw list, renderer
  Part<LayoutControllers> layouts;  // enabled layout groups and fitters
  Part<EditedField> editedField;    // the input field being typed into

  // audio, effects, net
  Part<AudioDeviceState> audio;                   // the sound device and its mixer
  Part<StateBehaviourKindTable> stateBehaviours;  // animator state behaviours by kind
  Part<Transfers> transfers;                      // HTTP transfers in flight

 private:
  // A context serves one application type: asking for another is a fault of the caller.
  void CheckApplication(const std::type_info& type) const;

  // After the parts: ends the made ones before they go.
  PartOrder order_;
  std::unique_ptr<void, void (*)(void*)> application_{nullptr, nullptr};
  const std::type_info* applicationType_ = nullptr;
};

// Makes a context current for a scope, then the one current before it again.
class CurrentContext {
 public:
  explicit CurrentContext(Context& context) : previous_(Context::Current()) {
    Context::SetCurrent(&context);
  }
  ~CurrentContext() { Context::SetCurrent(previous_); }
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;

 private:
  Context* previous_;
};

}  // namespace engine
