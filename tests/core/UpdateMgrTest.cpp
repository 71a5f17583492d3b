/*
 * Checks the manager that calls registered objects every frame and at fixed periods of game time.
 * Ticker implements all five callback interfaces and counts its hits by period, and its onCall
 * hook lets a test change the lists in the middle of a pass. Simulated frames of chosen length
 * show when a period fires, what happens to time beyond it, and how long the app may sleep.
 */
#include "core/UpdateMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagerFixture.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace {

// Counts each callback it receives; `onCall` runs inside every callback.
class Ticker : public IFrameUpdate,
               public IHalfSecondUpdate,
               public ISecondUpdate,
               public IMinuteUpdate,
               public IHourUpdate {
 public:
  void FrameUpdate(float) override { Hit("frame"); }
  // The label gives the period seen in these tests, not the one in the method's name: 20 frames of
  // 0.1 s bring 10 calls.
  void HalfSecondUpdate() override { Hit("0.2s"); }
  void SecondUpdate() override { Hit("1s"); }
  void MinuteUpdate() override { Hit("60s"); }
  void HourUpdate() override { Hit("3600s"); }

  void RegisterAll(UpdateMgr& mgr) {
    mgr.AddFrameUpdate(this);
    mgr.AddHalfSecondUpdate(this);
    mgr.AddSecondUpdate(this);
    mgr.AddMinuteUpdate(this);
    mgr.AddHourUpdate(this);
  }

  std::map<std::string, int> hits;
  std::vector<std::string>* journal = nullptr;
  std::string name;
  std::function<void()> onCall;

 private:
  void Hit(const std::string& what) {
    ++hits[what];
    if (journal != nullptr)
      journal->push_back(name + ":" + what);
    // Runs after the hit is recorded, so the journal keeps the order of calls even if the hook
    // changes the lists.
    if (onCall)
      onCall();
  }
};

class UpdateMgrTest : public test::ManagerFixture {
 protected:
  UpdateMgr& mgr = UpdateMgr::Instance();
  // Destroyed before the app in the base fixture, and possibly while still registered, which
  // relies on a dying object leaving the lists.
  Ticker ticker;
};

TEST_F(UpdateMgrTest, PeriodsFollowTheScaledFrameDelta) {
  ticker.RegisterAll(mgr);
  Frames(20, 0.1);
  // Only periods that fired have an entry, so the missing 60s and 3600s also state that those
  // callbacks did not run.
  EXPECT_EQ(ticker.hits, (std::map<std::string, int>{{"frame", 20}, {"0.2s", 10}, {"1s", 2}}));
}

TEST_F(UpdateMgrTest, LongFramesFireOnceAndOnlySecondAndMinuteKeepTheirExcess) {
  struct Case {
    const char* name;
    double longFrame;
    std::map<std::string, int> afterLong;
    std::map<std::string, int> afterNext;  // one more frame of 0.01 s
  };
  // After 2.5 s the second timer fires once and keeps 1.5 s, so the next frame of 0.01 s fires it
  // again. The 0.2 s timer drops its excess. After 7300 s the minute timer keeps 7240 s and fires
  // again, while the hour timer would too if it kept its 3700 s.
  const Case cases[] = {
      {"2.5 s", 2.5, {{"0.2s", 1}, {"1s", 1}}, {{"0.2s", 1}, {"1s", 2}}},
      {"125 s", 125, {{"0.2s", 1}, {"1s", 1}, {"60s", 1}}, {{"0.2s", 1}, {"1s", 2}, {"60s", 2}}},
      {"7300 s",
       7300,
       {{"0.2s", 1}, {"1s", 1}, {"60s", 1}, {"3600s", 1}},
       {{"0.2s", 1}, {"1s", 2}, {"60s", 2}, {"3600s", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager each case: its accumulators start at 0.
    engine::World::DestroyImmediate(&UpdateMgr::Instance().GetNode());
    Ticker fresh;
    fresh.RegisterAll(UpdateMgr::Instance());
    // Per-frame hits would only add an entry to every expected map. The fixture's mgr refers to
    // the destroyed manager here, so calls go through Instance.
    UpdateMgr::Instance().RemoveFrameUpdate(&fresh);
    Frames(1, c.longFrame);
    EXPECT_EQ(fresh.hits, c.afterLong);
    Frames(1, 0.01);
    EXPECT_EQ(fresh.hits, c.afterNext);
  }
}

TEST_F(UpdateMgrTest, SecondRegistrationIsLoggedAndChangesNothing) {
  engine::LogCapture log;
  mgr.AddMinuteUpdate(&ticker);
  mgr.AddMinuteUpdate(&ticker);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Ticker已经在列表了"));
  // A frame of exactly 60 s is enough: a period is due as soon as it is reached.
  Frames(1, 60);
  EXPECT_EQ(ticker.hits["60s"], 1);
  mgr.RemoveMinuteUpdate(&ticker);
  mgr.RemoveMinuteUpdate(&ticker);
  Frames(1, 60);
  EXPECT_EQ(ticker.hits["60s"], 1);
}

TEST_F(UpdateMgrTest, PassWalksTheLiveList) {
  std::vector<std::string> journal;
  Ticker a, b, c, late;
  const std::pair<Ticker*, const char*> named[] = {
      {&a, "a"}, {&b, "b"}, {&c, "c"}, {&late, "late"}};
  for (const auto& [each, name] : named) {
    each->journal = &journal;
    each->name = name;
  }
  a.onCall = [&] {
    mgr.RemoveFrameUpdate(&a);
    mgr.AddFrameUpdate(&late);
  };
  mgr.AddFrameUpdate(&a);
  mgr.AddFrameUpdate(&b);
  mgr.AddFrameUpdate(&c);
  // Removing a moves b to a's place, so b is skipped; late, added meanwhile, runs at the end.
  Frames(1, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "c:frame", "late:frame"}));
  journal.clear();
  Frames(1, 0.1);
  // The list is now b, c, late and nothing changes it during this pass, so b is called again.
  EXPECT_EQ(journal, (std::vector<std::string>{"b:frame", "c:frame", "late:frame"}));
}

TEST_F(UpdateMgrTest, DestroyedObjectLeavesEveryList) {
  auto gone = std::make_unique<Ticker>();
  gone->RegisterAll(mgr);
  ticker.RegisterAll(mgr);
  // Destroyed while still in all five lists; the frames below would otherwise call into freed
  // memory.
  gone.reset();
  Frames(4, 0.25);
  // Each 0.25 s frame exceeds 0.2 s and drops the rest, hence 4 hits; carrying the excess over
  // would give 5 in one second.
  EXPECT_EQ(ticker.hits, (std::map<std::string, int>{{"frame", 4}, {"0.2s", 4}, {"1s", 1}}));
}

// An idle window sleeps until the next callback falls due, so the minute save still runs.
TEST_F(UpdateMgrTest, TheAppIsWokenWhenTheNextCallbackFallsDue) {
  struct Minute : IMinuteUpdate {
    int calls = 0;
    void MinuteUpdate() override { ++calls; }
  } minute;
  mgr.AddMinuteUpdate(&minute);
  EXPECT_EQ(app.IdleWait(), 0) << "the next pass works out the wake time";
  Frames(1, 0.5);
  EXPECT_NEAR(app.IdleWait(), 59.5, 1e-4);
  Frames(1, app.IdleWait() + 1e-3);
  EXPECT_EQ(minute.calls, 1);
  engine::Time::SetTimeScale(2);
  Frames(1, 0.5);
  // The 0.5 s frame counts as 1 s of game time, which leaves about 59 s, or 29.5 s of real time at
  // double speed.
  EXPECT_NEAR(app.IdleWait(), 29.5, 1e-2) << "game time runs twice as fast";

  ticker.RegisterAll(mgr);
  Frames(1, 0.1);
  EXPECT_EQ(app.IdleWait(), 0) << "per-frame listeners keep every frame";
}

}  // namespace
