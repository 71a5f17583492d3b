/*
 * Checks the built main atlas against a list of sprite names, size limits and whether each sprite
 * is nine-sliced. A new sprite that the screens depend on gets its entry in this list.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/SpriteAtlas.h"

namespace {

// The names every screen relies on, with their sizes; nine-slice pieces need borders.
TEST(MainAtlasTest, HoldsEverySpriteTheScreensNameAtItsSize) {
  const std::shared_ptr<const engine::SpriteAtlas> atlas = engine::SpriteAtlas::Find("MainAtlas");
  ASSERT_NE(atlas, nullptr);
  struct Expected {
    std::string name;
    float minSize;
    float maxSize;
    bool sliced;
  };
  std::vector<Expected> expected = {{"tile_dollar", 120, 120, false}, {"finger", 100, 120, false},
                                    {"cell_focus", 120, 140, true},   {"cell_mark", 120, 140, true},
                                    {"red_point", 24, 32, false},     {"white", 1, 16, false}};
  // Doubling from 2 to 2048 adds eleven tile backgrounds, one for each tile value.
  for (int value = 2; value <= 2048; value *= 2)
    expected.push_back({"bg_style1_" + std::to_string(value), 120, 120, false});
  for (const char* icon : {"icon_gold", "icon_dollar", "icon_energy"})
    expected.push_back({icon, 56, 72, false});
  for (const char* icon :
       {"icon_refresh", "icon_replace", "icon_knap", "icon_restart", "icon_achieve", "btn_close"})
    expected.push_back({icon, 72, 96, false});
  for (const char* piece :
       {"board_plate", "panel", "button", "button_secondary", "bar_bg", "bar_fill"})
    expected.push_back({piece, 16, 256, true});

  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const std::shared_ptr<const engine::Sprite> sprite = atlas->GetSprite(e.name);
    // Asserted because the sprite is read below; a missing name ends the test there, and the trace
    // tells which one it was.
    ASSERT_NE(sprite, nullptr);
    EXPECT_GE(sprite->size.y, e.minSize);
    EXPECT_LE(sprite->size.x, e.maxSize);
    const glm::vec4 b = sprite->border;
    if (e.sliced) {
      // x and z are the borders across the width, y and w those across the height. Across the
      // width a border is required and must leave a middle: borders of 20 and 20 on a width of 64
      // leave 24 to stretch. Across the height the borders may be zero.
      EXPECT_GT(b.x + b.z, 0.0f);
      EXPECT_LT(b.x + b.z, sprite->size.x) << "a stretchable middle is left";
      EXPECT_LT(b.y + b.w, sprite->size.y);
    } else {
      EXPECT_EQ(b, glm::vec4(0.0f));
    }
  }
}

}  // namespace
