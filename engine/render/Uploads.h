#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "SDL.h"

#include "engine/render/Texture.h"

namespace engine {

// A texture's copy on an SDL renderer, uploaded again (only the changed rectangles, when the
// texture knows them) whenever its version changes, and the colour and blend state last set on
// it, so unchanged state is not set again.
struct Uploaded {
  SDL_Texture* texture = nullptr;
  uint64_t version = 0;
  std::weak_ptr<Texture> source;
  SDL_Color mod{255, 255, 255, 255};
  bool blended = true;
  // Drawn as geometry since its last copy (see Renderer's copies).
  bool afterGeometry = false;
};

// The textures of one SDL renderer, as ARGB8888 (the picture's format, so drawing them converts
// nothing); alpha-only pictures go up as white with that alpha. A texture's upload goes with it.
class Uploads {
 public:
  Uploads() = default;
  ~Uploads();
  Uploads(const Uploads&) = delete;
  Uploads& operator=(const Uploads&) = delete;

  // The texture brought up to date on `renderer`; nullptr for none, or when it cannot be made.
  Uploaded* Get(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture);
  static void SetState(Uploaded& upload, SDL_Color mod, bool blended);
  // Drops the uploads of textures that are gone.
  void DropExpired();
  void Clear();

 private:
  void UploadRegion(SDL_Texture* target, const Texture& texture, const Texture::Region& region);

  std::unordered_map<uint64_t, Uploaded> uploads_;
  std::vector<Texture::Region> regions_;
  std::vector<uint32_t> scratch_;
};

}  // namespace engine
