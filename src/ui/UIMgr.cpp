#include "ui/UIMgr.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "res/ResourceMgr.h"
#include "util/debug/Print.h"

// A type with no entry and an entry whose window has been destroyed both give null. A hidden
// window is still live.
UIBase* UIMgr::Live(UIType uiType) const {
  auto it = nameUIDict.find(uiType);
  return it == nameUIDict.end() ? nullptr : it->second.Get();
}

void UIMgr::Open(UIType uiType, std::any data, Callback callback, int layer) {
  // A live window, even a hidden one, is reused: Open(data) runs again, Init does not, and the
  // layer argument has no effect.
  if (UIBase* window = Live(uiType)) {
    window->Open(data);
    OpenOrCloseWindow(*window, UIOpenType::Open);
    if (callback)
      callback(data);
    return;
  }
  ResourceMgr::Instance().Load(
      ToString(uiType), AssetType::Template,
      [this, uiType, data = std::move(data), callback = std::move(callback),
       layer](const std::shared_ptr<Asset>& asset) {
        if (Live(uiType) != nullptr) {
          Print::Error("已经打开了相同的面板了,注意callback处理");
          return;
        }
        auto templateAsset = std::dynamic_pointer_cast<TemplateAsset>(asset);
        if (!templateAsset)
          return;
        LoadFinish(uiType, templateAsset, data, layer);
        // LoadFinish can give up, for instance without a window root, so the callback runs only
        // when a live window came out of it.
        if (Live(uiType) != nullptr && callback)
          callback(data);
      });
}

void UIMgr::OpenSync(UIType uiType, std::any data, int layer) {
  if (UIBase* window = Live(uiType)) {
    window->Open(data);
    OpenOrCloseWindow(*window, UIOpenType::Open);
    return;
  }
  if (auto asset = ResourceMgr::Instance().Load<TemplateAsset>(ToString(uiType))) {
    LoadFinish(uiType, asset, data, layer);
  }
}

void UIMgr::LoadFinish(UIType uiType, const std::shared_ptr<TemplateAsset>& asset,
                       const std::any& data, int layer) {
  engine::Node* windowRoot = windowRoot_.Get();
  if (windowRoot == nullptr) {
    engine::Log::Error("UIMgr: no window root to place " + std::string(ToString(uiType)) +
                       " under");
    return;
  }
  std::unique_ptr<engine::Node> tree = asset->Instantiate();
  if (!tree)
    return;
  const std::string name(ToString(uiType));
  if (tree->GetComponent<UIBase>() == nullptr) {
    engine::Log::Error("UIMgr: the template of " + name + " has no window component at its root");
    return;
  }
  tree->SetName(name);
  engine::Node* node = windowRoot->AddChild(std::move(tree));
  node->ResetLocalPlacement();
  UIBase* window = node->GetComponent<UIBase>();
  window->SetHost(this);
  window->layer = layer;
  window->Init();
  window->Open(data);
  OpenOrCloseWindow(*window, UIOpenType::Open);
  nameUIDict[uiType] = window;
}

bool UIMgr::IsOpen(UIType uiType) const {
  const UIBase* window = Live(uiType);
  return window != nullptr && window->GetNode().ActiveSelf();
}

UIBase* UIMgr::GetUIBase(UIType uiType) const {
  return IsOpen(uiType) ? Live(uiType) : nullptr;
}

void UIMgr::HidePanel(UIType uiType) {
  if (UIBase* window = Live(uiType))
    window->GetNode().SetActive(false);
}

void UIMgr::ClosePanel(UIType uiType) {
  UIBase* window = Live(uiType);
  if (window == nullptr)
    return;
  // Once the entry is gone, an Open of the same type in this frame makes a fresh window instead of
  // reviving the one that is leaving.
  nameUIDict.erase(uiType);
  // Often the window's own code closes it (its Close, a close button): it leaves at once and is
  // destroyed at the end of the frame, when that code has returned.
  engine::Node& node = window->GetNode();
  node.SetActive(false);
  engine::World::Destroy(&node);
}

void UIMgr::HidePanelWithAnim(UIType uiType) {
  if (IsOpen(uiType))
    OpenOrCloseWindow(*Live(uiType), UIOpenType::Hide);
}

// A hidden window is not open, so this leaves it as it is; ClosePanel is the call that removes
// one.
void UIMgr::ClosePanelWithAnim(UIType uiType) {
  if (IsOpen(uiType))
    OpenOrCloseWindow(*Live(uiType), UIOpenType::Close);
}

void UIMgr::HideByLayer(int layer) {
  // Hiding runs the windows' code, which may open and close windows: walk what was there.
  const std::vector<std::pair<UIType, engine::Handle<UIBase>>> live(nameUIDict.begin(),
                                                                    nameUIDict.end());
  for (const auto& [type, window] : live) {
    // Comparing with the map drops a window that was closed and replaced by a new one of its type
    // meanwhile. With layer 50, a window at 60 is hidden and one at 50 stays.
    if (window && Live(type) == window.Get() && window->layer > layer)
      HidePanel(type);
  }
}

void UIMgr::OpenOrCloseWindow(UIBase& window, UIOpenType openType) {
  // Stored before the style plays, because CloseOrHidePanel decides by it when the tween has
  // rewound.
  window.uiOpenType = openType;
  window.PlayShowStyle(openType);
}

// A rewind that arrives while the latest request is Open changes nothing.
void UIMgr::CloseOrHidePanel(UIBase& window) {
  if (window.uiOpenType == UIOpenType::Close) {
    ClosePanel(window.uiType);
  } else if (window.uiOpenType == UIOpenType::Hide) {
    HidePanel(window.uiType);
  }
}
