/*
 * Checks that a posted call keeps its own arguments until its delay has passed and that stopping
 * its routine first prevents it.
 */
#include "core/CoroutineMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ManagerFixture.h"
#include "engine/loop/Time.h"

namespace {

using CoroutineMgrTest = test::ManagerFixture;

TEST_F(CoroutineMgrTest, PostCallRunsWithItsArgumentsAfterTheDelayUnlessStopped) {
  std::vector<std::string> journal;
  auto record = [&journal](const std::string& what, int n) {
    journal.push_back(what + " " + std::to_string(n) + "@" +
                      std::to_string(engine::Time::FrameCount()));
  };
  CoroutineMgr::PostCall(0.3, record, std::string("late"), 2);
  // Stopped before the first frame. The other call, due after 0.3 s, runs in the third frame of
  // 0.1 s.
  const engine::RoutineId stopped = CoroutineMgr::PostCall(0.1, record, std::string("never"), 0);
  engine::StopRoutine(CoroutineMgr::Instance(), stopped);
  Frames(5, 0.1);
  EXPECT_EQ(journal, std::vector<std::string>{"late 2@3"});
}

}  // namespace
