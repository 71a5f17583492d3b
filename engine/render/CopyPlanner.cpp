/*
 * Turns a batch of textured or plain quads, given as triangles, into rectangle copies and fills
 * that SDL can draw without geometry. Plan checks the index pattern, has QuadCopy judge each quad
 * and AddBands split row gradients into fills. It is all or nothing: one unsuitable quad leaves
 * the batch without copies, so drawing order is never split between two methods. Look scans a
 * texture region's pixels once and remembers the result until the texture's version changes.
 * SetOutput must come before Plan, as it decides how scaled quads are treated.
 */
#include "engine/render/CopyPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Rounds outwards and adds a pixel on each side: x from 10.2 to 20.5 gives left 9 and right 22, so
// a width of 13.
PixelRect BoundsOf(const SDL_Vertex* vertices, size_t count) {
  if (count == 0)
    return {};
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (size_t i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x);
    x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    y1 = std::max(y1, vertices[i].position.y);
  }
  // Keeps huge coordinates within what an int can hold, as converting a float beyond that is
  // undefined.
  const float far = 1e6f;
  const int left = static_cast<int>(std::floor(std::clamp(x0, -far, far))) - 1;
  const int top = static_cast<int>(std::floor(std::clamp(y0, -far, far))) - 1;
  const int right = static_cast<int>(std::ceil(std::clamp(x1, -far, far))) + 1;
  const int bottom = static_cast<int>(std::ceil(std::clamp(y1, -far, far))) + 1;
  return {left, top, right - left, bottom - top};
}

void CopyPlanner::SetOutput(glm::vec2 scale, bool resampling) {
  scale_ = scale;
  resampling_ = resampling;
}

// The reference points into the cache and may end when the texture's version changes. Copy::bands
// keeps such a pointer, which Plan uses up through AddBands before it looks at the next quad.
const RegionLook& CopyPlanner::Look(const Texture& texture, const SDL_Rect& r) {
  static const RegionLook kSeeThrough;
  if (texture.AlphaOnly())
    return kSeeThrough;
  Opacity& known = opacity_[texture.Id()];
  if (known.version != texture.Version()) {
    known.version = texture.Version();
    known.regions.clear();
  }
  // Each value has 16 bits of its own, so regions with values from 0 to 65535 get distinct keys.
  const uint64_t key = static_cast<uint64_t>(r.x) << 48 ^ static_cast<uint64_t>(r.y) << 32 ^
                       static_cast<uint64_t>(r.w) << 16 ^ static_cast<uint64_t>(r.h);
  if (auto it = known.regions.find(key); it != known.regions.end())
    return it->second;
  const SDL_Surface* surface = texture.Surface();
  RegionLook look;
  // A region reaching outside the surface counts as not opaque from the start, which also keeps
  // the reads below from touching its pixels.
  look.opaque = r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= surface->w &&
                r.y + r.h <= surface->h;
  look.uniform = look.opaque;
  if (look.opaque) {
    std::memcpy(look.color,
                static_cast<const uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * 4, 4);
  }
  // Two questions are answered in one pass: uniform compares each pixel with the region's first,
  // rowsUniform with the first of its own row. The scan ends at the first pixel that is not
  // opaque.
  bool rowsUniform = look.opaque;
  for (int y = r.y; look.opaque && y < r.y + r.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (row[x * 4 + 3] != 255) {
        look.opaque = false;
        break;
      }
      look.uniform = look.uniform && std::memcmp(row + x * 4, look.color, 4) == 0;
      rowsUniform = rowsUniform && std::memcmp(row + x * 4, row + r.x * 4, 4) == 0;
    }
    if (rowsUniform)
      look.rows.push_back({row[r.x * 4], row[r.x * 4 + 1], row[r.x * 4 + 2], 255});
  }
  look.uniform = look.uniform && look.opaque;
  // Rows are kept only for an opaque region whose rows each have one colour but do not all share
  // it. So non-empty rows hold one entry for each source row, which AddBands relies on.
  if (!rowsUniform || !look.opaque || look.uniform)
    look.rows.clear();
  return known.regions.emplace(key, look).first->second;
}

// A quad (TL, TR, BR, BL) as a copy or a fill; nullopt when SDL's copy paths can't draw it as
// it is. A copy of alpha 0 or no area draws nothing.
std::optional<Copy> CopyPlanner::QuadCopy(const SDL_Vertex* q, const Texture* texture) {
  const auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
  const auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  // A copy carries a single tint, so a gradient between corners cannot be expressed.
  if (!sameColor(q[0].color, q[1].color) || !sameColor(q[0].color, q[2].color) ||
      !sameColor(q[0].color, q[3].color)) {
    return std::nullopt;
  }
  const glm::vec2 tl(q[0].position.x, q[0].position.y);
  const glm::vec2 tr(q[1].position.x, q[1].position.y);
  const glm::vec2 br(q[2].position.x, q[2].position.y);
  const glm::vec2 bl(q[3].position.x, q[3].position.y);
  const glm::vec2 across = tr - tl;
  const glm::vec2 down = bl - tl;
  // A rectangle, not mirrored: right-angled corners, turning clockwise on the screen.
  const float w = glm::length(across);
  const float h = glm::length(down);
  // The cross product tells mirroring: across (10, 0) and down (0, 5) give 50, while across (-10,
  // 0) gives -50 and is refused.
  if (!same(br.x, tr.x + down.x) || !same(br.y, tr.y + down.y) ||
      std::abs(glm::dot(across, down)) > 1e-3f * std::max(1.0f, w * h) ||
      across.x * down.y - across.y * down.x < 0) {
    return std::nullopt;
  }
  Copy copy;
  copy.color = q[0].color;
  // Returned as a copy, not as nullopt, which would make Plan give up the whole batch for a quad
  // that shows nothing.
  if (copy.color.a == 0 || w < 1e-3f || h < 1e-3f)
    return copy;
  const bool axisAligned = same(across.y, 0) && same(down.x, 0);
  // Corners are rounded, not the size, so neighbours sharing an edge still meet: 10.4 to 20.6
  // becomes 10 to 21, and a quad starting at 20.6 starts at 21.
  copy.target = {static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                 static_cast<int>(std::lround(tr.x)) - static_cast<int>(std::lround(tl.x)),
                 static_cast<int>(std::lround(bl.y)) - static_cast<int>(std::lround(tl.y))};
  if (texture == nullptr) {
    if (!axisAligned)
      return std::nullopt;
    copy.opaque = copy.color.a == 255;
    return copy;
  }
  if (!same(q[0].tex_coord.x, q[3].tex_coord.x) || !same(q[1].tex_coord.x, q[2].tex_coord.x) ||
      !same(q[0].tex_coord.y, q[1].tex_coord.y) || !same(q[3].tex_coord.y, q[2].tex_coord.y)) {
    return std::nullopt;
  }
  const float u0 = q[0].tex_coord.x * static_cast<float>(texture->Width());
  const float u1 = q[1].tex_coord.x * static_cast<float>(texture->Width());
  const float v0 = q[0].tex_coord.y * static_cast<float>(texture->Height());
  const float v1 = q[3].tex_coord.y * static_cast<float>(texture->Height());
  const auto whole = [](float value) { return std::abs(value - std::round(value)) < 0.01f; };
  // The source rectangle holds whole texels, so a region that is flipped, empty or cut between
  // texels is refused.
  if (!(u1 > u0) || !(v1 > v0) || !whole(u0) || !whole(u1) || !whole(v0) || !whole(v1))
    return std::nullopt;
  copy.source = {static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                 static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
  const RegionLook& look = Look(*texture, copy.source);
  copy.opaque = copy.color.a == 255 && look.opaque;
  if (copy.opaque && look.uniform && axisAligned) {
    // One colour stretched is a fill of that colour, tinted.
    copy.fill = true;
    // Integer division rounds down: a channel of 200 tinted by 128 gives 25600 / 255 = 100.
    copy.color = {static_cast<uint8_t>(look.color[0] * copy.color.r / 255),
                  static_cast<uint8_t>(look.color[1] * copy.color.g / 255),
                  static_cast<uint8_t>(look.color[2] * copy.color.b / 255), 255};
    return copy;
  }
  // Off the design size, pieces of a panel meet where their rounded corners do: a copy is at
  // its texture's size only when its rounded target is, or a piece forced to that size would
  // leave a gap to the next one.
  const bool unscaled = resampling_ && axisAligned
                            ? copy.target.w == copy.source.w && copy.target.h == copy.source.h
                            : std::abs(w - static_cast<float>(copy.source.w)) < 0.5f &&
                                  std::abs(h - static_cast<float>(copy.source.h)) < 0.5f;
  if (copy.opaque && !look.rows.empty() && axisAligned && !unscaled) {
    copy.bands = &look;
    return copy;
  }
  // The size in bytes, at four a pixel, multiplied as floats so a huge target cannot overflow an
  // int.
  copy.large = !unscaled && static_cast<float>(std::max(copy.target.w, 0)) *
                                    static_cast<float>(std::max(copy.target.h, 0)) * 4 >
                                static_cast<float>(kMaxStretchBake) * AreaScale();
  if (!axisAligned) {
    // Turned about its centre; scaled and turned is left to geometry.
    if (!unscaled)
      return std::nullopt;
    // The target is the unturned rectangle around the same centre, which the angle then turns. As
    // y points down, the angle grows clockwise: across (0, 10) gives 90 degrees.
    const glm::vec2 centre = (tl + br) * 0.5f;
    copy.target = {static_cast<int>(std::lround(centre.x - copy.source.w * 0.5f)),
                   static_cast<int>(std::lround(centre.y - copy.source.h * 0.5f)), copy.source.w,
                   copy.source.h};
    copy.angle = glm::degrees(std::atan2(across.y, across.x));
    // A turned picture does not cover its target rectangle, so it must not be listed as hiding
    // what lies under it.
    copy.opaque = false;
    return copy;
  }
  // At the design size, scaling a copy costs what geometry costs, except where nothing needs
  // blending; at another size nearly everything is scaled: resampled once, or when too large to
  // bake, stretched by SDL bilinearly (geometry would sample the nearest pixel).
  if (unscaled) {
    // Rounded corners may be a pixel off: a 10-texel source from 0.4 to 10.6 rounds to 11 pixels
    // and is set back to 10, so it stays a plain copy.
    copy.target.w = copy.source.w;
    copy.target.h = copy.source.h;
  } else if (!copy.opaque && !resampling_) {
    return std::nullopt;
  }
  return copy;
}

// A stretched region of one colour a row as a fill a band of rows, tinted.
void CopyPlanner::AddBands(const Copy& copy, std::vector<Copy>& made) {
  const std::vector<std::array<uint8_t, 4>>& rows = copy.bands->rows;
  const SDL_Rect& t = copy.target;
  // Adjoining bands share an edge computed once from the row number, so they neither gap nor
  // overlap: four rows over 10 pixels have edges at 0, 3, 5, 8 and 10.
  const auto edge = [&](size_t row) {
    return t.y + static_cast<int>(std::lround(static_cast<double>(row) * t.h /
                                              static_cast<double>(rows.size())));
  };
  for (size_t first = 0; first < rows.size();) {
    // Neighbouring rows of equal colour become one fill.
    size_t end = first + 1;
    while (end < rows.size() && rows[end] == rows[first])
      ++end;
    Copy band = copy;
    band.bands = nullptr;
    band.fill = true;
    band.color = {static_cast<uint8_t>(rows[first][0] * copy.color.r / 255),
                  static_cast<uint8_t>(rows[first][1] * copy.color.g / 255),
                  static_cast<uint8_t>(rows[first][2] * copy.color.b / 255), 255};
    band.target = {t.x, edge(first), t.w, edge(end) - edge(first)};
    // When the target is lower than the source, a band can round to no height.
    if (band.target.h > 0)
      made.push_back(band);
    first = end;
  }
}

void CopyPlanner::Plan(const std::vector<SDL_Vertex>& v, const std::vector<int>& index,
                       const Texture* texture, std::vector<Copy>& copies,
                       std::vector<PixelRect>& opaque) {
  copies.clear();
  opaque.clear();
  // Four vertices go with six indices: 8 vertices need 12, as 8 * 6 = 12 * 4.
  if (index.size() % 6 != 0 || v.size() * 6 != index.size() * 4)
    return;
  // Gathered apart, so each early return below leaves the caller's lists empty rather than half
  // filled.
  std::vector<Copy> made;
  made.reserve(v.size() / 4);
  for (size_t q = 0; q < v.size(); q += 4) {
    const int b = static_cast<int>(q);
    const int* t = &index[q / 4 * 6];
    // The corners must come as 0, 1, 2 and 2, 3, 0 from the quad's first vertex, the order
    // QuadCopy reads them in.
    if (t[0] != b || t[1] != b + 1 || t[2] != b + 2 || t[3] != b + 2 || t[4] != b + 3 ||
        t[5] != b) {
      return;
    }
    std::optional<Copy> copy = QuadCopy(&v[q], texture);
    if (!copy)
      return;
    // Set before AddBands, whose bands copy the whole quad's bounds.
    copy->bounds = BoundsOf(&v[q], 4);
    if (copy->bands != nullptr)
      AddBands(*copy, made);
    else if (copy->color.a != 0 && copy->target.w > 0 && copy->target.h > 0)
      made.push_back(*copy);
  }
  copies = std::move(made);
  for (const Copy& copy : copies) {
    if (copy.opaque && copy.angle == 0)
      opaque.push_back({copy.target.x, copy.target.y, copy.target.w, copy.target.h});
  }
}

}  // namespace engine
