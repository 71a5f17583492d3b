#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>

#include "core/Singleton.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"
#include "ui/UIBase.h"
#include "ui/UIType.h"
#include "ui/WindowHost.h"

class TemplateAsset;

// Owns the game's windows: at most one per UIType, made from the template named after the type,
// placed under the window root, drawn in the order of their layer.
class UIMgr : public Singleton<UIMgr>, public WindowHost {
 public:
  // Its place in the game.
  static constexpr engine::Part<UIMgr> Game::*kInGame = &Game::windows;

  using Callback = std::function<void(const std::any&)>;

  // The node every window is placed under; start-up gives it before the first window opens.
  void SetWindowRoot(engine::Node* root) { windowRoot_ = root; }

  // Shows the window, creating it if needed. A cached template completes within the call;
  // otherwise on a later frame. If another Open of the type completed first, this one's callback
  // is dropped (with a debug line) and no second window is made.
  void Open(UIType uiType, std::any data = {}, Callback callback = {}, int layer = -1);
  // As Open, loading the template at once, so the window exists when the call returns.
  void OpenSync(UIType uiType, std::any data = {}, int layer = -1);

  // A hidden window is not open.
  bool IsOpen(UIType uiType) const;
  UIBase* GetUIBase(UIType uiType) const;

  void HidePanel(UIType uiType) override;
  // The window leaves at once (out of the map, deactivated) and is destroyed at the end of the
  // frame, so a window may close itself from its own code.
  void ClosePanel(UIType uiType) override;
  void HidePanelWithAnim(UIType uiType) override;
  void ClosePanelWithAnim(UIType uiType) override;
  // Hides every live window whose draw order is above `layer`: the windows live when the call
  // began; one closed by a window's code meanwhile is skipped, one opened meanwhile stays.
  void HideByLayer(int layer);

  void OpenOrCloseWindow(UIBase& window, UIOpenType openType);
  // Ends an animated hide or close (the show tween reached its start).
  void CloseOrHidePanel(UIBase& window) override;

  std::map<UIType, engine::Handle<UIBase>, UITypeComparer> nameUIDict;

 private:
  UIBase* Live(UIType uiType) const;
  void LoadFinish(UIType uiType, const std::shared_ptr<TemplateAsset>& asset, const std::any& data,
                  int layer);

  engine::Handle<engine::Node> windowRoot_;
};
