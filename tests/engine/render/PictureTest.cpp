/*
 * Compares redrawing only the damaged parts of a picture with drawing all of it. The fixture draws
 * a first frame, after which each case makes one change, draws a frame, checks how much was
 * redrawn and then compares the pixels. The cases run on one scene and build on each other: an
 * image has to be hidden before it can be shown again.
 */
#include "engine/render/Picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SDL.h"

#include "engine/ui/UiTestScene.h"

namespace {

using engine::PixelRect;

// Four overlapping images, each change made to one of them: after it the picture, redrawn where
// the renderer found damage, equals a whole drawing, and only the damage was redrawn.
class PictureTest : public ::testing::Test {
 protected:
  PictureTest() {
    std::string error;
    picture = engine::Picture::Create(error);
    EXPECT_NE(picture, nullptr) << error;
    engine::Node* canvas = scene.AddCanvas("Canvas", 0);
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
      images.push_back(test::UiTestScene::AddImage(canvas, "Image" + std::to_string(i),
                                                   {200.0f + 60 * i, 300.0f + 40 * i}, {150, 150}));
      images.back()->SetColor(colours[i]);
    }
    scene.ui.ShowFrames();
    // Uses up the first drawing, so that the next frame reports only the damage of the change
    // under test.
    Frame();
  }

  // One frame; the pixels redrawn.
  long long Frame() {
    scene.Step();
    scene.ui.Draw(*picture);
    long long area = 0;
    // Overlapping rectangles would be counted twice, so the sum measures the work done rather than
    // the area covered.
    for (const PixelRect& r : picture->Redrawn())
      area += r.Area();
    return area;
  }

  bool MatchesAWholeDrawing() {
    const SDL_Surface& s = *picture->Surface();
    const size_t bytes = static_cast<size_t>(s.pitch) * static_cast<size_t>(s.h);
    // Copied first because RedrawAll draws over the same surface. Afterwards the surface holds the
    // whole drawing, so a wrong frame in one case does not carry into the next.
    const std::vector<uint8_t> kept(static_cast<const uint8_t*>(s.pixels),
                                    static_cast<const uint8_t*>(s.pixels) + bytes);
    picture->RedrawAll(scene.ui.GetRenderer());
    return std::memcmp(kept.data(), s.pixels, bytes) == 0;
  }

  test::UiTestScene scene;
  std::unique_ptr<engine::Picture> picture;
  // Not owned here: the images belong to nodes of the scene.
  std::vector<engine::Image*> images;
};

TEST_F(PictureTest, EachKindOfChangeRedrawsItsPlaceAndMatchesAWholeDrawing) {
  struct Case {
    const char* what;
    std::function<void(std::vector<engine::Image*>&)> change;
    // The most pixels the change may redraw.
    long long most;
  } cases[] = {
      {"moved",
       [](auto& i) {
         i[1]->GetNode().SetAnchoredPosition({400, -700});
       },
       4 * 160 * 160},
      {"recoloured",
       [](auto& i) {
         i[2]->SetColor({0, 1, 1, 1});
       },
       2 * 160 * 160},
      {"brought to the front", [](auto& i) { i[0]->GetNode().SetAsLastSibling(); }, 2 * 160 * 160},
      {"sent to the back", [](auto& i) { i[3]->GetNode().SetAsFirstSibling(); }, 2 * 160 * 160},
      {"hidden", [](auto& i) { i[2]->GetNode().SetActive(false); }, 160 * 160},
      {"shown again", [](auto& i) { i[2]->GetNode().SetActive(true); }, 160 * 160},
      {"faded out",
       [](auto& i) {
         i[3]->SetColor({1, 1, 0, 0});
       },
       160 * 160},
      {"nothing", [](auto&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(images);
    const long long redrawn = Frame();
    EXPECT_LE(redrawn, c.most);
    EXPECT_TRUE(MatchesAWholeDrawing());
  }
}

}  // namespace
