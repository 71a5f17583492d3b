#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "SDL.h"

#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

namespace engine {

// What a pixel rectangle of a texture version holds: whether it is fully opaque, and whether it
// is one colour throughout (then `color`, as R, G, B, A bytes).
struct RegionLook {
  bool opaque = false;
  bool uniform = false;
  uint8_t color[4] = {0, 0, 0, 0};
  // Opaque with each row one colour (a vertical gradient): those colours, top to bottom.
  std::vector<std::array<uint8_t, 4>> rows;
};

// A quad that SDL's copy or fill path draws exactly: axis-aligned, in one colour, and either at
// the texture's own pixel size, fully opaque, or resampled once (see BakeCache).
struct Copy {
  SDL_Rect source{};
  SDL_Rect target{};
  SDL_Color color{};
  bool opaque = false;
  // A region of one colour: a fill in `color`, whatever the scale.
  bool fill = false;
  // Stretched too large to bake: SDL stretches it, so a clip must not cut through it.
  bool large = false;
  // Rows of one colour each, stretched: made into a fill per band by the planner.
  const RegionLook* bands = nullptr;
  // Degrees clockwise about the target's centre.
  double angle = 0;
  // Every pixel it may touch.
  PixelRect bounds;
};

// The pixels that vertices may touch: their bounding box, one pixel more on every side for the
// rasteriser's rounding.
PixelRect BoundsOf(const SDL_Vertex* vertices, size_t count);

// Finds the items whose every quad SDL's copy and fill paths draw exactly, and plans those
// copies and fills: plain copies at the texture's size, fills for regions of one colour (or one
// a row), turned copies, stretched ones where nothing blends or, off the design size, where they
// can be resampled once. What texture regions hold is read once per texture version.
class CopyPlanner {
 public:
  // Bytes a stretched copy may take to be baked, at the design size.
  static constexpr size_t kMaxStretchBake = 256u << 10;

  // The output's pixels per design unit; `resampling` when it is not the design size.
  void SetOutput(glm::vec2 scale, bool resampling);
  // The copies of a mesh placed on the output (quads as TL, TR, BR, BL with the triangles
  // (0, 1, 2) and (2, 3, 0)) when every quad can be drawn as a copy or a fill, and the targets
  // of its opaque, unturned copies; both empty otherwise.
  void Plan(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
            const Texture* texture, std::vector<Copy>& copies, std::vector<PixelRect>& opaque);
  const RegionLook& Look(const Texture& texture, const SDL_Rect& r);

 private:
  struct Opacity {
    uint64_t version = 0;
    std::unordered_map<uint64_t, RegionLook> regions;
  };

  std::optional<Copy> QuadCopy(const SDL_Vertex* q, const Texture* texture);
  static void AddBands(const Copy& copy, std::vector<Copy>& made);
  // Bytes of output pixels per byte of design pixels.
  float AreaScale() const { return std::max(1.0f, scale_.x * scale_.y); }

  glm::vec2 scale_{1.0f};
  bool resampling_ = false;
  std::unordered_map<uint64_t, Opacity> opacity_;
};

}  // namespace engine
