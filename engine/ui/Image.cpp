/*
 * Turns a sprite or a raw texture into quads and triangle fans over the node's local rectangle.
 * Setters only store a value and mark the vertices dirty; the geometry is made later, in
 * PopulateMesh, which picks a plain box, a nine-slice or a partial fill, and the fill passes its
 * radial methods on to a fan. Changing the sprite also marks the layout dirty, because layout code
 * may size a node by its sprite. Rectangles have y up while texture v runs down, so each path
 * flips the vertical axis.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/Node.h"

namespace engine {
namespace {

// Texture coordinates of a point of the rectangle, mapping it onto the uv box (left, top,
// right, bottom).
glm::vec2 UvAt(const Rect& r, const glm::vec4& uv, glm::vec2 p) {
  // A flat rectangle maps to the left or top edge of the box instead of dividing by zero. The
  // vertical share is taken from the top: with y 0 and height 100, a point at y 75 gives 0.25.
  const float fx = r.w > 0 ? (p.x - r.x) / r.w : 0;
  const float fy = r.h > 0 ? (r.y + r.h - p.y) / r.h : 0;
  return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

// The uv box is left, top, right, bottom, so the corner at max.y takes uv.y. Corners go in the
// order top-left, top-right, bottom-right, bottom-left.
void AddBox(Mesh& mesh, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color) {
  mesh.AddQuad({{min.x, max.y}, color, {uv.x, uv.y}}, {{max.x, max.y}, color, {uv.z, uv.y}},
               {{max.x, min.y}, color, {uv.z, uv.w}}, {{min.x, min.y}, color, {uv.x, uv.w}});
}

// Where a ray from `from` inside (or on the edge of) the rectangle leaves it.
glm::vec2 RayExit(const Rect& r, glm::vec2 from, float angle) {
  const glm::vec2 dir(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  // The cosine of a float quarter turn is about -4e-8, not 0. From a pivot on the left side that
  // would give t = 0 and collapse an upward ray onto its pivot, so near-parallel sides are left
  // out.
  constexpr float kEpsilon = 1e-6f;
  if (dir.x > kEpsilon)
    t = std::min(t, (r.x + r.w - from.x) / dir.x);
  if (dir.x < -kEpsilon)
    t = std::min(t, (r.x - from.x) / dir.x);
  if (dir.y > kEpsilon)
    t = std::min(t, (r.y + r.h - from.y) / dir.y);
  if (dir.y < -kEpsilon)
    t = std::min(t, (r.y - from.y) / dir.y);
  return from + dir * std::max(0.0f, t);
}

}  // namespace

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  // Compares pointers, so setting the same sprite again does not run the layout handlers.
  if (sprite == sprite_)
    return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Image::SetType(Type type) {
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so asking for 1.5 on a full image rebuilds nothing.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_)
    return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  fillClockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  preserveAspect_ = preserve;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  if (sprite_ != nullptr)
    GetNode().SetSizeDelta(sprite_->size);
}

std::shared_ptr<Texture> Image::MainTexture() const {
  return sprite_ != nullptr ? sprite_->texture : nullptr;
}

void Image::Describe(ComponentFacts& facts) const {
  if (sprite_ != nullptr)
    facts.sprite = sprite_->name;
  if (type_ == Type::Filled)
    facts.fill = fillAmount_;
}

void Image::PopulateMesh(Mesh& mesh) {
  Rect rect = GetNode().LocalRect();
  // Sliced is left out because its borders already adapt to the rectangle; the height checks keep
  // the divisions valid. A 200x100 sprite in a 300x100 rectangle has aspect 2 against 3, so the
  // width becomes 200 and x moves right by 50.
  if (preserveAspect_ && sprite_ != nullptr && type_ != Type::Sliced && sprite_->size.y > 0 &&
      rect.h > 0) {
    const float aspect = sprite_->size.x / sprite_->size.y;
    if (rect.w / rect.h > aspect) {
      const float w = rect.h * aspect;
      rect.x += (rect.w - w) / 2;
      rect.w = w;
    } else {
      const float h = rect.w / aspect;
      rect.y += (rect.h - h) / 2;
      rect.h = h;
    }
  }
  const glm::vec4 uv = sprite_ != nullptr ? sprite_->uv : glm::vec4(0, 0, 1, 1);
  switch (type_) {
    case Type::Simple:
      AddBox(mesh, {rect.x, rect.y}, {rect.x + rect.w, rect.y + rect.h}, uv, Color());
      break;
    case Type::Sliced:
      AddSliced(mesh, rect);
      break;
    case Type::Filled:
      AddFilled(mesh, rect);
      break;
  }
}

void Image::AddSliced(Mesh& mesh, const Rect& r) const {
  const glm::vec4 uv = sprite_ != nullptr ? sprite_->uv : glm::vec4(0, 0, 1, 1);
  // Borders are left, bottom, right, top, in sprite pixels. With 30 and 50 across a width of 40,
  // sx is 0.5: the sides take 15 and 25 and the middle column vanishes. The texture cuts below use
  // the unscaled borders, so corners are squeezed, not cropped.
  glm::vec4 border = sprite_ != nullptr ? sprite_->border : glm::vec4(0.0f);
  // Borders wider than the rectangle shrink in proportion.
  const float sx = border.x + border.z > r.w ? r.w / (border.x + border.z) : 1;
  const float sy = border.y + border.w > r.h ? r.h / (border.y + border.w) : 1;
  const glm::vec2 size = sprite_ != nullptr ? sprite_->size : glm::vec2(1.0f);
  const float xs[4] = {r.x, r.x + border.x * sx, r.x + r.w - border.z * sx, r.x + r.w};
  const float ys[4] = {r.y, r.y + border.y * sy, r.y + r.h - border.w * sy, r.y + r.h};
  // Texture units per sprite pixel, since the uv box may be a part of an atlas. A 64 pixel sprite
  // over u 0.25 to 0.5 with a left border of 16 is cut at 0.3125.
  const float du = (uv.z - uv.x) / size.x, dv = (uv.w - uv.y) / size.y;
  const float us[4] = {uv.x, uv.x + border.x * du, uv.z - border.z * du, uv.z};
  // v runs down the texture, y up the rectangle.
  const float vs[4] = {uv.w, uv.w - border.y * dv, uv.y + border.w * dv, uv.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Zero borders leave empty rows and columns; a sprite without borders ends up as one quad.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row])
        continue;
      AddBox(mesh, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
             {us[col], vs[row + 1], us[col + 1], vs[row]}, Color());
    }
  }
}

void Image::AddFilled(Mesh& mesh, const Rect& r) const {
  // Also keeps a zero sweep from reaching the radial fan.
  if (fillAmount_ <= 0)
    return;
  const glm::vec4 uv = sprite_ != nullptr ? sprite_->uv : glm::vec4(0, 0, 1, 1);
  glm::vec2 min(r.x, r.y), max(r.x + r.w, r.y + r.h);
  if (fillMethod_ == FillMethod::Horizontal) {
    if (fillOrigin_ == 1) {
      min.x = max.x - r.w * fillAmount_;
    } else {
      max.x = min.x + r.w * fillAmount_;
    }
  } else if (fillMethod_ == FillMethod::Vertical) {
    if (fillOrigin_ == 1) {
      min.y = max.y - r.h * fillAmount_;
    } else {
      max.y = min.y + r.h * fillAmount_;
    }
  } else {
    AddRadial(mesh, r);
    return;
  }
  // The coordinates come from the full rectangle, so a partial fill crops the picture instead of
  // squeezing it: a quarter from the left shows the first quarter of u.
  const glm::vec2 topLeft = UvAt(r, uv, {min.x, max.y});
  const glm::vec2 bottomRight = UvAt(r, uv, {max.x, min.y});
  AddBox(mesh, min, max, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, Color());
}

// Builds a fan from the pivot to points on the rectangle's edge. Angles are radians,
// counter-clockwise from the right. A full-circle fill of a square from the top, clockwise at 0.5,
// starts at pi/2 and sweeps pi: it passes corners at pi/4 and 3pi/4, giving four edge points and
// three triangles over the right half.
void Image::AddRadial(Mesh& mesh, const Rect& r) const {
  constexpr float kPi = 3.14159265358979f;
  const glm::vec4 uv = sprite_ != nullptr ? sprite_->uv : glm::vec4(0, 0, 1, 1);
  // The origin is stored unchecked, so it is limited here before it indexes the tables.
  const int origin = std::clamp(fillOrigin_, 0, 3);
  const glm::vec2 lo(r.x, r.y), hi(r.x + r.w, r.y + r.h), mid = (lo + hi) / 2.0f;
  glm::vec2 pivot = mid;
  float range = 2 * kPi;
  float start = 0;
  if (fillMethod_ == FillMethod::Radial360) {
    const float starts[4] = {-kPi / 2, kPi, kPi / 2, 0};
    start = starts[origin];
  } else {
    // The fill sweeps the half or quarter that faces into the rectangle from the pivot.
    float inward = 0;
    if (fillMethod_ == FillMethod::Radial180) {
      range = kPi;
      const glm::vec2 pivots[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
      const float inwards[4] = {kPi / 2, 0, -kPi / 2, kPi};
      pivot = pivots[origin];
      inward = inwards[origin];
    } else {
      range = kPi / 2;
      const glm::vec2 pivots[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
      const float inwards[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
      pivot = pivots[origin];
      inward = inwards[origin];
    }
    // The range is centred on the inward direction, and a clockwise fill starts at its larger
    // angle. For a quarter from the bottom-left that is pi/4 + pi/4, straight up, turning down to
    // the right.
    start = inward + (fillClockwise_ ? range / 2 : -range / 2);
  }
  const float direction = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = range * fillAmount_;
  // The fan's edge: the start and end rays and every corner between them.
  std::vector<float> along = {0.0f};
  for (const glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
    // A corner that is the pivot itself has no direction.
    if (glm::length(corner - pivot) < 1e-4f)
      continue;
    float d = (std::atan2(corner.y - pivot.y, corner.x - pivot.x) - start) * direction;
    // Wraps the distance along the sweep into one turn: -pi/2 becomes 3pi/2. The second fmod is
    // needed because the first keeps the sign.
    d = std::fmod(std::fmod(d, 2 * kPi) + 2 * kPi, 2 * kPi);
    // Corners on the start or end ray already have a point there; the margin avoids sliver
    // triangles.
    if (d > 1e-5f && d < sweep - 1e-5f)
      along.push_back(d);
  }
  along.push_back(sweep);
  // Corners were added in a fixed order, but neighbouring fan points must follow the sweep.
  std::sort(along.begin(), along.end());
  const uint32_t centre = mesh.AddVertex({pivot, Color(), UvAt(r, uv, pivot)});
  uint32_t previous = 0;
  for (size_t i = 0; i < along.size(); ++i) {
    const glm::vec2 p = RayExit(r, pivot, start + direction * along[i]);
    const uint32_t index = mesh.AddVertex({p, Color(), UvAt(r, uv, p)});
    if (i > 0)
      mesh.AddTriangle(centre, previous, index);
    previous = index;
  }
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  SetVerticesDirty();
}

void RawImage::SetUvRect(glm::vec4 rect) {
  uvRect_ = rect;
  SetVerticesDirty();
}

void RawImage::PopulateMesh(Mesh& mesh) {
  const Rect r = GetNode().LocalRect();
  // The stored rectangle is a corner and a size, while AddBox wants edges: (0.5, 0, 0.5, 1)
  // becomes (0.5, 0, 1, 1).
  AddBox(mesh, {r.x, r.y}, {r.x + r.w, r.y + r.h},
         {uvRect_.x, uvRect_.y, uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w}, Color());
}

}  // namespace engine
