#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"

namespace engine {

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
  App* app = App::Current();
  if (app == nullptr) {
    // Keeps only the latest stray tween, so a caller outside any app cannot pile them up. Never
    // destroyed: its tweens must not outlive the object table at exit.
    static TweenManager* stray = new TweenManager;
    stray->tweens_.clear();
    stray->live_ = 0;
    Log::Error("tween: no app is running; the tween will not play");
    return *stray;
  }
  Context& context = app->GetContext();
  if (TweenManager* manager = context.Find<TweenManager>())
    return *manager;
  // The app's hooks end before its context, so the hook never outlives the manager.
  TweenManager& manager = context.Get<TweenManager>();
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
