#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "res/Asset.h"

// What a sprite cache would keep of one sprite.
struct UISpriteInfo {
  std::string texturePath;
  std::string textureExt;
  std::string spriteName;
  std::string spriteFullPath;
  glm::vec4 bounds{0.0f};
  engine::Rect rect;
  glm::vec2 off{0.0f};
  std::shared_ptr<const Sprite> sprite;
  int refCount = 0;
};

// A sprite-cache interface with no behaviour of its own: sprites come from atlases through
// ResourceMgr::GetSpriteSync.
class SpriteLoader {
 public:
  static constexpr float DefaultSpritePixelsPerUnit = 100.0f;
  static constexpr int DefaultSpriteExtrude = 1;
  // Tight mesh.
  static constexpr int DefaultSpriteMeshType = 1;

  static void LoadSpriteInfos() {}
  static void SetSprite(engine::Component* /*image*/, std::string_view /*spriteName*/) {}
  static void ReleaseSprite(const Sprite* /*sprite*/) {}
  static std::shared_ptr<const Sprite> CreateSprite(std::string_view /*spriteName*/,
                                                    bool /*useAlphaReplaceNull*/) {
    return nullptr;
  }
  static std::string GetSpriteFullPath(std::string_view /*spriteName*/) { return {}; }
  // The recorded material type of the texture: 0, since no material type is ever recorded.
  static int GetMaterialType(std::string_view /*texturePath*/) { return 0; }
  // The recorded sprite infos by name: none is ever recorded.
  static std::map<std::string, std::vector<UISpriteInfo>, std::less<>> DicSpriteInfos() {
    return {};
  }
};
