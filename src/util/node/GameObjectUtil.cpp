/*
 * Translates layer names through one fixed table and pushes values into nodes and widgets.
 * SetLayer resolves the name first and then walks the tree, so a bad name leaves the nodes
 * untouched. SetText either writes at once or starts a tween that writes the label step by step.
 */
#include "util/node/GameObjectUtil.h"

#include <array>
#include <utility>

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace {

// Both lookups scan this table. Number 3 has no entry, so LayerToName(3) gives "".
constexpr std::array<std::pair<int, std::string_view>, 5> kLayerNames = {{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
}};

void SetLayerThroughActive(engine::Node& node, int layer) {
  node.SetLayer(layer);
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    // An inactive child is skipped with everything below it, even descendants whose own flag is
    // on. The starting node is set whatever its state.
    if (engine::Node* child = node.Child(i); child->ActiveSelf())
      SetLayerThroughActive(*child, layer);
  }
}

}  // namespace

int GameObjectUtil::NameToLayer(std::string_view layerName) {
  for (const auto& [layer, name] : kLayerNames) {
    if (name == layerName)
      return layer;
  }
  // 0 is a real layer, so failure needs a negative number.
  return -1;
}

std::string GameObjectUtil::LayerToName(int layer) {
  for (const auto& [number, name] : kLayerNames) {
    if (number == layer)
      return std::string(name);
  }
  return {};
}

void GameObjectUtil::SetLayer(engine::Node* obj, std::string_view layerName) {
  if (obj == nullptr)
    return;
  const int layer = NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Error("SetLayer: no layer is named \"" + std::string(layerName) + "\"");
    return;
  }
  SetLayerThroughActive(*obj, layer);
}

void GameObjectUtil::SetText(engine::Label* txtObj, const std::string& text, bool isAnimation,
                             engine::ScrambleMode scrambleMode) {
  if (txtObj == nullptr)
    return;
  if (!isAnimation) {
    txtObj->SetText(text);
    return;
  }
  // Emptied at once, so the old text does not show until the tween's first write.
  txtObj->SetText("");
  txtObj->SetRichText(true);
  // The callback runs after this method has returned, so it holds a handle and asks for the label
  // at each step; a raw pointer could outlive the label.
  engine::Handle<engine::Label> label(txtObj);
  engine::Tweens::Text(
      [label](const std::string& shown) {
        if (engine::Label* target = label.Get())
          target->SetText(shown);
      },
      text, 0.2f, scrambleMode, true)
      .SetLink(*txtObj);
}

void GameObjectUtil::SetSliderValue(engine::Slider* sliderObj, float value) {
  if (sliderObj != nullptr)
    sliderObj->SetValue(value);
}

void GameObjectUtil::SetImage(engine::Image* imgObj, std::shared_ptr<const engine::Sprite> sprite) {
  if (imgObj != nullptr)
    imgObj->SetSprite(std::move(sprite));
}
