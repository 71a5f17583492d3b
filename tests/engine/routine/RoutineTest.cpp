/*
 * Checks when coroutines started on a component are resumed and when they end, using an app
 * stepped by hand. The routines push texts into marks_, most with the frame number, so order and
 * timing can be compared. A routine runs at once up to its first wait, and later steps of the app
 * resume it. It ends when its body returns, when it is stopped, or when its owner is deactivated
 * or destroyed.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/Recorder.h"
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

// The suspended coroutine keeps a reference to `marks`, so the vector must outlive every
// resumption.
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
  // Started in frame 1, the wait ends once 3 * 0.1 s have passed, in frame 4. The NextFrame wait
  // begins there and ends in frame 5, after which the finished routine is no longer counted.
  Frames(3);
  EXPECT_EQ(marks_, (std::vector<std::string>{"begin@1", "after 0.3s@4"}));
  Frames(1);
  EXPECT_EQ(marks_.back(), "next@5");
  EXPECT_EQ(app_.Routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleSlowsScaledWaits) {
  engine::Time::SetTimeScale(0.5f);
  engine::StartRoutine(*owner_, Timed(marks_));
  // At half scale a frame adds 0.05 s: five make 0.25 s, short of 0.3, and the sixth reaches it.
  Frames(5);
  EXPECT_EQ(marks_.size(), 1u);
  Frames(1);
  EXPECT_EQ(marks_.size(), 2u);
  engine::Time::SetTimeScale(1.0f);
}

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
  node_->SetActive(false);
  flag = true;
  Frames(2);
  EXPECT_TRUE(marks_.empty());
  EXPECT_EQ(app_.Routines().Count(), 0u);

  node_->SetActive(true);
  // Kept false so the wait cannot finish by itself: the count must fall to zero through the
  // owner's destruction.
  flag = false;
  engine::StartRoutine(*owner_, UntilFlag(flag, marks_));
  engine::World::DestroyImmediate(node_);
  Frames(1);
  EXPECT_EQ(app_.Routines().Count(), 0u);
}

Routine Marking(std::string name, std::vector<std::string>& marks, std::function<void()> then) {
  for (;;) {
    co_await engine::NextFrame();
    marks.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
    // Emptied before the call, so `then` runs once, on the first resumption, though the loop goes
    // on.
    if (then)
      std::exchange(then, nullptr)();
  }
}

TEST_F(RoutineTest, ChangesDuringThePassFollowTheSchedulersRule) {
  // The first routine, resumed in frame 1, starts a third one and stops the second.
  engine::RoutineId second = 0;
  // The callback captures `second` by reference, since it is still 0 here and gets its id before
  // the first frame runs the callback.
  engine::StartRoutine(*owner_, Marking("first", marks_, [&] {
    engine::StartRoutine(*owner_, Marking("third", marks_, nullptr));
    engine::StopRoutine(*owner_, second);
  }));
  second = engine::StartRoutine(*owner_, Marking("second", marks_, nullptr));
  Frames(1);
  EXPECT_EQ(marks_, std::vector<std::string>{"first@1"}) << "stopped before its turn came";
  Frames(1);
  EXPECT_EQ(marks_, (std::vector<std::string>{"first@1", "first@2", "third@2"}))
      << "started during the pass: resumed from the next one";

  // A routine whose owner goes during the pass ends there.
  marks_.clear();
  engine::Node* other = app_.GetWorld().CreateRoot("other");
  auto* otherOwner = other->AddComponent<test::Recorder>();
  // "fourth" is started before "other" so that in frame 3 it is resumed first and deactivates the
  // owner before that routine's turn.
  engine::StartRoutine(*owner_, Marking("fourth", marks_, [&] { other->SetActive(false); }));
  engine::StartRoutine(*otherOwner, Marking("other", marks_, nullptr));
  Frames(2);
  EXPECT_EQ(std::count(marks_.begin(), marks_.end(), "other@3"), 0);
  EXPECT_EQ(std::count(marks_.begin(), marks_.end(), "other@4"), 0);
}

}  // namespace
