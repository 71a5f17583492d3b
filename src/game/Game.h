#pragma once

#include <vector>

#include "engine/app/Part.h"
#include "engine/object/Object.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

class AchiveMgr;
struct AnalyticsState;
struct AtlasReading;
class BehaviourManager;
class CoroutineMgr;
class DataMgr;
class DelayMgr;
class EffectMgr;
struct EventCenter2State;
struct EventCenterState;
class GameInit;
class GameMgr;
class GamePanel;
class Lang;
class LevelData;
class ListPools;
class NetWorkHttp;
class PoolMgr;
class ResourceMgr;
class RewardShowUI;
class SceneMgr;
class SingletonBase;
class SlotsMgr;
class SoundMgr;
class UIComponentAnim;
class UIMgr;
class UITweener;
class UpdateMgr;
class achievementData;
class slotsData;
template <class T>
struct TableSlot;

// One running game: every manager, window handle, table, event bus and pool of the game, so
// two games never share state. The app's engine context owns it (its application state), made
// at first use and ended before the engine's parts, with its context current. Each part is made
// the first time its manager's Instance() asks for it; component managers stay components of
// the world, the game holding their handles.
class Game {
 public:
  Game() = default;
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The game of the running app's context, made on first use (also while it ends, so a part
  // ending may still reach the others).
  static Game& Current();
  // The current context's game when one is made (or ending); never makes one.
  static Game* Existing();

  // QUORVIX_DEBUG_PRINT set to anything but "" or "0": a developer's switch for every game.
  static bool DebugPrintFromEnvironment();

  // The part, made on first use; the order ends it.
  template <class T>
  T& Made(engine::Part<T> Game::*part) {
    return (this->*part).Make(order_);
  }

  // Calls Uninit, last first, on the managers whose Init ran, when the game ends.
  void Inited(SingletonBase& manager) { inited_.push_back(&manager); }
  // Destroys the component manager's node when the game ends while its world lives on.
  void Hosts(engine::Component& manager);

  // Plain managers (Singleton).
  engine::Part<DataMgr> data;                 // the player's profile, saved and restored
  engine::Part<UIMgr> windows;                // the open windows and their stack
  engine::Part<SceneMgr> scenes;              // scene changes through the loading screen
  engine::Part<EffectMgr> effects;            // the screen effects (snow, smoke)
  engine::Part<Lang> lang;                    // the texts of the chosen language
  engine::Part<AchiveMgr> achievements;       // achievement progress and rewards
  engine::Part<SlotsMgr> slotsMachine;        // the slots mini-game's draws
  engine::Part<UIComponentAnim> widgetAnims;  // the widgets' running value and colour animations

  // Component managers: components of the world, under the start-up node.
  engine::Handle<engine::Node> managerHost;     // the node the component managers live under
  engine::Handle<DelayMgr> delays;              // delayed calls
  engine::Handle<PoolMgr> pools;                // pools of template-made nodes
  engine::Handle<ResourceMgr> resources;        // loaded assets and pending loads
  engine::Handle<SoundMgr> sound;               // music and sound effects
  engine::Handle<UpdateMgr> updates;            // per-frame, per-second and per-minute calls
  engine::Handle<CoroutineMgr> coroutines;      // routines not owned by a window
  engine::Handle<GameMgr> lifecycle;            // pause and quit saves
  engine::Handle<NetWorkHttp> http;             // HTTP requests
  engine::Handle<BehaviourManager> behaviours;  // moves driven by the update dispatcher

  // Tables, loaded on first use.
  engine::Part<TableSlot<LevelData>> levelTable;              // the levels
  engine::Part<TableSlot<slotsData>> slotsTable;              // the slots' prizes
  engine::Part<TableSlot<achievementData>> achievementTable;  // the achievements

  // Events and pools.
  engine::Part<EventCenterState> events;    // the listeners of the event bus
  engine::Part<EventCenter2State> events2;  // the listener lists of the second bus
  engine::Part<ListPools> lists;            // reusable lists, one pool per element type

  // The current screens and running callbacks.
  engine::Handle<GameInit> startup;          // the start-up component of the start scene
  engine::Handle<GamePanel> boardScreen;     // the open board screen
  engine::Handle<RewardShowUI> rewardPopup;  // the open reward popup
  engine::Handle<UITweener> runningTweener;  // the tweener whose finish calls are running

  // Diagnostics.
  bool debugPrint = DebugPrintFromEnvironment();  // whether the plain Print lines are written

  // Services.
  engine::Part<AnalyticsState> analytics;   // the attribution SDK and whether it started
  engine::Part<AtlasReading> atlasReading;  // how sprite atlases are read

 private:
  std::vector<SingletonBase*> inited_;                     // managers whose Init ran, in that order
  std::vector<engine::Handle<engine::Component>> hosted_;  // component managers, in that order
  engine::PartOrder order_;                                // ends the parts made, the last first
};
