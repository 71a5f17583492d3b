#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "SDL.h"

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

SDL_Rect ToScreen(const Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x));
  const int y0 = static_cast<int>(std::floor(kDesignCanvasSize.y - (r.y + r.h)));
  const int x1 = static_cast<int>(std::ceil(r.x + r.w));
  const int y1 = static_cast<int>(std::ceil(kDesignCanvasSize.y - r.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct Renderer::Impl {
  // An item's vertices on the canvas (y down), and what they were made from.
  struct Placed {
    uint64_t placement = 0;
    uint64_t mesh = 0;
    glm::vec4 multiplier{-1.0f};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    uint64_t frame = 0;
  };
  struct Batch {
    std::shared_ptr<Texture> texture;
    bool clipped = false;
    SDL_Rect clip{};
    size_t firstVertex = 0;
    size_t vertexCount = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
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
  };

  std::unordered_map<uint64_t, Placed> placed;
  std::vector<std::pair<SDL_FRect, SDL_Color>> rects;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Part> parts;
  std::vector<Batch> batches;
  std::optional<Rect> focus;
  uint64_t frame = 0;
  uint64_t signature = 0;

  SDL_Renderer* owner = nullptr;
  std::unordered_map<uint64_t, Uploaded> uploads;

  ~Impl() { ReleaseTextures(); }

  void ReleaseTextures() {
    for (auto& [id, upload] : uploads)
      SDL_DestroyTexture(upload.texture);
    uploads.clear();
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
    p.vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vertex& v = mesh.vertices[i];
      const glm::vec4 at = world * glm::vec4(v.position, 0.0f, 1.0f);
      const glm::vec4 color = v.color * item.multiplier;
      p.vertices[i] = {{at.x, kDesignCanvasSize.y - at.y},
                       {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)},
                       {v.uv.x, v.uv.y}};
    }
    p.indices.assign(mesh.indices.begin(), mesh.indices.end());
    return p;
  }

  bool Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focusRect) {
    ++frame;
    parts.clear();
    uint64_t hash = 0;
    for (const RenderItem& item : items) {
      const Placed& p = Place(item);
      if (p.indices.empty())
        continue;
      Part part{&p, item.texture, item.clipped, item.clipped ? ToScreen(item.clip) : SDL_Rect{}};
      hash = Mix(hash, item.key);
      hash = Mix(hash, p.placement);
      hash = Mix(hash, p.mesh);
      for (int c = 0; c < 4; ++c)
        hash = Mix(hash, Bits(p.multiplier[c]));
      hash = Mix(hash, part.texture ? part.texture->Id() << 20 ^ part.texture->Version() : 0);
      const SDL_Rect& clip = part.clip;
      hash = Mix(hash, item.clipped ? Mix(Mix(Mix(clip.x, clip.y), clip.w), clip.h) : 1);
      parts.push_back(std::move(part));
    }
    focus = focusRect;
    if (focus) {
      hash = Mix(hash, Bits(focus->x));
      hash = Mix(hash, Bits(focus->y));
      hash = Mix(hash, Bits(focus->w));
      hash = Mix(hash, Bits(focus->h));
    }
    const bool changed = hash != signature || frame == 1;
    signature = hash;
    // An unchanged frame keeps the batches it has.
    if (changed)
      Assemble();
    std::erase_if(placed, [&](const auto& entry) { return entry.second.frame != frame; });
    return changed;
  }

  // One run of vertices per texture and clip, in draw order.
  void Assemble() {
    vertices.clear();
    indices.clear();
    batches.clear();
    for (const Part& part : parts) {
      Batch* batch = batches.empty() ? nullptr : &batches.back();
      if (batch == nullptr || batch->texture != part.texture || batch->clipped != part.clipped ||
          (part.clipped && !SDL_RectEquals(&batch->clip, &part.clip))) {
        batches.push_back(
            {part.texture, part.clipped, part.clip, vertices.size(), 0, indices.size(), 0});
        batch = &batches.back();
      }
      const int base = static_cast<int>(vertices.size() - batch->firstVertex);
      vertices.insert(vertices.end(), part.placed->vertices.begin(), part.placed->vertices.end());
      for (int index : part.placed->indices)
        indices.push_back(index + base);
      batch->vertexCount += part.placed->vertices.size();
      batch->indexCount += part.placed->indices.size();
    }
  }

  SDL_Texture* Upload(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture) {
    if (!texture)
      return nullptr;
    Uploaded& upload = uploads[texture->Id()];
    if (upload.texture == nullptr) {
      upload.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture->Width(), texture->Height());
      if (upload.texture == nullptr)
        return nullptr;
      SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
      upload.source = texture;
    }
    if (upload.version != texture->Version()) {
      SDL_Surface* surface = texture->Surface();
      SDL_UpdateTexture(upload.texture, nullptr, surface->pixels, surface->pitch);
      upload.version = texture->Version();
    }
    return upload.texture;
  }

  // Draws an untextured batch as rectangles when it is made of axis-aligned quads of one colour
  // each (what plain-colour widgets make): the software renderer fills rectangles, opaque ones
  // without blending, many times faster than it rasterises triangles. False, drawing nothing,
  // for any other batch.
  bool FillAsRects(SDL_Renderer* renderer, const Batch& batch) {
    if (batch.indexCount == 0 || batch.indexCount % 6 != 0)
      return false;
    const SDL_Vertex* first = vertices.data() + batch.firstVertex;
    const int* index = indices.data() + batch.firstIndex;
    rects.clear();
    for (size_t i = 0; i < batch.indexCount; i += 6) {
      const SDL_Vertex& a = first[index[i]];
      SDL_FPoint min = a.position;
      SDL_FPoint max = a.position;
      for (size_t k = i; k < i + 6; ++k) {
        const SDL_Vertex& v = first[index[k]];
        if (std::memcmp(&v.color, &a.color, sizeof(SDL_Color)) != 0)
          return false;
        min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y)};
        max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y)};
      }
      // Two triangles over the box: every corner appears and no vertex lies inside it.
      int corners = 0;
      for (size_t k = i; k < i + 6; ++k) {
        const SDL_FPoint p = first[index[k]].position;
        const bool onX = p.x == min.x || p.x == max.x;
        const bool onY = p.y == min.y || p.y == max.y;
        if (!onX || !onY)
          return false;
        corners |= 1 << ((p.x == max.x ? 1 : 0) + (p.y == max.y ? 2 : 0));
      }
      if (corners != 0xF)
        return false;
      rects.push_back({{min.x, min.y, max.x - min.x, max.y - min.y}, a.color});
    }
    for (const auto& [rect, color] : rects) {
      SDL_SetRenderDrawBlendMode(renderer,
                                 color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(renderer, &rect);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
  }

  void Draw(SDL_Renderer* renderer) {
    if (renderer != owner) {
      ReleaseTextures();
      owner = renderer;
    }
    for (auto it = uploads.begin(); it != uploads.end();) {
      if (it->second.source.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = uploads.erase(it);
      } else {
        ++it;
      }
    }
    for (const Batch& batch : batches) {
      SDL_RenderSetClipRect(renderer, batch.clipped ? &batch.clip : nullptr);
      if (!batch.texture && FillAsRects(renderer, batch))
        continue;
      SDL_RenderGeometry(renderer, Upload(renderer, batch.texture),
                         vertices.data() + batch.firstVertex, static_cast<int>(batch.vertexCount),
                         indices.data() + batch.firstIndex, static_cast<int>(batch.indexCount));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (focus) {
      SDL_SetRenderDrawColor(renderer, 255, 196, 0, 255);
      SDL_Rect frameRect = ToScreen(*focus);
      for (int i = 0; i < 3; ++i) {
        SDL_RenderDrawRect(renderer, &frameRect);
        frameRect = {frameRect.x - 1, frameRect.y - 1, frameRect.w + 2, frameRect.h + 2};
      }
    }
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

bool Renderer::Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focus) {
  return impl_->Prepare(items, focus);
}

void Renderer::Draw(SDL_Renderer* renderer) {
  impl_->Draw(renderer);
}

size_t Renderer::BatchCount() const {
  return impl_->batches.size();
}

}  // namespace engine
