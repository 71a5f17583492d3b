#pragma once

#include "ui/UIType.h"

class UIBase;

// What a window asks of the manager that opened it: to leave, at once or with its show style.
// The manager hands itself over before the window's Init; a window made by hand has none and
// its requests to leave do nothing.
class WindowHost {
 public:
  virtual void HidePanel(UIType uiType) = 0;
  virtual void ClosePanel(UIType uiType) = 0;
  virtual void HidePanelWithAnim(UIType uiType) = 0;
  virtual void ClosePanelWithAnim(UIType uiType) = 0;
  // Ends an animated hide or close (the show tween reached its start).
  virtual void CloseOrHidePanel(UIBase& window) = 0;

 protected:
  ~WindowHost() = default;
};
