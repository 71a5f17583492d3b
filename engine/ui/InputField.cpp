/*
 * Holds a single line of text and ties the editing of it to the running app. Type and Backspace
 * build a new string and pass it to SetText, where the limit, the redraw and the change handlers
 * sit together. BeginEdit puts the field into a slot in the app's context, which Editing reads and
 * EndEdit clears, so starting on one field ends the edit of another.
 */
#include "engine/ui/InputField.h"

#include "engine/app/Context.h"
#include "engine/object/Node.h"
#include "engine/render/TextLayout.h"

namespace engine {

// The running app's field being typed into, as a part of its context.
struct EditedField {
  Handle<InputField> field;
};

namespace {

// Outside a running app no field is edited.
Handle<InputField>* EditingSlot() {
  Context* context = Context::Current();
  return context != nullptr ? &context->Make(context->editedField).field : nullptr;
}

}  // namespace

void InputField::SetText(std::string text) {
  if (characterLimit_ > 0) {
    std::u32string chars = TextLayout::DecodeUtf8(text);
    if (chars.size() > static_cast<size_t>(characterLimit_)) {
      chars.resize(static_cast<size_t>(characterLimit_));
      text = TextLayout::EncodeUtf8(chars);
    }
  }
  // Text that is the same after the cut stops here, so typing into a full field neither redraws
  // nor runs handlers.
  if (text == text_)
    return;
  text_ = std::move(text);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit;
  // Passing the current text back applies a lower limit at once: "abcde" with a limit of 3 becomes
  // "abc" and the change handlers run. Raising the limit brings nothing back.
  SetText(text_);
}

InputField* InputField::Editing() {
  const Handle<InputField>* slot = EditingSlot();
  InputField* field = slot != nullptr ? slot->Get() : nullptr;
  return field != nullptr && field->editing_ && field->IsActiveAndEnabled() ? field : nullptr;
}

void InputField::BeginEdit() {
  if (editing_ || !IsTappable())
    return;
  if (InputField* other = Editing())
    other->EndEdit();
  Handle<InputField>* slot = EditingSlot();
  // With no running app the field never enters the editing state.
  if (slot == nullptr)
    return;
  editing_ = true;
  *slot = this;
  Show();
}

void InputField::EndEdit() {
  if (!editing_)
    return;
  // Cleared before the handlers run, so a handler that calls EndEdit again returns at once.
  editing_ = false;
  if (Handle<InputField>* slot = EditingSlot(); slot != nullptr && slot->Get() == this)
    *slot = Handle<InputField>();
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
  std::string text = text_;
  // Bytes of multi-byte UTF-8 characters are 0x80 and up, which are negative where char is signed;
  // the cast keeps them in.
  for (char c : utf8) {
    // One line: line breaks and other control characters are not typed.
    if (static_cast<unsigned char>(c) >= 0x20)
      text.push_back(c);
  }
  SetText(std::move(text));
}

void InputField::Backspace() {
  std::u32string chars = TextLayout::DecodeUtf8(text_);
  if (chars.empty())
    return;
  chars.pop_back();
  SetText(TextLayout::EncodeUtf8(chars));
}

void InputField::OnPointerClick(PointerEventData& /*event*/) {
  BeginEdit();
}

bool InputField::IsTappable() const {
  return IsActiveAndEnabled() && IsInteractable();
}

void InputField::Describe(ComponentFacts& facts) const {
  facts.input = text_;
  facts.interactable = IsInteractable();
}

void InputField::OnEnable() {
  Show();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  EndEdit();
}

void InputField::Show() {
  if (Label* label = textComponent.Get()) {
    // What the player types is shown as typed, never read as mark-up.
    label->SetRichText(false);
    label->SetText(editing_ ? text_ + "|" : text_);
  }
  if (Node* hint = placeholder.Get())
    hint->SetActive(text_.empty() && !editing_);
}

}  // namespace engine
