/*
 * Makes a texture for each distinct source region, target size and tint, and hands the same one
 * out again while it stays cached. Get builds a key from what shapes the pixels, and on a miss
 * first makes room, then resamples into the shared scratch_ buffer and uploads it. bytes_ must
 * equal the sum over baked_, so entries leave only through Drop or Clear.
 */
#include "engine/render/BakeCache.h"

#include <algorithm>

#include "SDL.h"

#include "engine/render/HashMix.h"
#include "engine/render/Resampler.h"

namespace engine {

BakeCache::~BakeCache() {
  Clear();
}

void BakeCache::Clear() {
  for (auto& [key, bake] : baked_)
    SDL_DestroyTexture(bake.texture);
  baked_.clear();
  bytes_ = 0;
}

void BakeCache::Drop(std::unordered_map<uint64_t, Baked>::iterator it) {
  SDL_DestroyTexture(it->second.texture);
  bytes_ -= it->second.bytes;
  baked_.erase(it);
}

void BakeCache::DropExpired() {
  for (auto it = baked_.begin(); it != baked_.end();) {
    // Taken before Drop, as erasing invalidates the iterator to the erased entry.
    auto next = std::next(it);
    if (it->second.source.expired())
      Drop(it);
    it = next;
  }
}

SDL_Texture* BakeCache::Get(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture,
                            const Copy& copy, bool opaqueSource, uint64_t frame) {
  const SDL_Rect& r = copy.source;
  const int w = copy.target.w, h = copy.target.h;
  uint64_t key = HashMix(texture->Id(), texture->AlphaOnly() ? 0 : texture->Version());
  key = HashMix(key, static_cast<uint64_t>(r.x) << 32 | static_cast<uint32_t>(r.y));
  key = HashMix(key, static_cast<uint64_t>(r.w) << 32 | static_cast<uint32_t>(r.h));
  // The target's size counts but not its position, so a copy that only moves keeps its bake.
  key = HashMix(key, static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
  key = HashMix(key, static_cast<uint64_t>(copy.color.r) << 24 | copy.color.g << 16 |
                         copy.color.b << 8 | copy.color.a);
  if (auto it = baked_.find(key); it != baked_.end()) {
    it->second.used = frame;
    return it->second.texture;
  }
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  // With an area scale of 2.25 the 4 MiB become 9 MiB.
  const auto budget = static_cast<size_t>(static_cast<float>(kMaxBakedBytes) * areaScale_);
  // Room is made before the new bake exists. One larger than the whole budget empties the cache
  // and is still made.
  while (!baked_.empty() && (baked_.size() >= kMaxBaked || bytes_ + bytes > budget)) {
    Drop(std::min_element(baked_.begin(), baked_.end(), [](const auto& a, const auto& b) {
      return a.second.used < b.second.used;
    }));
  }
  SDL_Texture* made =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (made == nullptr)
    return nullptr;
  const uint8_t tint[4] = {copy.color.r, copy.color.g, copy.color.b, copy.color.a};
  Resampler::Resample(*texture, {r.x, r.y, r.w, r.h}, opaqueSource, w, h, tint, scratch_);
  SDL_UpdateTexture(made, nullptr, scratch_.data(), w * 4);
  SDL_SetTextureBlendMode(made, copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The cache holds its source weakly, so a bake does not keep the texture alive and DropExpired
  // can notice its end.
  baked_.emplace(key, Baked{made, texture, frame, bytes});
  bytes_ += bytes;
  // A large bake needed a large scratch once; keep a small one.
  if (scratch_.capacity() > (64u << 10))
    std::vector<uint32_t>().swap(scratch_);
  return made;
}

}  // namespace engine
