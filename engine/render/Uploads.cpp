/*
 * Keeps SDL copies of pictures, keyed by texture id, and brings them up to date on demand. Get
 * makes a missing copy, asks the picture what changed since the version last uploaded, and hands
 * those rectangles to UploadRegion, which converts them through a shared scratch buffer. SetState
 * then touches only the colour and blending that differ. Clear and DropExpired free copies, which
 * ends the pointers Get returned for them.
 */
#include "engine/render/Uploads.h"

#include <algorithm>

namespace engine {

Uploads::~Uploads() {
  Clear();
}

// Must run while the renderer lives: SDL_DestroyRenderer frees its textures itself, and the
// pointers held here would dangle.
void Uploads::Clear() {
  for (auto& [id, upload] : uploads_)
    SDL_DestroyTexture(upload.texture);
  uploads_.clear();
}

void Uploads::DropExpired() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
}

Uploaded* Uploads::Get(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture) {
  if (!texture)
    return nullptr;
  // Adds an empty entry for a new id; it is erased below if SDL cannot make the texture, so a
  // later call tries again.
  Uploaded& upload = uploads_[texture->Id()];
  if (upload.texture == nullptr) {
    upload.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       texture->Width(), texture->Height());
    if (upload.texture == nullptr) {
      uploads_.erase(texture->Id());
      return nullptr;
    }
    // Matches the `blended` default in Uploaded, which SetState compares against.
    SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
    upload.source = texture;
  }
  if (upload.version != texture->Version()) {
    // A texture just made is uploaded whole; later only what changed, when that is known.
    const bool known = upload.version != 0 && texture->ChangedSince(upload.version, regions_);
    // regions_ may be empty or hold another texture's rectangles here, so it is replaced by one
    // covering the whole picture.
    if (!known)
      regions_.assign(1, {0, 0, texture->Width(), texture->Height()});
    for (const Texture::Region& region : regions_)
      UploadRegion(upload.texture, *texture, region);
    upload.version = texture->Version();
    // A whole glyph page needed a large scratch once; keep a small one.
    if (scratch_.capacity() > (64u << 10))
      std::vector<uint32_t>().swap(scratch_);
  }
  return &upload;
}

void Uploads::SetState(Uploaded& upload, SDL_Color mod, bool blended) {
  if (mod.r != upload.mod.r || mod.g != upload.mod.g || mod.b != upload.mod.b)
    SDL_SetTextureColorMod(upload.texture, mod.r, mod.g, mod.b);
  if (mod.a != upload.mod.a)
    SDL_SetTextureAlphaMod(upload.texture, mod.a);
  if (blended != upload.blended)
    SDL_SetTextureBlendMode(upload.texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  upload.mod = mod;
  upload.blended = blended;
}

void Uploads::UploadRegion(SDL_Texture* target, const Texture& texture,
                           const Texture::Region& region) {
  const SDL_Surface* surface = texture.Surface();
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  if (rect.w <= 0 || rect.h <= 0)
    return;
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  if (!texture.AlphaOnly()) {
    // A band of rows at a time: a whole atlas converted at once would need its size again.
    const int band = std::max(1, (64 << 10) / (rect.w * 4));
    // A row 1024 pixels wide takes 4096 bytes, so a band is 16 rows; the minimum of 1 covers rows
    // larger than 64 KiB.
    scratch_.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(std::min(band, rect.h)));
    for (int y = 0; y < rect.h; y += band) {
      const SDL_Rect rows{rect.x, rect.y + y, rect.w, std::min(band, rect.h - y)};
      SDL_ConvertPixels(rows.w, rows.h, SDL_PIXELFORMAT_RGBA32,
                        pixels + rows.y * surface->pitch + rows.x * 4, surface->pitch,
                        SDL_PIXELFORMAT_ARGB8888, scratch_.data(), rows.w * 4);
      SDL_UpdateTexture(target, &rows, scratch_.data(), rows.w * 4);
    }
    return;
  }
  scratch_.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
  for (int y = 0; y < rect.h; ++y) {
    // Rows are stepped by pitch, which can exceed the width; x needs no factor at one byte a
    // pixel.
    const uint8_t* row = pixels + (rect.y + y) * surface->pitch + rect.x;
    uint32_t* out = scratch_.data() + static_cast<size_t>(y) * static_cast<size_t>(rect.w);
    // Alpha 0x80 becomes 0x80FFFFFF.
    for (int x = 0; x < rect.w; ++x)
      out[x] = static_cast<uint32_t>(row[x]) << 24 | 0xFFFFFFu;
  }
  SDL_UpdateTexture(target, &rect, scratch_.data(), rect.w * 4);
}

}  // namespace engine
