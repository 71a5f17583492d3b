/*
 * Converts window types to names and back by a linear scan of one shared table, so the two
 * directions agree.
 */
#include "ui/UIType.h"

#include <array>
#include <utility>

namespace {

// A new UIType member needs a row here and a larger count. Without a row it prints as "UIType?"
// and its name is not recognised.
constexpr std::array<std::pair<UIType, std::string_view>, 11> kNames = {{
    {UIType::MainPanel, "MainPanel"},
    {UIType::SkillReplacePanel, "SkillReplacePanel"},
    {UIType::SkillKnapPanel, "SkillKnapPanel"},
    {UIType::GamePanel, "GamePanel"},
    {UIType::AchivePanel, "AchivePanel"},
    {UIType::TestMutilOpenPanel, "TestMutilOpenPanel"},
    {UIType::SlotsPanel, "SlotsPanel"},
    {UIType::ConfirmPanel, "ConfirmPanel"},
    {UIType::RewardShowUI, "RewardShowUI"},
    {UIType::GMPanel, "GMPanel"},
    {UIType::SettingPanel, "SettingPanel"},
}};

}  // namespace

std::string_view ToString(UIType type) {
  for (const auto& [member, name] : kNames) {
    if (member == type)
      return name;
  }
  return "UIType?";
}

std::optional<UIType> UITypeFromName(std::string_view name) {
  for (const auto& [member, n] : kNames) {
    if (n == name)
      return member;
  }
  return std::nullopt;
}
