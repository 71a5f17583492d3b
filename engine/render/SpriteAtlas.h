#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

// A named rectangle of an atlas texture. Pixels of the atlas are design-canvas units at the
// sprite's native size. Sprites are handed out as shared pointers that own their atlas.
struct Sprite {
  std::string name;
  std::string atlasName;
  std::shared_ptr<Texture> texture;
  // Left, top, right, bottom texture coordinates (v grows down the texture).
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec2 size{0.0f};
  // Nine-slice borders in pixels: left, bottom, right, top.
  glm::vec4 border{0.0f};
};

// A sprite atlas asset "Atlases/<Name>": a JSON file
//   {"texture": "Atlases/Name.png",
//    "sprites": [{"name": "bg", "rect": [x, y, w, h], "border": [l, b, r, t]}, ...]}
// with rectangles in pixels from the texture's top-left corner ("border" is optional).
// The cache holds each atlas once loaded; so does every sprite handed out, so an atlas released
// from the cache while images still show its sprites lives on until they let go of them.
class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
 public:
  // The atlas by name, loaded once; nullptr (logged) when missing or malformed.
  static std::shared_ptr<const SpriteAtlas> Find(std::string_view atlasName);
  // The atlas of that name read from its JSON text (already read by the caller), cached as Find
  // caches it; an atlas already cached is returned as it is.
  static std::shared_ptr<const SpriteAtlas> FromText(std::string_view atlasName,
                                                     std::string_view text);
  // A sprite by "Atlas/name"; nullptr (logged) when the atlas or the sprite is missing.
  static std::shared_ptr<const Sprite> FindSprite(std::string_view reference);
  // Drops the cache's hold on the atlas and its texture; the next Find loads it again.
  static void Release(std::string_view atlasName);

  const std::string& Name() const { return name_; }
  // nullptr when the atlas has no such sprite.
  std::shared_ptr<const Sprite> GetSprite(std::string_view spriteName) const;
  size_t SpriteCount() const { return sprites_.size(); }

 private:
  static std::shared_ptr<SpriteAtlas> Parse(std::string_view atlasName, std::string_view text);

  std::string name_;
  std::string textureName_;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
