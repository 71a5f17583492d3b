#pragma once

#include "engine/object/EventList.h"
#include "engine/ui/Slider.h"
#include "widgets/UITweener.h"

// Runs the slider on its node over a progress that may cross several bars: the slider shows the
// fraction of the value (3.25 shows a quarter), onValueUpdate hears the value itself. Each time
// it is enabled, from and to start at the slider's value.
class TweenSliderValue : public UITweener {
 public:
  float from = 0;
  float to = 0;
  engine::EventList<float> onValueUpdate;

  // The slider's value; 0 without a slider.
  float value();
  void SetValue(float value);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }

  static TweenSliderValue* Begin(engine::Node* go, float duration, float value);

  void OnEnable() override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::Slider* Target();

  engine::Handle<engine::Slider> slider;
};
