/*
 * Sizes and places nodes from the layout groups and fitters that have enlisted themselves in the
 * running app's context. LayoutPass::Run takes the enabled ones, sorts them by depth and calls
 * Apply on fitters and Arrange on groups, each of which reports whether it changed anything. Those
 * answers decide whether another round follows. Fitters ask LayoutPass::PreferredSize, which turns
 * to the group, label or image on the same node, so measuring and arranging share the same cell
 * and padding arithmetic.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Context.h"
#include "engine/object/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {

// The running app's enabled layout groups and fitters, as a part of its context. Outside a
// running app there is none: nothing is laid out there.
struct LayoutControllers {
  std::vector<Handle<Component>> list;
};

namespace {

// Bounds the work when controllers keep changing each other's results; whatever is unsettled after
// the last round waits for the next run.
constexpr int kMaxRounds = 3;

LayoutControllers* Enlisted() {
  Context* context = Context::Current();
  return context != nullptr ? &context->Make(context->layouts) : nullptr;
}

void Enlist(Component* controller) {
  if (LayoutControllers* controllers = Enlisted())
    controllers->list.emplace_back(controller);
}

void Delist(Component* controller) {
  if (LayoutControllers* controllers = Enlisted()) {
    // Handles that no longer name anything are swept out along with the controller that is
    // leaving.
    std::erase_if(controllers->list,
                  [&](const Handle<Component>& h) { return h.IsNone() || h.Get() == controller; });
  }
}

std::vector<Node*> ActiveChildren(const Node& node) {
  std::vector<Node*> children;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (Node* child = node.Child(i); child->ActiveSelf() && child->IsRect())
      children.push_back(child);
  }
  return children;
}

// Puts a child at `topLeft` (from the parent's top-left corner, y down) with `size`.
bool Place(Node& child, glm::vec2 topLeft, glm::vec2 size) {
  // Works on a copy so that the pivot and the other fields stay as they are. With topLeft (10,
  // 20), size (100, 50) and pivot (0.5, 0.5) the anchored position is (60, -45): the pivot's place
  // in the child, with y turned to point up.
  RectLayout layout = child.GetRectLayout();
  layout.anchorMin = layout.anchorMax = glm::vec2(0.0f, 1.0f);
  layout.sizeDelta = size;
  layout.anchoredPosition = {topLeft.x + size.x * layout.pivot.x,
                             -(topLeft.y + size.y * (1 - layout.pivot.y))};
  const RectLayout& old = child.GetRectLayout();
  if (old.anchorMin == layout.anchorMin && old.anchorMax == layout.anchorMax &&
      old.sizeDelta == layout.sizeDelta && old.anchoredPosition == layout.anchoredPosition) {
    // Reporting no change for an identical rectangle is what lets the rounds in LayoutPass::Run
    // end early.
    return false;
  }
  child.SetRect(layout);
  return true;
}

// Offset of a block of `block` inside `space` by the alignment, on each axis (y down).
glm::vec2 AlignOffset(TextAnchor alignment, glm::vec2 space, glm::vec2 block) {
  // The anchor value counts row by row in threes, so the remainder gives the column and the
  // quotient the row. Value 5 gives shares (1, 0.5): a block 100 wide in a space of 300 starts at
  // 200. A block larger than the space gets a negative offset unless its share is 0.
  const int anchor = static_cast<int>(alignment);
  const glm::vec2 share(static_cast<float>(anchor % 3) / 2, static_cast<float>(anchor / 3) / 2);
  return (space - block) * share;
}

int Depth(const Node& node) {
  int depth = 0;
  for (const Node* up = node.Parent(); up != nullptr; up = up->Parent())
    ++depth;
  return depth;
}

}  // namespace

void LayoutGroup::OnEnable() {
  Enlist(this);
}

void LayoutGroup::OnDisable() {
  Delist(this);
}

glm::ivec2 GridLayout::Cells(int count) const {
  // Counts as at least one child, so an empty grid still has a cell and no division below meets a
  // zero.
  const int n = std::max(count, 1);
  const glm::vec2 inner =
      GetNode().Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  // How many cells fit across (axis 0) or down (axis 1).
  const auto fitting = [&](int axis) {
    const float step = cellSize[axis] + spacing[axis];
    // A run of k cells has only k - 1 gaps, so one spacing is added before dividing: an inner
    // width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact
    // fit from being rounded down by float error. A step of zero or less counts as one cell.
    const int fit =
        step > 0 ? static_cast<int>(std::floor((inner[axis] + spacing[axis] + 0.001f) / step)) : 1;
    return std::clamp(fit, 1, n);
  };
  const int fixed = std::max(constraintCount, 1);
  // The other axis is rounded up: 7 children in 3 fixed columns give (7 + 2) / 3 = 3 rows, the
  // last one part filled.
  if (constraint == Constraint::FixedColumnCount)
    return {fixed, (n + fixed - 1) / fixed};
  if (constraint == Constraint::FixedRowCount)
    return {(n + fixed - 1) / fixed, fixed};
  if (startAxis == Axis::Horizontal) {
    const int columns = fitting(0);
    return {columns, (n + columns - 1) / columns};
  }
  const int rows = fitting(1);
  return {(n + rows - 1) / rows, rows};
}

glm::vec2 GridLayout::PreferredSize() const {
  // A flexible grid counts its cells from the node's present size, so its preferred size changes
  // when the node is resized.
  const glm::ivec2 cells = Cells(static_cast<int>(ActiveChildren(GetNode()).size()));
  const glm::vec2 count(cells);
  return glm::vec2(padding.x + padding.y, padding.z + padding.w) + count * cellSize +
         glm::max(count - 1.0f, glm::vec2(0.0f)) * spacing;
}

bool GridLayout::Arrange() {
  const std::vector<Node*> children = ActiveChildren(GetNode());
  const glm::ivec2 cells = Cells(static_cast<int>(children.size()));
  const glm::vec2 block = glm::vec2(cells) * cellSize + glm::vec2(cells - 1) * spacing;
  const glm::vec2 inner =
      GetNode().Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  const glm::vec2 start =
      glm::vec2(padding.x, padding.z) + AlignOffset(childAlignment, inner, block);
  const int corner = static_cast<int>(startCorner);
  bool moved = false;
  for (size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    // With 3 columns, index 4 lands in column 1, row 1. The vertical axis fills a column first, so
    // there the row count divides the index.
    int column = startAxis == Axis::Horizontal ? index % cells.x : index / cells.y;
    int row = startAxis == Axis::Horizontal ? index / cells.x : index % cells.y;
    // Odd corners are on the right and corners from 2 up are at the bottom; each mirrors its axis.
    // In 3 columns the first child then takes column 2 instead of 0.
    if (corner % 2 == 1)
      column = cells.x - 1 - column;
    if (corner >= 2)
      row = cells.y - 1 - row;
    const glm::vec2 at = start + glm::vec2(column, row) * (cellSize + spacing);
    // Place stands first so that it still runs once `moved` is true; the other way round, the
    // children after the first moved one would be skipped.
    moved = Place(*children[i], at, cellSize) || moved;
  }
  return moved;
}

glm::vec2 VerticalLayout::PreferredSize() const {
  float width = 0, height = 0;
  const std::vector<Node*> children = ActiveChildren(GetNode());
  for (const Node* child : children) {
    width = std::max(width, child->Size().x);
    height += child->Size().y;
  }
  if (!children.empty())
    height += spacing * static_cast<float>(children.size() - 1);
  return {width + padding.x + padding.y, height + padding.z + padding.w};
}

bool VerticalLayout::Arrange() {
  const std::vector<Node*> children = ActiveChildren(GetNode());
  const glm::vec2 inner =
      GetNode().Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  float total = 0;
  for (const Node* child : children)
    total += child->Size().y;
  if (!children.empty())
    total += spacing * static_cast<float>(children.size() - 1);
  // Only the stack as a whole is aligned vertically; the horizontal offset is worked out for each
  // child below, since widths differ.
  float y = padding.z + AlignOffset(childAlignment, inner, {0, total}).y;
  bool moved = false;
  for (Node* child : children) {
    glm::vec2 size = child->Size();
    // The width is replaced before the offset is computed, so a stretched child fills the inner
    // width and gets no horizontal shift.
    if (controlChildWidth)
      size.x = inner.x;
    const float x = padding.x + AlignOffset(childAlignment, inner, {size.x, 0}).x;
    moved = Place(*child, {x, y}, size) || moved;
    y += size.y + spacing;
  }
  return moved;
}

bool ContentSizeFitter::Apply() {
  Node& node = GetNode();
  if (!node.IsRect())
    return false;
  const glm::vec2 before = node.Size();
  if (horizontalFit == Fit::PreferredSize) {
    const float width = LayoutPass::PreferredSize(node).x;
    // Adds the difference to sizeDelta instead of storing the width there: a node 200 wide that
    // prefers 260 gets 60 more.
    node.SetSizeDelta(node.GetRectLayout().sizeDelta + glm::vec2(width - node.Size().x, 0));
  }
  // Measured again after the width is set, because a wrapping label's height depends on the node's
  // current width.
  if (verticalFit == Fit::PreferredSize) {
    const float height = LayoutPass::PreferredSize(node).y;
    node.SetSizeDelta(node.GetRectLayout().sizeDelta + glm::vec2(0, height - node.Size().y));
  }
  return node.Size() != before;
}

void ContentSizeFitter::OnEnable() {
  Enlist(this);
}

void ContentSizeFitter::OnDisable() {
  Delist(this);
}

glm::vec2 LayoutPass::PreferredSize(Node& node) {
  // The first match wins: an enabled group comes before a label, and a label before an image with
  // a sprite. A node with none of them prefers the size it has, so a fitter leaves it alone.
  if (const LayoutGroup* group = node.GetComponent<LayoutGroup>();
      group != nullptr && group->IsActiveAndEnabled()) {
    return group->PreferredSize();
  }
  if (Label* label = node.GetComponent<Label>())
    return {label->PreferredWidth(), label->PreferredHeight()};
  if (const Image* image = node.GetComponent<Image>(); image != nullptr && image->GetSprite())
    return image->GetSprite()->size;
  return node.Size();
}

void LayoutPass::Run() {
  struct Entry {
    Component* controller;
    int depth;
  };
  LayoutControllers* controllers = Enlisted();
  if (controllers == nullptr)
    return;
  // Depths are taken once, before the rounds, and every round reuses the same order.
  std::vector<Entry> entries;
  for (const Handle<Component>& h : controllers->list) {
    if (Component* c = h.Get(); c != nullptr && c->IsActiveAndEnabled())
      entries.push_back({c, Depth(c->GetNode())});
  }
  if (entries.empty())
    return;
  // Deepest first; on one node the fitter sizes it before its group places the children.
  const auto isFitter = [](const Entry& e) {
    return dynamic_cast<ContentSizeFitter*>(e.controller) != nullptr;
  };
  // A parent's group and fitter read their children's sizes, so those must be settled first. The
  // stable sort keeps controllers that tie in the order they were enlisted.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth > b.depth : isFitter(a) && !isFitter(b);
  });
  // Further rounds are needed because a parent can alter a deeper node already handled: stretching
  // a child's width may change the height its fitter gives a wrapped label.
  for (int round = 0; round < kMaxRounds; ++round) {
    bool changed = false;
    for (const Entry& e : entries) {
      if (auto* fitter = dynamic_cast<ContentSizeFitter*>(e.controller)) {
        changed = fitter->Apply() || changed;
      } else if (auto* group = dynamic_cast<LayoutGroup*>(e.controller)) {
        changed = group->Arrange() || changed;
      }
    }
    if (!changed)
      break;
  }
}

}  // namespace engine
