/*
 * Holds what the engine and the executable need to know of this particular game: its names, its
 * background colour, its component kinds and the windows that --open reaches. The component kinds
 * have to be in the registry before a scene or template that names them is built. Window names
 * leave through ToString and come back through UITypeFromName, so the two must agree on every
 * listed type.
 */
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

engine::BackgroundColor GameBackground() {
  return {28, 32, 48};
}

// The list is kept by hand: a new kind needs its own line here, or a line in one of the grouped
// calls for widgets, board and animation.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
  GameInit::Register(registry);
  DontDestroy::Register(registry);
  UIBase::Register(registry);
  MainPanel::Register(registry);
  SkillReplacePanel::Register(registry);
  SkillKnapPanel::Register(registry);
  AchivePanel::Register(registry);
  RegisterAnimWidgetKinds(registry);
  ConfirmPanel::Register(registry);
  SlotsPanel::Register(registry);
  GMPanel::Register(registry);
  SettingPanel::Register(registry);
  SlotsItem::Register(registry);
  LoadingPanel::Register(registry);
  AnalyticsBootstrap::Register(registry);
  DevEntry::Register(registry);
  Backdrop::Register(registry);
  RegisterWidgetComponents(registry);
  RegisterBoardComponents(registry);
  GamePanel::Register(registry);
  RewardShowUI::Register(registry);
}

// Walks the numeric values from MainPanel to SettingPanel, both included, so the enumeration must
// have no gaps between them. A type added after SettingPanel stays unlisted until the upper bound
// moves.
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
  // Success is read from the manager's state after the call, so a window that did not stay open
  // counts as a failure too.
  if (!UIMgr::Instance().IsOpen(*type)) {
    engine::Log::Error("--open: the window " + std::string(typeName) + " could not be opened");
    return false;
  }
  return true;
}
