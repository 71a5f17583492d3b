#pragma once

#include "engine/ui/Canvas.h"
#include "widgets/UITweener.h"

// Fades the group fader found on its node or below it when the tweener is created.
class TweenAlpha : public UITweener {
 public:
  float from = 1;
  float to = 1;

  // The fader's alpha; 0 without a fader.
  float value() const;
  // Does nothing without a fader.
  void SetValue(float alpha);

  static TweenAlpha* Begin(engine::Node* go, float duration, float alpha);

  void OnCreate() override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::Handle<engine::GroupFader> mWidget;
};
