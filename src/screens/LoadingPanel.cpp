/*
 * Shows loading progress as text and as a bar, driven by an event it listens to only between
 * OnEnable and OnDisable.
 */
#include "screens/LoadingPanel.h"

#include <cstdio>

#include "core/EventCenter.h"
#include "engine/template/ComponentRegistry.h"

void LoadingPanel::OnEnable() {
  EventCenter::AddListener(EventCenterType::OnLoadingProgress,
                           EventListener(this, &LoadingPanel::OnLoadingProgress));
}

void LoadingPanel::OnDisable() {
  // The listener is built anew, so it has to name the same object and method as in OnEnable.
  EventCenter::RemoveListener(EventCenterType::OnLoadingProgress,
                              EventListener(this, &LoadingPanel::OnLoadingProgress));
}

void LoadingPanel::OnLoadingProgress(float progress) {
  if (engine::Label* label = progressText.Get())
    label->SetText(FormatPercent(progress));
  if (engine::Slider* bar = slider.Get())
    bar->SetValue(progress);
}

std::string LoadingPanel::FormatPercent(float progress) {
  const float percent = progress * 100.0f;
  char text[32];
  // %g drops trailing zeros, so 0.5 gives "50%"; the doubled sign prints one percent sign.
  std::snprintf(text, sizeof text, "%.7g%%", static_cast<double>(percent));
  return text;
}

void LoadingPanel::Register(engine::ComponentRegistry& registry) {
  registry.Register<LoadingPanel>("LoadingPanel")
      .Field("progressText", &LoadingPanel::progressText)
      .Field("slider", &LoadingPanel::slider);
}
