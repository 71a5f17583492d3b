#pragma once

#include <optional>
#include <string_view>

// Window identifiers. Each name is also the window's template name and its root node's name;
// the default draw order is the value times 10.
enum class UIType {
  MainPanel = 0,
  SkillReplacePanel = 1,
  SkillKnapPanel = 2,
  GamePanel = 3,
  AchivePanel = 4,
  TestMutilOpenPanel = 5,
  SlotsPanel = 6,
  ConfirmPanel = 7,
  RewardShowUI = 8,
  GMPanel = 9,
  SettingPanel = 10,
};

// The transition a window is going through; a window remembers the last one requested.
enum class UIOpenType { Open = 0, Hide = 1, Close = 2 };

std::string_view ToString(UIType type);
// The member of exactly that name.
std::optional<UIType> UITypeFromName(std::string_view name);

// Keys of the window map compare by integer value.
struct UITypeComparer {
  bool operator()(UIType a, UIType b) const { return static_cast<int>(a) < static_cast<int>(b); }
};
