/*
 * Blends shapes and masks into a float buffer, turns it into bytes at the end, and offers helpers
 * to parse, shade and compare colours. Both fills use the same source-over step on premultiplied
 * pixels, so the order of calls is the stacking order. The plain-colour Fill wraps its colour as a
 * Paint and runs the general one. Paints hand over straight colours; the blend multiplies them by
 * alpha and Pixels divides it out again.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), glm::vec4(0)) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Coverage is one half on the edge and reaches zero at softness / 2 outside it: with
      // softness 8, a distance of 4 gives 0 and -4 gives 1. Softness must not be zero.
      const float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
      if (coverage <= 0.0f)
        continue;
      const glm::vec4 colour = paint(p);
      const float a = colour.a * coverage;
      glm::vec4& dst = pixels_[static_cast<size_t>(y * width_ + x)];
      dst = glm::vec4(glm::vec3(colour) * a, a) + dst * (1.0f - a);
    }
  }
}

void Canvas::Fill(const Shape& shape, glm::vec4 colour, float softness) {
  Fill(
      shape, [colour](glm::vec2) { return colour; }, softness);
}

void Canvas::FillMask(const std::vector<float>& mask, int maskWidth, glm::ivec2 at,
                      glm::vec4 colour) {
  const int maskHeight = static_cast<int>(mask.size()) / maskWidth;
  for (int my = 0; my < maskHeight; ++my) {
    for (int mx = 0; mx < maskWidth; ++mx) {
      const int x = at.x + mx, y = at.y + my;
      // A mask may hang over any side; what falls outside the canvas is dropped.
      if (x < 0 || y < 0 || x >= width_ || y >= height_)
        continue;
      const float a = colour.a * mask[static_cast<size_t>(my * maskWidth + mx)];
      glm::vec4& dst = pixels_[static_cast<size_t>(y * width_ + x)];
      dst = glm::vec4(glm::vec3(colour) * a, a) + dst * (1.0f - a);
    }
  }
}

std::vector<unsigned char> Canvas::Pixels() const {
  std::vector<unsigned char> out;
  out.reserve(pixels_.size() * 4);
  for (const glm::vec4& p : pixels_) {
    // Fully clear pixels become black, which avoids dividing by a zero alpha.
    const glm::vec3 straight = p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(0.0f);
    for (float c : {straight.r, straight.g, straight.b, p.a})
      out.push_back(static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)));
  }
  return out;
}

glm::vec4 Hex(const std::string& text) {
  const unsigned long v = std::strtoul(text.c_str() + 1, nullptr, 16);
  const bool alpha = text.size() == 9;
  // With alpha the colour sits one byte higher: #11223380 shifts to 0x112233 and leaves 0x80 as
  // alpha.
  const unsigned long rgb = alpha ? v >> 8 : v;
  return glm::vec4(static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                   static_cast<float>(rgb & 0xFF), alpha ? static_cast<float>(v & 0xFF) : 255.0f) /
         255.0f;
}

glm::vec4 WithAlpha(glm::vec4 colour, float alpha) {
  return {glm::vec3(colour), alpha};
}

glm::vec4 Shade(glm::vec4 colour, float amount) {
  const glm::vec3 target = amount < 0 ? glm::vec3(0.0f) : glm::vec3(1.0f);
  return {glm::mix(glm::vec3(colour), target, std::abs(amount)), colour.a};
}

Paint Vertical(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
  return [=](glm::vec2 p) {
    return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
  };
}

namespace {

float Luminance(glm::vec4 c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

}  // namespace

float Contrast(glm::vec4 a, glm::vec4 b) {
  const float la = Luminance(a), lb = Luminance(b);
  // Dividing the lighter by the darker makes the argument order irrelevant: equal colours give 1,
  // white and black 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
