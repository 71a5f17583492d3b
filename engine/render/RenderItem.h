#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// One mesh to draw, as the interface hands it to the renderer: what it is, where it goes, how it
// is coloured and clipped. The pointers must stay valid until the renderer's next Prepare.
struct RenderItem {
  // Names the drawn object for as long as it lives and is never reused (an instance id).
  uint64_t key = 0;
  const Mesh* mesh = nullptr;
  // Rises whenever the mesh changes.
  uint64_t meshVersion = 0;
  // From the mesh's local units to the design canvas (y up), and a number that rises whenever
  // it changes.
  const glm::mat4* transform = nullptr;
  uint64_t placementVersion = 0;
  // Multiplies every vertex colour.
  glm::vec4 multiplier{1.0f};
  // What the texture coordinates refer to; nullptr draws in plain colour.
  std::shared_ptr<Texture> texture;
  bool clipped = false;
  Rect clip;
};

}  // namespace engine
