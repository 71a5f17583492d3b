/*
 * Draws small test scenes into a memory surface and reads single pixels back, to check draw order,
 * masks, fading, shapes, text and atlas sprites. A test builds its nodes, calls Step on the scene
 * so that changes take effect, then Draw, and only then looks at pixels. Two tests ask the scene's
 * Renderer directly what it knows of a frame: what is covered or hidden, and whether anything
 * changed. The atlas tests add a picture on disk and follow a sprite from its JSON description to
 * the screen and on to its release.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "SDL.h"
#include "SDL_image.h"

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTestScene.h"
#include "support/AssetsFolder.h"

namespace {

using engine::Node;

// Draws the scene's canvases into a 720 x 1280 software surface, as the headless display does.
class RendererTest : public ::testing::Test {
 protected:
  // The software renderer draws straight into the surface's memory, which is what lets At read the
  // result. Blending is switched on for the renderer's own draw calls.
  RendererTest() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  // The renderer draws into the surface, so it has to go first.
  ~RendererTest() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }

  // Clears to opaque black, so whatever nothing draws on reads as 0, 0, 0. The flush matters: SDL
  // may queue draw calls, and the surface is read directly afterwards.
  void Draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    scene.ui.Draw(renderer);
    SDL_RenderFlush(renderer);
  }

  // The pixel at a design-canvas point (origin top-left).
  SDL_Color At(int x, int y) const {
    // RGBA32 lays the bytes out as R, G, B, A on any byte order, so they can be taken one by one.
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  // Counts the pixels whose red is above 128 in a half-open box: x1 and y1 are not included. White
  // text on black counts where it is more than half covered.
  int BrightPixels(int x0, int y0, int x1, int y1) const {
    int bright = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        bright += At(x, y).r > 128 ? 1 : 0;
    }
    return bright;
  }

  test::UiTestScene scene;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Allows a difference of 2 per channel for rounding in blending; alpha is not compared.
void ExpectColor(SDL_Color actual, int r, int g, int b) {
  EXPECT_NEAR(actual.r, r, 2);
  EXPECT_NEAR(actual.g, g, 2);
  EXPECT_NEAR(actual.b, b, 2);
}

TEST_F(RendererTest, CanvasesDrawInSortOrderWithFaderAlphaAndMasks) {
  // The top canvas is added first, so drawing in order of creation would put red over blue and
  // fail. Red spans x from 100 to 300 and blue from 200 to 400, so 250 lies in both.
  Node* top = scene.AddCanvas("Top", 10);
  Node* bottom = scene.AddCanvas("Bottom", 0);
  test::UiTestScene::AddImage(bottom, "Red", {200, 200}, {200, 200})->SetColor({1, 0, 0, 1});
  test::UiTestScene::AddImage(top, "Blue", {300, 200}, {200, 200})->SetColor({0, 0, 1, 1});
  engine::Image* masked = test::UiTestScene::AddImage(bottom, "Mask", {360, 800}, {100, 100});
  masked->GetNode().AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  test::UiTestScene::AddImage(&masked->GetNode(), "Big", {50, 50}, {400, 400})
      ->SetColor({0, 1, 0, 1});
  scene.Step();
  Draw();

  ExpectColor(At(150, 200), 255, 0, 0);
  // The higher sort order draws on top; the mask clips its child.
  ExpectColor(At(250, 200), 0, 0, 255);
  // The mask spans 310 to 410 across and 750 to 850 down, while its child is 400 units wide and
  // reaches far beyond. So y = 752 is green and y = 748 stays black, as does y = 700, which the
  // child alone would cover.
  ExpectColor(At(360, 800), 0, 255, 0);
  ExpectColor(At(360, 700), 0, 0, 0);
  ExpectColor(At(360, 752), 0, 255, 0);
  ExpectColor(At(360, 748), 0, 0, 0);

  // Half of blue over red gives 255 / 2 in both channels, about 128, 0, 128.
  top->AddComponent<engine::GroupFader>()->SetAlpha(0.5f);
  Draw();
  ExpectColor(At(250, 200), 128, 0, 128);
}

TEST_F(RendererTest, PlainQuadsFillExactlyTheirShape) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  // Centred at 200 with a side of 100, the square spans 150 to 250. The points tested lie within
  // two units of its edges on either side, so an edge drawn too wide or too narrow is caught.
  test::UiTestScene::AddImage(canvas, "Square", {200, 200}, {100, 100})->SetColor({1, 1, 1, 1});
  engine::Image* diamond = test::UiTestScene::AddImage(canvas, "Diamond", {500, 200}, {100, 100});
  diamond->SetColor({1, 1, 1, 1});
  diamond->GetNode().SetLocalEulerAngles({0, 0, 45});
  scene.Step();
  Draw();

  ExpectColor(At(151, 151), 255, 255, 255);
  ExpectColor(At(248, 248), 255, 255, 255);
  ExpectColor(At(148, 200), 0, 0, 0);
  ExpectColor(At(252, 200), 0, 0, 0);
  // A turned quad is no rectangle: its bounding box's corners stay empty.
  ExpectColor(At(500, 200), 255, 255, 255);
  // This point is 45 units left of and above the centre. An unturned square would cover it (45 <
  // 50), but the turned one reaches only where the two distances add up to about 70.7, and 45 + 45
  // = 90.
  ExpectColor(At(455, 155), 0, 0, 0);
}

TEST_F(RendererTest, LabelsDrawLatinAndChineseGlyphs) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Label* label = test::UiTestScene::AddRect(canvas, "Label", {360, 640}, {600, 100})
                             ->AddComponent<engine::Label>();
  // The label's box starts at x = 360 - 300 = 60, and with left alignment so does the text. Four
  // characters of about 40 units end near 220, which is where the boxes counted below come from.
  label->SetFontSize(40);
  label->SetAlignment(engine::TextAnchor::MiddleLeft);
  label->SetText("中文汉字 Latin");
  scene.Step();
  Draw();
  // The Chinese characters come first (about 4 x 40 units), the Latin word after them.
  EXPECT_GT(BrightPixels(60, 590, 220, 690), 300) << "the CJK fallback font draws";
  EXPECT_GT(BrightPixels(240, 590, 400, 690), 200) << "the Latin font draws";
  EXPECT_EQ(BrightPixels(0, 0, 720, 580), 0) << "nothing outside the label";
}

// An opaque image sets every pixel it covers: a region inside it needs no clearing before it is
// drawn, and an item wholly under it shows nowhere; a translucent one hides nothing.
TEST_F(RendererTest, WhatAnOpaqueImageCoversIsKnown) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Image* under = test::UiTestScene::AddImage(canvas, "Under", {200, 200}, {50, 50});
  engine::Image* cover = test::UiTestScene::AddImage(canvas, "Cover", {200, 200}, {200, 200});
  test::UiTestScene::AddImage(canvas, "Glass", {500, 200}, {200, 200})->SetColor({1, 1, 1, 0.5f});
  scene.Step();
  Draw();
  // A reference to the scene's own renderer, so the questions after the second Draw are answered
  // from the new frame.
  const engine::Renderer& frame = scene.ui.GetRenderer();
  // Cover spans 100 to 300 both ways, and this region runs from 120 to 280. The next one starts at
  // 90 and sticks out on the left.
  EXPECT_TRUE(frame.Covers({120, 120, 160, 160}));
  EXPECT_FALSE(frame.Covers({90, 120, 160, 160})) << "reaching out of it";
  // The region lies within Glass, which spans 400 to 600 across, so only its alpha of 0.5 can be
  // the reason for the answer.
  EXPECT_FALSE(frame.Covers({420, 120, 160, 160})) << "translucent";
  EXPECT_TRUE(frame.Hidden(static_cast<uint64_t>(under->InstanceId())));
  EXPECT_FALSE(frame.Hidden(static_cast<uint64_t>(cover->InstanceId())));
  under->GetNode().SetAnchoredPosition({200, -330});
  scene.Step();
  Draw();
  EXPECT_FALSE(frame.Hidden(static_cast<uint64_t>(under->InstanceId()))) << "half out from under";
}

TEST_F(RendererTest, AnUnchangedFrameIsReportedAsSuch) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Image* a = test::UiTestScene::AddImage(canvas, "A", {100, 100}, {50, 50});
  test::UiTestScene::AddImage(canvas, "B", {300, 100}, {50, 50});
  scene.Step();
  // Prepare compares the items with those of the call before and tells whether the frame differs.
  // The order of the calls below therefore matters: each one sets what the next is compared with.
  engine::Renderer& frame = scene.ui.GetRenderer();
  // The items as the interface hands them over: the canvases in draw order.
  const auto items = [&] {
    engine::DrawList list;
    list.Collect(scene.World());
    std::vector<engine::RenderItem> out;
    list.AppendRenderItems(out);
    return out;
  };
  EXPECT_TRUE(frame.Prepare(items(), std::nullopt));
  EXPECT_EQ(frame.BatchCount(), 1u) << "untextured images share one draw call";
  // The list is collected afresh from the same scene, so equality goes by content and not by the
  // list object.
  EXPECT_FALSE(frame.Prepare(items(), std::nullopt));
  a->SetColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_TRUE(frame.Prepare(items(), std::nullopt));
  a->GetNode().SetAnchoredPosition({120, -100});
  EXPECT_TRUE(frame.Prepare(items(), std::nullopt));
  EXPECT_TRUE(frame.Prepare(items(), engine::Rect{0, 0, 10, 10})) << "the focus moved";
  EXPECT_FALSE(frame.Prepare(items(), engine::Rect{0, 0, 10, 10}));
}

// Adds a two-colour atlas picture on disk. Each test writes the JSON that cuts it into sprites
// itself, before it first asks for one of them.
class SpriteAtlasTest : public RendererTest {
 protected:
  SpriteAtlasTest() {
    // 8 x 4 pixels: the left half red, the right half green.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
    SDL_FillRect(picture, &left, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
    SDL_FillRect(picture, &right, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
    // Saving a PNG does not create folders, so the folder must be there first.
    std::filesystem::create_directories(assets / "Atlases");
    IMG_SavePNG(picture, (assets / "Atlases/Test.png").c_str());
    SDL_FreeSurface(picture);
  }
  test::AssetsFolder assets;
  // Keeps what is read for this test.
  engine::App app;
};

TEST_F(SpriteAtlasTest, SpritesDrawTheirPartOfTheAtlas) {
  test::WriteFile(assets / "Atlases/Test.json",
                  R"({"texture": "Atlases/Test.png", "sprites": [
                       {"name": "red", "rect": [0, 0, 4, 4]},
                       {"name": "green", "rect": [4, 0, 4, 4], "border": [1, 1, 1, 1]}]})");
  // The part before the slash names the JSON file under Atlases, the part after it a sprite inside
  // that file.
  const std::shared_ptr<const engine::Sprite> green = engine::SpriteAtlas::FindSprite("Test/green");
  ASSERT_NE(green, nullptr);
  // The rectangle [4, 0, 4, 4] in an 8 x 4 picture becomes fractions of its size: left 4 / 8 =
  // 0.5, top 0, right 8 / 8 = 1, bottom 4 / 4 = 1.
  EXPECT_EQ(green->uv, glm::vec4(0.5f, 0, 1, 1));
  EXPECT_EQ(green->border, glm::vec4(1));

  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Image* image = test::UiTestScene::AddImage(canvas, "Image", {360, 640}, {10, 10});
  image->SetSprite(green);
  image->SetNativeSize();
  // The native size comes from the sprite's rectangle, 4 x 4, not from the whole picture or the 10
  // x 10 the image was made with.
  EXPECT_EQ(image->GetNode().Size(), glm::vec2(4, 4));
  image->GetNode().SetSizeDelta({200, 200});
  scene.Step();
  Draw();
  ExpectColor(At(300, 600), 0, 255, 0);
  ExpectColor(At(420, 680), 0, 255, 0);
  engine::ComponentFacts facts;
  image->Describe(facts);
  EXPECT_EQ(facts.sprite, "green");
}

TEST_F(SpriteAtlasTest, AReleasedAtlasLivesUntilTheImagesShowingItLetGo) {
  test::WriteFile(assets / "Atlases/Test.json",
                  R"({"texture": "Atlases/Test.png", "sprites": [
                       {"name": "red", "rect": [0, 0, 4, 4]}, {"name": "green", "rect": [4, 0, 4, 4]}]})");
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Image* red = test::UiTestScene::AddImage(canvas, "Red", {200, 640}, {100, 100});
  engine::Image* green = test::UiTestScene::AddImage(canvas, "Green", {500, 640}, {100, 100});
  red->SetSprite(engine::SpriteAtlas::FindSprite("Test/red"));
  green->SetSprite(engine::SpriteAtlas::FindSprite("Test/green"));
  // Weak pointers watch the atlas and its texture without keeping them alive, so what expires
  // below depends on the other holders alone.
  std::weak_ptr<const engine::SpriteAtlas> atlas = engine::SpriteAtlas::Find("Test");
  std::weak_ptr<engine::Texture> texture = red->GetSprite()->texture;

  // Release ends the engine's own hold on the atlas; the sprites the two images show still keep it
  // alive.
  engine::SpriteAtlas::Release("Test");
  scene.Step();
  Draw();
  ExpectColor(At(200, 640), 255, 0, 0);
  ExpectColor(At(500, 640), 0, 255, 0);
  EXPECT_FALSE(atlas.expired()) << "the images still show it";

  red->SetSprite(nullptr);
  EXPECT_FALSE(atlas.expired());
  // Red has already let go, so destroying the green image's node drops the last hold, and the
  // atlas is expected gone at once. The texture is checked only after one more frame has been
  // drawn.
  engine::World::DestroyImmediate(&green->GetNode());
  EXPECT_TRUE(atlas.expired()) << "the last image let go";
  scene.Step();
  Draw();
  EXPECT_TRUE(texture.expired()) << "and the drawn texture with it";
  EXPECT_NE(engine::SpriteAtlas::FindSprite("Test/red"), nullptr) << "found again, loaded anew";
}

TEST_F(SpriteAtlasTest, BadAtlasesAreRefusedWithAnErrorLine) {
  // The error field is a piece of the expected log line, not the whole of it. The third case fails
  // because 6 + 4 = 10 runs past the picture's width of 8, the last because 1e300 fits no pixel
  // coordinate.
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"{", "malformed JSON"},
      {R"({"texture": "Atlases/Missing.png", "sprites": []})", "no texture"},
      {R"({"texture": "Atlases/Test.png", "sprites": [{"name": "x", "rect": [6, 0, 4, 4]}]})",
       "outside the texture"},
      {R"({"texture": "Atlases/Test.png", "sprites": [{"name": "x"}]})", "rect"},
      {R"({"texture": "Atlases/Test.png", "sprites": [{"name": "x", "rect": [1e300, 0, 4, 4]}]})",
       "rect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The same file is written anew for each case, so a refused atlas must not be remembered: the
    // next lookup has to read the file again to give its own error.
    test::WriteFile(assets / "Atlases/Bad.json", c.json);
    engine::LogCapture log;
    EXPECT_EQ(engine::SpriteAtlas::FindSprite("Bad/x"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
  }
  engine::LogCapture log;
  EXPECT_EQ(engine::SpriteAtlas::FindSprite("no-slash"), nullptr);
  EXPECT_EQ(engine::SpriteAtlas::FindSprite("Nothing/x"), nullptr);
  // A name without a slash and an atlas with no file make two error lines between them.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
