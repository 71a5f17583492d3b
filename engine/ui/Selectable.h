#pragma once

#include <glm/glm.hpp>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of the widgets a pointer works: interactable or not (its own flag and every group fader
// above it), and a colour tint of its target graphic for the pressed and disabled states.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  // Tinted by state; the first graphic on the node when none is set.
  Handle<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // The own flag, and no live group fader at or above the node turns interaction off. The faders'
  // answer is kept until the node's group version moves.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool GroupsAllowInteraction() const;

  bool interactable_ = true;
  mutable bool groupsAllow_ = true;
  mutable uint64_t groupsVersion_ = 0;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine
