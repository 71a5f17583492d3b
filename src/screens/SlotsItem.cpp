#include "screens/SlotsItem.h"

#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "ui/UIUtils.h"

namespace {

constexpr float kRollSeconds = 1.0f;
constexpr const char* kSlotsAtlas = "Slots";

}  // namespace

void SlotsItem::OnCreate() {
  engine::Node& strip = GetNode();
  rectTran = &strip;
  initY = strip.AnchoredPosition().y;
  initPos.clear();
  for (const auto& pic : picList) {
    const engine::Image* image = pic.Get();
    initPos.push_back(image != nullptr ? image->GetNode().AnchoredPosition() : glm::vec2(0.0f));
  }
  itemHeight = initPos.size() >= 2 ? initPos[0].y - initPos[1].y : 0.0f;
  const slotsData* table = slotsData::Instance();
  picCount = table != nullptr ? static_cast<int>(table->GetList().size()) - 1 : 0;
  SetPosAndImg(0);
}

void SlotsItem::Show(const slotsEntity& data, int pos, std::function<void()> rollEnd) {
  onRollEnd = std::move(rollEnd);
  childPos = pos;
  Reset();
  const float target = itemHeight * static_cast<float>(data.Id - 1) +
                       itemHeight * static_cast<float>(minCicle) * 3.0f;
  if (engine::FloatTween* tween = tweener.Get()) {
    tween->ChangeEndValue(target);
    tween->Restart();
    // Every roll after the first reuses the tween: a diagnostic, not a fault.
    engine::Log::Info("已经有tweener了");
    // The images still stand where the last roll left them; place 0 must show at once.
    SetPosAndImg(0);
    return;
  }
  tweener = &engine::Tweens::AnchorPosY(GetNode(), target, kRollSeconds)
                 .SetAutoKill(false)
                 .OnUpdate([this] { CheckPosAndImg(); })
                 .OnComplete([this] { OnRollEnd(); });
}

void SlotsItem::CheckPosAndImg() {
  if (itemHeight <= 0)
    return;
  // A slow frame may skip several steps; the images still land correctly, as SetPosAndImg works
  // from n alone.
  const int n = static_cast<int>(std::floor((GetNode().AnchoredPosition().y - initY) / itemHeight));
  if (n > 0 && currIndex < n) {
    SetPosAndImg(n);
    currIndex = n;
  }
}

void SlotsItem::SetPosAndImg(int newIndex) {
  // A table of fewer than two rows has no symbols to lay out (the window refuses it).
  if (picCount <= 0 || initPos.size() < 3)
    return;
  const slotsData* table = slotsData::Instance();
  for (int k = 0; k < 3; ++k) {
    engine::Image* image = picList[static_cast<size_t>(k)].Get();
    if (image == nullptr)
      continue;
    // c + 1 counts the three-place jumps image k has made. For newIndex 4, image 0 has c = 1 and
    // stands at place 6, while images 1 and 2 have c = 0 and stand at 4 and 5. Integer division
    // would give 0 at step 0, where -1 is needed.
    const int c = static_cast<int>(std::floor(static_cast<double>(newIndex - 1 - k) / 3.0));
    const glm::vec2 at = initPos[static_cast<size_t>(k)] -
                         glm::vec2(0.0f, 3.0f * itemHeight * static_cast<float>(c + 1));
    image->GetNode().SetAnchoredPosition(at);
    const int id = ((3 * c + 3) % picCount) + k + 1;
    const slotsEntity* row = table != nullptr ? table->Get(id) : nullptr;
    if (row != nullptr && row->pic)
      UIUtils::SetSprite(*image, *row->pic, kSlotsAtlas, false);
  }
}

void SlotsItem::OnRollEnd() {
  CheckPosAndImg();
  // The window's reaction may start the next roll of this reel: it must not be called twice.
  if (std::function<void()> report = std::exchange(onRollEnd, {}))
    report();
}

void SlotsItem::Register(engine::ComponentRegistry& registry) {
  registry.Register<SlotsItem>("SlotsItem")
      .Field("picList", &SlotsItem::picList)
      .Field("minCicle", &SlotsItem::minCicle);
}
