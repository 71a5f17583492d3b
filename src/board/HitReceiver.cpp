/*
 * Withholds both the texture and the mesh unless m_needDisplay is set.
 */
#include "board/HitReceiver.h"

std::shared_ptr<engine::Texture> HitReceiver::MainTexture() const {
  return m_needDisplay ? Image::MainTexture() : nullptr;
}

void HitReceiver::PopulateMesh(engine::Mesh& mesh) {
  if (m_needDisplay)
    Image::PopulateMesh(mesh);
}
