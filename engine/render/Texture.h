#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace engine {

// A picture in main memory that widgets draw from: RGBA (8 bits a channel), or alpha only (one
// byte a pixel, drawn as white with that alpha, for glyphs). The renderer uploads it to the
// display, and again whenever its version changes: only the changed rectangles when it knows
// them.
class Texture {
 public:
  // A pixel rectangle from the top-left corner.
  struct Region {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };

  // A transparent texture of the size; nullptr (logged) when it cannot be made.
  static std::shared_ptr<Texture> Create(int width, int height);
  static std::shared_ptr<Texture> CreateAlpha(int width, int height);
  // Takes ownership of the surface, converted to RGBA when it is not.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // A PNG asset by name ("Atlases/DemoAtlas.png"), loaded once and shared; nullptr (logged)
  // when missing or unreadable.
  static std::shared_ptr<Texture> Load(std::string_view assetName);
  // Drops the cache's hold on a loaded texture; whoever still holds it keeps it.
  static void Release(std::string_view assetName);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool AlphaOnly() const { return alphaOnly_; }
  SDL_Surface* Surface() const { return surface_; }
  // Unique for the process.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }
  // Call after writing into the surface: anywhere, or only inside `region`.
  void MarkChanged();
  void MarkChanged(Region region);
  // The rectangles changed since version `since`, oldest first; false when they are not known
  // (the whole texture changed, or too long ago).
  bool ChangedSince(uint64_t since, std::vector<Region>& regions) const;
  // Bytes of pixels in main memory.
  size_t ByteSize() const;

 private:
  Texture(SDL_Surface* surface, bool alphaOnly);

  struct Change {
    uint64_t version = 0;
    Region region;
  };

  SDL_Surface* surface_ = nullptr;
  bool alphaOnly_ = false;
  // Recent region changes; a whole change empties it.
  std::vector<Change> changes_;
  int width_ = 0;
  int height_ = 0;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
};

}  // namespace engine
