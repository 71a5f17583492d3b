/*
 * Gives a window its root setup, its red badges and its show and hide motion. Hide and Close ask
 * the host to act and give the badges back; PlayShowStyle does the moving. One tween, made on
 * first use and kept in `tween`, serves both directions: forward it opens the window, backwards it
 * returns to its start, where the rewind callback lets the host close or hide the window.
 * ShowProgress reads the same tween, so a Backdrop fades in step with it.
 */
#include "ui/UIBase.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "res/PoolMgr.h"
#include "util/node/GameObjectUtil.h"

namespace {

// Where a sliding window starts, in the window root's units.
glm::vec3 SlideStart(WindowShowStyle style) {
  // Each offset is the opposite of the way the window travels, since the move tween ends at 0:
  // FromTop starts at y 1500 and comes down.
  switch (style) {
    case WindowShowStyle::FromTop:
      return {0, 1500, 0};
    case WindowShowStyle::FromDown:
      return {0, -1500, 0};
    case WindowShowStyle::FromLeft:
      return {-1500, 0, 0};
    case WindowShowStyle::FromRight:
      return {1500, 0, 0};
    default:
      return {0, 0, 0};
  }
}

// Uses the component the node already has, so one set up in a template keeps its settings and is
// not doubled.
template <class T>
T& Require(engine::Node& node) {
  if (T* own = node.GetComponent<T>())
    return *own;
  return *node.AddComponent<T>();
}

}  // namespace

void UIBase::Init() {
  engine::Node& root = GetNode();
  uiName = root.Name();
  if (const std::optional<UIType> type = UITypeFromName(uiName)) {
    uiType = *type;
  } else {
    engine::Log::Error("window root \"" + uiName + "\" names no UIType");
  }
  if (root.IsRect()) {
    const engine::RectLayout& rect = root.GetRectLayout();
    // With the anchors at the parent's corners, a size delta of 0 makes the root exactly as large
    // as its parent.
    if (rect.anchorMin == glm::vec2(0, 0) && rect.anchorMax == glm::vec2(1, 1)) {
      root.SetSizeDelta({0, 0});
    }
  }
  auto& canvas = Require<engine::Canvas>(root);
  Require<engine::HitTester>(root);
  Require<engine::GroupFader>(root);
  canvas.SetOverrideSorting(true);
  // A layer of -1 means none was set. A type numbered 7 then sorts at 70, which leaves 71 to 79
  // for what is drawn above this window but below the next type.
  if (layer == -1)
    layer = static_cast<int>(uiType) * 10;
  canvas.SetSortOrder(layer);
}

void UIBase::Open(const std::any& /*data*/) {}

void UIBase::Hide() {
  if (host_ != nullptr)
    host_->HidePanelWithAnim(uiType);
  OnClosePanel();
}

void UIBase::Close() {
  if (host_ != nullptr)
    host_->ClosePanelWithAnim(uiType);
  OnClosePanel();
}

void UIBase::OnClosePanel() {
  // Giving a badge back runs its callbacks, which may set or remove badges: walk what was there.
  const auto badges = std::exchange(redPointDict, {});
  for (const auto& [parent, badge] : badges) {
    if (engine::Node* node = badge.Get())
      PoolMgr::Instance().UnSpawn(*node);
  }
}

void UIBase::OnCancel() {
  std::vector<engine::Button*> buttons;
  GetNode().GetComponentsInChildren(buttons);
  for (engine::Button* button : buttons) {
    // Clicking the first close control found runs the same handlers as a tap on it; a window
    // without one ignores the cancel.
    if (button->IsCloseControl()) {
      button->Click();
      return;
    }
  }
}

void UIBase::SetRedPoint(engine::Node& parent, bool isRed, glm::vec2 offset) {
  auto it = std::find_if(redPointDict.begin(), redPointDict.end(),
                         [&](const auto& entry) { return entry.first.Get() == &parent; });
  if (!isRed) {
    if (it == redPointDict.end())
      return;
    if (engine::Node* badge = it->second.Get())
      PoolMgr::Instance().UnSpawn(*badge);
    redPointDict.erase(it);
    return;
  }
  // An entry whose badge no longer exists does not stop here: it is kept and given the new badge
  // below, so a parent has one entry.
  if (it != redPointDict.end() && it->second)
    return;
  engine::Node* badge = PoolMgr::Instance().Spawn("RedPoint", parent, true);
  if (badge == nullptr)
    return;
  engine::RectLayout rect = badge->GetRectLayout();
  rect.anchoredPosition += offset;
  // Pivot and anchors at (1, 1) hang the badge by its upper right corner from the parent's upper
  // right corner, whatever the parent's size.
  rect.pivot = {1, 1};
  rect.anchorMin = {1, 1};
  rect.anchorMax = {1, 1};
  badge->SetRect(rect);
  GameObjectUtil::SetLayer(badge, GameObjectUtil::LayerToName(parent.Layer()));
  if (it != redPointDict.end()) {
    it->second = badge;
  } else {
    redPointDict.emplace_back(&parent, badge);
  }
}

engine::Tween& UIBase::MakeTween() {
  engine::Node& root = GetNode();
  engine::Tween* made = nullptr;
  if (showStyle == WindowShowStyle::CenterToBig) {
    made = &engine::Tweens::Scale(root, glm::vec3(1), duration).SetEase(engine::Ease::Linear);
  } else {
    made = &engine::Tweens::LocalMove(root, glm::vec3(0), duration);
  }
  // Without auto-kill the finished tween stays usable for the way back, and the pause leaves the
  // direction to PlayShowStyle.
  made->SetAutoKill(false).Pause().OnRewind([this] {
    if (host_ != nullptr)
      host_->CloseOrHidePanel(*this);
  });
  tween = made;
  return *made;
}

void UIBase::PlayShowStyle(UIOpenType openType) {
  engine::Node& root = GetNode();
  // This style has no tween: opening only activates the root, and the host hides or closes at
  // once.
  if (showStyle == WindowShowStyle::Normal) {
    if (openType == UIOpenType::Open) {
      root.SetActive(true);
    } else if (host_ != nullptr && openType == UIOpenType::Hide) {
      host_->HidePanel(uiType);
    } else if (host_ != nullptr) {
      host_->ClosePanel(uiType);
    }
    return;
  }
  engine::Tween* show = tween.Get();
  if (openType == UIOpenType::Open) {
    // A window opening from its start value; a tween already under way turns round from
    // where it is (it then overrides this start value in the same frame).
    if (show == nullptr || !show->IsPlaying()) {
      // MakeTween sets only the end value, so the start must be on the node before the tween runs,
      // and before the root is activated.
      if (showStyle == WindowShowStyle::CenterToBig) {
        root.SetLocalScale(glm::vec3(0));
      } else {
        root.SetLocalPosition(SlideStart(showStyle));
      }
    }
    root.SetActive(true);
    if (show == nullptr)
      show = &MakeTween();
    // A completed show would stay at its end: opening an already shown window plays it anew.
    if (show->IsComplete()) {
      show->Restart(false);
    } else {
      show->PlayForward();
    }
    return;
  }
  if (show == nullptr)
    show = &MakeTween();
  // A close during the opening turns back from the point reached. The host acts only once the
  // tween is at its start again; `openType` is not passed on to it.
  show->PlayBackwards();
}

float UIBase::ShowProgress() const {
  const engine::Tween* show = tween.Get();
  // No tween, as with the Normal style, counts as fully shown, and the length test avoids a
  // division by zero. Otherwise 0.1 s into a 0.4 s tween gives 0.25.
  if (show == nullptr || show->Duration() <= 0)
    return 1;
  return glm::clamp(static_cast<float>(show->Elapsed() / show->Duration()), 0.0f, 1.0f);
}

void UIBase::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<UIBase>(registry, "UIBase");
}
