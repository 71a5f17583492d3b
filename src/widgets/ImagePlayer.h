#pragma once

#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"

// Plays a sequence of sprites on the image of its node at FPS frames a second, looping or
// stopping on the first sprite after the last.
class ImagePlayer : public engine::Component {
 public:
  std::vector<std::shared_ptr<const engine::Sprite>> SpritList;
  float FPS = 5;
  bool isLoop = true;
  bool autoPlay = true;
  bool isPlay = false;

  int CurrentIndex() const { return m_curIndex; }

  void OnCreate() override;
  void Update() override;

 private:
  void Show();

  float m_time = 0;
  int m_curIndex = 0;
  int m_MaxFrame = 0;
  engine::Handle<engine::Image> m_curSprite;
};
