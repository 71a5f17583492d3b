#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// What a caller asks with the confirm window.
struct ConfirmData {
  // Only the confirm button is offered.
  bool onlySure = false;
  std::function<void()> sureAction;
  std::function<void()> cancelAction;
  std::string title;
  std::string detail;
};

// A modal question with a confirm and an optional cancel button. Each button hides the window
// (so the next opening reuses it) and then runs its action; an opening is answered once. Enter
// confirms and Escape cancels; a tap beside the box does nothing.
class ConfirmPanel : public UIBase, public engine::SubmitHandler {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  engine::Handle<engine::Label> title;
  engine::Handle<engine::Label> detail;
  engine::Handle<engine::Button> sureBtn;
  engine::Handle<engine::Button> cancleBtn;
  ConfirmData data;

  void Init() override;
  // Takes a ConfirmData; other data (or none) opens an empty notice with only the confirm button.
  void Open(const std::any& _data) override;

  void OnSureClick();
  void OnCancelClick();
  // Enter with no button focused: the confirm button's click.
  void OnSubmit() override;

 private:
  float sureX_ = 0;
};
