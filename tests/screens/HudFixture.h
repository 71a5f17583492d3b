#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GameHost.h"
#include "board/DetailType.h"
#include "core/EventCenter.h"
#include "data/DESEncrypt.h"
#include "data/achievementData.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectComponents.h"
#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/store/Store.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"
#include "player/DataMgr.h"
#include "player/GameInit.h"
#include "player/LevelData.h"
#include "player/PlayerInfo.h"
#include "support/TempDir.h"
#include "ui/UIMgr.h"

namespace test {

using Grid = std::vector<std::vector<int>>;  // tile values, rows from the top

// A board in play where no tile has a neighbour of its own value.
inline const Grid kNoGroupBoard = {{64, 2, 8, 4, 2},
                                   {4, 128, 2, 8, 16},
                                   {128, 32, 256, 16, 8},
                                   {8, 512, 16, 32, 64},
                                   {1024, 2, 128, 512, 32}};

// A player past the guide (level 3, 480 points, best 2500) whose saved board is `grid`.
inline PlayerInfo Level3(const Grid& grid) {
  PlayerInfo profile;
  profile.currLevel = 3;
  profile.currScore = 480;
  profile.maxScore = 2500;
  profile.loginDay = 1;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r)
      profile.itemInfos.emplace_back(static_cast<DetailType>(grid[r][c]), c, r);
  }
  return profile;
}

// The real start scene with the shipped assets, in a data folder of the test's own (a new
// profile, or the one given), on a fixed seed and a simulated 1/60 s step.
class HudFixture : public testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  explicit HudFixture(const std::optional<PlayerInfo>& stored = std::nullopt) {
    engine::Paths::SetDataDir(data_.Path());
    if (stored)
      engine::Store::Main().Set(DataMgr::playerInfoKey, *DESEncrypt::Encrypt(stored->ToJson()));
    engine::Random::Seed(7);
    engine::RegisterEngineComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    EXPECT_TRUE(engine::Template::LoadScene(app.GetWorld(), "Start"));
    Frames(30);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      app.Step(kStep);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

  static DataMgr& Data() { return DataMgr::Instance(); }

  // The node at a path under a window's root; fails the test when there is none.
  engine::Node& At(UIType window, const std::string& path) {
    UIBase* base = UIMgr::Instance().GetUIBase(window);
    engine::Node* node = base != nullptr ? base->GetNode().Find(path) : nullptr;
    if (node == nullptr)
      ADD_FAILURE() << "no node " << path << " in " << ToString(window);
    return node != nullptr ? *node : *app.GetWorld().Root(0);
  }
  std::string TextAt(UIType window, const std::string& path) {
    engine::Label* label = At(window, path).GetComponent<engine::Label>();
    return label != nullptr ? label->Text() : "<no label>";
  }

  // Down and up at the centre of the node's rectangle, as real input in the next frame.
  void Tap(engine::Node& node) {
    const glm::vec2 c = node.WorldRect().Center();
    const glm::vec2 at(c.x, engine::kDesignCanvasSize.y - c.y);
    engine::Input::Push({engine::PointerEvent::Type::Down, at});
    engine::Input::Push({engine::PointerEvent::Type::Up, at});
    Frames(1);
  }

  TempDir data_;
  engine::App app;
  engine::Ui ui{app};
};

}  // namespace test
