#pragma once

#include <gtest/gtest.h>

#include "core/BehaviourSingleton.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"

namespace test {

// A running app (and so a game of its own) on the simulated clock with a stand-in start-up node
// that hosts the component managers and survives scene changes, as the real start-up
// component's node does.
class ManagerFixture : public testing::Test {
 protected:
  ManagerFixture() {
    startup = app.GetWorld().CreateRoot("GameInit");
    app.GetWorld().KeepAcrossScenes(*startup);
    Game::Current().managerHost = startup;
  }

  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i)
      app.Step(dt);
  }

  engine::App app;
  engine::Node* startup = nullptr;
};

}  // namespace test
