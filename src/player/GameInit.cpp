/*
 * Brings the game up in stages. OnCreate claims the start-up slot in Game, checks the data tables,
 * creates the managers and hooks up full screen and the mute key; OnEnable opens the first
 * windows, and Update later checks once that they are open. The member flags carry the outcome of
 * one stage to the next, so a duplicate or a failed start opens nothing of its own.
 */
#include "player/GameInit.h"

#include <optional>
#include <string>
#include <utility>

#include "core/BehaviourSingleton.h"
#include "data/achievementData.h"
#include "data/slotsData.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "player/DataMgr.h"
#include "player/DisplaySettings.h"
#include "player/GameMgr.h"
#include "player/LanguageSettings.h"
#include "player/LevelData.h"
#include "player/SoundSettings.h"
#include "res/GameSounds.h"
#include "res/ResourceMgr.h"
#include "res/SoundMgr.h"
#include "ui/UIMgr.h"

GameInit* GameInit::Instance() {
  const Game* game = Game::Existing();
  return game != nullptr ? game->startup.Get() : nullptr;
}

void GameInit::OnCreate() {
  Game& game = Game::Current();
  if (GameInit* first = game.startup.Get(); first != nullptr && first != this) {
    // A duplicate hands its wish for windows to the first instance; the flag stops its own
    // OnEnable from opening them.
    duplicate_ = true;
    if (openWindows)
      first->OpenWindows();
    engine::World::Destroy(&GetNode());
    return;
  }
  game.startup = this;
  GetNode().GetWorld()->KeepAcrossScenes(GetNode());
  game.managerHost = &GetNode();
  UIMgr::Instance().SetWindowRoot(panelParent.Get());
  // Checked before InitMgr because DataMgr::Create loads the profile and starts the minute save,
  // and the level is worked out from one of these tables.
  if (!TablesWhole()) {
    failed_ = true;
    return;
  }
  InitMgr();
  if (engine::App* app = engine::App::Current()) {
    fullscreenHandler_ =
        app->FullscreenChanged().Add([](bool on) { DisplaySettings::Remember(on); });
  }
  if (engine::Ui* ui = engine::Ui::Current()) {
    ui->Events().SetShortcutHandler([](const std::string& typed) {
      if (typed == "m" || typed == "M")
        SoundSettings::ToggleMute();
    });
  }
}

// Stops at the first damaged table, so later ones are not reported. Without a running app the line
// goes to the log instead.
bool GameInit::TablesWhole() {
  for (const std::optional<std::string>& damage :
       {LevelData::Damage(), achievementData::Damage(), slotsData::Damage()}) {
    if (!damage)
      continue;
    const std::string line = "GameInit: " + *damage +
                             "; the game cannot start without it (reinstall the game to bring "
                             "it back); the profile is left as it is";
    if (engine::App* app = engine::App::Current())
      app->Fail(line);
    else
      engine::Log::Error(line);
    return false;
  }
  return true;
}

void GameInit::OnDestroy() {
  // A duplicate or a failed start returns from OnCreate before adding the handler, so it has none
  // to remove.
  if (engine::App* app = engine::App::Current(); app != nullptr && fullscreenHandler_ != 0)
    app->FullscreenChanged().Remove(fullscreenHandler_);
}

// DataMgr comes first because DisplaySettings::Apply reads the profile. OnCreate adds the
// full-screen handler only after this.
void GameInit::InitMgr() {
  DataMgr::Create();
  SoundSettings::Apply();
  LanguageSettings::Apply();
  DisplaySettings::Apply();
  GameMgr::Create();
}

namespace {

constexpr UIType kStartWindows[] = {UIType::RewardShowUI, UIType::GamePanel, UIType::MainPanel};

}  // namespace

void GameInit::OnEnable() {
  if (!duplicate_ && !failed_ && openWindows)
    OpenWindows();
}

void GameInit::OpenWindows() {
  // The flag is set before anything opens, so a repeated OnEnable or a later duplicate does not
  // open the windows again.
  if (std::exchange(windowsOpened_, true))
    return;
  for (UIType type : kStartWindows)
    UIMgr::Instance().Open(type);
  SoundMgr::Instance().PlayBg(GameSounds::kMusic);
}

void GameInit::Update() {
  // Waits until no load is pending, since a window whose template is still loading would look like
  // one that failed.
  if (windowsChecked_ || failed_ || !windowsOpened_ || ResourceMgr::Instance().HasPendingLoads())
    return;
  windowsChecked_ = true;
  for (UIType type : kStartWindows) {
    if (UIMgr::Instance().IsOpen(type))
      continue;
    const std::string name(ToString(type));
    if (engine::App* app = engine::App::Current()) {
      app->Fail("GameInit: the start-up window " + name + " did not open: its template \"" + name +
                "\" cannot be loaded (see above); the game cannot be played without it");
    }
    return;
  }
}

void GameInit::Register(engine::ComponentRegistry& registry) {
  registry.Register<GameInit>("GameInit")
      .Field("panelParent", &GameInit::panelParent)
      .Field("openWindows", &GameInit::openWindows);
}
