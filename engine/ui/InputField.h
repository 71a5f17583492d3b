#pragma once

#include <string>
#include <string_view>

#include "engine/object/EventList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A line of text typed by the player, shown in its text label. A tap starts editing: typed
// text goes into it, Backspace removes the last character, Enter or Escape ends editing. The
// placeholder node shows while the text is empty and not being edited.
class InputField : public Selectable, public PointerClickHandler {
 public:
  Handle<Label> textComponent;
  Handle<Node> placeholder;
  EventList<const std::string&> onValueChanged;
  EventList<const std::string&> onEndEdit;

  const std::string& Text() const { return text_; }
  // Cut to the character limit; handlers run when it changes.
  void SetText(std::string text);
  // 0: no limit. Counted in characters (code points).
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool IsEditing() const { return editing_; }
  void BeginEdit();
  void EndEdit();
  void Type(std::string_view utf8);
  void Backspace();
  // The field being edited, if any.
  static InputField* Editing();

  void OnPointerClick(PointerEventData& event) override;
  bool IsTappable() const override;
  void Describe(ComponentFacts& facts) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();

  std::string text_;
  int characterLimit_ = 0;
  bool editing_ = false;
};

}  // namespace engine
