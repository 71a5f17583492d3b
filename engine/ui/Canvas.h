#pragma once

#include "engine/object/Component.h"

namespace engine {

// A drawing layer. A canvas with no canvas above it, or one that overrides sorting, draws its
// subtree as one group; groups draw in ascending sort order (equal orders in hierarchy order),
// and within a group nodes draw in hierarchy order, parents before children. A nested canvas
// that does not override sorting draws as part of its parent's group.
class Canvas : public Component {
 public:
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  // Sort independently of the parent canvas.
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool overrides) { overrideSorting_ = overrides; }

 private:
  int sortOrder_ = 0;
  bool overrideSorting_ = false;
};

// Lets pointers hit the graphics of the canvas group on its node; a group without one takes no
// taps (they fall through to the groups behind).
class HitTester : public Component {};

// Fades and gates a subtree: alpha multiplies every graphic beneath; with hit testing off its
// graphics take no taps (they reach what lies behind); with interactable off its selectables
// do not react. Groups multiply down the hierarchy unless one ignores its parents.
class GroupFader : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore);

  void Describe(ComponentFacts& facts) const override { facts.alpha = alpha_; }

  // Only a live fader gates: the nodes below read the faders again when that changes.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MarkGroupsChanged();

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Clips the drawing and the hit testing of everything beneath it to its node's rectangle (the
// bounding box, when rotated). Its own graphic draws unless showMaskGraphic is off.
class Mask : public Component {
 public:
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool show) { showMaskGraphic_ = show; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
