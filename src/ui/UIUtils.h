#pragma once

#include <memory>
#include <string_view>

#include "res/Asset.h"
#include "res/Constants.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class TemplateAsset;

// Small helpers windows use for list items and sprites.
class UIUtils {
 public:
  // List-item reuse: the child of `parent` at `index` when there is one, else a new instance of
  // `item` under `parent` with local scale 1. The node is activated and returned.
  static engine::Node* Instantiate(engine::Node& parent, const TemplateAsset& item, int index);
  // As above, copying `item`, a node of a window, as the window's template describes it.
  static engine::Node* Instantiate(engine::Node& parent, const engine::Node& item, int index);
  // Deactivates every child of `obj` from `index` on.
  static void HideChild(engine::Node& obj, int index = 0);
  static void HideAllChild(engine::Node& obj) { HideChild(obj, 0); }
  // Destroys every child of `obj` at the end of the frame.
  static void DestroyAllChild(engine::Node& obj);
  // Puts the sprite `picName` of the atlas into `img`; with isSetNative, at the sprite's size.
  static void SetSprite(engine::Image& img, std::string_view picName,
                        std::string_view atlasName = Constants::MainAtlas,
                        bool isSetNative = false);
  static std::shared_ptr<const Sprite> GetSprite(std::string_view picName,
                                                 std::string_view atlasName = Constants::MainAtlas);
};
