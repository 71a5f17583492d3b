#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Node;
}

// Where the board's keyboard highlight is drawn: the component that holds the board.
class FocusRing {
 public:
  virtual ~FocusRing() = default;
  // The highlight follows `target` until it is hidden or gone.
  virtual void ShowFocus(engine::Node* target) = 0;
  // Hides the highlight if it is on `target`.
  virtual void HideFocus(const engine::Node& target) = 0;
};

// Shows the board's keyboard highlight over its node while the keyboard focus is on it (a tile,
// or the guide finger's button over its cell). Does nothing until it is bound to its ring.
class CellFocus : public engine::Component, public engine::SelectHandler {
 public:
  // `ring` is a component that is a FocusRing; the binding reads as none once it is gone.
  void Bind(engine::Component* ring) { ring_ = ring; }

  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;

 private:
  FocusRing* Ring() const { return dynamic_cast<FocusRing*>(ring_.Get()); }

  engine::Handle<engine::Component> ring_;
};
