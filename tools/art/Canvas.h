#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// A signed distance in pixels from a point to a shape's edge, negative inside.
using Shape = std::function<float(glm::vec2)>;
// A colour per point, straight (not premultiplied) RGBA in 0..1.
using Paint = std::function<glm::vec4(glm::vec2)>;

// An RGBA picture painted shape by shape: each pixel's coverage comes from the shape's distance
// at its centre, so every edge is antialiased without supersampling. Points are in pixels from
// the top-left corner, y down.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints over what is there. `softness` widens the edge ramp (1 is a crisp antialiased edge;
  // larger values give soft shadows and glows).
  void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
  void Fill(const Shape& shape, glm::vec4 colour, float softness = 1.0f);
  // Paints a coverage mask (0..1 per pixel, `maskWidth` wide) in one colour, its top-left at
  // `at`.
  void FillMask(const std::vector<float>& mask, int maskWidth, glm::ivec2 at, glm::vec4 colour);

  // Straight RGBA8, row by row.
  std::vector<unsigned char> Pixels() const;

 private:
  int width_;
  int height_;
  std::vector<glm::vec4> pixels_;  // premultiplied
};

// Straight RGBA from "#RRGGBB" or "#RRGGBBAA".
glm::vec4 Hex(const std::string& text);
glm::vec4 WithAlpha(glm::vec4 colour, float alpha);
// A colour mixed towards black (amount < 0) or white (amount > 0) by |amount|.
glm::vec4 Shade(glm::vec4 colour, float amount);
// A vertical gradient from `top` at y0 to `bottom` at y1.
Paint Vertical(glm::vec4 top, glm::vec4 bottom, float y0, float y1);
// The WCAG contrast ratio of two opaque colours.
float Contrast(glm::vec4 a, glm::vec4 b);
