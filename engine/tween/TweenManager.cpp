#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"

namespace engine {

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
  Context& context = Context::Running();
  App* app = context.app.Get();
  if (TweenManager* manager = context.tweens.Get(); manager != nullptr && app != nullptr)
    return *manager;
  TweenManager& manager = context.Make(context.tweens);
  if (app == nullptr) {
    // Keeps only the latest stray tween, so a caller outside any app cannot pile them up.
    manager.tweens_.clear();
    manager.live_ = 0;
    Log::Error("tween: no app is running; the tween will not play");
    return manager;
  }
  // The app's hooks end before its context, so the hook never outlives the manager.
  app->AddHook(
      App::Phase::Tweens, [&manager] { manager.Update(); },
      [&manager] { return manager.PlayingCount() > 0; });
  return manager;
}

size_t TweenManager::PlayingCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) {
    return tween && tween->IsPlaying() && !tween->killed_;
  }));
}

void TweenManager::Update() {
  const double scaled = Time::DeltaTime();
  const double unscaled = Time::UnscaledDeltaTime();
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Tween* tween = tweens_[i].get())
      tween->Advance(tween->unscaled_ ? unscaled : scaled);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& tween) { return !tween; });
  for (size_t i = 0; i < tweens_.size(); ++i)
    tweens_[i]->index_ = i;
}

void TweenManager::Release(Tween& tween) {
  --live_;
  tweens_[tween.index_].reset();
}

}  // namespace engine
