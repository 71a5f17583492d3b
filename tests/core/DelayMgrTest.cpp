/*
 * Drives the delayed-call manager with simulated frames and reads from a journal which call ran in
 * which pass. Mark builds callbacks that append their name and the current frame count, so one
 * comparison checks both order and timing. The cases cover time and frame delays, cancelling by
 * tag, failing calls, vanished owners and the wait that the manager reports to the app.
 */
#include "core/DelayMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ManagerFixture.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"

namespace {

class DelayMgrTest : public test::ManagerFixture {
 protected:
  // Journals "<name>@<pass>", counting the passes since the test began.
  std::function<void()> Mark(const std::string& name) {
    return [this, name] {
      journal.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
    };
  }

  // The base fixture is constructed before this member, so the start-up node is already set when
  // Instance creates the manager.
  DelayMgr& mgr = DelayMgr::Instance();
  std::vector<std::string> journal;
};

TEST_F(DelayMgrTest, CallRunsOnlyOnceTheRemainingTimeDropsBelowZero) {
  // With steps of 0.25, 0.5 goes to 0.25, then 0, then -0.25. Zero is not yet due, so the call
  // runs in pass 3 and not in pass 2.
  mgr.DelayCallFunc(0.5f, Mark("half"));
  mgr.DelayCallFunc(0, Mark("zero"));
  mgr.PostCallFunc(2, Mark("frame 2"));
  Frames(4, 0.25);
  // Both due in pass 3: the later-registered runs first.
  EXPECT_EQ(journal, (std::vector<std::string>{"zero@1", "frame 2@3", "half@3"}));
  EXPECT_FALSE(mgr.HasPending());
}

TEST_F(DelayMgrTest, CallsDueInTheSamePassRunNewestFirst) {
  mgr.DelayCallFunc(0.1f, Mark("first"));
  mgr.DelayCallFunc(0.1f, Mark("second"));
  mgr.DelayCallFunc(0.1f, Mark("third"));
  Frames(1, 0.2);
  EXPECT_EQ(journal, (std::vector<std::string>{"third@1", "second@1", "first@1"}));
}

TEST_F(DelayMgrTest, FrozenTimeMakesNothingDue) {
  mgr.DelayCallFunc(0, Mark("timed"));
  mgr.PostCallFunc(0, Mark("framed"));
  engine::Time::SetTimeScale(0);
  Frames(3, 0.1);
  EXPECT_TRUE(journal.empty());
  engine::Time::SetTimeScale(1);
  Frames(1, 0.1);
  // Frozen passes still advance the frame count, so the first pass after the thaw is number 4.
  EXPECT_EQ(journal, (std::vector<std::string>{"framed@4", "timed@4"}));
}

TEST_F(DelayMgrTest, CancelledCallsStayListedUntilTheNextPassAndNeverRun) {
  for (int reel = 0; reel < 3; ++reel)
    mgr.DelayCallFunc(reel * 0.5f, Mark("reel " + std::to_string(reel)), "SlotsInterval");
  mgr.DelayCallFunc(0.5f, Mark("other"));
  mgr.CancelDelayCall("SlotsInterval");
  mgr.CancelDelayCall("no such tag");
  EXPECT_TRUE(mgr.IsInList("SlotsInterval"));
  Frames(1, 0.1);
  EXPECT_FALSE(mgr.IsInList("SlotsInterval"));
  // Together with the pass above this makes 1.1 s, beyond the longest reel delay of 1.0 s, so an
  // uncancelled reel would have shown up.
  Frames(10, 0.1);
  EXPECT_EQ(journal, std::vector<std::string>{"other@6"});
}

TEST_F(DelayMgrTest, FailingCallIsLoggedAndRemovedAndTheOthersRun) {
  mgr.DelayCallFunc(0, Mark("before"));
  mgr.DelayCallFunc(0, [] { throw std::runtime_error("reel jammed"); });
  mgr.DelayCallFunc(0, Mark("after"));
  engine::LogCapture log;
  // The second pass would log the error again if the failing call were still listed.
  Frames(2, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"after@1", "before@1"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "reel jammed"));
}

TEST_F(DelayMgrTest, CallRegisteredDuringAPassWaitsForTheNextOne) {
  mgr.DelayCallFunc(0, [this] {
    journal.push_back("outer");
    mgr.DelayCallFunc(0, Mark("inner"));
  });
  Frames(1, 0.1);
  EXPECT_EQ(journal, std::vector<std::string>{"outer"});
  Frames(1, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner@2"}));
}

TEST_F(DelayMgrTest, CallOfAGoneOwnerIsDropped) {
  struct Tile : engine::Component {};
  engine::Node* gone = app.GetWorld().CreateRoot("gone");
  engine::Node* kept = app.GetWorld().CreateRoot("kept");
  mgr.DelayCallFunc(*gone->AddComponent<Tile>(), 0.2f, Mark("gone"));
  mgr.DelayCallFunc(*kept->AddComponent<Tile>(), 0.2f, Mark("kept"));
  // After one pass of 0.1 s both calls are still waiting, so the owner disappears before its call
  // is due in pass 3.
  Frames(1, 0.1);
  engine::World::DestroyImmediate(gone);
  Frames(2, 0.1);
  EXPECT_EQ(journal, std::vector<std::string>{"kept@3"});
  EXPECT_FALSE(mgr.HasPending());
}

TEST_F(DelayMgrTest, TheAppIsWokenWhenTheNextCallMayBeDue) {
  mgr.DelayCallFunc(2.0f, Mark("later"));
  mgr.DelayCallFunc(5.0f, Mark("much later"));
  EXPECT_EQ(app.IdleWait(), 0);
  Frames(1, 0.5);
  EXPECT_NEAR(app.IdleWait(), 1.5, 1e-6);
  // The extra millisecond takes the remaining time below zero; waiting exactly 1.5 s would leave
  // it at zero, which is not due.
  Frames(1, app.IdleWait() + 1e-3);
  EXPECT_EQ(journal, (std::vector<std::string>{"later@2"}));
  // The second call has 5 - 0.5 - 1.501 = 2.999 s left.
  EXPECT_NEAR(app.IdleWait(), 3, 1e-2);

  mgr.PostCallFunc(2, Mark("post"));
  Frames(1, 0.01);
  EXPECT_EQ(app.IdleWait(), 0) << "frame counts need every frame";

  engine::Time::SetTimeScale(0);
  mgr.CancelDelayCall("");
  Frames(1, 0.01);
  EXPECT_EQ(app.IdleWait(), engine::App::kNever) << "cancelled calls leave with the next pass";
}

}  // namespace
