#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/render/TextLayout.h"

namespace engine {

class World;

// Places the active children of its node. Children are anchored at the node's top-left corner.
class LayoutGroup : public Component {
 public:
  // Left, right, top, bottom.
  glm::vec4 padding{0.0f};
  // Where the block of children sits when it is smaller than the node.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size that holds every child with the padding.
  virtual glm::vec2 PreferredSize() const = 0;
  // Places the children; true when any of them moved or changed size.
  virtual bool Arrange() = 0;

  void OnEnable() override;
  void OnDisable() override;
};

// Children in cells of one size, row after row (or column after column).
class GridLayout : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  glm::vec2 PreferredSize() const override;
  bool Arrange() override;

 private:
  // Columns and rows for `count` children.
  glm::ivec2 Cells(int count) const;
};

// Children stacked from the top, each keeping its height; with controlChildWidth each is
// stretched to the node's inner width.
class VerticalLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = false;

  glm::vec2 PreferredSize() const override;
  bool Arrange() override;
};

// Sizes its node to the preferred size of what it holds (a label's text, a layout group's
// children, an image's sprite) on the axes that fit.
class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained = 0, PreferredSize = 1 };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  // True when the node's size changed.
  bool Apply();

  void OnEnable() override;
  void OnDisable() override;
};

// Brings every live layout group and fitter up to date, deepest nodes first, repeating while
// anything still moves (a few rounds at most). The render phase runs it every frame.
class LayoutPass {
 public:
  static void Run();
  // What a node would like to measure: its layout group's, label's or sprite's preferred size,
  // else its current size.
  static glm::vec2 PreferredSize(Node& node);
};

}  // namespace engine
