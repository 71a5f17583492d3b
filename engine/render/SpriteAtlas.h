#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

// A named rectangle of an atlas texture. Pixels of the atlas are design-canvas units at the
// sprite's native size.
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
class SpriteAtlas {
 public:
  // The atlas by name, loaded once; nullptr (logged) when missing or malformed.
  static const SpriteAtlas* Find(std::string_view atlasName);
  // The atlas of that name read from its JSON text (already read by the caller), cached as Find
  // caches it; an atlas already cached is returned as it is.
  static const SpriteAtlas* FromText(std::string_view atlasName, std::string_view text);
  // A sprite by "Atlas/name"; nullptr (logged) when the atlas or the sprite is missing.
  static const Sprite* FindSprite(std::string_view reference);
  static void ClearCache();

  const std::string& Name() const { return name_; }
  // nullptr when the atlas has no such sprite.
  const Sprite* GetSprite(std::string_view spriteName) const;
  size_t SpriteCount() const { return sprites_.size(); }

 private:
  static std::unique_ptr<SpriteAtlas> Parse(std::string_view atlasName, std::string_view text);

  std::string name_;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
