#pragma once

#include "engine/ui/Image.h"

// An input catcher: an image that takes taps but, unless m_needDisplay is set, draws nothing.
class HitReceiver : public engine::Image {
 public:
  bool m_needDisplay = false;

  std::shared_ptr<engine::Texture> MainTexture() const override;

 protected:
  void PopulateMesh(engine::Mesh& mesh) override;
};
