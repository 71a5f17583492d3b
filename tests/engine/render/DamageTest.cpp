#include "engine/render/Damage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Damage;
using engine::PixelRect;

const PixelRect kCanvas{0, 0, 720, 1280};

class DamageTest : public ::testing::Test {
 protected:
  DamageTest() {
    damage.SetCanvas(kCanvas);
    damage.Take();
  }

  // One frame of the items, in draw order; the damage it leaves.
  std::vector<PixelRect> Frame(const std::vector<Damage::Item>& items, bool changed = true,
                               const std::vector<bool>& whole = {}) {
    damage.Begin();
    for (size_t i = 0; i < items.size(); ++i)
      damage.Add(items[i], i < whole.size() && whole[i]);
    damage.End(changed);
    return damage.Take();
  }

  static Damage::Item Item(uint64_t key, PixelRect bounds, uint64_t look = 1,
                           const std::vector<PixelRect>* opaque = nullptr) {
    return {key, look, bounds, opaque, false, {}};
  }

  Damage damage;
};

TEST_F(DamageTest, WhatChangedDamagesItsOldAndNewPlaces) {
  const PixelRect a{100, 100, 50, 50}, b{400, 600, 50, 50}, c{400, 100, 50, 50};
  const PixelRect moved{120, 900, 50, 50};
  struct Case {
    const char* what;
    std::vector<Damage::Item> next;
    std::vector<PixelRect> damaged;
  } cases[] = {
      {"nothing changed", {Item(1, a), Item(2, b), Item(4, c)}, {}},
      {"recoloured", {Item(1, a, 2), Item(2, b), Item(4, c)}, {a}},
      {"moved", {Item(1, moved), Item(2, b), Item(4, c)}, {a, moved}},
      {"gone", {Item(2, b), Item(4, c)}, {a}},
      {"came", {Item(1, a), Item(2, b), Item(4, c), Item(3, moved)}, {moved}},
      {"brought to the front", {Item(2, b), Item(4, c), Item(1, a)}, {a}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    Frame({Item(1, a), Item(2, b), Item(4, c)});
    EXPECT_EQ(Frame(each.next), each.damaged);
  }
}

// A change wholly under an opaque item above it that stays as it was shows nowhere; under one
// that moves, or sticking out from under it, or above it, it does.
TEST_F(DamageTest, AChangeUnderASteadyOpaqueItemDamagesNothing) {
  const std::vector<PixelRect> panel{{100, 100, 300, 200}, {100, 300, 300, 200}};
  const PixelRect panelBounds{100, 100, 300, 400};
  const PixelRect under{150, 200, 50, 50}, underMoved{150, 380, 50, 50}, out{50, 200, 80, 50};
  Frame({Item(1, under), Item(2, panelBounds, 1, &panel)});
  EXPECT_TRUE(damage.Hidden(1));
  EXPECT_FALSE(damage.Hidden(2));
  EXPECT_EQ(Frame({Item(1, underMoved), Item(2, panelBounds, 1, &panel)}), std::vector<PixelRect>{})
      << "covered by the panel's two pieces together";
  EXPECT_EQ(Frame({Item(1, out), Item(2, panelBounds, 1, &panel)}), (std::vector<PixelRect>{out}))
      << "partly outside";
  const PixelRect otherPanel{90, 100, 300, 400};
  const std::vector<PixelRect> other{otherPanel};
  EXPECT_FALSE(Frame({Item(1, under), Item(2, otherPanel, 2, &other)}).empty())
      << "the panel changed too";
  EXPECT_FALSE(Frame({Item(2, otherPanel, 2, &other), Item(1, underMoved)}).empty())
      << "above the panel";
}

// Rectangles that overlap or lie close become one, far ones stay apart, everything stays inside
// the canvas, and a rectangle reaching into an item drawn whole takes all of it.
TEST_F(DamageTest, DamageIsMergedClippedAndNeverCutsAWhole) {
  const PixelRect near1{100, 100, 50, 50}, near2{140, 120, 50, 50}, far{500, 1000, 50, 50};
  Frame({Item(1, near1), Item(2, near2), Item(3, far)});
  const std::vector<PixelRect> merged =
      Frame({Item(1, near1, 2), Item(2, near2, 2), Item(3, far, 2)});
  EXPECT_EQ(merged, (std::vector<PixelRect>{near1.Union(near2), far}));

  const PixelRect edge{700, 1260, 50, 50};
  Frame({Item(1, edge)});
  EXPECT_EQ(Frame({Item(1, edge, 2)}), (std::vector<PixelRect>{{700, 1260, 20, 20}}));

  const PixelRect whole{300, 300, 200, 200}, small{310, 310, 10, 10};
  Frame({Item(1, whole), Item(2, small)}, true, {true, false});
  EXPECT_EQ(Frame({Item(1, whole), Item(2, small, 2)}, true, {true, false}),
            (std::vector<PixelRect>{whole}));
}

TEST_F(DamageTest, AnUncomparedFrameAddsNothingButANewCanvasDamagesAll) {
  const PixelRect a{100, 100, 50, 50};
  Frame({Item(1, a)});
  EXPECT_TRUE(Frame({Item(1, a, 2)}, false).empty()) << "reported unchanged";
  damage.SetCanvas({0, 0, 1093, 1944});
  EXPECT_EQ(damage.Take(), (std::vector<PixelRect>{{0, 0, 1093, 1944}}));
}

// The renderer places everything anew for another canvas and drops the old placements with their
// opaque rectangles: nothing of the last frame is read after that (the sanitizers see it).
TEST_F(DamageTest, ANewCanvasForgetsTheLastFrame) {
  const PixelRect under{150, 200, 50, 50}, panelBounds{100, 100, 300, 400};
  auto panel = std::make_unique<std::vector<PixelRect>>(1, panelBounds);
  Frame({Item(1, under), Item(2, panelBounds, 1, panel.get())});
  ASSERT_TRUE(damage.Hidden(1));
  damage.SetCanvas({0, 0, 1093, 1944});
  panel.reset();
  EXPECT_FALSE(damage.Hidden(1));
  const std::vector<PixelRect> scaled{{152, 152, 456, 608}};
  EXPECT_EQ(Frame({Item(1, {228, 304, 76, 76}), Item(2, scaled[0], 1, &scaled)}),
            (std::vector<PixelRect>{{0, 0, 1093, 1944}}));
}

}  // namespace
