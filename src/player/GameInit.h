#pragma once

#include "engine/object/Component.h"
#include "engine/object/EventList.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"

namespace engine {
class ComponentRegistry;
}

// The start-up component of the start scene. When created it becomes its game's one start-up
// component, keeps its node across scenes, makes that node the game's host of every component
// manager and creates the managers: DataMgr (the profile, before any window opens) and then
// GameMgr. When first enabled it opens the three windows that stay for the whole run: the reward
// popup, the board and the HUD, and starts the music. The profile's sound, language and display
// settings apply from the start, M mutes or unmutes from anywhere, and the full screen, however it
// is switched, is kept in the profile. The game cannot be played without them: once their loads are
// over, one that did not open fails the run (App::Fail), naming its template. Nor without its
// tables (levels, achievements, slots): one that cannot be loaded whole, or has no rows, fails the
// run before any manager is made, so nothing reads the profile against it or saves it.
//
// A scene that does without the game's windows (the developer entry screen) sets openWindows
// off. A later scene's start-up component finds the first one alive and hands over to it: its
// node goes, and the first one opens the windows if the later one asks for them.
class GameInit : public engine::Component {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  static GameInit* Instance();

  void OnCreate() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Where the window manager places every window (a template setting).
  engine::Handle<engine::Node> panelParent;
  bool openWindows = true;

 private:
  // The required tables loaded whole; else the run fails, naming the file.
  static bool TablesWhole();
  static void InitMgr();
  void OpenWindows();

  bool windowsOpened_ = false;
  bool duplicate_ = false;
  bool failed_ = false;
  bool windowsChecked_ = false;
  engine::EventList<bool>::Id fullscreenHandler_ = 0;
};
