#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "SDL.h"

#include "engine/render/BakeCache.h"
#include "engine/render/CopyPlanner.h"
#include "engine/render/Damage.h"
#include "engine/render/HashMix.h"
#include "engine/render/Texture.h"
#include "engine/render/Uploads.h"

namespace engine {
namespace {

uint64_t Bits(float value) {
  uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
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
    // Placed on whole pixels while moving.
    bool snapped = false;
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

  std::unordered_map<uint64_t, Placed> placed;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Copy> copies;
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

  // Which items are drawn as copies and fills, and how.
  CopyPlanner planner;
  // The resampled and tinted copies, and the textures, on the renderer last drawn with.
  BakeCache bakes;
  SDL_Renderer* owner = nullptr;
  Uploads uploads;

  Impl() { damage.SetCanvas(canvas); }
  ~Impl() { ReleaseTextures(); }

  void ReleaseTextures() {
    uploads.Clear();
    bakes.Clear();
  }

  const Placed& Place(const RenderItem& item) {
    Placed& p = placed[item.key];
    // Placed in the frame before, somewhere else.
    const bool moving =
        resampling && p.frame != 0 && p.frame + 1 == frame && p.placement != item.placementVersion;
    p.frame = frame;
    if (p.placement == item.placementVersion && p.mesh == item.meshVersion &&
        p.multiplier == item.multiplier && !p.snapped) {
      return p;
    }
    p.placement = item.placementVersion;
    p.mesh = item.meshVersion;
    p.multiplier = item.multiplier;
    const Mesh& mesh = *item.mesh;
    const glm::mat4& world = *item.transform;
    // Off the design size an item that moves lands on whole output pixels as a whole, so it keeps
    // the pixel sizes of its pieces and reuses their resampled pictures; at rest it is placed
    // exactly again, where it meets the items drawn with it.
    glm::vec2 snap(0.0f);
    if (moving) {
      const glm::vec2 origin(world[3].x * scale.x, (kDesignCanvasSize.y - world[3].y) * scale.y);
      snap = glm::round(origin) - origin;
    }
    p.snapped = moving;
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
      p.content = HashMix(p.content, Bits(v.position.x) << 32 | Bits(v.position.y));
      p.content = HashMix(p.content, Bits(v.tex_coord.x) << 32 | Bits(v.tex_coord.y));
      p.content = HashMix(p.content, static_cast<uint64_t>(v.color.r) << 24 | v.color.g << 16 |
                                         v.color.b << 8 | v.color.a);
    }
    for (int index : p.indices)
      p.content = HashMix(p.content, static_cast<uint64_t>(index));
    planner.Plan(p.vertices, p.indices, item.texture.get(), p.copies, p.opaque);
    return p;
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
      look = HashMix(look, part.texture ? part.texture->Id() << 20 ^ part.texture->Version() : 0);
      const SDL_Rect& clip = part.clip;
      look = HashMix(look,
                     item.clipped ? HashMix(HashMix(HashMix(clip.x, clip.y), clip.w), clip.h) : 1);
      const PixelRect bounds = item.clipped ? p.bounds.Intersect(FromSdl(clip)) : p.bounds;
      hash = HashMix(HashMix(hash, item.key), look);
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
      uint64_t look =
          HashMix(HashMix(HashMix(Bits(focus->x), Bits(focus->y)), Bits(focus->w)), Bits(focus->h));
      hash = HashMix(hash, look);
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
    planner.SetOutput(scale, resampling);
    bakes.SetAreaScale(scale.x * scale.y);
    // Every placement is in the old pixels.
    placed.clear();
    damage.SetCanvas(canvas);
    rescaled = true;
  }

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
      SDL_Texture* bakedCopy =
          upload != nullptr && (tinted || (stretched && !copy.large))
              ? bakes.Get(renderer, batch.texture, copy,
                          planner.Look(*batch.texture, copy.source).opaque, frame)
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
          Uploads::SetState(*upload, {254, 254, 254, 254}, true);
          SDL_RenderCopy(renderer, upload->texture, &copy.source, &outside);
          upload->afterGeometry = false;
        }
        Uploads::SetState(*upload, copy.color, !copy.opaque);
        // Off the design size SDL stretches what is too large to bake bilinearly.
        const bool smooth = resampling && copy.large;
        if (smooth)
          SDL_SetTextureScaleMode(upload->texture, SDL_ScaleModeLinear);
        DrawCopy(renderer, upload->texture, &copy.source, copy);
        if (smooth)
          SDL_SetTextureScaleMode(upload->texture, SDL_ScaleModeNearest);
      }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
    bakes.DropExpired();
    uploads.DropExpired();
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
      Uploaded* upload = uploads.Get(renderer, batch.texture);
      if (batch.texture && upload == nullptr)
        continue;
      if (batch.copy) {
        DrawCopies(renderer, batch, upload, b == firstBatch ? firstCopy : 0, region);
        continue;
      }
      // Geometry takes its colours from the vertices alone.
      if (upload != nullptr) {
        Uploads::SetState(*upload, {255, 255, 255, 255}, true);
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
