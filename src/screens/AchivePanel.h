#pragma once

#include <any>

#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

struct achievementEntity;

// The achievements window: the claimable list over the in-progress list, rebuilt at every Show
// from the profile as it is then; rows in progress show how far they are ("350 / 1,000"). A tap
// on a claimable row (or Enter on it) pays the reward's gold at once; its coin flies from the row
// to the window's own gold balance (the HUD's is behind the window), which counts it in as it
// lands. Both lists scroll by drag, wheel and touchpad, and the arrows move through their rows.
class AchivePanel : public UIBase {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  engine::Handle<engine::Node> Ts_GetGrid;
  engine::Handle<engine::Node> Ts_GetItem;
  engine::Handle<engine::Node> Ts_GetNone;
  engine::Handle<engine::Node> Ts_DoingGrid;
  engine::Handle<engine::Node> Ts_DoingItem;
  engine::Handle<engine::Node> Ts_DoingNone;
  engine::Handle<engine::Button> Btn_Close;
  // The window's gold balance: its label and the icon the claimed coins fly to.
  engine::Handle<engine::Label> balanceText;
  engine::Handle<engine::Node> balanceIcon;

  // Finds the lists and item templates, binds Btn_Close to Close.
  void OnCreate() override;
  void Open(const std::any& data) override;
  void Show();
  void LateUpdate() override;

 private:
  // Pays the achievement; its coin starts at the row's own coin.
  void Claim(int id, const engine::Handle<engine::Node>& row);
  // One item per achievement under `grid`, copied from `item`: a claim when tapped if
  // `claimable`, else its progress. Surplus items of an earlier, longer list are hidden.
  void Fill(engine::Node& grid, const engine::Node& item,
            const std::vector<const achievementEntity*>& list, bool claimable);

  int shownGold_ = 0;
};
