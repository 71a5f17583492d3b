/*
 * Checks the shared pages that hold glyph pictures, the fonts that feed them, and the change
 * record of textures. Place is given the page to try and reports in the slot the page it really
 * used, which may be a new one once the first is full. Pages grow in height up to a limit, and
 * past the page budget the oldest is dropped. Text layout relies on this by drawing a whole text
 * from a single page, even while others come and go.
 */
#include "engine/render/GlyphPages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/settings/Settings.h"
#include "support/AssetsFolder.h"

namespace {

using engine::GlyphPages;
using engine::Texture;

// The font cache and the pages outlive a test, so cached fonts are cleared before and after each
// one to keep tests from seeing each other's.
class GlyphPagesTest : public ::testing::Test {
 protected:
  GlyphPagesTest() { engine::Font::ClearCache(); }
  ~GlyphPagesTest() override { engine::Font::ClearCache(); }
  GlyphPages& pages = GlyphPages::Instance();
};

TEST_F(GlyphPagesTest, PagesGrowThenFollowEachOtherWithinTheBudget) {
  const uint64_t first = pages.Newest();
  const uint64_t generation = pages.Generation();
  GlyphPages::Slot slot;
  // 100 x 100 pictures: five a shelf, so a page of 512 x 512 holds five shelves.
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(pages.Place(first, 100, 100, slot));
    EXPECT_EQ(slot.page, first);
  }
  EXPECT_EQ(pages.PageTexture(first)->Height(), GlyphPages::kMaxHeight);
  EXPECT_GT(pages.Generation(), generation) << "growing moves texture coordinates";

  // The 26th picture finds all five shelves taken.
  ASSERT_TRUE(pages.Place(first, 100, 100, slot));
  EXPECT_NE(slot.page, first) << "a full page is followed by a new one";
  EXPECT_NE(pages.PageTexture(first), nullptr) << "and is kept";

  uint64_t page = slot.page;
  // Each call passes on the page that took the last picture. With the one placed above that makes
  // 61, enough to fill two pages and start a third.
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(pages.Place(page, 100, 100, slot));
    page = slot.page;
  }
  EXPECT_EQ(pages.PageCount(), GlyphPages::kMaxPages);
  EXPECT_EQ(pages.PageTexture(first), nullptr) << "past the budget the oldest page goes";
  // The bound counts one byte for each pixel.
  EXPECT_LE(pages.ByteSize(), GlyphPages::kMaxPages * GlyphPages::kPageWidth *
                                  static_cast<size_t>(GlyphPages::kMaxHeight));
  // A picture wider than a page can't fit on any page, so it is refused and no new page is tried.
  EXPECT_FALSE(pages.Place(page, GlyphPages::kPageWidth + 1, 10, slot));

  // Text drawn at twice the size takes four times the pixels: four times the pages stay.
  pages.SetAreaScale(4);
  // At 25 to a page, 300 pictures need twelve pages.
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(pages.Place(page, 100, 100, slot));
    page = slot.page;
  }
  EXPECT_EQ(pages.PageCount(), 4 * GlyphPages::kMaxPages);
  pages.SetAreaScale(0.25f);
  EXPECT_EQ(pages.MaxPages(), GlyphPages::kMaxPages) << "never fewer than at the design size";
  // The pages object is shared, so a scale left here would change the budget of later tests.
  pages.SetAreaScale(1);
}

TEST_F(GlyphPagesTest, ATextDrawsFromOnePageWhilePagesFillAndGo) {
  engine::TextSettings settings;
  settings.fontSize = 90;
  engine::TextLayoutResult result;
  // Thousands of large CJK glyphs overflow every page several times over.
  std::string text;
  for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c)
    text += engine::TextLayout::EncodeUtf8(std::u32string(1, c));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // These letters take three bytes each in UTF-8, so 600 bytes are 200 letters and no cut falls
    // inside one. The three rounds cover all 600 letters.
    engine::TextLayout::Layout(text.substr(static_cast<size_t>(round) * 600, 600), settings,
                               {0, 0, 4000, 4000}, result);
    engine::TextLayout::Layout("Score 1234567", settings, {0, 0, 2000, 200}, result);
    ASSERT_NE(result.page, nullptr);
    EXPECT_EQ(result.page, engine::Font::AtlasTexture()) << "laid out on the newest page";
    for (const engine::PlacedChar& c : result.chars) {
      // Characters without a picture, such as the space, have no coordinates worth checking.
      if (!c.drawn)
        continue;
      EXPECT_TRUE(c.uv.x >= 0 && c.uv.z <= 1 && c.uv.y >= 0 && c.uv.w <= 1 && c.uv.x < c.uv.z);
    }
  }
}

TEST_F(GlyphPagesTest, FontSettingsNamingAFifoAreRefusedWithoutBlocking) {
  test::AssetsFolder assets;
  // Opening a pipe for reading normally waits for a writer, so a loader that simply opened the
  // file would hang here. Both fonts name the pipe, which leaves nothing to load and makes Get
  // return null.
  const std::filesystem::path fifo = assets / "font.ttf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  assets.Write("settings.json",
               nlohmann::json{{"font_latin", fifo.string()}, {"font_cjk", fifo.string()}}.dump());
  engine::LogCapture log;
  EXPECT_EQ(engine::Font::Get(20), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "font.ttf: it is no regular file"));
}

// What a language needs of the fonts: Chinese letters come from the CJK font alone.
TEST_F(GlyphPagesTest, AFontProvidesWhatItsLatinOrItsCjkFontHas) {
  engine::Font* font = engine::Font::Get(20);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->Provides(U'A'));
  EXPECT_TRUE(font->Provides(U'中'));
  EXPECT_FALSE(font->Provides(U'\U0010FFFD'));

  test::AssetsFolder assets;
  assets.Write("settings.json",
               nlohmann::json{{"font_cjk", (assets / "none.ttc").string()}}.dump());
  // Get would otherwise hand back the font of size 20 loaded above, with the old settings. The
  // earlier pointer must not be used after this; it is set anew below.
  engine::Font::ClearCache();
  engine::LogCapture log;
  font = engine::Font::Get(20);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->Provides(U'A'));
  EXPECT_FALSE(font->Provides(U'中'));
}

TEST(TextureChangesTest, RegionsAreKnownUntilAWholeChange) {
  std::shared_ptr<Texture> texture = Texture::CreateAlpha(64, 64);
  const uint64_t start = texture->Version();
  texture->MarkChanged({1, 2, 3, 4});
  texture->MarkChanged({10, 10, 5, 5});
  std::vector<Texture::Region> regions;
  ASSERT_TRUE(texture->ChangedSince(start, regions));
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[1].x, 10);
  // Each change raises the version by one, so asking from one version later leaves out the first
  // region. The list drops from two to one, which shows that a call replaces its content.
  ASSERT_TRUE(texture->ChangedSince(start + 1, regions));
  EXPECT_EQ(regions.size(), 1u);
  texture->MarkChanged();
  EXPECT_FALSE(texture->ChangedSince(start, regions)) << "after a whole change, upload whole";
  // Being up to date is a success with no regions, unlike the false above that calls for a full
  // upload.
  EXPECT_TRUE(texture->ChangedSince(texture->Version(), regions));
  EXPECT_TRUE(regions.empty());
}

}  // namespace
