#pragma once

#include <any>
#include <deque>
#include <vector>

#include "data/slotsData.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/SlotsItem.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The three-reel slot machine. Each press on the window draws a spin and plays it at once, or
// after the spins already waiting. The reels start 0.5 s apart and roll 1 s each; a queued spin
// starts 1 s after the last reel of the one before stops. The result shows under the reels.
class SlotsPanel : public UIBase {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  // Delayed reel starts carry this tag; closing the window does not cancel them.
  static constexpr const char* kIntervalTag = "SlotsInterval";

  // Left to right; reel i shows symbol i of a spin (template).
  std::vector<engine::Handle<SlotsItem>> slots;
  // The full-window area whose presses draw spins (template).
  engine::Handle<engine::Node> pressArea;
  engine::Handle<engine::Button> closeBtn;
  // Where a spin's result shows (template): empty while the reels roll.
  engine::Handle<engine::Label> resultText;
  std::deque<std::vector<slotsEntity>> datalist;
  bool isTweening = false;

  void Init() override;
  // Refuses (error line, then closes) a slots table of fewer than two rows.
  void Open(const std::any& data) override;

  // Draws a spin from group A and shows it (the press handler).
  void OnPress();
  void ShowSlots(std::vector<slotsEntity> data);
  void ShowSlots();
  void BeginSlots(const std::vector<slotsEntity>& data);
  void JudgeIsEnd(float delay);
  // The last reel of a spin stopped: shows and logs whether it won.
  void ShowResult(bool isAward);

 private:
  bool refused_ = false;
};
