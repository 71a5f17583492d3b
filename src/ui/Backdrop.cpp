#include "ui/Backdrop.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/object/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "ui/UIBase.h"

namespace {

// A window shrunk further than this is a point: nothing to cancel, the backdrop is unseen.
constexpr float kTinyScale = 1e-4f;
// Placement changes smaller than this (design units) are rounding, not motion.
constexpr float kSettled = 1e-3f;

}  // namespace

void Backdrop::OnEnable() {
  Follow();
}

void Backdrop::LateUpdate() {
  Follow();
}

void Backdrop::Follow() {
  engine::Node& node = GetNode();
  engine::Node* root = node.Parent();
  engine::Node* screen = root != nullptr ? root->Parent() : nullptr;
  const UIBase* window = root != nullptr ? root->GetComponent<UIBase>() : nullptr;
  if (screen == nullptr || window == nullptr)
    return;
  engine::GroupFader* fader = node.GetComponent<engine::GroupFader>();
  if (fader == nullptr)
    fader = node.AddComponent<engine::GroupFader>();
  const glm::vec3 scale = root->LocalScale();
  if (std::abs(scale.x) < kTinyScale || std::abs(scale.y) < kTinyScale) {
    fader->SetAlpha(0);
    return;
  }
  // Undo the window's scale, then put the pivot where it lies over the window root at rest.
  const glm::vec3 unscale(1 / scale.x, 1 / scale.y, 1);
  if (glm::any(glm::greaterThan(glm::abs(node.LocalScale() - unscale), glm::vec3(kSettled))))
    node.SetLocalScale(unscale);
  const engine::Rect area = screen->LocalRect();
  const glm::vec2 pivot = node.GetRectLayout().pivot;
  const glm::vec4 atRest =
      screen->WorldMatrix() * glm::vec4(area.x + pivot.x * area.w, area.y + pivot.y * area.h, 0, 1);
  const glm::vec3 local(glm::inverse(root->WorldMatrix()) * atRest);
  const glm::vec3 now = node.LocalPosition();
  if (std::abs(local.x - now.x) > kSettled || std::abs(local.y - now.y) > kSettled)
    node.SetLocalPosition({local.x, local.y, now.z});
  fader->SetAlpha(window->ShowProgress());
}

void Backdrop::Register(engine::ComponentRegistry& registry) {
  registry.Register<Backdrop>("Backdrop");
}
