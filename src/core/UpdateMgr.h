#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "core/UpdateInterfaces.h"

// Fans the engine's frame out into callbacks every frame, every 0.2 s, 1 s, 60 s and 3600 s of
// scaled game time. Each periodic callback fires at most once a frame; the second and minute
// accumulators keep their excess (a long frame is caught up on the following frames), the 0.2 s
// and hour ones drop it.
//
// Lists hold each object at most once, in registration order, and do not own it. A pass walks
// the live list by position, reading its length before each step: an object added during the
// pass is called in it; removing one moves the later ones a place down (the next is skipped).
class UpdateMgr : public BehaviourSingleton<UpdateMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<UpdateMgr> Game::*kInGame = &Game::updates;

  // Registering an object already in the list writes "<type>已经在列表了" to the error log.
  void AddFrameUpdate(IFrameUpdate* obj);
  void AddHalfSecondUpdate(IHalfSecondUpdate* obj);
  void AddSecondUpdate(ISecondUpdate* obj);
  void AddMinuteUpdate(IMinuteUpdate* obj);
  void AddHourUpdate(IHourUpdate* obj);

  void RemoveFrameUpdate(IFrameUpdate* obj);
  void RemoveHalfSecondUpdate(IHalfSecondUpdate* obj);
  void RemoveSecondUpdate(ISecondUpdate* obj);
  void RemoveMinuteUpdate(IMinuteUpdate* obj);
  void RemoveHourUpdate(IHourUpdate* obj);

  void Update() override;

 private:
  friend class IFrameUpdate;
  friend class IHalfSecondUpdate;
  friend class ISecondUpdate;
  friend class IMinuteUpdate;
  friend class IHourUpdate;

  template <class I>
  static void Add(std::vector<I*>& list, I* obj);
  template <class I>
  static void Remove(std::vector<I*>& list, const I* obj);
  template <class I, class Call>
  static void Pass(const std::vector<I*>& list, Call call);
  // Adds `dt`; once the accumulator reaches `period` (compared in double precision), restarts it,
  // keeping or dropping the excess, and returns true.
  static bool Elapsed(float& accumulator, float dt, double period, bool keepExcess);
  // Asks the app for the frame in which the next callback falls due, so an idle window still
  // keeps the periodic work (the minute save) on time.
  void RequestNextFrame() const;
  // Takes a dying object out of the list of the live manager, if any.
  template <class I>
  static void Forget(std::vector<I*> UpdateMgr::*list, const I* obj);

  std::vector<IFrameUpdate*> frameUpdates;
  std::vector<IHalfSecondUpdate*> halfSecondUpdates;
  std::vector<ISecondUpdate*> secondUpdates;
  std::vector<IMinuteUpdate*> minuteUpdates;
  std::vector<IHourUpdate*> hourUpdates;
  float halfSecond = 0;
  float second = 0;
  float minute = 0;
  float hour = 0;
};
