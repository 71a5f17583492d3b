/*
 * Builds shapes as functions from a point to a signed distance: negative inside, zero on the edge,
 * positive outside. The primitives compute that distance from geometry, while the operators wrap
 * other shapes and change either the distance or the point they are asked about. Each closure
 * holds its parameters and operands by value, so a shape can outlive whatever it was built from.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace shapes {

Shape Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::distance(p, centre) - radius; };
}

Shape RoundBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
  return [=](glm::vec2 p) {
    // Measures from an inner box shrunk by the radius, then takes the radius off. With half size
    // (20, 9) and radius 9, the point 20 right of the centre gives q = (9, 0) and 9 - 9 = 0, the
    // edge; the centre gives -9.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Shape RoundRect(glm::vec2 min, glm::vec2 max, float radius) {
  return RoundBox((min + max) * 0.5f, (max - min) * 0.5f, radius);
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The clamp holds the nearest point on the segment, which makes the ends round. a and b must
    // differ, as their squared distance is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
  };
}

Shape Arc(glm::vec2 centre, float radius, float a0, float a1, float halfWidth) {
  const float r0 = glm::radians(a0), r1 = glm::radians(a1);
  const glm::vec2 e0 = centre + radius * glm::vec2(std::cos(r0), std::sin(r0));
  const glm::vec2 e1 = centre + radius * glm::vec2(std::cos(r1), std::sin(r1));
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x);
    // atan2 gives -180 to 180 degrees, so turns are added until the angle reaches a0. For an arc
    // from 200 to 262, a point at -130 becomes 230 and lies within it.
    while (angle < r0)
      angle += glm::two_pi<float>();
    if (angle <= r1)
      return std::abs(glm::length(d) - radius) - halfWidth;
    return std::min(glm::distance(p, e0), glm::distance(p, e1)) - halfWidth;
  };
}

Shape Polygon(std::vector<glm::vec2> points) {
  return [v = std::move(points)](glm::vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    // j trails i and starts at the last point, which closes the outline. Distances stay squared
    // until the single root at the end.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Each edge crossed by a ray from p flips the sign, so either winding works. The half-open
      // test in y keeps a shared corner from counting twice.
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
        sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}

Shape Star(glm::vec2 centre, int points, float outer, float inner) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points) -
                        glm::half_pi<float>();
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  return Polygon(std::move(corners));
}

Shape Union(Shape a, Shape b) {
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape Subtract(Shape from, Shape cut) {
  return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape Outline(Shape shape, float width) {
  return [=](glm::vec2 p) {
    const float d = shape(p);
    // With width 5, a depth of -3 gives max(-3, -2) = -2, in the band; -6 gives 1, outside it.
    return std::max(d, -d - width);
  };
}

Shape Grow(Shape shape, float amount) {
  return [=](glm::vec2 p) { return shape(p) - amount; };
}

Shape Move(Shape shape, glm::vec2 offset) {
  return [=](glm::vec2 p) { return shape(p - offset); };
}

Shape Rotate(Shape shape, glm::vec2 pivot, float degrees) {
  // The sample point is turned back by the angle, which turns the shape forward.
  const float r = glm::radians(-degrees);
  const float c = std::cos(r), s = std::sin(r);
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - pivot;
    return shape(pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y));
  };
}

}  // namespace shapes
