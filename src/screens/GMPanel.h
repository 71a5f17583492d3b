#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// One cheat entry: its label and what it does with the entered number.
struct GmDataItem {
  std::string name;
  // The change made (a value may stop at a bound); nothing, with the reason, when the number
  // cannot be applied.
  std::function<std::optional<int>(int, std::string&)> clickCall;
};

// The developer cheat window: rows of a name, a number input and a button that applies the
// number to the player's progress. A whole number (spaces around it allowed) raises the value, a
// negative one lowers it: the score never below 0, the level only between the first and the last
// level; the tip tells the change made. Anything else, or a sum past the largest int, changes
// nothing and says so.
class GMPanel : public UIBase {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  static constexpr const char* kBadInput = "输入的值不正确！！！";
  // The row template, one copy per entry.
  static constexpr const char* kItemTemplate = "GmItem";

  engine::Handle<engine::Node> Ts_GetGrid;
  engine::Handle<engine::Button> Btn_Close;
  engine::Handle<engine::Label> tipText;
  std::vector<GmDataItem> gmDataItems;

  void Init() override;
  void Open(const std::any& data) override;

  // The entered text as a decimal 32-bit number, with an optional sign and spaces around it;
  // nothing, with the reason, otherwise.
  static std::optional<int> ParseAmount(std::string_view text, std::string& why);

 private:
  void Apply(size_t index, engine::Handle<engine::Node> row);
  void ShowTip(const std::string& text, bool failed);
};
