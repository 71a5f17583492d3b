/*
 * The setters and enable hooks tell the node when group gating may have changed; setting an
 * unchanged value marks nothing.
 */
#include "engine/ui/Canvas.h"

#include "engine/object/Node.h"

namespace engine {

void GroupFader::SetInteractable(bool interactable) {
  if (interactable_ == interactable)
    return;
  interactable_ = interactable;
  MarkGroupsChanged();
}

void GroupFader::SetIgnoreParentGroups(bool ignore) {
  if (ignoreParentGroups_ == ignore)
    return;
  ignoreParentGroups_ = ignore;
  MarkGroupsChanged();
}

void GroupFader::OnEnable() {
  GetNode().MarkGroupsChanged();
}

void GroupFader::OnDisable() {
  GetNode().MarkGroupsChanged();
}

void GroupFader::MarkGroupsChanged() {
  // A fader that is not live needs no mark, since OnEnable makes one when it returns.
  if (IsActiveAndEnabled())
    GetNode().MarkGroupsChanged();
}

}  // namespace engine
