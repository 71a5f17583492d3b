#include "GameHost.h"

#include <string>

#include "board/BoardComponents.h"
#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "net/AnalyticsBootstrap.h"
#include "player/DontDestroy.h"
#include "player/GameInit.h"
#include "screens/AchivePanel.h"
#include "screens/ConfirmPanel.h"
#include "screens/DevEntry.h"
#include "screens/GMPanel.h"
#include "screens/GamePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/MainPanel.h"
#include "screens/RewardShowUI.h"
#include "screens/SettingPanel.h"
#include "screens/SkillKnapPanel.h"
#include "screens/SkillReplacePanel.h"
#include "screens/SlotsItem.h"
#include "screens/SlotsPanel.h"
#include "ui/Backdrop.h"
#include "ui/UIBase.h"
#include "ui/UIMgr.h"
#include "widgets/AnimWidgetKinds.h"
#include "widgets/WidgetComponents.h"

engine::AppName GameName() {
  return {"quorvix", "Quorvix"};
}

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameInit>("GameInit")
      .Field("panelParent", &GameInit::panelParent)
      .Field("openWindows", &GameInit::openWindows);
  registry.Register<DontDestroy>("DontDestroy");
  RegisterWindowKind<UIBase>(registry, "UIBase");
  RegisterWindowKind<MainPanel>(registry, "MainPanel");
  RegisterWindowKind<SkillReplacePanel>(registry, "SkillReplacePanel")
      .Field("parent", &SkillReplacePanel::parent)
      .Field("child", &SkillReplacePanel::child);
  RegisterWindowKind<SkillKnapPanel>(registry, "SkillKnapPanel");
  RegisterWindowKind<AchivePanel>(registry, "AchivePanel");
  RegisterAnimWidgetKinds(registry);
  RegisterWindowKind<ConfirmPanel>(registry, "ConfirmPanel")
      .Field("title", &ConfirmPanel::title)
      .Field("detail", &ConfirmPanel::detail)
      .Field("sureBtn", &ConfirmPanel::sureBtn)
      .Field("cancleBtn", &ConfirmPanel::cancleBtn);
  RegisterWindowKind<SlotsPanel>(registry, "SlotsPanel")
      .Field("slots", &SlotsPanel::slots)
      .Field("pressArea", &SlotsPanel::pressArea)
      .Field("closeBtn", &SlotsPanel::closeBtn)
      .Field("resultText", &SlotsPanel::resultText);
  RegisterWindowKind<GMPanel>(registry, "GMPanel");
  RegisterWindowKind<SettingPanel>(registry, "SettingPanel")
      .Field("musicSlider", &SettingPanel::musicSlider)
      .Field("effectSlider", &SettingPanel::effectSlider)
      .Field("muteToggle", &SettingPanel::muteToggle)
      .Field("fullscreenToggle", &SettingPanel::fullscreenToggle)
      .Field("closeBtn", &SettingPanel::closeBtn)
      .Field("languageRow", &SettingPanel::languageRow);
  registry.Register<SlotsItem>("SlotsItem")
      .Field("picList", &SlotsItem::picList)
      .Field("minCicle", &SlotsItem::minCicle);
  registry.Register<LoadingPanel>("LoadingPanel")
      .Field("progressText", &LoadingPanel::progressText)
      .Field("slider", &LoadingPanel::slider);
  registry.Register<AnalyticsBootstrap>("AnalyticsBootstrap");
  registry.Register<DevEntry>("DevEntry")
      .Field("buttons", &DevEntry::buttons)
      .Field("netTimeText", &DevEntry::netTimeText)
      .Field("poolText", &DevEntry::poolText)
      .Field("statusText", &DevEntry::statusText)
      .Field("musicText", &DevEntry::musicText)
      .Field("effectStage", &DevEntry::effectStage)
      .Field("poolRow", &DevEntry::poolRow);
  registry.Register<Backdrop>("Backdrop");
  RegisterWidgetComponents(registry);
  RegisterBoardComponents(registry);
  GamePanel::Register(registry);
  RewardShowUI::Register(registry);
}

std::vector<std::string> WindowTypeNames() {
  std::vector<std::string> names;
  for (int value = static_cast<int>(UIType::MainPanel);
       value <= static_cast<int>(UIType::SettingPanel); ++value) {
    // The window manager's own tests open this type; no template makes it.
    if (static_cast<UIType>(value) != UIType::TestMutilOpenPanel)
      names.emplace_back(ToString(static_cast<UIType>(value)));
  }
  return names;
}

bool OpenWindowByTypeName(std::string_view typeName) {
  const std::optional<UIType> type = UITypeFromName(typeName);
  if (!type) {
    engine::Log::Error("--open: no window type \"" + std::string(typeName) + "\"");
    return false;
  }
  UIMgr::Instance().OpenSync(*type);
  if (!UIMgr::Instance().IsOpen(*type)) {
    engine::Log::Error("--open: the window " + std::string(typeName) + " could not be opened");
    return false;
  }
  return true;
}
