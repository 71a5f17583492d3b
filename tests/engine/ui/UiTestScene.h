#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"

namespace test {

// An app with the interface runtime and helpers to lay widgets out by design-canvas points
// (origin top-left, y down, as taps give them). Frames run on a fixed simulated step.
class UiTestScene {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  UiTestScene() { engine::RegisterEngineComponents(); }

  engine::App app;
  engine::Ui ui{app};

  engine::World& World() { return app.GetWorld(); }

  // A canvas root over the whole design canvas.
  engine::Node* AddCanvas(const std::string& name, int sortOrder, bool hitTester = true) {
    engine::Node* root = World().CreateRoot(name);
    root->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    root->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
    if (hitTester)
      root->AddComponent<engine::HitTester>();
    return root;
  }

  // A child rectangle centred on a design-canvas point of a full-canvas parent.
  static engine::Node* AddRect(engine::Node* parent, const std::string& name, glm::vec2 centre,
                               glm::vec2 size) {
    engine::Node* node = parent->CreateChild(name);
    node->SetRect({{0, 1}, {0, 1}, {0.5f, 0.5f}, size, {centre.x, -centre.y}});
    return node;
  }

  static engine::Image* AddImage(engine::Node* parent, const std::string& name, glm::vec2 centre,
                                 glm::vec2 size) {
    return AddRect(parent, name, centre, size)->AddComponent<engine::Image>();
  }

  // An image with a button that counts its clicks into `clicks`.
  static engine::Button* AddButton(engine::Node* parent, const std::string& name, glm::vec2 centre,
                                   glm::vec2 size, int* clicks = nullptr) {
    engine::Node* node = &AddImage(parent, name, centre, size)->GetNode();
    auto* button = node->AddComponent<engine::Button>();
    if (clicks != nullptr)
      button->onClick.Add([clicks] { ++*clicks; });
    return button;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      app.Step(kStep);
  }

  void Pointer(engine::PointerEvent::Type type, glm::vec2 at) { engine::Input::Push({type, at}); }

  // Down and up at a point, delivered in the next frame as real input.
  void Tap(glm::vec2 at) {
    Pointer(engine::PointerEvent::Type::Down, at);
    Pointer(engine::PointerEvent::Type::Up, at);
    Step();
  }

  void Key(engine::Key key) {
    engine::Input::PushKey(key);
    Step();
  }
};

}  // namespace test
