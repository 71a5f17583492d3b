#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// The live tweens of one app, advanced in the app's tween phase.
//
// Rule for changes during a pass: a pass advances the tweens that were live when it began, in
// the order they were made. A tween made during the pass is first advanced by the next pass. A
// tween killed during the pass is not advanced again; it is gone at once, or, when it is killed
// from one of its own callbacks, as soon as that callback returns.
class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The running app's manager, made in its context and hooked into its tween phase on first use.
  // Without a running app: the current context's manager, never advanced, holding only the latest
  // tween (and an error line is logged).
  static TweenManager& Current();

  template <class T>
  T& Add(std::unique_ptr<T> tween) {
    T& added = *tween;
    added.manager_ = this;
    added.index_ = tweens_.size();
    tweens_.push_back(std::move(tween));
    ++live_;
    return added;
  }

  // Tweens made and not yet killed.
  size_t Count() const { return live_; }
  // Tweens playing or waiting out their delay; while there are none, no tween moves anything.
  size_t PlayingCount() const;

 private:
  friend class Tween;

  void Update();
  // Destroys a killed tween.
  void Release(Tween& tween);

  std::vector<std::unique_ptr<Tween>>
      tweens_;  // made order; killed ones leave a hole until the pass ends
  size_t live_ = 0;
};

}  // namespace engine
