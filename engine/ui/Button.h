#pragma once

#include "engine/object/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Runs its click handlers when tapped (down and up on it) while active and interactable.
class Button : public Selectable, public PointerClickHandler {
 public:
  EventList<> onClick;

  // Clicks as a tap would: runs the handlers when the button is active and interactable.
  void Click();

  // Marks the control that closes its window: Escape reaching the window clicks it.
  bool CloseControl() const { return closeControl_; }
  void SetCloseControl(bool close) { closeControl_ = close; }
  // A close control that a click would work now.
  bool IsCloseControl() const { return closeControl_ && IsTappable(); }

  void OnPointerClick(PointerEventData& event) override;
  bool IsTappable() const override;
  void Describe(ComponentFacts& facts) const override;

 private:
  bool closeControl_ = false;
};

// A button that flips between on and off; its graphic (a check mark) shows only while on.
class Toggle : public Selectable, public PointerClickHandler {
 public:
  Handle<Graphic> graphic;
  EventList<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Runs the value-changed handlers when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& event) override;
  bool IsTappable() const override;
  void Describe(ComponentFacts& facts) const override;
  void LateUpdate() override;

 private:
  void ShowGraphic();

  bool isOn_ = false;
};

}  // namespace engine
