/*
 * Builds a window of cheat rows and applies the number typed into a row to the stored score or
 * level. Init finds the widgets and fills gmDataItems; Open has to come after it, since it lays
 * out one row per entry and ties the row's button to the entry's index. A click goes to Apply,
 * which parses the text, lets the entry's function clamp and store the value, and shows the
 * outcome in the tip. A step that fails leaves its reason in the `why` string, which goes to the
 * log, while the tip shows one fixed text.
 */
#include "screens/GMPanel.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "player/DataMgr.h"
#include "player/LevelData.h"
#include "res/ResourceMgr.h"
#include "ui/UIUtils.h"

namespace {

// A missing node and a node without the component both end in null and one logged error, so
// callers need no message of their own.
template <class T>
T* FindIn(engine::Node& root, std::string_view path) {
  engine::Node* node = root.Find(path);
  T* found = node != nullptr ? node->GetComponent<T>() : nullptr;
  if (found == nullptr)
    engine::Log::Error("GMPanel: no " + std::string(path));
  return found;
}

// current + v, stopping at `lowest` and `highest`; nothing (with the reason) past the largest int.
std::optional<int> AddWithin(int current, int v, int lowest, int highest, std::string& why) {
  // Two ints can overflow when added, so the sum is taken in 64 bits: 2147483647 + 1 becomes
  // 2147483648 here and is refused below.
  const int64_t sum = static_cast<int64_t>(current) + v;
  if (sum > std::numeric_limits<int>::max()) {
    why = "the result would pass " + std::to_string(std::numeric_limits<int>::max());
    return std::nullopt;
  }
  // A sum under the range is raised, not refused: 50 with v = -80 gives -30, which becomes 0 when
  // `lowest` is 0.
  return static_cast<int>(std::clamp<int64_t>(sum, lowest, highest));
}

// std::to_string writes the minus itself, so only the plus is added: 5 gives "+5", 0 gives "+0",
// -3 stays "-3".
std::string Signed(int value) {
  return std::string(value < 0 ? "" : "+").append(std::to_string(value));
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  // Text of nothing but spaces has no first character to keep; passing npos on to substr would
  // throw.
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

const glm::vec4 kTipColor{0.72f, 0.93f, 0.62f, 1.0f};
const glm::vec4 kFailColor{1.0f, 0.55f, 0.5f, 1.0f};

}  // namespace

void GMPanel::Init() {
  UIBase::Init();
  engine::Node& root = GetNode();
  if (engine::Node* grid = root.Find("CanGetBg/CanGetMask/Ts_GetGrid"))
    Ts_GetGrid = grid;
  Btn_Close = FindIn<engine::Button>(root, "Btn_Close");
  tipText = FindIn<engine::Label>(root, "Tip");
  if (auto* title = FindIn<engine::Label>(root, "AchiveText"))
    title->SetText("GM");
  if (auto* back = FindIn<engine::Label>(root, "Btn_Close/BackText"))
    back->SetText("Close");
  if (engine::Button* close = Btn_Close.Get())
    close->onClick.Add([this] { Close(); });
  // Each function returns the change really made, not the one asked for: a score of 50 with -80
  // entered is stored as 0 and returns -50. Assigning the whole list means a second Init replaces
  // the entries instead of doubling them.
  gmDataItems = {
      {"添加经验",
       [](int v, std::string& why) -> std::optional<int> {
         DataMgr& data = DataMgr::Instance();
         const int old = data.CurrScore();
         const std::optional<int> score =
             AddWithin(old, v, 0, std::numeric_limits<int>::max(), why);
         if (!score)
           return std::nullopt;
         data.SetCurrScore(*score);
         return *score - old;
       }},
      // Only levels the game has: from the first guide level to the level table's last, the
      // bounds a stored profile is repaired to.
      {"添加等级",
       [](int v, std::string& why) -> std::optional<int> {
         DataMgr& data = DataMgr::Instance();
         const int old = data.CurrLevel();
         const LevelData* table = LevelData::Instance();
         // Without a level table there is no upper bound but the int range. The std::max below
         // keeps the upper bound at 1 or more, because std::clamp needs its low end not above its
         // high end.
         const int last = table != nullptr ? table->MaxLevel() : std::numeric_limits<int>::max();
         const std::optional<int> level = AddWithin(old, v, 1, std::max(last, 1), why);
         if (!level)
           return std::nullopt;
         data.SetCurrLevel(*level);
         return *level - old;
       }},
  };
}

void GMPanel::Open(const std::any& data) {
  UIBase::Open(data);
  engine::Node* grid = Ts_GetGrid.Get();
  const auto item = ResourceMgr::Instance().Load<TemplateAsset>(kItemTemplate);
  if (grid == nullptr || item == nullptr) {
    engine::Log::Error("GMPanel: no entry list or entry template");
    return;
  }
  for (size_t i = 0; i < gmDataItems.size(); ++i) {
    engine::Node* row = UIUtils::Instantiate(*grid, *item, static_cast<int>(i));
    if (row == nullptr)
      continue;
    if (engine::Node* text = row->Find("Text"); text && text->GetComponent<engine::Label>())
      text->GetComponent<engine::Label>()->SetText(gmDataItems[i].name);
    engine::Node* buttonNode = row->Find("Button");
    engine::Button* button =
        buttonNode != nullptr ? buttonNode->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr)
      continue;
    // A listener still on the button would apply the number a second time on the same click.
    button->onClick.RemoveAll();
    // The listener outlives this call, so it keeps a handle, and Apply tests what the handle gives
    // back.
    engine::Handle<engine::Node> rowHandle(row);
    button->onClick.Add([this, i, rowHandle] { Apply(i, rowHandle); });
  }
  // No badge on the close button: a badge asks for attention, and closing needs none.
  UIUtils::HideChild(*grid, static_cast<int>(gmDataItems.size()));
  // Clears the tip that an earlier opening may have left.
  ShowTip("", false);
}

void GMPanel::Apply(size_t index, engine::Handle<engine::Node> row) {
  engine::Node* node = row.Get();
  engine::Node* inputNode = node != nullptr ? node->Find("InputField") : nullptr;
  // The field's own text: its label shows a caret while it is edited.
  const engine::InputField* input =
      inputNode != nullptr ? inputNode->GetComponent<engine::InputField>() : nullptr;
  std::string why;
  const std::optional<int> amount =
      input != nullptr ? ParseAmount(input->Text(), why) : std::nullopt;
  const std::optional<int> change =
      amount ? gmDataItems[index].clickCall(*amount, why) : std::nullopt;
  // A missing input field, unreadable text and a refused sum all meet here, with the stored value
  // unchanged. A change exists only if an amount did, so both can be dereferenced after this
  // branch.
  if (!change) {
    engine::Log::Error(std::string(kBadInput) + " " + gmDataItems[index].name + ": " + why);
    ShowTip(kBadInput, true);
    return;
  }
  // What was applied; a value that stopped at a bound says what was asked too.
  ShowTip(gmDataItems[index].name + " " + Signed(*change) +
              (*change != *amount ? " (asked " + Signed(*amount) + ")" : ""),
          false);
}

std::optional<int> GMPanel::ParseAmount(std::string_view text, std::string& why) {
  std::string_view number = Trimmed(text);
  // std::from_chars takes a minus but no plus, so one leading plus is dropped. "+5" becomes 5,
  // while "+-5" and a lone "+" keep theirs and are refused.
  if (number.size() > 1 && number.front() == '+' && number[1] != '-')
    number.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Parsing has to reach the end of the text: "12a" yields 12 but stops at the letter and is
  // refused. 3000000000 fails through `ec`, being too large for an int.
  if (number.empty() || ec != std::errc() || end != number.data() + number.size()) {
    why = std::string("\"").append(text).append("\" is not a whole number");
    return std::nullopt;
  }
  return value;
}

void GMPanel::ShowTip(const std::string& text, bool failed) {
  if (engine::Label* tip = tipText.Get()) {
    tip->SetText(text);
    tip->SetColor(failed ? kFailColor : kTipColor);
  }
}

void GMPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<GMPanel>(registry, "GMPanel");
}
