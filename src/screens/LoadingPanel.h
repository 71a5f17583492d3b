#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace engine {
class ComponentRegistry;
}

// The progress display of the intermediate loading scene: a percentage label and a bar that
// follow OnLoadingProgress while the component is enabled.
class LoadingPanel : public engine::Component {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  engine::Handle<engine::Label> progressText;
  engine::Handle<engine::Slider> slider;

  void OnEnable() override;
  void OnDisable() override;

  void OnLoadingProgress(float progress);

  // p × 100 in single precision, up to seven significant digits, then "%": "45%", "33.33333%".
  static std::string FormatPercent(float progress);
};
