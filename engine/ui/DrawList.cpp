/*
 * Flattens the node tree into a list of graphics in back-to-front order, which both rendering and
 * hit testing then read. Collect finds the group roots, sorts them and walks each one, passing
 * alpha, hit blocking and clipping down by value. AppendRenderItems reads the list forwards and
 * HitTest backwards, so what draws last is hit first. Both see the tree as the latest Collect left
 * it, and the items hold plain pointers, so collect again after nodes or graphics go away.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cstdint>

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

// Bits, so one type can hold several roles; 0 is cached too, for types that have none.
enum Role : uint8_t { kGraphic = 1, kCanvas = 2, kFader = 4, kMask = 8 };

// What a component is to the draw order, by its type. The walk asks for every component of
// every node each frame: a failed dynamic_cast costs name comparisons, a cached answer a lookup.
uint8_t RolesOf(Component& component, DrawList::RoleCache& roles) {
  const std::type_info* type = &typeid(component);
  auto it = roles.find(type);
  if (it == roles.end()) {
    const uint8_t role = (dynamic_cast<Graphic*>(&component) != nullptr ? kGraphic : 0) |
                         (dynamic_cast<Canvas*>(&component) != nullptr ? kCanvas : 0) |
                         (dynamic_cast<GroupFader*>(&component) != nullptr ? kFader : 0) |
                         (dynamic_cast<Mask*>(&component) != nullptr ? kMask : 0);
    it = roles.emplace(type, role).first;
  }
  return it->second;
}

// The live components of a node that shape the draw order (the first of each kind).
struct NodeRoles {
  Canvas* canvas = nullptr;
  GroupFader* fader = nullptr;
  Mask* mask = nullptr;
  bool hasGraphics = false;
};

NodeRoles RolesOnNode(const Node& node, DrawList::RoleCache& roles) {
  NodeRoles out;
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    const uint8_t role = RolesOf(*c, roles);
    // Skipped before a slot is filled, so a disabled first canvas leaves room for a live second
    // one.
    if (role == 0 || !c->IsActiveAndEnabled())
      continue;
    if ((role & kCanvas) != 0 && out.canvas == nullptr)
      out.canvas = static_cast<Canvas*>(c);
    if ((role & kFader) != 0 && out.fader == nullptr)
      out.fader = static_cast<GroupFader*>(c);
    if ((role & kMask) != 0 && out.mask == nullptr)
      out.mask = static_cast<Mask*>(c);
    out.hasGraphics = out.hasGraphics || (role & kGraphic) != 0;
  }
  return out;
}

void FindGroups(Node& node, bool insideCanvas, std::vector<Group>& groups,
                DrawList::RoleCache& roles) {
  if (!node.ActiveInHierarchy())
    return;
  if (Canvas* canvas = RolesOnNode(node, roles).canvas) {
    // A nested canvas that does not override sorting adds no group: the walk of the outer group
    // covers its nodes.
    if (!insideCanvas || canvas->OverrideSorting())
      groups.push_back({&node, canvas->SortOrder()});
    // Changes this call's copy, so it reaches the children but not the siblings.
    insideCanvas = true;
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    FindGroups(*node.Child(i), insideCanvas, groups, roles);
}

// Rectangles that do not meet give a zero size, not a negative one: {0,0,10,10} and {20,0,5,5}
// give {20,0,0,5}.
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
    FindGroups(*world.Root(i), false, groups, roles_);
  // Groups were gathered in hierarchy order; a stable sort keeps that order among equals.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
  for (size_t g = 0; g < groups.size(); ++g) {
    Node& root = *groups[g].node;
    // Faders above the group's root still apply to it.
    State state;
    // Starts at the parent because Walk applies the root's own fader. A fader that ignores its
    // parents still counts before the climb stops: 0.5, then 0.8 ignoring, gives 0.4 whatever lies
    // above.
    for (Node* up = root.Parent(); up != nullptr; up = up->Parent()) {
      if (GroupFader* fader = RolesOnNode(*up, roles_).fader) {
        state.alpha *= fader->Alpha();
        state.blocks = state.blocks && fader->BlocksRaycasts();
        if (fader->IgnoreParentGroups())
          break;
      }
    }
    // Hit testing is decided once, at the group root, and `g` is the place after sorting, not the
    // sort order.
    Walk(root, root, state, LiveComponent<HitTester>(root) != nullptr, static_cast<int>(g));
  }
}

void DrawList::Walk(Node& node, Node& groupRoot, State state, bool hitTested, int group) {
  if (!node.ActiveInHierarchy())
    return;
  const NodeRoles roles = RolesOnNode(node, roles_);
  // Such a canvas has its own group, so walking it here would list its graphics twice. The root is
  // exempt, or its own group would stay empty.
  if (&node != &groupRoot && roles.canvas != nullptr && roles.canvas->OverrideSorting())
    return;
  if (GroupFader* fader = roles.fader) {
    // With 0.5 inherited and 0.5 of its own, a fader passes on 0.25, or 0.5 when it ignores its
    // parents.
    state.alpha = fader->IgnoreParentGroups() ? fader->Alpha() : state.alpha * fader->Alpha();
    state.blocks = fader->IgnoreParentGroups() ? fader->BlocksRaycasts()
                                               : state.blocks && fader->BlocksRaycasts();
  }
  for (size_t i = 0; roles.hasGraphics && i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    if ((RolesOf(*c, roles_) & kGraphic) == 0 || !c->IsActiveAndEnabled())
      continue;
    DrawItem item;
    item.graphic = static_cast<Graphic*>(c);
    item.alpha = state.alpha;
    item.clipped = state.clipped;
    item.clip = state.clip;
    // A hidden mask graphic stays in the list, since HitTest does not look at `visible`.
    item.visible = roles.mask == nullptr || roles.mask->ShowMaskGraphic();
    item.hittable = hitTested && state.blocks;
    item.group = group;
    item.groupRoot = &groupRoot;
    items_.push_back(item);
  }
  // Comes after the node's own graphics are listed, so the mask clips its children and not itself;
  // nested masks narrow the clip further.
  if (roles.mask != nullptr) {
    const Rect own = node.WorldRect();
    state.clip = state.clipped ? Intersect(state.clip, own) : own;
    state.clipped = true;
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    Walk(*node.Child(i), groupRoot, state, hitTested, group);
}

void DrawList::AppendRenderItems(std::vector<RenderItem>& out) const {
  for (const DrawItem& item : items_) {
    if (!item.visible)
      continue;
    Graphic& graphic = *item.graphic;
    const Node& node = graphic.GetNode();
    RenderItem& r = out.emplace_back();
    r.key = static_cast<uint64_t>(graphic.InstanceId());
    // The mesh and matrix are borrowed, so the graphic and node must outlive the use of `out`.
    r.mesh = &graphic.GetMesh();
    r.meshVersion = graphic.MeshVersion();
    r.transform = &node.WorldMatrix();
    r.placementVersion = node.PlacementVersion();
    // Fading scales only the alpha channel: a tint alpha of 0.8 under 0.5 gives 0.4.
    r.multiplier = graphic.Tint() * glm::vec4(1.0f, 1.0f, 1.0f, item.alpha);
    r.texture = graphic.MainTexture();
    r.clipped = item.clipped;
    r.clip = item.clip;
  }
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
