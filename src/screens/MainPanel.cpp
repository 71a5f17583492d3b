/*
 * Keeps the labels, buttons and level bar of the HUD in step with the profile. OnCreate finds the
 * widgets, takes playerInfo and adds the button actions; Open then fills the display, and events
 * refresh it while the panel is enabled. The handlers read the current figures from the profile
 * and use the value they are passed, if at all, to choose between a plain update and an effect.
 * Gold is also looked at in LateUpdate, because the reward popup has a say in how much of it
 * shows. The refresh, skill and restart actions go through IdleBoard, which turns them away while
 * a turn plays.
 */
#include "screens/MainPanel.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "core/EventCenter.h"
#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "player/DataMgr.h"
#include "player/LevelData.h"
#include "res/GameSounds.h"
#include "res/Lang.h"
#include "screens/ConfirmPanel.h"
#include "screens/GamePanel.h"
#include "screens/RewardShowUI.h"
#include "ui/UIMgr.h"
#include "util/debug/Print.h"
#include "util/math/Saturating.h"
#include "util/node/FuncExtend.h"
#include "widgets/ScriptFacade.h"

namespace {

constexpr const char* kBusyText = "正在动画中~~~~~~~~~~";
constexpr float kPulseScale = 1.3f;
// The whole pulse, out and back; each half gets 0.15 seconds.
constexpr float kPulseTime = 0.3f;

// The board when a button may act on it: none while there is no board or a turn plays.
BoardModel* IdleBoard() {
  GamePanel* panel = GamePanel::Instance();
  if (panel == nullptr)
    return nullptr;
  // A click during a turn is dropped with a log line, not kept for later.
  if (panel->Board().isTweening) {
    Print::Log(kBusyText);
    return nullptr;
  }
  return &panel->Board();
}

// The profile's dollar double as it stands, up to 15 significant digits.
std::string DollarText(double dollar) {
  char text[32];
  // Fifteen digits hide the rounding noise of a double: 0.1 + 0.2 shows as 0.3, not
  // 0.30000000000000004.
  std::snprintf(text, sizeof text, "%.15g", dollar);
  return text;
}

// Level plus fraction through it for a score; nothing for a level the table has no row for.
std::optional<float> ProgressOf(const LevelData& table, int score) {
  int start = 0;
  // `start` receives the score at which the level begins. If level 4 begins at 300 and spans 200,
  // a score of 350 gives 50 / 200 + 4 = 4.25.
  const int level = table.GetLevelByScore(score, start);
  const LevelEntity* row = table.Get(LevelData::GetCfgLevel(level));
  // A span of zero would divide by zero and a negative one would turn the fraction round, so both
  // count as no row.
  if (row == nullptr || row->Value <= 0)
    return std::nullopt;
  // 64 bits: a table with negative spans starts a level below zero.
  return static_cast<float>(int64_t{score} - start) / static_cast<float>(row->Value) +
         static_cast<float>(level);
}

// The action with the button's sound before it.
std::function<void()> Clicked(std::function<void()> action) {
  return [action = std::move(action)] {
    GameSounds::Play(GameSounds::kButton);
    action();
  };
}

template <class T>
void Bind(engine::Node& root, engine::Handle<T>& field, const char* path) {
  // A widget that is not found leaves its handle empty and is logged here once; the code that uses
  // the handles tests them, so the rest of the panel goes on working.
  field = FuncExtend::GetChildComponent<T>(root, path);
  if (!field)
    engine::Log::Error(std::string("MainPanel: no widget at ") + path);
}

template <class T>
void SetText(engine::Handle<engine::Label>& label, const T& value) {
  if (engine::Label* shown = label.Get())
    shown->SetText(value);
}

}  // namespace

void MainPanel::OnCreate() {
  engine::Node& root = GetNode();
  Bind(root, Text_Energy, "RightTopBg/EnergyImg/Text_Energy");
  Bind(root, Btn_AddEnergy, "RightTopBg/EnergyImg/Btn_AddEnergy");
  Bind(root, Btn_Refresh, "Skills/Grid_Skill/Btn_Refresh");
  Bind(root, Btn_Replace, "Skills/Grid_Skill/Btn_Replace");
  Bind(root, Btn_Knap, "Skills/Grid_Skill/Btn_Knap");
  Bind(root, Btn_Skill, "Skills/Grid_Skill/Btn_Skill");
  Bind(root, Btn_Gold, "LeftTopBg/Btn_Gold");
  Bind(root, Text_Gold, "LeftTopBg/Btn_Gold/Text_Gold");
  Bind(root, Btn_Dollar, "LeftTopBg/Btn_Dollar");
  Bind(root, Text_Dollar, "LeftTopBg/Btn_Dollar/Text_Dollar");
  Bind(root, Text_MaxScore, "Level/MaxScore/MaxScoreBg/Text_MaxScore");
  Bind(root, Text_Level, "Level/Text_Level");
  Bind(root, Text_NextLevel, "Level/Text_NextLevel");
  Bind(root, Text_Scrore, "Score/Text_Scrore");
  Bind(root, Btn_Setting, "Btn_Setting");
  Bind(root, Btn_Restart, "Btn_Restart");
  Bind(root, Btn_Achivement, "Btn_Achivement");
  Bind(root, Img_SliderFill, "Level/LevelSlider/Img_SliderFill");
  Bind(root, Btn_GM, "Btn_GM");
  if (engine::Button* gm = Btn_GM.Get())
    gm->GetNode().SetActive(false);
  // Set here because Open, LateUpdate and the handlers use the pointer without a null test.
  playerInfo = &DataMgr::Instance().playerInfo;
  // Comes after the Bind calls, since it reads the button handles they fill.
  AddEventListener();
}

void MainPanel::OnEnable() {
  EventCenter::AddListener(EventCenterType::E_DollarChanged, {this, &MainPanel::OnDollarChanged});
  EventCenter::AddListener(EventCenterType::E_GoldChanged, {this, &MainPanel::OnGoldChanged});
  EventCenter::AddListener(EventCenterType::E_LevelChanged, {this, &MainPanel::OnLevelChanged});
  EventCenter::AddListener(EventCenterType::E_ScoreChanged, {this, &MainPanel::OnScoreChanged});
  EventCenter::AddListener(EventCenterType::E_EnergyChanged, {this, &MainPanel::OnEnergyChanged});
  EventCenter::AddListener(EventCenterType::E_MaxScoreChanged,
                           {this, &MainPanel::OnMaxScoreChanged});
  EventCenter::AddListener(EventCenterType::E_GuideLevelEnd, {this, &MainPanel::OnGuideLevelEnd});
}

// Has to name the same events, objects and methods as OnEnable; a pair missing here would leave
// its handler running on a disabled panel.
void MainPanel::OnDisable() {
  EventCenter::RemoveListener(EventCenterType::E_DollarChanged,
                              {this, &MainPanel::OnDollarChanged});
  EventCenter::RemoveListener(EventCenterType::E_GoldChanged, {this, &MainPanel::OnGoldChanged});
  EventCenter::RemoveListener(EventCenterType::E_LevelChanged, {this, &MainPanel::OnLevelChanged});
  EventCenter::RemoveListener(EventCenterType::E_ScoreChanged, {this, &MainPanel::OnScoreChanged});
  EventCenter::RemoveListener(EventCenterType::E_EnergyChanged,
                              {this, &MainPanel::OnEnergyChanged});
  EventCenter::RemoveListener(EventCenterType::E_MaxScoreChanged,
                              {this, &MainPanel::OnMaxScoreChanged});
  EventCenter::RemoveListener(EventCenterType::E_GuideLevelEnd,
                              {this, &MainPanel::OnGuideLevelEnd});
}

void MainPanel::Open(const std::any& data) {
  UIBase::Open(data);
  const DataMgr& dataMgr = DataMgr::Instance();
  SetText(Text_Dollar, DollarText(playerInfo->dollar));
  // Starts from the full balance, so that ShowGold does not go on from a figure left by an earlier
  // opening.
  shownGold_ = playerInfo->gold;
  ShowGold();
  SetText(Text_Level, std::to_string(dataMgr.CurrLevel()));
  SetText(Text_NextLevel, std::to_string(SaturatingAdd(dataMgr.CurrLevel(), 1)));
  SetText(Text_Energy, std::to_string(playerInfo->energy));
  OnMaxScoreChanged();
  // Zero stands for no gain, which makes SetSlider place the bar at once instead of moving it.
  OnScoreChanged(0);
}

void MainPanel::AddEventListener() {
  // Not wrapped in Clicked: Refresh plays the skill sound itself, and only when the board reports
  // success.
  ScriptFacade::AddButtonListener(Btn_Refresh.Get(), [this] { Refresh(); });
  ScriptFacade::AddButtonListener(Btn_Replace.Get(), Clicked([this] { StartSkill(true); }));
  ScriptFacade::AddButtonListener(Btn_Knap.Get(), Clicked([this] { StartSkill(false); }));
  ScriptFacade::AddButtonListener(Btn_Skill.Get(), [] {});
  ScriptFacade::AddButtonListener(Btn_Gold.Get(), [] {});
  ScriptFacade::AddButtonListener(Btn_Dollar.Get(), [] {});
  ScriptFacade::AddButtonListener(Btn_Setting.Get(),
                                  Clicked([] { UIMgr::Instance().Open(UIType::SettingPanel); }));
  ScriptFacade::AddButtonListener(Btn_Restart.Get(), Clicked([this] { AskRestart(); }));
  ScriptFacade::AddButtonListener(Btn_Achivement.Get(),
                                  Clicked([] { UIMgr::Instance().Open(UIType::AchivePanel); }));
}

void MainPanel::Refresh() {
  BoardModel* board = IdleBoard();
  if (board == nullptr)
    return;
  DataMgr::Instance().CountSkillUse();
  if (board->Refresh())
    GameSounds::Play(GameSounds::kSkill);
}

void MainPanel::StartSkill(bool replace) {
  BoardModel* board = IdleBoard();
  if (board == nullptr)
    return;
  // The board begins its wait before the window opens, so the window comes up over a board that is
  // already in the skill's state.
  board->StartSkill(replace ? BoardSkill::Replace : BoardSkill::Knapsack);
  if (replace) {
    // Instance can be used without a test here and below, because IdleBoard has just found the
    // panel.
    UIMgr::Instance().Open(UIType::SkillReplacePanel, GamePanel::Instance()->ReplaceLink());
  } else {
    UIMgr::Instance().Open(UIType::SkillKnapPanel, GamePanel::Instance()->KnapLink());
  }
}

void MainPanel::AskRestart() {
  // Only keeps the question from coming up during a turn. Restart asks again, since the board may
  // be busy or gone by the time the player answers.
  if (IdleBoard() == nullptr)
    return;
  // The question can outlast the HUD, so its action holds a handle and does nothing once the HUD
  // is gone.
  engine::Handle<MainPanel> self(this);
  ConfirmData question;
  question.title = Lang::Text("restart.title");
  question.detail = Lang::Text("restart.detail");
  question.sureAction = [self] {
    if (MainPanel* hud = self.Get())
      hud->Restart();
  };
  UIMgr::Instance().Open(UIType::ConfirmPanel, question);
}

void MainPanel::Restart() {
  BoardModel* board = IdleBoard();
  if (board == nullptr)
    return;
  DataMgr::Instance().SetCurrScore(0);
  board->Restart();
}

void MainPanel::OnDollarChanged(float /*value*/) {
  // The event carries a float, which keeps only about seven digits, so the label is written from
  // the profile's double.
  SetText(Text_Dollar, DollarText(playerInfo->dollar));
}

void MainPanel::OnGoldChanged(int /*value*/) {
  ShowGold();
}

void MainPanel::LateUpdate() {
  // Coins can land between two gold events, so the figure is worked out again each frame.
  ShowGold();
}

void MainPanel::ShowGold() {
  const int gold = playerInfo->gold;
  const RewardShowUI* popup = RewardShowUI::Instance();
  // The popup gets the balance and the figure last shown, and decides what to show next; without a
  // popup the whole balance appears.
  shownGold_ = popup != nullptr ? popup->GoldToShow(gold, shownGold_) : gold;
  engine::Label* label = Text_Gold.Get();
  const std::string text = std::to_string(shownGold_);
  // This runs every frame, so the label is touched only when its text really changes.
  if (label != nullptr && label->Text() != text)
    label->SetText(text);
}

void MainPanel::OnLevelChanged(int value) {
  const int level = DataMgr::Instance().CurrLevel();
  SetText(Text_Level, std::to_string(level));
  SetText(Text_NextLevel, std::to_string(SaturatingAdd(level, 1)));
  // Only a positive value goes on to the pulse, the banner and the sound; otherwise the two labels
  // are all that changes.
  if (value <= 0)
    return;
  PulseLevel();
  if (RewardShowUI* popup = RewardShowUI::Instance())
    popup->ShowBanner(Lang::Format("banner.level", {Lang::Number(level)}));
  GameSounds::Play(GameSounds::kLevelUp);
}

void MainPanel::PulseLevel() {
  engine::Label* label = Text_Level.Get();
  if (label == nullptr)
    return;
  engine::Node* chip = label->GetNode().Parent() != nullptr
                           ? label->GetNode().Parent()->Find("LevelBadge")
                           : nullptr;
  for (engine::Node* node : {&label->GetNode(), chip}) {
    if (node == nullptr)
      continue;
    // A second level-up can come in the middle of a pulse. Without this reset the new tween would
    // take the enlarged scale as its start and return to that instead of 1.
    node->SetLocalScale(glm::vec3(1.0f));
    // Two yoyo loops are one way out and one way back: from 1 to 1.3 and to 1 again.
    engine::Tweens::Scale(*node, glm::vec3(kPulseScale), kPulseTime / 2)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetLink(*node);
  }
}

void MainPanel::OnScoreChanged(int value) {
  SetText(Text_Scrore, std::to_string(DataMgr::Instance().CurrScore()));
  SetSlider(value);
}

void MainPanel::OnEnergyChanged(int /*value*/) {
  SetText(Text_Energy, std::to_string(playerInfo->energy));
}

void MainPanel::OnMaxScoreChanged() {
  SetText(Text_MaxScore, std::to_string(DataMgr::Instance().MaxScore()));
}

void MainPanel::SetFill(float progress) {
  // The progress holds the level as well as the fraction, such as 4.25, unlike the plain 0 and 1
  // that SetSlider gives to SetFillAmount.
  FuncExtend::SetFillAmountEx(Img_SliderFill.Get(), progress);
}

void MainPanel::SetSlider(int value) {
  // Stopped first, or two tweens would write the same progress and fill. nowSliderProgess keeps
  // its last value, so the next move sets out from where the bar stood. The handle is emptied
  // before the early returns, so none of them leaves it on the old tween.
  if (engine::Tween* running = sliderTw.Get())
    running->Kill(false);
  sliderTw = nullptr;
  engine::Image* fill = Img_SliderFill.Get();
  if (fill == nullptr)
    return;
  const DataMgr& data = DataMgr::Instance();
  if (data.isGuideLevel()) {
    fill->SetFillAmount(0);
    return;
  }
  const LevelData* table = LevelData::Instance();
  if (table == nullptr)
    return;
  // At the last level there is no next one to fill toward, so the bar stays full.
  if (data.CurrLevel() >= table->MaxLevel()) {
    Print::Log("LevelData最大等级了：" + std::to_string(table->MaxLevel()));
    fill->SetFillAmount(1);
    return;
  }
  const int score = data.CurrScore();
  const std::optional<float> target = ProgressOf(*table, score);
  if (!target) {
    engine::Log::Error("MainPanel: the level table has no span for score " + std::to_string(score));
    return;
  }
  // With no gain there is nothing to animate.
  if (value == 0) {
    SetFill(*target);
    return;
  }
  // -1 means that no progress has been recorded yet, so the start is worked out from the score
  // before the change. With level 4 beginning at 300 and spanning 200, a score of 350 after a gain
  // of 30 starts at 320, which is 4.1, and runs to 4.25. If the old score has no row, the bar
  // starts at its target and stands still.
  if (nowSliderProgess == -1) {
    const std::optional<float> before = ProgressOf(*table, score - value);
    nowSliderProgess = before.value_or(*target);
  }
  const float end = *target;
  // Both ends include the level, so a gain across a level runs on upward, for example from 4.9 to
  // 5.2.
  sliderTw = &engine::Tweens::To<float>([this] { return nowSliderProgess; },
                                        [this](const float& progress) {
                                          nowSliderProgess = progress;
                                          SetFill(progress);
                                        },
                                        end, kSliderDuration)
                  .SetLink(GetNode())
                  .OnComplete([this, end] {
                    // Sets the exact end value, so that no rounding from the last step is carried
                    // into the next start.
                    nowSliderProgess = end;
                    SetFill(end);
                  });
}

void MainPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<MainPanel>(registry, "MainPanel");
}
