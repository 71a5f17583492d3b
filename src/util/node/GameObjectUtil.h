#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/TextTween.h"

namespace engine {
class Image;
class Label;
class Slider;
struct Sprite;
}  // namespace engine

namespace engine {
class Node;
}

// Sets layers, texts, slider values and images, doing nothing when the node or widget is missing.
class GameObjectUtil {
 public:
  // The host's named layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4 and
  // "UI" 5. -1 for a name that names none.
  static int NameToLayer(std::string_view layerName);
  // "" for a layer without a name.
  static std::string LayerToName(int layer);
  // The named layer on the node and every descendant reached through active children; a name
  // that names no layer changes nothing and writes an error line.
  static void SetLayer(engine::Node* obj, std::string_view layerName);

  // With isAnimation the label is emptied and the text types in over 0.2 s, mark-up kept.
  static void SetText(engine::Label* txtObj, const std::string& text, bool isAnimation = false,
                      engine::ScrambleMode scrambleMode = engine::ScrambleMode::None);
  static void SetSliderValue(engine::Slider* sliderObj, float value);
  static void SetImage(engine::Image* imgObj, std::shared_ptr<const engine::Sprite> sprite);
};
