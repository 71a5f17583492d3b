#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "GameHost.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectComponents.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/EngineComponents.h"
#include "player/DataMgr.h"
#include "player/GameInit.h"
#include "ui/EffectMgr.h"
#include "ui/SceneMgr.h"
#include "ui/UIMgr.h"

namespace test {

// The shipped assets on a running app with the start-up node and its window root, as the
// developer entry scene has them (the game's own windows stay closed).
class ScreensFixture : public testing::Test {
 protected:
  ScreensFixture() {
    engine::RegisterEngineComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    std::unique_ptr<engine::Node> init = engine::Node::Create("GameInit");
    init->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    engine::Node* panelParent = init->CreateChild("panelParent");
    panelParent->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* gameInit = init->AddComponent<GameInit>();
    gameInit->panelParent = panelParent;
    gameInit->openWindows = false;
    startup = app.GetWorld().AddRoot(std::move(init));
  }
  ~ScreensFixture() override { engine::Template::ClearCache(); }

  void Frames(int n, double dt = 0.01) {
    for (int i = 0; i < n; ++i)
      app.Step(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void Wait(double seconds, double dt = 0.01) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

  engine::App app;
  engine::Node* startup = nullptr;
};

}  // namespace test
