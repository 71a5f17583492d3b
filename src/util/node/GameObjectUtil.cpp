#include "util/node/GameObjectUtil.h"

#include "engine/object/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

void GameObjectUtil::SetText(engine::Label* txtObj, const std::string& text, bool isAnimation,
                             engine::ScrambleMode scrambleMode) {
  if (txtObj == nullptr)
    return;
  if (!isAnimation) {
    txtObj->SetText(text);
    return;
  }
  txtObj->SetText("");
  txtObj->SetRichText(true);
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
