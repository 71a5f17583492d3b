/*
 * Looks up a texture's recorded material type, defaulting to 0.
 */
#include "res/SpriteLoader.h"

int SpriteLoader::GetMaterialType(std::string_view texturePath) {
  const auto found = m_textureMatInfos.find(texturePath);
  return found != m_textureMatInfos.end() ? found->second : 0;
}
