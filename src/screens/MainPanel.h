#pragma once

#include <any>

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "player/PlayerInfo.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The HUD over the board: score, best score, level with its bar, balances, energy, and the
// skill, restart and achievement buttons. It shows what DataMgr holds: labels are refreshed from
// the profile when the game's events announce a change, never from the events' payloads.
class MainPanel : public UIBase {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  engine::Handle<engine::Label> Text_Energy;
  engine::Handle<engine::Button> Btn_AddEnergy;
  engine::Handle<engine::Button> Btn_Refresh;
  engine::Handle<engine::Button> Btn_Replace;
  engine::Handle<engine::Button> Btn_Knap;
  engine::Handle<engine::Button> Btn_Skill;
  engine::Handle<engine::Button> Btn_Gold;
  engine::Handle<engine::Label> Text_Gold;
  engine::Handle<engine::Button> Btn_Dollar;
  engine::Handle<engine::Label> Text_Dollar;
  engine::Handle<engine::Label> Text_MaxScore;
  engine::Handle<engine::Label> Text_Level;
  engine::Handle<engine::Label> Text_NextLevel;
  engine::Handle<engine::Label> Text_Scrore;
  engine::Handle<engine::Button> Btn_Setting;
  engine::Handle<engine::Button> Btn_Restart;
  engine::Handle<engine::Button> Btn_Achivement;
  engine::Handle<engine::Image> Img_SliderFill;
  engine::Handle<engine::Button> Btn_GM;

  // DataMgr's profile record, taken when the window is created.
  PlayerInfo* playerInfo = nullptr;
  // The progress the bar shows, as level plus fraction (4.25: a quarter through level 4); -1
  // until the first animated change.
  float nowSliderProgess = -1;
  engine::Handle<engine::Tween> sliderTw;

  // Binds the widgets by child path, hides Btn_GM and attaches the button actions.
  void OnCreate() override;
  // Subscribes to the seven events of the HUD; OnDisable removes the same seven.
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Every label from the profile and the bar at once, without animation.
  void Open(const std::any& data) override;
  void AddEventListener();

  // Moves the bar for a score change of `value`: at once for 0, else over 0.5 s from where it is,
  // wrapping at each level boundary it crosses.
  void SetSlider(int value);

  static constexpr float kSliderDuration = 0.5f;

 private:
  void OnDollarChanged(float value);
  void OnGoldChanged(int value);
  void OnLevelChanged(int value);
  void OnScoreChanged(int value);
  void OnEnergyChanged(int value);
  void OnMaxScoreChanged();
  void OnGuideLevelEnd() {}

  // The refresh skill: the ten smallest tiles to the top rows, the lower ones reshuffled below the
  // two largest kinds, then the board drops in again.
  void Refresh();
  // Sets the board's waiting flag, then opens the skill's window.
  void StartSkill(bool replace);
  // Asks through the confirm window before Restart: a slip of the finger costs nothing.
  void AskRestart();
  // Score 0, the board emptied and its saved copy cleared, a new board dropped in.
  void Restart();

  void SetFill(float progress);
  // The gold label: the profile's gold less the coins still flying, never counting down while
  // they fly.
  void ShowGold();
  void PulseLevel();

  int shownGold_ = 0;
};
