/*
 * Checks how BehaviourManager runs keyed actions frame by frame on the fixture's simulated app. An
 * action's function returns true to go on and false when done, upon which OnComplete runs; the
 * journal records both, so its order shows what ran in which pass. The manager is a shared
 * instance, and an action is addressed by its name together with its update type.
 */
#include "core/BehaviourManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ManagerFixture.h"

namespace {

class BehaviourManagerTest : public test::ManagerFixture {
 protected:
  // An action that runs `frames` times (the last call reports done) and journals its end.
  std::shared_ptr<UpdateAction> Counting(const std::string& name, int frames) {
    // The count lives on the heap so that copies of the function share it. With 2 frames the first
    // call leaves 1 and goes on, the second leaves 0 and reports done.
    auto remaining = std::make_shared<int>(frames);
    auto action = std::make_shared<UpdateAction>([this, name, remaining] {
      journal.push_back(name);
      return --*remaining > 0;
    });
    action->OnComplete = [this, name] { journal.push_back(name + " complete"); };
    return action;
  }

  BehaviourManager& mgr = BehaviourManager::Instance();
  std::vector<std::string> journal;
};

TEST_F(BehaviourManagerTest, UpdateActionRunsUntilDoneAndCompletesInThatFrame) {
  mgr.AddUpdateAction("node 7", UpdateType::MoveTo, Counting("move", 2));
  Frames(1, 0.1);
  EXPECT_EQ(journal, std::vector<std::string>{"move"});
  EXPECT_EQ(app.IdleWait(), 0) << "a running action keeps an idle window awake";
  // The first of these frames finishes the action; the second shows that it is not called again.
  Frames(2, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"move", "move", "move complete"}));
  EXPECT_EQ(app.IdleWait(), engine::App::kNever) << "and lets it sleep once done";

  // Done on its first call: completes in the same frame; its key is gone, so it can be re-added.
  journal.clear();
  mgr.AddUpdateAction("node 7", UpdateType::MoveTo, Counting("once", 1));
  Frames(2, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"once", "once complete"}));
}

TEST_F(BehaviourManagerTest, RemoveCompletesAtOnceAndReplaceDoesNot) {
  mgr.AddUpdateAction("a", UpdateType::MoveTo, Counting("first", 10));
  // Same key, so this takes the place of the first action, whose OnComplete is not called.
  mgr.AddUpdateAction("a", UpdateType::MoveTo, Counting("second", 10));
  Frames(1, 0.1);
  mgr.RemoveUpdateAction("a", UpdateType::MoveTo);
  // The key is already gone, so a second removal does nothing and does not complete twice.
  mgr.RemoveUpdateAction("a", UpdateType::MoveTo);
  Frames(1, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"second", "second complete"}));
}

TEST_F(BehaviourManagerTest, ActionsAddedDuringThePassWaitAndRemovedOnesAreSkipped) {
  auto adder = std::make_shared<UpdateAction>([this] {
    journal.push_back("adder");
    mgr.RemoveUpdateAction("z", UpdateType::MoveTo);
    mgr.AddUpdateAction("b", UpdateType::MoveTo, Counting("added", 1));
    return false;
  });
  mgr.AddUpdateAction("a", UpdateType::MoveTo, adder);
  mgr.AddUpdateAction("z", UpdateType::MoveTo, Counting("removed", 5));
  // "a" runs before "z" and removes it, so "z" completes without having run. "b" joins during the
  // pass and has to wait for the next frame.
  Frames(1, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"adder", "removed complete"}));
  Frames(1, 0.1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"adder", "removed complete", "added", "added complete"}));
}

TEST_F(BehaviourManagerTest, OnCompleteMayChainASuccessorUnderTheSameKey) {
  auto first = Counting("first", 1);
  first->OnComplete = [this] {
    journal.push_back("first complete");
    // The finished action must be out of the way before its OnComplete runs, or clearing its key
    // afterwards would take the successor with it.
    mgr.AddUpdateAction("a", UpdateType::MoveTo, Counting("next", 1));
  };
  mgr.AddUpdateAction("a", UpdateType::MoveTo, first);
  Frames(2, 0.1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"first", "first complete", "next", "next complete"}));
}

TEST_F(BehaviourManagerTest, RepeatActionPollsOnItsTimerUntilItReportsDone) {
  int frames = 0;
  int calls = 0;
  mgr.AddInvokeRepeatAction("poll", std::make_shared<InvokeRepeatAction>(
                                        0.5f, [&] { ++frames; }, [&] { return ++calls < 2; }));
  // Four frames of 0.25 s cover two intervals of 0.5 s. The second poll returns false, which also
  // stops the per-frame function: it stays at 4 although eight frames pass.
  Frames(4, 0.25);
  EXPECT_EQ(calls, 2);
  Frames(4, 0.25);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(frames, 4);
}

}  // namespace
