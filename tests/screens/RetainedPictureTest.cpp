// The window's retained picture, redrawn only where the renderer found damage, against a whole
// drawing of the same frame, after every frame of real play (the guide screen, turns, a score
// counting up, a window opening and closing, a particle burst), at the design size and at the
// sizes windows show it at; and at the design size, the picture the game has always drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SDL.h"
#include "SDL_image.h"

#include "engine/render/Font.h"
#include "engine/render/Picture.h"
#include "screens/GamePanel.h"
#include "screens/HudFixture.h"
#include "ui/EffectMgr.h"

namespace {

// The bottom row is a group of six 2s (with the one above it).
const test::Grid kGroupOfSix = {{64, 4, 8, 4, 16},
                                {4, 128, 16, 8, 16},
                                {128, 32, 256, 16, 8},
                                {2, 512, 16, 32, 64},
                                {2, 2, 2, 2, 2}};

// A picture size, and the scale it stands for.
struct Size {
  int width = 0;
  int height = 0;
  const char* scale = "";
};

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.width << "x" << size.height << " (" << size.scale << ")";
}

// The design size and the sizes of windows: the smallest, the default on a 1440-high screen,
// a 4K screen's, twice the design.
const Size kSizes[] = {{720, 1280, "1"},
                       {547, 973, "0.76"},
                       {729, 1296, "1.0125"},
                       {1094, 1946, "1.52"},
                       {1440, 2560, "2"}};

class RetainedPicture : public test::HudFixture {
 protected:
  RetainedPicture(const std::optional<PlayerInfo>& profile, Size size) : HudFixture(profile) {
    std::string error;
    picture_ = engine::Picture::Create(error);
    EXPECT_NE(picture_, nullptr) << error;
    EXPECT_TRUE(picture_->Resize(size.width, size.height, error)) << error;
    ui.ShowFrames();
  }

  // Frames as a window runs them; after each, the picture redrawn where it changed must equal
  // the whole frame drawn anew. Stops at the first frame that differs, naming the pixels. The
  // share of the canvas redrawn, on average.
  double Play(int frames, const char* what) {
    long long redrawn = 0;
    const SDL_Surface& surface = *picture_->Surface();
    const size_t bytes = static_cast<size_t>(surface.pitch) * static_cast<size_t>(surface.h);
    for (int i = 0; i < frames && !failed_; ++i) {
      Frames(1);
      ui.Draw(*picture_);
      for (const engine::PixelRect& rect : picture_->Redrawn())
        redrawn += rect.Area();
      kept_.assign(static_cast<const uint8_t*>(surface.pixels),
                   static_cast<const uint8_t*>(surface.pixels) + bytes);
      picture_->RedrawAll(ui.GetRenderer());
      if (std::memcmp(kept_.data(), surface.pixels, bytes) != 0) {
        failed_ = true;
        ADD_FAILURE() << what << ", frame " << i << ": " << Differences();
      }
    }
    return static_cast<double>(redrawn) / frames / (surface.w * surface.h);
  }

  std::string Differences() const {
    const SDL_Surface& surface = *picture_->Surface();
    int count = 0;
    engine::PixelRect around;
    for (int y = 0; y < surface.h; ++y) {
      for (int x = 0; x < surface.w; ++x) {
        const size_t at = static_cast<size_t>(y * surface.pitch + x * 4);
        if (std::memcmp(kept_.data() + at, static_cast<const uint8_t*>(surface.pixels) + at, 4)) {
          ++count;
          around = around.Union({x, y, 1, 1});
        }
      }
    }
    return std::to_string(count) + " pixels differ within " + std::to_string(around.w) + "x" +
           std::to_string(around.h) + " at (" + std::to_string(around.x) + ", " +
           std::to_string(around.y) + ")";
  }

  std::unique_ptr<engine::Picture> picture_;
  std::vector<uint8_t> kept_;
  bool failed_ = false;
};

class RetainedPictureTest : public RetainedPicture, public testing::WithParamInterface<Size> {
 protected:
  RetainedPictureTest() : RetainedPicture(std::nullopt, GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Sizes, RetainedPictureTest, testing::ValuesIn(kSizes));

TEST_P(RetainedPictureTest, TheGuideScreenAndItsTurnMatchAWholeDrawingEveryFrame) {
  EXPECT_LT(Play(90, "the guide's finger moving"), 0.1) << "only around the finger";
  // The highlight starts on the finger's tile.
  engine::Input::PushKey(engine::Key::Enter);
  Play(150, "the guide's turn");
}

// The achievements and settings windows hide the finger: once open, the guide's finger under them
// redraws nothing and waits, and the picture still equals a whole drawing; closed, it moves on.
TEST_P(RetainedPictureTest, WhatMovesUnderAStillWindowRedrawsNothing) {
  for (const UIType window : {UIType::AchivePanel, UIType::SettingPanel}) {
    SCOPED_TRACE(ToString(window));
    UIMgr::Instance().Open(window);
    Play(60, "the window opening");
    EXPECT_EQ(Play(60, "the finger moving under the window"), 0);
    EXPECT_GT(app.IdleWait(), 0) << "the hidden finger waits: the loop may sleep";
    UIMgr::Instance().ClosePanelWithAnim(window);
    Play(60, "the window closing");
    EXPECT_GT(Play(30, "the finger moving"), 0);
  }
}

// The skill buttons' panels are slices of one sprite: at every size they meet with no gap, so no
// pixel across a panel shows the background under it.
TEST_P(RetainedPictureTest, PanelSlicesMeetWithoutAGap) {
  Play(1, "the guide screen");
  const SDL_Surface& surface = *picture_->Surface();
  const uint32_t background = SDL_MapRGB(surface.format, 28, 32, 48);
  const float sx = static_cast<float>(surface.w) / engine::kDesignCanvasSize.x;
  const float sy = static_cast<float>(surface.h) / engine::kDesignCanvasSize.y;
  for (const char* button : {"Btn_Refresh", "Btn_Replace", "Btn_Knap"}) {
    SCOPED_TRACE(button);
    const engine::Rect r =
        At(UIType::MainPanel, std::string("Skills/Grid_Skill/") + button + "/Bg").WorldRect();
    // A row near the top, above the icon, from just inside the rounded corners.
    const int y = static_cast<int>((engine::kDesignCanvasSize.y - r.y - r.h * 0.85f) * sy);
    int gaps = 0;
    for (int x = static_cast<int>((r.x + 8) * sx); x < static_cast<int>((r.x + r.w - 8) * sx);
         ++x) {
      const auto* row = static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch;
      uint32_t pixel = 0;
      std::memcpy(&pixel, row + x * 4, 4);
      gaps += (pixel & 0xFFFFFF) == (background & 0xFFFFFF);
    }
    EXPECT_EQ(gaps, 0);
  }
}

class RetainedPlayTest : public RetainedPicture, public testing::WithParamInterface<Size> {
 protected:
  RetainedPlayTest() : RetainedPicture(test::Level3(kGroupOfSix), GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Sizes, RetainedPlayTest, testing::ValuesIn(kSizes));

TEST_P(RetainedPlayTest, TurnsWindowsAndParticlesMatchAWholeDrawingEveryFrame) {
  Play(120, "the board after the start");
  const uint64_t glyphs = engine::Font::AtlasGeneration();
  EXPECT_EQ(Play(30, "the board at rest"), 0) << "nothing moves: nothing redrawn";
  EXPECT_EQ(engine::Font::AtlasGeneration(), glyphs) << "the glyph pages hold the screen's text";
  const int score = Data().playerInfo.currScore;
  Tap(GamePanel::Instance()->GetBaseItem(0, 4)->GetNode());
  Play(150, "a turn of six tiles and the score counting up");
  EXPECT_GT(Data().playerInfo.currScore, score) << "the turn scored";
  UIMgr::Instance().Open(UIType::AchivePanel);
  Play(60, "the achievements window opening");
  UIMgr::Instance().ClosePanelWithAnim(UIType::AchivePanel);
  Play(60, "the achievements window closing");
  ASSERT_NE(EffectMgr::Instance().PlayEffect("SkillSnowEffect", &At(UIType::MainPanel, "Skills")),
            nullptr);
  Play(120, "a particle burst");
}

// The pictures drawn at the design size before the picture took the size it is shown at.
class DesignSizeTest : public RetainedPicture {
 protected:
  explicit DesignSizeTest(const std::optional<PlayerInfo>& profile = std::nullopt)
      : RetainedPicture(profile, kSizes[0]) {}

  // Pixels of the picture unlike the golden file's.
  std::string Unlike(const std::string& golden) {
    const std::string file = std::string(QUORVIX_GOLDEN_DIR) + "/" + golden;
    SDL_Surface* read = IMG_Load(file.c_str());
    if (read == nullptr)
      return "cannot read " + file;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, engine::Picture::Format(), 0);
    SDL_FreeSurface(read);
    picture_->RedrawAll(ui.GetRenderer());
    const SDL_Surface& surface = *picture_->Surface();
    kept_.assign(static_cast<size_t>(surface.pitch) * static_cast<size_t>(surface.h), 0);
    for (int y = 0; y < rgba->h && y < surface.h; ++y) {
      std::memcpy(kept_.data() + static_cast<size_t>(y) * surface.pitch,
                  static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                  static_cast<size_t>(std::min(rgba->pitch, surface.pitch)));
    }
    const bool sameSize = rgba->w == surface.w && rgba->h == surface.h;
    SDL_FreeSurface(rgba);
    if (!sameSize)
      return file + " is not the picture's size";
    return std::memcmp(kept_.data(), surface.pixels, kept_.size()) == 0 ? "" : Differences();
  }
};

TEST_F(DesignSizeTest, TheGuideScreenIsTheOneDrawnBefore) {
  Play(40, "the guide's finger moving");
  EXPECT_EQ(Unlike("guide-720x1280.png"), "");
}

class DesignSizePlayTest : public DesignSizeTest {
 protected:
  DesignSizePlayTest() : DesignSizeTest(test::Level3(kGroupOfSix)) {}
};

TEST_F(DesignSizePlayTest, TheAchievementsWindowIsTheOneDrawnBefore) {
  Play(30, "the board after the start");
  UIMgr::Instance().Open(UIType::AchivePanel);
  Play(60, "the achievements window opening");
  EXPECT_EQ(Unlike("achievements-720x1280.png"), "");
}

}  // namespace
