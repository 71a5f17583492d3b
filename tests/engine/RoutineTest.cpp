/*
 * Checks when routines resume and when they end. The tests start a coroutine on an owner
 * component, step an App by frames of 0.1 s and read the marks the coroutine has left, while the
 * world's routine count tells whether it is still held.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"

namespace {

using engine::Routine;

class RoutineTest : public testing::Test {
 protected:
  void SetUp() override {
    node_ = app_.GetWorld().CreateRoot("owner");
    owner_ = node_->AddComponent<test::Recorder>();
  }
  // Frames of 0.1 s of simulated time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      app_.Step(0.1);
  }

  engine::App app_;
  engine::Node* node_ = nullptr;
  test::Recorder* owner_ = nullptr;
  std::vector<std::string> marks_;
};

// The coroutine keeps only a reference to the list, so the list has to outlive it. The first mark
// is made within StartRoutine, before any further frame.
Routine Timed(std::vector<std::string>& marks) {
  marks.push_back("begin@" + std::to_string(engine::Time::FrameCount()));
  co_await engine::WaitSeconds(0.3);
  marks.push_back("after 0.3s@" + std::to_string(engine::Time::FrameCount()));
  co_await engine::NextFrame();
  marks.push_back("next@" + std::to_string(engine::Time::FrameCount()));
}

TEST_F(RoutineTest, TimedWaitsFollowTheSimulatedClock) {
  Frames(1);
  engine::StartRoutine(*owner_, Timed(marks_));
  EXPECT_EQ(marks_, std::vector<std::string>{"begin@1"});
  // Started in frame 1, a wait of 0.3 s takes three frames of 0.1 s and ends in frame 4.
  Frames(3);
  EXPECT_EQ(marks_, (std::vector<std::string>{"begin@1", "after 0.3s@4"}));
  Frames(1);
  EXPECT_EQ(marks_.back(), "next@5");
  EXPECT_EQ(app_.GetWorld().Routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleSlowsScaledWaits) {
  engine::Time::SetTimeScale(0.5f);
  engine::StartRoutine(*owner_, Timed(marks_));
  // At half speed a frame brings 0.05 s, so 0.3 s takes six frames; after five only 0.25 s have
  // passed.
  Frames(5);
  EXPECT_EQ(marks_.size(), 1u);
  Frames(1);
  EXPECT_EQ(marks_.size(), 2u);
  engine::Time::SetTimeScale(1.0f);
}

// flag is a reference, so each check sees the value the test has set since.
Routine UntilFlag(const bool& flag, std::vector<std::string>& marks) {
  co_await engine::WaitUntil([&] { return flag; });
  marks.push_back("flag");
}

TEST_F(RoutineTest, WaitUntilAndEndingWithTheOwner) {
  bool flag = false;
  engine::StartRoutine(*owner_, UntilFlag(flag, marks_));
  Frames(3);
  EXPECT_TRUE(marks_.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(marks_, std::vector<std::string>{"flag"});

  marks_.clear();
  flag = false;
  engine::StartRoutine(*owner_, UntilFlag(flag, marks_));
  // Switching the node off ends the routine rather than pausing it: the flag set afterwards leaves
  // no mark.
  node_->SetActive(false);
  flag = true;
  Frames(2);
  EXPECT_TRUE(marks_.empty());
  EXPECT_EQ(app_.GetWorld().Routines().Count(), 0u);

  node_->SetActive(true);
  // Keeps the wait pending, so that destroying the node is what ends it.
  flag = false;
  engine::StartRoutine(*owner_, UntilFlag(flag, marks_));
  engine::World::DestroyImmediate(node_);
  Frames(1);
  EXPECT_EQ(app_.GetWorld().Routines().Count(), 0u);
}

}  // namespace
