#pragma once

#include <vector>

#include "Canvas.h"

// Signed distance shapes, in pixels, y down. Angles in degrees, clockwise from +x (y down).
namespace shapes {

Shape Circle(glm::vec2 centre, float radius);
// A box of `halfSize` around `centre` with corners rounded by `radius`.
Shape RoundBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
// The box from `min` to `max`.
Shape RoundRect(glm::vec2 min, glm::vec2 max, float radius);
// A segment from a to b, `radius` thick each side, round ends.
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// An arc of a circle from angle a0 to a1 (a0 < a1), `halfWidth` thick each side, round ends.
Shape Arc(glm::vec2 centre, float radius, float a0, float a1, float halfWidth);
Shape Polygon(std::vector<glm::vec2> points);
// A star of `points` tips around `centre`, the first tip straight up.
Shape Star(glm::vec2 centre, int points, float outer, float inner);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
// The band of width `width` just inside the shape's edge.
Shape Outline(Shape shape, float width);
// The shape grown (positive) or shrunk by `amount`.
Shape Grow(Shape shape, float amount);
Shape Move(Shape shape, glm::vec2 offset);
// The shape turned by `degrees` about `pivot`.
Shape Rotate(Shape shape, glm::vec2 pivot, float degrees);

}  // namespace shapes
