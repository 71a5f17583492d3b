#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// A picture in main memory (RGBA, 8 bits a channel) that widgets draw from. The renderer uploads
// it to the display and uploads it again whenever its version changes.
class Texture {
 public:
  // A transparent texture of the size; nullptr (logged) when it cannot be made.
  static std::shared_ptr<Texture> Create(int width, int height);
  // Takes ownership of the surface, converted to RGBA when it is not.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // A PNG asset by name ("Atlases/DemoAtlas.png"), loaded once and shared; nullptr (logged)
  // when missing or unreadable.
  static std::shared_ptr<Texture> Load(std::string_view assetName);
  // Drops the cache's hold on a loaded texture; whoever still holds it keeps it.
  static void Release(std::string_view assetName);
  static void ClearCache();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  SDL_Surface* Surface() const { return surface_; }
  // Unique for the process.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }
  // Call after writing into the surface.
  void MarkChanged() { ++version_; }

 private:
  explicit Texture(SDL_Surface* surface);

  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
};

}  // namespace engine
