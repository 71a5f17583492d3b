#pragma once

#include <string>

#include "engine/template/ComponentRegistry.h"
#include "engine/ui/UiTestScene.h"
#include "widgets/AnimWidgetKinds.h"

namespace test {

// The interface test scene with the widget kinds registered and one full-canvas canvas.
class WidgetScene : public UiTestScene {
 public:
  WidgetScene() { RegisterAnimWidgetKinds(engine::ComponentRegistry::Instance()); }

  engine::Node* canvas = AddCanvas("Canvas", 0);

  engine::Node* Rect(const std::string& name, glm::vec2 size = {100, 100}) {
    return AddRect(canvas, name, {360, 640}, size);
  }
};

}  // namespace test
