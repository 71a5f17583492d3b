#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

struct Group {
  Node* node = nullptr;
  int sortOrder = 0;
};

template <class T>
T* LiveComponent(const Node& node) {
  T* component = node.GetComponent<T>();
  return component != nullptr && component->IsActiveAndEnabled() ? component : nullptr;
}

void FindGroups(Node& node, bool insideCanvas, std::vector<Group>& groups) {
  if (!node.ActiveInHierarchy())
    return;
  if (Canvas* canvas = LiveComponent<Canvas>(node)) {
    if (!insideCanvas || canvas->OverrideSorting())
      groups.push_back({&node, canvas->SortOrder()});
    insideCanvas = true;
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    FindGroups(*node.Child(i), insideCanvas, groups);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void DrawList::Collect(const World& world) {
  items_.clear();
  std::vector<Group> groups;
  for (size_t i = 0; i < world.RootCount(); ++i)
    FindGroups(*world.Root(i), false, groups);
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
  for (size_t g = 0; g < groups.size(); ++g) {
    Node& root = *groups[g].node;
    // Faders above the group's root still apply to it.
    State state;
    for (Node* up = root.Parent(); up != nullptr; up = up->Parent()) {
      if (GroupFader* fader = LiveComponent<GroupFader>(*up)) {
        state.alpha *= fader->Alpha();
        state.blocks = state.blocks && fader->BlocksRaycasts();
        if (fader->IgnoreParentGroups())
          break;
      }
    }
    Walk(root, root, state, LiveComponent<HitTester>(root) != nullptr, static_cast<int>(g));
  }
}

void DrawList::Walk(Node& node, const Node& groupRoot, State state, bool hitTested, int group) {
  if (!node.ActiveInHierarchy())
    return;
  if (&node != &groupRoot) {
    if (Canvas* canvas = LiveComponent<Canvas>(node);
        canvas != nullptr && canvas->OverrideSorting())
      return;
  }
  if (GroupFader* fader = LiveComponent<GroupFader>(node)) {
    state.alpha = fader->IgnoreParentGroups() ? fader->Alpha() : state.alpha * fader->Alpha();
    state.blocks = fader->IgnoreParentGroups() ? fader->BlocksRaycasts()
                                               : state.blocks && fader->BlocksRaycasts();
  }
  Mask* mask = LiveComponent<Mask>(node);
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i));
    if (graphic == nullptr || !graphic->IsActiveAndEnabled())
      continue;
    DrawItem item;
    item.graphic = graphic;
    item.alpha = state.alpha;
    item.clipped = state.clipped;
    item.clip = state.clip;
    item.visible = mask == nullptr || mask->ShowMaskGraphic();
    item.hittable = hitTested && state.blocks;
    item.group = group;
    items_.push_back(item);
  }
  if (mask != nullptr) {
    const Rect own = node.WorldRect();
    state.clip = state.clipped ? Intersect(state.clip, own) : own;
    state.clipped = true;
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    Walk(*node.Child(i), groupRoot, state, hitTested, group);
}

Graphic* DrawList::HitTest(glm::vec2 point) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->hittable || !it->graphic->RaycastTarget())
      continue;
    if (it->clipped && !it->clip.Contains(point))
      continue;
    if (it->graphic->ContainsPoint(point))
      return it->graphic;
  }
  return nullptr;
}

}  // namespace engine
