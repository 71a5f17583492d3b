#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "SDL.h"

#include "engine/render/Damage.h"
#include "engine/render/Resampler.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash;
}

uint64_t Bits(float value) {
  uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The pixels that vertices may touch: their bounding box, one pixel more on every side for the
// rasteriser's rounding.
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
  const float far = 1e6f;
  const int left = static_cast<int>(std::floor(std::clamp(x0, -far, far))) - 1;
  const int top = static_cast<int>(std::floor(std::clamp(y0, -far, far))) - 1;
  const int right = static_cast<int>(std::ceil(std::clamp(x1, -far, far))) + 1;
  const int bottom = static_cast<int>(std::ceil(std::clamp(y1, -far, far))) + 1;
  return {left, top, right - left, bottom - top};
}

PixelRect FromSdl(const SDL_Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

SDL_Rect ToSdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

// A design rectangle (y up) as the output pixels it touches.
SDL_Rect ToScreen(const Rect& r, glm::vec2 scale) {
  const int x0 = static_cast<int>(std::floor(r.x * scale.x));
  const int y0 = static_cast<int>(std::floor((kDesignCanvasSize.y - (r.y + r.h)) * scale.y));
  const int x1 = static_cast<int>(std::ceil((r.x + r.w) * scale.x));
  const int y1 = static_cast<int>(std::ceil((kDesignCanvasSize.y - r.y) * scale.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct Renderer::Impl {
  struct RegionLook;
  // A quad that SDL's copy or fill path draws exactly: axis-aligned, in one colour, and either
  // at the texture's own pixel size or fully opaque.
  struct Copy {
    SDL_Rect source{};
    SDL_Rect target{};
    SDL_Color color{};
    bool opaque = false;
    // A region of one colour: a fill in `color`, whatever the scale.
    bool fill = false;
    // Stretched too large to bake: SDL stretches it, so a clip must not cut through it.
    bool large = false;
    // Rows of one colour each, stretched: made into a fill per band by MakeCopies.
    const RegionLook* bands = nullptr;
    // Degrees clockwise about the target's centre.
    double angle = 0;
    // Every pixel it may touch.
    PixelRect bounds;
  };
  // An item's vertices on the canvas (y down), and what they were made from; `copies` when every
  // quad of it is drawn cheaper as a copy, else `vertices` for SDL_RenderGeometry.
  struct Placed {
    uint64_t placement = 0;
    uint64_t mesh = 0;
    glm::vec4 multiplier{-1.0f};
    uint64_t texture = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Copy> copies;
    // The targets of its opaque, unturned copies: what it hides.
    std::vector<PixelRect> opaque;
    // Every pixel it may touch; empty when it draws nothing (no area, or alpha 0 throughout).
    PixelRect bounds;
    // What it draws: its vertices and indices. Versions rise on writes that change nothing (a
    // position set to what it was); this does not.
    uint64_t content = 0;
    uint64_t frame = 0;
  };
  // One draw call of geometry, or a run of copies, sharing a texture and a clip.
  struct Batch {
    std::shared_ptr<Texture> texture;
    bool clipped = false;
    SDL_Rect clip{};
    bool copy = false;
    size_t first = 0;  // copy, or vertex
    size_t count = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
    PixelRect bounds;
  };
  struct Part {
    const Placed* placed = nullptr;
    std::shared_ptr<Texture> texture;
    bool clipped = false;
    SDL_Rect clip{};
  };

  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    std::weak_ptr<Texture> source;
    // The colour and blend state last set on it.
    SDL_Color mod{255, 255, 255, 255};
    bool blended = true;
    // Drawn as geometry since its last copy (see DrawCopies).
    bool afterGeometry = false;
  };

  std::unordered_map<uint64_t, Placed> placed;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Copy> copies;
  // What a pixel rectangle of a texture version holds: whether it is fully opaque, and whether
  // it is one colour throughout (then `color`, as R, G, B, A bytes).
  struct RegionLook {
    bool opaque = false;
    bool uniform = false;
    uint8_t color[4] = {0, 0, 0, 0};
    // Opaque with each row one colour (a vertical gradient): those colours, top to bottom.
    std::vector<std::array<uint8_t, 4>> rows;
  };
  struct Opacity {
    uint64_t version = 0;
    std::unordered_map<uint64_t, RegionLook> regions;
  };
  std::unordered_map<uint64_t, Opacity> opacity;
  // Tinted or stretched copies of texture regions made once, so each is a plain copy: SDL's
  // colour-modulated copy is many times slower, and its stretched copy, clipped, does not give
  // the pixels the whole copy gives. Bounded; the least recently used go first.
  struct Baked {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<Texture> source;
    uint64_t used = 0;
    size_t bytes = 0;
  };
  std::unordered_map<uint64_t, Baked> baked;
  size_t bakedBytes = 0;
  static constexpr size_t kMaxBaked = 1024;
  static constexpr size_t kMaxBakedBytes = 4u << 20;
  static constexpr size_t kMaxStretchBake = 256u << 10;
  std::vector<Part> parts;
  std::vector<Batch> batches;
  std::optional<Rect> focus;
  // The output: its pixels per design unit, and all of it. Resampled when not the design size.
  glm::vec2 scale{1.0f};
  PixelRect canvas = kDesignCanvas;
  bool resampling = false;
  bool rescaled = false;
  uint64_t frame = 0;
  uint64_t signature = 0;
  // What each frame shows, item by item, and so what changed between them.
  Damage damage;

  SDL_Renderer* owner = nullptr;
  std::unordered_map<uint64_t, Uploaded> uploads;
  std::vector<Texture::Region> regions;
  std::vector<uint32_t> expanded;

  Impl() { damage.SetCanvas(canvas); }
  ~Impl() { ReleaseTextures(); }

  void ReleaseTextures() {
    for (auto& [id, upload] : uploads)
      SDL_DestroyTexture(upload.texture);
    uploads.clear();
    for (auto& [key, bake] : baked)
      SDL_DestroyTexture(bake.texture);
    baked.clear();
    bakedBytes = 0;
  }

  void DropBaked(std::unordered_map<uint64_t, Baked>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bakedBytes -= it->second.bytes;
    baked.erase(it);
  }

  // The region of `texture` at the copy's target size (see Resampler) with the copy's colour
  // multiplied in; nullptr when it can't be made.
  SDL_Texture* Bake(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture,
                    const Copy& copy) {
    const SDL_Rect& r = copy.source;
    const int w = copy.target.w, h = copy.target.h;
    uint64_t key = Mix(texture->Id(), texture->AlphaOnly() ? 0 : texture->Version());
    key = Mix(key, static_cast<uint64_t>(r.x) << 32 | static_cast<uint32_t>(r.y));
    key = Mix(key, static_cast<uint64_t>(r.w) << 32 | static_cast<uint32_t>(r.h));
    key = Mix(key, static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
    key = Mix(key, static_cast<uint64_t>(copy.color.r) << 24 | copy.color.g << 16 |
                       copy.color.b << 8 | copy.color.a);
    if (auto it = baked.find(key); it != baked.end()) {
      it->second.used = frame;
      return it->second.texture;
    }
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    const auto budget = static_cast<size_t>(static_cast<float>(kMaxBakedBytes) * AreaScale());
    while (!baked.empty() && (baked.size() >= kMaxBaked || bakedBytes + bytes > budget)) {
      DropBaked(std::min_element(baked.begin(), baked.end(), [](const auto& a, const auto& b) {
        return a.second.used < b.second.used;
      }));
    }
    SDL_Texture* made =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made == nullptr)
      return nullptr;
    const uint8_t tint[4] = {copy.color.r, copy.color.g, copy.color.b, copy.color.a};
    Resampler::Resample(*texture, {r.x, r.y, r.w, r.h}, Look(*texture, r).opaque, w, h, tint,
                        expanded);
    SDL_UpdateTexture(made, nullptr, expanded.data(), w * 4);
    SDL_SetTextureBlendMode(made, copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    baked.emplace(key, Baked{made, texture, frame, bytes});
    bakedBytes += bytes;
    return made;
  }

  const Placed& Place(const RenderItem& item) {
    Placed& p = placed[item.key];
    p.frame = frame;
    if (p.placement == item.placementVersion && p.mesh == item.meshVersion &&
        p.multiplier == item.multiplier) {
      return p;
    }
    p.placement = item.placementVersion;
    p.mesh = item.meshVersion;
    p.multiplier = item.multiplier;
    const Mesh& mesh = *item.mesh;
    const glm::mat4& world = *item.transform;
    // Off the design size an item lands on whole output pixels as a whole: moved, it keeps the
    // pixel sizes of its pieces, and so the pictures resampled for them.
    glm::vec2 snap(0.0f);
    if (resampling) {
      const glm::vec2 origin(world[3].x * scale.x, (kDesignCanvasSize.y - world[3].y) * scale.y);
      snap = glm::round(origin) - origin;
    }
    p.vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vertex& v = mesh.vertices[i];
      const glm::vec4 at = world * glm::vec4(v.position, 0.0f, 1.0f);
      const glm::vec4 color = v.color * item.multiplier;
      p.vertices[i] = {{at.x * scale.x + snap.x, (kDesignCanvasSize.y - at.y) * scale.y + snap.y},
                       {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)},
                       {v.uv.x, v.uv.y}};
    }
    p.indices.assign(mesh.indices.begin(), mesh.indices.end());
    p.texture = item.texture ? item.texture->Id() << 20 ^ item.texture->Version() : 0;
    const bool seen = std::any_of(p.vertices.begin(), p.vertices.end(),
                                  [](const SDL_Vertex& v) { return v.color.a != 0; });
    p.bounds =
        seen && !p.indices.empty() ? BoundsOf(p.vertices.data(), p.vertices.size()) : PixelRect{};
    p.content = 0;
    for (const SDL_Vertex& v : p.vertices) {
      p.content = Mix(p.content, Bits(v.position.x) << 32 | Bits(v.position.y));
      p.content = Mix(p.content, Bits(v.tex_coord.x) << 32 | Bits(v.tex_coord.y));
      p.content = Mix(p.content, static_cast<uint64_t>(v.color.r) << 24 | v.color.g << 16 |
                                     v.color.b << 8 | v.color.a);
    }
    for (int index : p.indices)
      p.content = Mix(p.content, static_cast<uint64_t>(index));
    MakeCopies(p, item.texture.get());
    return p;
  }

  const RegionLook& Look(const Texture& texture, const SDL_Rect& r) {
    static const RegionLook kSeeThrough;
    if (texture.AlphaOnly())
      return kSeeThrough;
    Opacity& known = opacity[texture.Id()];
    if (known.version != texture.Version()) {
      known.version = texture.Version();
      known.regions.clear();
    }
    const uint64_t key = static_cast<uint64_t>(r.x) << 48 ^ static_cast<uint64_t>(r.y) << 32 ^
                         static_cast<uint64_t>(r.w) << 16 ^ static_cast<uint64_t>(r.h);
    if (auto it = known.regions.find(key); it != known.regions.end())
      return it->second;
    const SDL_Surface* surface = texture.Surface();
    RegionLook look;
    look.opaque = r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= surface->w &&
                  r.y + r.h <= surface->h;
    look.uniform = look.opaque;
    if (look.opaque) {
      std::memcpy(look.color,
                  static_cast<const uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * 4, 4);
    }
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
    if (!rowsUniform || !look.opaque || look.uniform)
      look.rows.clear();
    return known.regions.emplace(key, look).first->second;
  }

  // A quad (TL, TR, BR, BL) as a copy or a fill; nullopt when SDL's copy paths can't draw it as
  // it is. A copy of alpha 0 or no area draws nothing.
  std::optional<Copy> QuadCopy(const SDL_Vertex* q, const Texture* texture) {
    const auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    const auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
      return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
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
    if (!same(br.x, tr.x + down.x) || !same(br.y, tr.y + down.y) ||
        std::abs(glm::dot(across, down)) > 1e-3f * std::max(1.0f, w * h) ||
        across.x * down.y - across.y * down.x < 0) {
      return std::nullopt;
    }
    Copy copy;
    copy.color = q[0].color;
    if (copy.color.a == 0 || w < 1e-3f || h < 1e-3f)
      return copy;
    const bool axisAligned = same(across.y, 0) && same(down.x, 0);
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
    if (!(u1 > u0) || !(v1 > v0) || !whole(u0) || !whole(u1) || !whole(v0) || !whole(v1))
      return std::nullopt;
    copy.source = {static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                   static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
    const RegionLook& look = Look(*texture, copy.source);
    copy.opaque = copy.color.a == 255 && look.opaque;
    if (copy.opaque && look.uniform && axisAligned) {
      // One colour stretched is a fill of that colour, tinted.
      copy.fill = true;
      copy.color = {static_cast<uint8_t>(look.color[0] * copy.color.r / 255),
                    static_cast<uint8_t>(look.color[1] * copy.color.g / 255),
                    static_cast<uint8_t>(look.color[2] * copy.color.b / 255), 255};
      return copy;
    }
    const bool unscaled = std::abs(w - static_cast<float>(copy.source.w)) < 0.5f &&
                          std::abs(h - static_cast<float>(copy.source.h)) < 0.5f;
    if (copy.opaque && !look.rows.empty() && axisAligned && !unscaled) {
      copy.bands = &look;
      return copy;
    }
    copy.large = !unscaled && static_cast<float>(std::max(copy.target.w, 0)) *
                                      static_cast<float>(std::max(copy.target.h, 0)) * 4 >
                                  static_cast<float>(kMaxStretchBake) * AreaScale();
    if (!axisAligned) {
      // Turned about its centre; scaled and turned is left to geometry.
      if (!unscaled)
        return std::nullopt;
      const glm::vec2 centre = (tl + br) * 0.5f;
      copy.target = {static_cast<int>(std::lround(centre.x - copy.source.w * 0.5f)),
                     static_cast<int>(std::lround(centre.y - copy.source.h * 0.5f)), copy.source.w,
                     copy.source.h};
      copy.angle = glm::degrees(std::atan2(across.y, across.x));
      copy.opaque = false;
      return copy;
    }
    // At the design size, scaling a copy costs what geometry costs, except where nothing needs
    // blending; at another size nearly everything is scaled, and is resampled once.
    if (unscaled) {
      copy.target.w = copy.source.w;
      copy.target.h = copy.source.h;
    } else if (!copy.opaque && !(resampling && !copy.large)) {
      return std::nullopt;
    }
    return copy;
  }

  // A stretched region of one colour a row as a fill a band of rows, tinted.
  static void AddBands(const Copy& copy, std::vector<Copy>& made) {
    const std::vector<std::array<uint8_t, 4>>& rows = copy.bands->rows;
    const SDL_Rect& t = copy.target;
    const auto edge = [&](size_t row) {
      return t.y + static_cast<int>(std::lround(static_cast<double>(row) * t.h /
                                                static_cast<double>(rows.size())));
    };
    for (size_t first = 0; first < rows.size();) {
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
      if (band.target.h > 0)
        made.push_back(band);
      first = end;
    }
  }

  // Fills `p.copies` when every quad of the mesh can be drawn as a copy or a fill.
  void MakeCopies(Placed& p, const Texture* texture) {
    p.copies.clear();
    p.opaque.clear();
    const std::vector<SDL_Vertex>& v = p.vertices;
    const std::vector<int>& index = p.indices;
    if (index.size() % 6 != 0 || v.size() * 6 != index.size() * 4)
      return;
    std::vector<Copy> made;
    made.reserve(v.size() / 4);
    for (size_t q = 0; q < v.size(); q += 4) {
      const int b = static_cast<int>(q);
      const int* t = &index[q / 4 * 6];
      if (t[0] != b || t[1] != b + 1 || t[2] != b + 2 || t[3] != b + 2 || t[4] != b + 3 ||
          t[5] != b) {
        return;
      }
      std::optional<Copy> copy = QuadCopy(&v[q], texture);
      if (!copy)
        return;
      copy->bounds = BoundsOf(&v[q], 4);
      if (copy->bands != nullptr)
        AddBands(*copy, made);
      else if (copy->color.a != 0 && copy->target.w > 0 && copy->target.h > 0)
        made.push_back(*copy);
    }
    p.copies = std::move(made);
    for (const Copy& copy : p.copies) {
      if (copy.opaque && copy.angle == 0)
        p.opaque.push_back(FromSdl(copy.target));
    }
  }

  bool Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focusRect) {
    ++frame;
    parts.clear();
    damage.Begin();
    uint64_t hash = 0;
    for (const RenderItem& item : items) {
      const Placed& p = Place(item);
      if (p.bounds.Empty())
        continue;
      Part part{&p, item.texture, item.clipped,
                item.clipped ? ToScreen(item.clip, scale) : SDL_Rect{}};
      uint64_t look = p.content;
      look = Mix(look, part.texture ? part.texture->Id() << 20 ^ part.texture->Version() : 0);
      const SDL_Rect& clip = part.clip;
      look = Mix(look, item.clipped ? Mix(Mix(Mix(clip.x, clip.y), clip.w), clip.h) : 1);
      const PixelRect bounds = item.clipped ? p.bounds.Intersect(FromSdl(clip)) : p.bounds;
      hash = Mix(Mix(hash, item.key), look);
      // SDL draws some things differently when a clip cuts through them (it stretches a copy
      // from the clipped part, or rasterises geometry from the cut): those are redrawn whole.
      const bool turned = std::any_of(p.copies.begin(), p.copies.end(), [](const Copy& copy) {
        return copy.angle != 0 || copy.large;
      });
      damage.Add({item.key, look, bounds, &p.opaque, item.clipped, FromSdl(clip)},
                 p.copies.empty() || turned);
      parts.push_back(std::move(part));
    }
    focus = focusRect;
    if (focus) {
      uint64_t look = Mix(Mix(Mix(Bits(focus->x), Bits(focus->y)), Bits(focus->w)), Bits(focus->h));
      hash = Mix(hash, look);
      const SDL_Rect around = ToScreen(*focus, scale);
      const int width = FocusWidth();
      damage.Add({kFocusKey,
                  look,
                  {around.x - width, around.y - width, around.w + 2 * width, around.h + 2 * width},
                  nullptr,
                  false,
                  {}});
    }
    const bool changed = hash != signature || frame == 1 || rescaled;
    signature = hash;
    damage.End(changed);
    if (frame == 1 || rescaled)
      damage.All();
    rescaled = false;
    // An unchanged frame keeps the batches it has.
    if (changed)
      Assemble();
    std::erase_if(placed, [&](const auto& entry) { return entry.second.frame != frame; });
    return changed;
  }

  static constexpr uint64_t kFocusKey = ~0ull;
  static constexpr PixelRect kDesignCanvas{0, 0, static_cast<int>(kDesignCanvasSize.x),
                                           static_cast<int>(kDesignCanvasSize.y)};

  // The focus frame's width in output pixels.
  int FocusWidth() const { return std::max(1, static_cast<int>(std::lround(3 * scale.y))); }

  void SetOutputSize(int width, int height) {
    if (width == canvas.w && height == canvas.h)
      return;
    canvas = {0, 0, width, height};
    scale = {static_cast<float>(width) / kDesignCanvasSize.x,
             static_cast<float>(height) / kDesignCanvasSize.y};
    resampling = canvas != kDesignCanvas;
    // Every placement is in the old pixels.
    placed.clear();
    damage.SetCanvas(canvas);
    rescaled = true;
  }

  // Bytes of output pixels per byte of design pixels.
  float AreaScale() const { return std::max(1.0f, scale.x * scale.y); }

  // One run of vertices per texture and clip, in draw order.
  void Assemble() {
    vertices.clear();
    indices.clear();
    copies.clear();
    batches.clear();
    for (const Part& part : parts) {
      const bool copy = !part.placed->copies.empty();
      Batch* batch = batches.empty() ? nullptr : &batches.back();
      if (batch == nullptr || batch->texture != part.texture || batch->copy != copy ||
          batch->clipped != part.clipped ||
          (part.clipped && !SDL_RectEquals(&batch->clip, &part.clip))) {
        batches.push_back({part.texture,
                           part.clipped,
                           part.clip,
                           copy,
                           copy ? copies.size() : vertices.size(),
                           0,
                           indices.size(),
                           0,
                           {}});
        batch = &batches.back();
      }
      batch->bounds = batch->bounds.Union(part.placed->bounds);
      if (copy) {
        copies.insert(copies.end(), part.placed->copies.begin(), part.placed->copies.end());
        batch->count += part.placed->copies.size();
        continue;
      }
      const int base = static_cast<int>(vertices.size() - batch->first);
      vertices.insert(vertices.end(), part.placed->vertices.begin(), part.placed->vertices.end());
      for (int index : part.placed->indices)
        indices.push_back(index + base);
      batch->count += part.placed->vertices.size();
      batch->indexCount += part.placed->indices.size();
    }
  }

  Uploaded* Upload(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture) {
    if (!texture)
      return nullptr;
    Uploaded& upload = uploads[texture->Id()];
    if (upload.texture == nullptr) {
      upload.texture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                            texture->Width(), texture->Height());
      if (upload.texture == nullptr) {
        uploads.erase(texture->Id());
        return nullptr;
      }
      SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
      upload.source = texture;
    }
    if (upload.version != texture->Version()) {
      // A texture just made is uploaded whole; later only what changed, when that is known.
      const bool known = upload.version != 0 && texture->ChangedSince(upload.version, regions);
      if (!known)
        regions.assign(1, {0, 0, texture->Width(), texture->Height()});
      for (const Texture::Region& region : regions)
        UploadRegion(upload.texture, *texture, region);
      upload.version = texture->Version();
    }
    return &upload;
  }

  static void SetState(Uploaded& upload, SDL_Color mod, bool blended) {
    if (mod.r != upload.mod.r || mod.g != upload.mod.g || mod.b != upload.mod.b)
      SDL_SetTextureColorMod(upload.texture, mod.r, mod.g, mod.b);
    if (mod.a != upload.mod.a)
      SDL_SetTextureAlphaMod(upload.texture, mod.a);
    if (blended != upload.blended)
      SDL_SetTextureBlendMode(upload.texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    upload.mod = mod;
    upload.blended = blended;
  }

  static void DrawCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                       const Copy& copy) {
    if (copy.angle == 0) {
      SDL_RenderCopy(renderer, texture, source, &copy.target);
    } else {
      SDL_RenderCopyEx(renderer, texture, source, &copy.target, copy.angle, nullptr, SDL_FLIP_NONE);
    }
  }

  void DrawCopies(SDL_Renderer* renderer, const Batch& batch, Uploaded* upload, size_t from,
                  const PixelRect& region) {
    for (size_t i = std::max(from, batch.first); i < batch.first + batch.count; ++i) {
      const Copy& copy = copies[i];
      if (!copy.bounds.Overlaps(region))
        continue;
      if (copy.fill) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, copy.color.r, copy.color.g, copy.color.b, 255);
        SDL_RenderFillRect(renderer, &copy.target);
        continue;
      }
      const bool tinted =
          copy.color.r != 255 || copy.color.g != 255 || copy.color.b != 255 || copy.color.a != 255;
      const bool stretched = copy.source.w != copy.target.w || copy.source.h != copy.target.h;
      SDL_Texture* bakedCopy = upload != nullptr && (tinted || (stretched && !copy.large))
                                   ? Bake(renderer, batch.texture, copy)
                                   : nullptr;
      if (upload == nullptr) {
        SDL_SetRenderDrawBlendMode(renderer,
                                   copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, copy.color.r, copy.color.g, copy.color.b, copy.color.a);
        SDL_RenderFillRect(renderer, &copy.target);
      } else if (bakedCopy != nullptr) {
        DrawCopy(renderer, bakedCopy, nullptr, copy);
      } else {
        if (upload->afterGeometry) {
          // SDL's software renderer leaves the colour of the last textured triangles on the
          // texture and skips setting the same colour again: a copy outside the canvas in
          // another colour makes the next one set it.
          const SDL_Rect outside{-2, -2, 1, 1};
          SetState(*upload, {254, 254, 254, 254}, true);
          SDL_RenderCopy(renderer, upload->texture, &copy.source, &outside);
          upload->afterGeometry = false;
        }
        SetState(*upload, copy.color, !copy.opaque);
        DrawCopy(renderer, upload->texture, &copy.source, copy);
      }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }

  // Textures go up as ARGB8888, the picture's format, so drawing them converts nothing;
  // alpha-only pixels as white with that alpha.
  void UploadRegion(SDL_Texture* target, const Texture& texture, const Texture::Region& region) {
    const SDL_Surface* surface = texture.Surface();
    const SDL_Rect rect{region.x, region.y, region.w, region.h};
    if (rect.w <= 0 || rect.h <= 0)
      return;
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    if (!texture.AlphaOnly()) {
      // A band of rows at a time: a whole atlas converted at once would need its size again.
      const int band = std::max(1, (64 << 10) / (rect.w * 4));
      expanded.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(std::min(band, rect.h)));
      for (int y = 0; y < rect.h; y += band) {
        const SDL_Rect rows{rect.x, rect.y + y, rect.w, std::min(band, rect.h - y)};
        SDL_ConvertPixels(rows.w, rows.h, SDL_PIXELFORMAT_RGBA32,
                          pixels + rows.y * surface->pitch + rows.x * 4, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, expanded.data(), rows.w * 4);
        SDL_UpdateTexture(target, &rows, expanded.data(), rows.w * 4);
      }
      return;
    }
    expanded.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
    for (int y = 0; y < rect.h; ++y) {
      const uint8_t* row = pixels + (rect.y + y) * surface->pitch + rect.x;
      uint32_t* out = expanded.data() + static_cast<size_t>(y) * static_cast<size_t>(rect.w);
      for (int x = 0; x < rect.w; ++x)
        out[x] = static_cast<uint32_t>(row[x]) << 24 | 0xFFFFFFu;
    }
    SDL_UpdateTexture(target, &rect, expanded.data(), rect.w * 4);
  }

  // Where drawing `region` may start: the last opaque copy that covers it all hides everything
  // before it. None when no copy covers it all.
  std::optional<std::pair<size_t, size_t>> FirstVisible(const PixelRect& region) const {
    for (size_t b = batches.size(); b-- > 0;) {
      const Batch& batch = batches[b];
      if (!batch.copy || !batch.bounds.Overlaps(region))
        continue;
      if (batch.clipped && !FromSdl(batch.clip).Contains(region))
        continue;
      for (size_t i = batch.first + batch.count; i-- > batch.first;) {
        const Copy& copy = copies[i];
        if (copy.opaque && copy.angle == 0 && FromSdl(copy.target).Contains(region))
          return std::pair{b, i};
      }
    }
    return std::nullopt;
  }

  void Draw(SDL_Renderer* renderer, const PixelRect& region) {
    if (renderer != owner) {
      ReleaseTextures();
      owner = renderer;
    }
    for (auto it = baked.begin(); it != baked.end();) {
      auto next = std::next(it);
      if (it->second.source.expired())
        DropBaked(it);
      it = next;
    }
    for (auto it = uploads.begin(); it != uploads.end();) {
      if (it->second.source.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = uploads.erase(it);
      } else {
        ++it;
      }
    }
    const auto [firstBatch, firstCopy] =
        FirstVisible(region).value_or(std::pair{size_t{0}, size_t{0}});
    for (size_t b = firstBatch; b < batches.size(); ++b) {
      const Batch& batch = batches[b];
      if (!batch.bounds.Overlaps(region))
        continue;
      // An empty clip rectangle would turn clipping off.
      const SDL_Rect clip = ToSdl(batch.clipped ? region.Intersect(FromSdl(batch.clip)) : region);
      if (clip.w <= 0 || clip.h <= 0)
        continue;
      SDL_RenderSetClipRect(renderer, &clip);
      Uploaded* upload = Upload(renderer, batch.texture);
      if (batch.texture && upload == nullptr)
        continue;
      if (batch.copy) {
        DrawCopies(renderer, batch, upload, b == firstBatch ? firstCopy : 0, region);
        continue;
      }
      // Geometry takes its colours from the vertices alone.
      if (upload != nullptr) {
        SetState(*upload, {255, 255, 255, 255}, true);
        upload->afterGeometry = true;
      }
      SDL_RenderGeometry(renderer, upload ? upload->texture : nullptr,
                         vertices.data() + batch.first, static_cast<int>(batch.count),
                         indices.data() + batch.firstIndex, static_cast<int>(batch.indexCount));
    }
    if (focus) {
      const SDL_Rect clip = ToSdl(region);
      SDL_RenderSetClipRect(renderer, &clip);
      SDL_SetRenderDrawColor(renderer, 255, 196, 0, 255);
      SDL_Rect frameRect = ToScreen(*focus, scale);
      for (int i = 0; i < FocusWidth(); ++i) {
        SDL_RenderDrawRect(renderer, &frameRect);
        frameRect = {frameRect.x - 1, frameRect.y - 1, frameRect.w + 2, frameRect.h + 2};
      }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // A whole glyph page or a large bake needed a large scratch once; keep a small one.
    if (expanded.capacity() > (64u << 10))
      std::vector<uint32_t>().swap(expanded);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::SetOutputSize(int width, int height) {
  impl_->SetOutputSize(width, height);
}

int Renderer::OutputWidth() const {
  return impl_->canvas.w;
}

int Renderer::OutputHeight() const {
  return impl_->canvas.h;
}

bool Renderer::Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focus) {
  return impl_->Prepare(items, focus);
}

void Renderer::Draw(SDL_Renderer* renderer) {
  impl_->Draw(renderer, impl_->canvas);
}

void Renderer::Draw(SDL_Renderer* renderer, const PixelRect& region) {
  impl_->Draw(renderer, region);
}

std::vector<PixelRect> Renderer::TakeDamage() {
  return impl_->damage.Take();
}

void Renderer::Invalidate() {
  impl_->damage.All();
}

bool Renderer::Covers(const PixelRect& region) const {
  return impl_->FirstVisible(region).has_value();
}

bool Renderer::Hidden(uint64_t key) const {
  return impl_->damage.Hidden(key);
}

size_t Renderer::BatchCount() const {
  return impl_->batches.size();
}

}  // namespace engine
