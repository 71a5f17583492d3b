#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WidgetFields.h"
#include "ui/UIType.h"
#include "ui/WindowHost.h"

// How a window is shown, hidden and closed.
enum class WindowShowStyle {
  Normal = 0,       // at once
  CenterToBig = 1,  // scale 0 -> 1, linear
  FromTop = 2,      // slides in from (0, 1500)
  FromDown = 3,     // from (0, -1500)
  FromLeft = 4,     // from (-1500, 0)
  FromRight = 5,    // from (1500, 0)
};

// The component at the root of every window template; each window class derives from it.
// The window manager creates the window, hands itself over as the window's host, sets `layer`,
// calls Init and then Open(data) each time the window is opened or reopened, and plays the show
// style.
class UIBase : public engine::Component, public engine::CancelHandler {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  UIType uiType = UIType::MainPanel;
  std::string uiName;
  // The draw order; -1 means the type's value times 10.
  int layer = -1;
  UIOpenType uiOpenType = UIOpenType::Open;
  // The show-style animation, made on the first animated transition and reused.
  engine::Handle<engine::Tween> tween;
  WindowShowStyle showStyle = WindowShowStyle::Normal;
  float duration = 0.2f;

  // Reads the type from the root's name, stretches a full-anchored root over the window root
  // and gives the window a canvas of its own sorted at `layer`.
  virtual void Init();
  virtual void Open(const std::any& data);
  // Ask the window manager to hide or close this window with its show style; the badges go back
  // to the pool at once.
  virtual void Hide();
  virtual void Close();
  // Gives back to the pool each badge present when it begins, once; badges set or removed by
  // their callbacks meanwhile change the list the window keeps.
  virtual void OnClosePanel();
  // Escape reached this window as the front-most one: a window with a close control closes as a
  // click on it would; others stay.
  void OnCancel() override;

  // Shows a "RedPoint" badge at the top-right corner of `parent` (moved by `offset`), once; with
  // isRed false removes it.
  void SetRedPoint(engine::Node& parent, bool isRed, glm::vec2 offset = {0.0f, 0.0f});
  void PlayEff(engine::Node& /*parent*/, bool /*isRed*/, glm::vec2 /*offset*/ = {}) {}

  // Plays the show style for `openType` (the window manager stores it in uiOpenType first).
  void PlayShowStyle(UIOpenType openType);
  // How far the show style has shown the window, 0 (not yet, or gone) to 1 (fully shown), in
  // time: a backdrop fades by it. 1 for a window of the Normal style.
  float ShowProgress() const;

  engine::Node& rectTransform() const { return GetNode(); }

  void SetHost(WindowHost* host) { host_ = host; }

 private:
  engine::Tween& MakeTween();

  WindowHost* host_ = nullptr;

  std::vector<std::pair<engine::Handle<engine::Node>, engine::Handle<engine::Node>>> redPointDict;
};

// Registers a window kind with the fields every window template may preset.
template <class T>
auto RegisterWindowKind(engine::ComponentRegistry& registry, std::string name) {
  return registry.Register<T>(std::move(name))
      .Field("layer", engine::Member<T>(&UIBase::layer))
      .Field("showStyle", engine::Member<T>(&UIBase::showStyle))
      .Field("duration", engine::Member<T>(&UIBase::duration));
}
