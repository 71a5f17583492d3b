/*
 * The base Show runs first; then the background image, if there is one, gets the sprite picked by
 * Id().
 */
#include "board/NumberItem.h"

#include <string>

#include "board/CellItem.h"
#include "res/ResourceMgr.h"

void NumberItem::Show(const ItemInfo& info) {
  BaseItem::Show(info);
  if (engine::Image* image = bgImg.Get()) {
    const std::shared_ptr<const Sprite> sprite =
        ResourceMgr::Instance().GetSpriteSync("bg_style1_" + std::to_string(Id()));
    image->SetSprite(sprite);
  }
}
