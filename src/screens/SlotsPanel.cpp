/*
 * Turns presses into spins and plays them one after another on three reels. OnPress draws the
 * rows, and ShowSlots either starts them through BeginSlots or, while `isTweening` is set, puts
 * them at the back of `datalist`. When the last reel stops it shows the result and calls
 * JudgeIsEnd, which either clears the flag or starts the front of the queue after a pause. Delayed
 * steps hold handles, because the window may be gone when they run.
 */
#include "screens/SlotsPanel.h"

#include <utility>

#include "core/DelayMgr.h"
#include "engine/input/PointerListener.h"
#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "res/Lang.h"
#include "screens/SlotsMgr.h"
#include "ui/UIMgr.h"

void SlotsPanel::Init() {
  UIBase::Init();
  if (engine::Node* area = pressArea.Get())
    engine::PointerListener::Get(*area).onDown.Add(
        [this](engine::PointerEventData&) { OnPress(); });
  if (engine::Button* close = closeBtn.Get())
    close->onClick.Add([this] { Close(); });
}

void SlotsPanel::Open(const std::any& data) {
  UIBase::Open(data);
  const slotsData* table = slotsData::Instance();
  // The null test must come first, since the row count is read through the table.
  refused_ = table == nullptr || table->GetList().size() < 2 || slots.size() != 3;
  if (!refused_)
    return;
  engine::Log::Error(
      "SlotsPanel: the slots table needs at least two rows and the window three reels");
  // Closed at once on the next frame: an animated close would start before the show tween has
  // and never finish.
  engine::Handle<SlotsPanel> self(this);
  DelayMgr::Instance().PostCallFunc(0, [self] {
    if (SlotsPanel* panel = self.Get())
      UIMgr::Instance().ClosePanel(panel->uiType);
  });
}

void SlotsPanel::OnPress() {
  if (refused_)
    return;
  std::vector<slotsEntity> spin = SlotsMgr::Instance().GetSlotsList(SlotsGroup::groupA);
  // BeginSlots reads rows 0 to 2 without checking, so only a full spin may pass.
  if (spin.size() == 3)
    ShowSlots(std::move(spin));
}

void SlotsPanel::ShowSlots(std::vector<slotsEntity> data) {
  if (isTweening) {
    datalist.push_back(std::move(data));
    return;
  }
  BeginSlots(data);
  isTweening = true;
}

void SlotsPanel::ShowSlots() {
  if (datalist.empty())
    return;
  std::vector<slotsEntity> next = std::move(datalist.front());
  datalist.pop_front();
  BeginSlots(next);
}

void SlotsPanel::BeginSlots(const std::vector<slotsEntity>& data) {
  // Ids 4, 4, 4 win; ids 2, 4, 3 lose.
  const bool isAward = data[0].Id == data[1].Id && data[1].Id == data[2].Id;
  if (engine::Label* label = resultText.Get())
    label->SetText("");
  engine::Handle<SlotsPanel> self(this);
  for (size_t i = 0; i < 3; ++i) {
    engine::Handle<SlotsItem> reel = slots[i];
    // The starts fall at 0, 0.5 and 1 s, so with a roll of 1 s the reels stop at about 1, 1.5 and
    // 2 s. Each row is captured by value because `data` belongs to the caller and is gone by then.
    DelayMgr::Instance().DelayCallFunc(
        0.5f * static_cast<float>(i),
        [self, reel, row = data[i], i, isAward] {
          SlotsItem* item = reel.Get();
          if (self.Get() == nullptr || item == nullptr)
            return;
          // The last reel to stop ends the spin.
          item->Show(row, static_cast<int>(i), [self, i, isAward] {
            SlotsPanel* panel = self.Get();
            if (panel != nullptr && i == 2) {
              panel->ShowResult(isAward);
              panel->JudgeIsEnd(1.0f);
            }
          });
        },
        kIntervalTag);
  }
}

void SlotsPanel::ShowResult(bool isAward) {
  // A spin's outcome is no fault, won or lost: an information line.
  engine::Log::Info(isAward ? "Slots中奖了" : "Slots未中奖");
  if (engine::Label* label = resultText.Get())
    label->SetText(Lang::Text(isAward ? "slots.win" : "slots.loss"));
}

void SlotsPanel::JudgeIsEnd(float delay) {
  // The flag falls only when nothing waits. It stays set during the pause before a queued spin, so
  // a press in that time joins the queue instead of starting a second spin on the same reels.
  if (datalist.empty()) {
    isTweening = false;
    return;
  }
  engine::Handle<SlotsPanel> self(this);
  DelayMgr::Instance().DelayCallFunc(delay, [self] {
    if (SlotsPanel* panel = self.Get())
      panel->ShowSlots();
  });
}

void SlotsPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<SlotsPanel>(registry, "SlotsPanel")
      .Field("slots", &SlotsPanel::slots)
      .Field("pressArea", &SlotsPanel::pressArea)
      .Field("closeBtn", &SlotsPanel::closeBtn)
      .Field("resultText", &SlotsPanel::resultText);
}
