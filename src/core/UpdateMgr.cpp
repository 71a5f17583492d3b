/*
 * Runs five callback lists from one Update per frame: the frame list first, then each periodic
 * list whose accumulator has reached its period, and last the request for the next frame needed.
 * The accumulators advance even while their lists are empty, so a new object joins the period
 * already running and its first callback may come early. The interface destructors reach back into
 * the manager to take a dying object off its list.
 */
#include "core/UpdateMgr.h"

#include <algorithm>
#include <typeinfo>

#include "engine/app/TypeName.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"

template <class I>
void UpdateMgr::Add(std::vector<I*>& list, I* obj) {
  if (obj == nullptr)
    return;
  if (std::find(list.begin(), list.end(), obj) != list.end()) {
    // Dereferencing inside typeid names the object's concrete class, not the interface I.
    engine::Log::Error(engine::TypeName(typeid(*obj)) + "已经在列表了");
    return;
  }
  list.push_back(obj);
  // The next pass works out the new wake time.
  if (engine::App* app = engine::App::Current())
    app->RequestFrame();
}

template <class I>
void UpdateMgr::Remove(std::vector<I*>& list, const I* obj) {
  auto found = std::find(list.begin(), list.end(), obj);
  if (found != list.end())
    list.erase(found);
}

template <class I, class Call>
void UpdateMgr::Pass(const std::vector<I*>& list, Call call) {
  // Uses an index because a callback may register another object, and the growing vector would
  // invalidate iterators.
  for (std::size_t i = 0; i < list.size(); ++i)
    call(*list[i]);
}

template <class I>
void UpdateMgr::Forget(std::vector<I*> UpdateMgr::*list, const I* obj) {
  // Called from the interface destructors, when the derived part of the object is already gone, so
  // obj serves only as an address to compare.
  if (UpdateMgr* mgr = Existing())
    Remove(mgr->*list, obj);
}

void UpdateMgr::AddFrameUpdate(IFrameUpdate* obj) {
  Add(frameUpdates, obj);
}
void UpdateMgr::RemoveFrameUpdate(IFrameUpdate* obj) {
  Remove(frameUpdates, obj);
}

void UpdateMgr::AddHalfSecondUpdate(IHalfSecondUpdate* obj) {
  Add(halfSecondUpdates, obj);
}
void UpdateMgr::RemoveHalfSecondUpdate(IHalfSecondUpdate* obj) {
  Remove(halfSecondUpdates, obj);
}

void UpdateMgr::AddSecondUpdate(ISecondUpdate* obj) {
  Add(secondUpdates, obj);
}
void UpdateMgr::RemoveSecondUpdate(ISecondUpdate* obj) {
  Remove(secondUpdates, obj);
}

void UpdateMgr::AddMinuteUpdate(IMinuteUpdate* obj) {
  Add(minuteUpdates, obj);
}
void UpdateMgr::RemoveMinuteUpdate(IMinuteUpdate* obj) {
  Remove(minuteUpdates, obj);
}

void UpdateMgr::AddHourUpdate(IHourUpdate* obj) {
  Add(hourUpdates, obj);
}
void UpdateMgr::RemoveHourUpdate(IHourUpdate* obj) {
  Remove(hourUpdates, obj);
}

IFrameUpdate::~IFrameUpdate() {
  UpdateMgr::Forget(&UpdateMgr::frameUpdates, this);
}
IHalfSecondUpdate::~IHalfSecondUpdate() {
  UpdateMgr::Forget(&UpdateMgr::halfSecondUpdates, this);
}
ISecondUpdate::~ISecondUpdate() {
  UpdateMgr::Forget(&UpdateMgr::secondUpdates, this);
}
IMinuteUpdate::~IMinuteUpdate() {
  UpdateMgr::Forget(&UpdateMgr::minuteUpdates, this);
}
IHourUpdate::~IHourUpdate() {
  UpdateMgr::Forget(&UpdateMgr::hourUpdates, this);
}

void UpdateMgr::Update() {
  const float dt = engine::Time::DeltaTime();
  Pass(frameUpdates, [dt](IFrameUpdate& obj) { obj.FrameUpdate(dt); });
  if (Elapsed(halfSecond, dt, 0.2, false))
    Pass(halfSecondUpdates, [](IHalfSecondUpdate& obj) { obj.HalfSecondUpdate(); });
  if (Elapsed(second, dt, 1, true))
    Pass(secondUpdates, [](ISecondUpdate& obj) { obj.SecondUpdate(); });
  if (Elapsed(minute, dt, 60, true))
    Pass(minuteUpdates, [](IMinuteUpdate& obj) { obj.MinuteUpdate(); });
  if (Elapsed(hour, dt, 3600, false))
    Pass(hourUpdates, [](IHourUpdate& obj) { obj.HourUpdate(); });
  // Comes after the passes so that it sees the restarted accumulators and any objects the
  // callbacks added or removed.
  RequestNextFrame();
}

void UpdateMgr::RequestNextFrame() const {
  engine::App* app = engine::App::Current();
  if (app == nullptr)
    return;
  if (!frameUpdates.empty())
    app->RequestFrame();
  // Asks for the time left in the period: a minute accumulator at 45 requests a frame 15 s of game
  // time ahead. An empty list requests nothing, and an excess of more than a period gives a
  // negative delay, as its callback is already due.
  const auto wake = [app](bool listening, float accumulator, double period) {
    if (listening)
      app->RequestFrameAfterGameTime(period - static_cast<double>(accumulator));
  };
  wake(!halfSecondUpdates.empty(), halfSecond, 0.2);
  wake(!secondUpdates.empty(), second, 1);
  wake(!minuteUpdates.empty(), minute, 60);
  wake(!hourUpdates.empty(), hour, 3600);
}

bool UpdateMgr::Elapsed(float& accumulator, float dt, double period, bool keepExcess) {
  accumulator += dt;
  if (static_cast<double>(accumulator) < period)
    return false;
  // With a period of 1, an accumulator of 0.75 and a dt of 2.5 make 3.25. Keeping the excess
  // leaves 2.25, so the next two calls return true as well; dropping it restarts from 0 and the
  // missed periods are lost.
  accumulator = keepExcess ? accumulator - static_cast<float>(period) : 0.0f;
  return true;
}
