#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Node.h"
#include "engine/render/RenderItem.h"

namespace engine {

class Graphic;
class World;

// One graphic in draw order, with what its ancestors impose on it.
struct DrawItem {
  Graphic* graphic = nullptr;
  // Product of the group faders above it.
  float alpha = 1;
  // The intersection of the masks above it, when `clipped`.
  bool clipped = false;
  Rect clip;
  // False for a mask's own graphic when the mask hides it.
  bool visible = true;
  // Its group has a hit tester and no group fader above it turns hit testing off.
  bool hittable = false;
  int group = 0;
  // The root of its canvas group: a window, when the group is one.
  Node* groupRoot = nullptr;
};

// The graphics of a world's canvases in draw order (see Canvas), made afresh by Collect. The
// pointers are valid until the scene changes; collect again each frame.
class DrawList {
 public:
  // What each component type is to the draw order, found once per type.
  using RoleCache = std::unordered_map<const std::type_info*, uint8_t>;

  void Collect(const World& world);
  const std::vector<DrawItem>& Items() const { return items_; }
  // What the renderer draws of the visible items, their meshes brought up to date, in order.
  void AppendRenderItems(std::vector<RenderItem>& out) const;
  // The front-most hit-test target at a design-canvas point (y up), or nullptr.
  Graphic* HitTest(glm::vec2 point) const;

 private:
  struct State {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
  };
  void Walk(Node& node, Node& groupRoot, State state, bool hitTested, int group);

  std::vector<DrawItem> items_;
  RoleCache roles_;
};

}  // namespace engine
