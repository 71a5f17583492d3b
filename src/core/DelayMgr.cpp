/*
 * Keeps pending calls in one pooled list and counts them down once per frame. Registering or
 * cancelling changes the list or its entries at once, but running and removal happen in Update,
 * which then asks the app for the frames the remaining calls need.
 */
#include "core/DelayMgr.h"

#include <exception>
#include <utility>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "util/pool/ListPool.h"

void DelayCallData::CancelDelay() {
  func = nullptr;
  // Negative counts make the next pass find the call due even with a zero frame delta, and the
  // empty func then ends it before anything runs.
  delayTime = -1;
  delayFram = -1;
}

bool DelayCallData::Update(float time) {
  delayTime -= time;
  delayFram -= 1;
  // Both counts must fall below zero: a wait of 0.5 seconds with frames of 0.25 goes 0.25, 0,
  // -0.25 and is due on the third pass.
  if (delayTime >= 0 || delayFram >= 0)
    return false;
  if (!func || (owned && owner.IsNone()))
    return true;
  // Moved to a local because the call may register another, and a growing list would relocate this
  // object and its func while it runs.
  const std::function<void()> call = std::move(func);
  try {
    call();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("DelayMgr: a delayed call failed: ") + error.what());
  } catch (...) {
    engine::Log::Error("DelayMgr: a delayed call failed");
  }
  return true;
}

DelayMgr::~DelayMgr() {
  if (m_delayFuncList != nullptr)
    ListPool<DelayCallData>::Release(m_delayFuncList, true);
}

void DelayMgr::Append(DelayCallData call) {
  if (m_delayFuncList == nullptr) {
    m_delayFuncList = ListPool<DelayCallData>::Get();
    m_delayFuncList->clear();
  }
  m_delayFuncList->push_back(std::move(call));
  // The next pass works out when the call is due; it may be this frame's pass already gone.
  if (engine::App* app = engine::App::Current())
    app->RequestFrame();
}

void DelayMgr::DelayCallFunc(float time, std::function<void()> func, std::string tag) {
  Append({std::move(func), time, 0, std::move(tag), {}, false});
}

void DelayMgr::DelayCallFunc(engine::Component& owner, float time, std::function<void()> func,
                             std::string tag) {
  Append({std::move(func), time, 0, std::move(tag), &owner, true});
}

void DelayMgr::PostCallFunc(int frame, std::function<void()> func, std::string tag) {
  Append({std::move(func), 0, frame, std::move(tag), {}, false});
}

void DelayMgr::CancelDelayCall(std::string_view tag) {
  if (m_delayFuncList == nullptr)
    return;
  for (DelayCallData& call : *m_delayFuncList) {
    if (call.tag == tag)
      call.CancelDelay();
  }
}

bool DelayMgr::IsInList(std::string_view tag) const {
  if (m_delayFuncList == nullptr)
    return false;
  for (const DelayCallData& call : *m_delayFuncList) {
    if (call.tag == tag)
      return true;
  }
  return false;
}

void DelayMgr::Update() {
  if (m_delayFuncList == nullptr || m_delayFuncList->empty())
    return;
  const float dt = engine::Time::DeltaTime();
  // Walking backwards by index copes with calls appended meanwhile: with 3 entries, the call at
  // index 2 may append one at 3, and erasing 2 shifts the newcomer to 2, which this pass has
  // already gone by.
  for (auto i = static_cast<std::ptrdiff_t>(m_delayFuncList->size()) - 1; i >= 0; --i) {
    if ((*m_delayFuncList)[static_cast<std::size_t>(i)].Update(dt))
      m_delayFuncList->erase(m_delayFuncList->begin() + i);
  }
  RequestNextPass();
}

void DelayMgr::RequestNextPass() const {
  engine::App* app = engine::App::Current();
  if (app == nullptr || m_delayFuncList == nullptr)
    return;
  for (const DelayCallData& call : *m_delayFuncList) {
    // Due once both counts are below zero: frames need passes, seconds need game time.
    if (call.delayTime < 0)
      app->RequestFrame();
    else
      app->RequestFrameAfterGameTime(call.delayTime);
  }
}
