/*
 * Runs the whole engine without a display on a tiny game and checks the exit code, the logged
 * reason and the screenshot. The fixture prepares options and a game entry that start cleanly, and
 * each test changes just what it is about before it calls Run.
 */
#include "engine/runner/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SDL.h"
#include "SDL_image.h"
#include "engine/log/Log.h"
#include "support/AssetsFolder.h"
#include "support/TempDir.h"

namespace {

using engine::LogLevel;

// A game of one empty scene: whatever a picture shows of it is the background.
class RunnerTest : public testing::Test {
 protected:
  // The assets are the least this game starts with: empty settings and one scene without roots.
  // The limit of two frames makes Run return by itself, and no component needs registering because
  // the scene has none.
  RunnerTest() {
    assets_.Write("settings.json", "{}");
    assets_.Write("Scenes/Start.json", R"({"roots": []})");
    options_.headless = true;
    options_.assetsDir = assets_.Path();
    options_.dataDir = data_.Path();
    options_.dt = 1.0 / 60.0;
    options_.frames = 2;
    game_.name = {"runnertest", "Runner Test"};
    game_.registerComponents = [](engine::ComponentRegistry&) {};
    game_.windowTypes = {"Shown"};
    game_.openWindow = [](std::string_view) { return true; };
  }

  test::AssetsFolder assets_;
  test::TempDir data_;
  engine::RunOptions options_;
  engine::GameEntry game_;

 private:
};

TEST_F(RunnerTest, AStartThatCannotGoOnEndsWithItsCodeAndALineSayingWhy) {
  // Each case spoils one thing in the options. Missing assets end with code 1; a scene or window
  // type that does not exist ends with code 2 and a line listing the valid names.
  struct Case {
    const char* name;
    void (*spoil)(engine::RunOptions&, const test::AssetsFolder&);
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"no assets",
       [](engine::RunOptions& o, const test::AssetsFolder& a) { o.assetsDir = a / "none"; }, 1,
       "cannot find the game's assets"},
      {"no such scene", [](engine::RunOptions& o, const test::AssetsFolder&) { o.scene = "Gone"; },
       2, "no scene \"Gone\"; the scenes are: Start"},
      {"no such window type",
       [](engine::RunOptions& o, const test::AssetsFolder&) { o.open = {"Hidden"}; }, 2,
       "--open: no window type \"Hidden\"; the types are: Shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy for each case, so one case's change does not carry over into the next.
    engine::RunOptions options = options_;
    c.spoil(options, assets_);
    engine::LogCapture log;
    EXPECT_EQ(engine::Runner::Run(options, game_), c.code);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
  }
}

TEST_F(RunnerTest, AWindowThatCannotBeOpenedAtStartFailsTheStart) {
  // "Shown" is a listed window type, so the name is accepted and the failure comes from openWindow
  // returning false. That gives code 1, not the 2 of an unknown name.
  options_.open = {"Shown"};
  game_.openWindow = [](std::string_view) { return false; };
  EXPECT_EQ(engine::Runner::Run(options_, game_), 1);
}

// The picture's clear and the bars beside it are the game's colour, not one of the engine's.
TEST_F(RunnerTest, AScreenshotShowsTheGamesBackgroundInThePictureAndInTheBars) {
  const std::filesystem::path shot = data_ / "shot.png";
  options_.screenshot = shot;
  options_.windowSize = glm::ivec2(400, 300);
  game_.background = {10, 200, 30};
  ASSERT_EQ(engine::Runner::Run(options_, game_), 0);

  SDL_Surface* read = IMG_Load(shot.c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  ASSERT_EQ(rgba->w, 400);
  ASSERT_EQ(rgba->h, 300);
  // A tall canvas in a wide window: bars left and right of a picture in the middle.
  for (const int x : {0, 200, 399}) {
    SCOPED_TRACE(x);
    const uint8_t* pixel = static_cast<const uint8_t*>(rgba->pixels) + 150 * rgba->pitch + x * 4;
    EXPECT_EQ(pixel[0], 10);
    EXPECT_EQ(pixel[1], 200);
    EXPECT_EQ(pixel[2], 30);
  }
  SDL_FreeSurface(rgba);
}

}  // namespace
