#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/CopyPlanner.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Tinted or stretched copies of texture regions made once (see Resampler), so each is a plain
// copy: SDL's colour-modulated copy is many times slower, and its stretched copy, clipped, does
// not give the pixels the whole copy gives. Bounded in count and bytes (the bytes grow with the
// output's area); the least recently used go first, and a bake goes with its texture.
class BakeCache {
 public:
  BakeCache() = default;
  ~BakeCache();
  BakeCache(const BakeCache&) = delete;
  BakeCache& operator=(const BakeCache&) = delete;

  // Output pixels per design pixel: the byte budget grows with it.
  void SetAreaScale(float scale) { areaScale_ = std::max(1.0f, scale); }
  // The copy's source region of `texture` at its target size with its colour multiplied in
  // (`opaqueSource`: the region has alpha 255 throughout), used in `frame`; nullptr when it
  // cannot be made.
  SDL_Texture* Get(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture,
                   const Copy& copy, bool opaqueSource, uint64_t frame);
  // Drops the bakes of textures that are gone.
  void DropExpired();
  void Clear();

 private:
  struct Baked {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<Texture> source;
    uint64_t used = 0;
    size_t bytes = 0;
  };
  static constexpr size_t kMaxBaked = 1024;
  static constexpr size_t kMaxBakedBytes = 4u << 20;

  void Drop(std::unordered_map<uint64_t, Baked>::iterator it);

  std::unordered_map<uint64_t, Baked> baked_;
  size_t bytes_ = 0;
  float areaScale_ = 1;
  std::vector<uint32_t> scratch_;
};

}  // namespace engine
