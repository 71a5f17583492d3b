/*
 * Steps a label through a list of texts, listening to the button only while enabled.
 */
#include "engine/ui/ClickTextCycler.h"

#include "engine/object/Node.h"
#include "engine/ui/Button.h"

namespace engine {

void ClickTextCycler::OnEnable() {
  button_ = GetNode().GetComponent<Button>();
  if (Button* button = button_.Get())
    listener_ = button->onClick.Add([this] { Next(); });
}

void ClickTextCycler::OnDisable() {
  if (Button* button = button_.Get())
    button->onClick.Remove(listener_);
  button_ = Handle<Button>();
}

void ClickTextCycler::Next() {
  Label* label = target.Get();
  if (label == nullptr || texts.empty())
    return;
  // The modulo on reading covers a list shortened since the last click: index 2 with two texts
  // left shows texts[0].
  label->SetText(texts[next_ % texts.size()]);
  next_ = (next_ + 1) % texts.size();
}

}  // namespace engine
