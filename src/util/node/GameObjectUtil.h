#pragma once

#include <memory>
#include <string>

#include "engine/tween/TextTween.h"

namespace engine {
class Image;
class Label;
class Slider;
struct Sprite;
}  // namespace engine

// Sets texts, slider values and images, doing nothing when the widget is missing.
class GameObjectUtil {
 public:
  // With isAnimation the label is emptied and the text types in over 0.2 s, mark-up kept.
  static void SetText(engine::Label* txtObj, const std::string& text, bool isAnimation = false,
                      engine::ScrambleMode scrambleMode = engine::ScrambleMode::None);
  static void SetSliderValue(engine::Slider* sliderObj, float value);
  static void SetImage(engine::Image* imgObj, std::shared_ptr<const engine::Sprite> sprite);
};
