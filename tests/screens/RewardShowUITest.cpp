/*
 * Checks the reward popup by starting flights and banners, stepping the app in fixed small frames
 * and reading node positions, pictures, labels and the player's balance at chosen moments. The
 * fixture builds the popup by hand, with its own sprites, targets and fly image template, so
 * timings and places don't depend on the shipped layout. Tests go through RunTo, whose times count
 * from the start of a flight, and then look at the pooled images through Active, Picture and
 * Amount. The last test leaves the fixture aside and loads the shipped template, to check that its
 * references resolve.
 */
#include "screens/RewardShowUI.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Random.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "player/PlayerFixture.h"

namespace {

// Seconds per frame. The times given to RunTo are multiples of it, so 0.44 is exactly 22 frames.
constexpr double kStep = 0.02;

// The popup over the whole canvas with its two targets at the top and a fly image template of
// the test's own, and a start node in the middle of the board.
class RewardShowUITest : public test::PlayerFixture {
 protected:
  // The order matters: components are registered before nodes use them, the template cache is
  // emptied before Fly.json is written so that no earlier Prefab/Fly is served, and the popup's
  // sprites, targets and template path are set before the first frame runs.
  RewardShowUITest() {
    engine::RegisterEngineComponents();
    engine::Template::ClearCache();
    engine::Random::Seed(7);
    // The image starts inactive, so a new copy stays out of sight until a flight turns it on. The
    // child's Label is where Amount reads the number.
    test::WriteFile(generated_ / "Prefab" / "Fly.json", R"({
      "name": "Fly", "active": false, "rect": {"size": [64, 64]},
      "components": [{"kind": "Image", "raycastTarget": false}],
      "children": [{"name": "Text", "rect": {"size": [200, 60]},
                    "components": [{"kind": "Label", "fontSize": 40}]}]})");
    DataMgr::Instance();
    gold->name = "icon_gold";
    gold->size = {64, 64};
    dollar->name = "icon_dollar";
    dollar->size = {60, 60};

    engine::Node* root = app.GetWorld().CreateRoot("RewardShowUI");
    root->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    root->AddComponent<engine::Canvas>();
    goldPos = Place(*root, "GoldPos", {60, 1210});
    dollarPos = Place(*root, "DollarPos", {316, 1210});
    start = Place(*root, "Start", {360, 600});
    ui = root->AddComponent<RewardShowUI>();
    ui->mGoldSprite = gold;
    ui->mDollarSprite = dollar;
    ui->mGoldPos = goldPos;
    ui->mDollarPos = dollarPos;
    ui->mFlyDollarTemplete = "Prefab/Fly";
    // One frame passes before the test body, so a flight starts on a popup that has already been
    // through a step.
    Frames(1, kStep);
  }
  // Drops the cached Fly template, which came from this test's own file, so a later test in the
  // same process doesn't get it.
  ~RewardShowUITest() override { engine::Template::ClearCache(); }

  // Both anchors sit at the parent's lower left corner and the pivot is the centre, so `at` is
  // where the node's centre lies, measured from that corner with y upward. On the full-canvas
  // root, {360, 600} is therefore a canvas position.
  static engine::Node* Place(engine::Node& parent, const std::string& name, glm::vec2 at) {
    engine::Node* node = parent.CreateChild(name);
    node->SetRect({{0, 0}, {0, 0}, {0.5f, 0.5f}, {64, 64}, at});
    return node;
  }
  // Runs frames until `seconds` have passed since the flight began.
  void RunTo(double seconds) {
    // `seconds` is a total, not a further wait: RunTo(0.8) after RunTo(0.44) runs 18 more frames.
    // The half step absorbs the rounding error that builds up in `elapsed`, which could otherwise
    // add or drop a frame.
    while (elapsed + kStep / 2 < seconds) {
      Frames(1, kStep);
      elapsed += kStep;
    }
  }
  // Lists the images in pool order, going by each image's own active flag. The pointers are
  // borrowed from the popup, so they are good only while it lives.
  std::vector<engine::Node*> Active() const {
    std::vector<engine::Node*> shown;
    for (const auto& image : ui->mFlyDollars) {
      if (image->ActiveSelf())
        shown.push_back(image.Get());
    }
    return shown;
  }
  static engine::Image* Picture(engine::Node* image) {
    return image->GetComponent<engine::Image>();
  }
  static std::string Amount(engine::Node* image) {
    return image->GetComponentInChildren<engine::Label>(true)->Text();
  }

  std::shared_ptr<engine::Sprite> gold = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> dollar = std::make_shared<engine::Sprite>();
  engine::Node* goldPos = nullptr;
  engine::Node* dollarPos = nullptr;
  engine::Node* start = nullptr;
  RewardShowUI* ui = nullptr;
  double elapsed = 0;
};

TEST_F(RewardShowUITest, AFlightRisesSpinsFliesAndCreditsOnlyOnArrival) {
  // `gold` and `dollar` are the credits expected on arrival, not the amounts sent.
  struct Case {
    RewardType type;
    int value;
    bool isAward;
    std::shared_ptr<const engine::Sprite> icon;
    engine::Node* target;
    int gold;
    double dollar;
  };
  // Dollar values are in hundredths: 250 credits 2.5. The third case is no award, so its 40 gold
  // flies to the target like the others but leaves the balance alone.
  for (const Case& c : {Case{RewardType::Gold, 1250, true, gold, goldPos, 1250, 0.0},
                        Case{RewardType::Dollar, 250, true, dollar, dollarPos, 0, 2.5},
                        Case{RewardType::Gold, 40, false, gold, goldPos, 0, 0.0}}) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    DataMgr& data = DataMgr::Instance();
    // The balance carries over from one case to the next, so each case compares with what it found
    // at its start.
    const int gold0 = data.playerInfo.gold;
    const double dollar0 = data.Dollar();
    int calls = 0;
    // Without this reset, the second case would find `elapsed` at about 1.8 and each RunTo would
    // return without running a frame.
    elapsed = 0;
    ui->showFlyReward(
        c.type, c.value, *start, c.isAward,
        [&] {
          // Runs inside a RunTo below, in the same loop pass, so the locals captured by reference
          // are still alive. It fixes the order on arrival: credit the balance, hide the icon,
          // then call back.
          ++calls;
          EXPECT_EQ(data.playerInfo.gold - gold0, c.gold) << "credited before the callback";
          EXPECT_TRUE(Active().empty()) << "the icon is hidden before the callback";
        },
        glm::vec3(0, 20, 0));
    // The last argument above is an offset from the start node, so the rise is measured from 20
    // units above it: past 100 at 0.44 s and ended at 150 by 0.8 s.
    const float startY = start->WorldPosition().y + 20;

    RunTo(0.44);
    ASSERT_EQ(Active().size(), 1u);
    engine::Node* amount = Active()[0];
    EXPECT_FALSE(Picture(amount)->Enabled()) << "the amount shows without its picture";
    EXPECT_EQ(Amount(amount), std::to_string(c.value));
    EXPECT_GT(amount->WorldPosition().y, startY + 100) << "rising";

    RunTo(0.8);
    ASSERT_EQ(Active().size(), 1u);
    engine::Node* icon = Active()[0];
    EXPECT_TRUE(Picture(icon)->Enabled());
    EXPECT_EQ(Picture(icon)->GetSprite(), c.icon);
    EXPECT_EQ(Amount(icon), "");
    EXPECT_NEAR(icon->WorldPosition().y, startY + 150, 1.0f) << "spinning where the rise ended";

    // The two times bracket the arrival: nothing may be credited at 1.64 s, and everything must be
    // done by 1.8 s.
    RunTo(1.64);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(data.playerInfo.gold, gold0);
    EXPECT_DOUBLE_EQ(data.Dollar(), dollar0);
    EXPECT_EQ(Active().size(), 1u) << "still flying";

    RunTo(1.8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(data.playerInfo.gold - gold0, c.gold);
    EXPECT_NEAR(data.Dollar() - dollar0, c.dollar, 1e-9);
    EXPECT_TRUE(Active().empty());
    // The icon is inactive by now but keeps its last position, which shows where the flight ended.
    const glm::vec3 landed = icon->WorldPosition();
    EXPECT_NEAR(landed.x, c.target->WorldPosition().x, 0.5f);
    EXPECT_NEAR(landed.y, c.target->WorldPosition().y, 0.5f);
  }
}

// A claim's coin: no amount rises over what is written around it; the icon spins where it starts
// and lands on the caller's own balance, which counts it as flying until then.
TEST_F(RewardShowUITest, AnIconFlightSpinsInPlaceAndLandsOnTheCallersBalance) {
  engine::Node* own = Place(ui->GetNode(), "Own", {500, 900});
  DataMgr& data = DataMgr::Instance();
  data.AddGold(950);
  // The flight starts before the gold is added, so the balance never includes the 50 without the
  // popup counting it as in flight.
  ui->showFlyIcon(RewardType::Gold, 50, *start, *own);
  data.AddGold(50);
  EXPECT_EQ(ui->GoldInFlight(), 50);
  // The balance is 1000 with 50 in flight, so 950 is shown. After the landing the same call gives
  // 1000, although 950 is still passed in.
  EXPECT_EQ(ui->GoldToShow(data.playerInfo.gold, 950), 950) << "the coin is still to land";
  RunTo(0.1);
  ASSERT_EQ(Active().size(), 1u);
  engine::Node* icon = Active()[0];
  EXPECT_TRUE(Picture(icon)->Enabled());
  EXPECT_EQ(Amount(icon), "") << "no amount label of its own";
  EXPECT_NEAR(icon->WorldPosition().x, start->WorldPosition().x, 0.5f);
  EXPECT_NEAR(icon->WorldPosition().y, start->WorldPosition().y, 0.5f);
  // With no rise before the spin, this flight is over by 1.3 s, where a full reward flight is
  // still under way at 1.64 s.
  RunTo(1.3);
  EXPECT_TRUE(Active().empty());
  EXPECT_NEAR(icon->WorldPosition().x, own->WorldPosition().x, 0.5f);
  EXPECT_NEAR(icon->WorldPosition().y, own->WorldPosition().y, 0.5f);
  EXPECT_EQ(ui->GoldInFlight(), 0);
  EXPECT_EQ(ui->GoldToShow(data.playerInfo.gold, 950), 1000);
}

// The banner crosses the board opaque on every frame, so no tile's number shows through its
// words: it slides in, stays where the template puts it and slides out, then is hidden.
TEST_F(RewardShowUITest, TheLevelBannerIsNeverTranslucent) {
  engine::Node* banner = Place(ui->GetNode(), "Banner", {360, 640});
  // Replaces the rect that Place gave: the banner now hangs from the centre of the canvas, so x =
  // 0 is its resting place, negative x is left of it and positive x right.
  banner->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 112}, {0, -10}});
  auto* fader = banner->AddComponent<engine::GroupFader>();
  banner->AddComponent<engine::Image>();
  banner->CreateChild("Text")->AddComponent<engine::Label>();
  banner->SetActive(false);
  ui->mLevelBanner = banner;
  // The second pass shows that the banner can be used again after it has hidden itself.
  for (const char* text : {"Level 41", "Level 42"}) {
    SCOPED_TRACE(text);
    ui->ShowBanner(text);
    EXPECT_EQ(banner->GetComponentInChildren<engine::Label>()->Text(), text);
    float leftmost = 1e9f, rightmost = -1e9f;
    bool home = false;
    double shown = 0;
    // Each position is sampled before its frame runs, so the first sample is the one ShowBanner
    // leaves. The 3 s limit ends the loop if the banner never hides, and the check on `shown` then
    // fails.
    for (; banner->ActiveSelf() && shown < 3; shown += kStep) {
      EXPECT_EQ(fader->Alpha(), 1.0f) << "at " << shown << " s";
      const float x = banner->AnchoredPosition().x;
      leftmost = std::min(leftmost, x);
      rightmost = std::max(rightmost, x);
      // An exact comparison is enough, because the banner has to rest at its place and not just
      // pass near it.
      home = home || x == 0.0f;
      Frames(1, kStep);
    }
    EXPECT_NEAR(shown, 1.05, 0.05);
    EXPECT_LT(leftmost, -400.0f) << "in from the left";
    EXPECT_GT(rightmost, 400.0f) << "out to the right";
    EXPECT_TRUE(home);
    EXPECT_EQ(banner->AnchoredPosition(), glm::vec2(0, -10)) << "back in place for the next one";
  }
}

TEST_F(RewardShowUITest, FlightsInOneFrameTakeTwoImagesAndLaterOnesReuseTheFirstFree) {
  ui->showFlyReward(RewardType::Gold, 5, *start);
  // No frame runs between the two calls, so the first image is still busy and the second flight
  // needs another.
  ui->showFlyReward(RewardType::Gold, 6, glm::vec3(100, 300, 0));
  ASSERT_EQ(ui->mFlyDollars.size(), 2u);
  EXPECT_EQ(Amount(ui->mFlyDollars[0].Get()), "5");
  EXPECT_EQ(Amount(ui->mFlyDollars[1].Get()), "6");
  RunTo(2.0);
  EXPECT_EQ(ui->mFlyDollars.size(), 2u) << "the icons reuse the images the amounts left";
  EXPECT_TRUE(Active().empty());

  ui->showFlyReward(RewardType::Dollar, 7, *start);
  ASSERT_EQ(Active().size(), 1u);
  // Both images are free here, and the lowest in the pool is taken, with no third one made.
  EXPECT_EQ(Active()[0], ui->mFlyDollars[0].Get());
  EXPECT_EQ(ui->mFlyDollars.size(), 2u);
}

TEST_F(RewardShowUITest, TheCurveEndsAtTheTargetWithEveryPointAtZeroDepth) {
  // Both ends have a depth other than zero, so a path that carried z along would fail the check
  // below.
  const glm::vec3 from(100, 200, 35), to(600, 1200, -4);
  const std::vector<glm::vec3> points = RewardShowUI::CalcBezierPath(from, to);
  ASSERT_EQ(points.size(), 7u);
  for (const glm::vec3& p : points)
    EXPECT_EQ(p.z, 0.0f);
  EXPECT_FLOAT_EQ(points.back().x, 600);
  EXPECT_FLOAT_EQ(points.back().y, 1200);
  // A quadratic curve, start, control, end: at t = 0.5 the weights are 0.25, 0.5 and 0.25, giving
  // 0 + 5 + 5 = 10. The next line uses uneven weights, 2.25 + 3 = 5.25, so swapped arguments would
  // show.
  EXPECT_FLOAT_EQ(RewardShowUI::Bezier(0, 10, 20, 0.5f), 10);
  EXPECT_FLOAT_EQ(RewardShowUI::Bezier(4, 8, 0, 0.25f), 0.5625f * 4 + 0.375f * 8);
}

TEST_F(RewardShowUITest, TheInstanceIsThePopupUntilItGoes) {
  EXPECT_EQ(RewardShowUI::Instance(), ui);
  // This frees the popup and its children, so `ui`, `goldPos`, `dollarPos` and `start` dangle from
  // here on and must not be followed.
  engine::World::DestroyImmediate(&ui->GetNode());
  EXPECT_EQ(RewardShowUI::Instance(), nullptr);
}

// The shipped window: its sprites and targets resolve, the targets lie in the HUD's top strip
// (gold left of dollars) and its fly image has a picture and an amount label.
TEST(ShippedRewardShowUITest, TemplateResolvesItsSpritesTargetsAndFlyImage) {
  // There is no fixture here to register anything, and the template can only build components
  // whose kinds are registered, the popup's own included.
  engine::RegisterEngineComponents();
  RewardShowUI::Register(engine::ComponentRegistry::Instance());
  engine::App app;
  std::unique_ptr<engine::Node> root = engine::Template::Instantiate("UI/RewardShowUI");
  ASSERT_NE(root, nullptr);
  auto* ui = root->GetComponent<RewardShowUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->mGoldSprite, nullptr);
  ASSERT_NE(ui->mDollarSprite, nullptr);
  EXPECT_EQ(ui->mGoldSprite->name, "icon_gold");
  EXPECT_EQ(ui->mDollarSprite->name, "icon_dollar");
  // Only ownership moves, so `ui` still points to the same component. The world rects are read
  // after the root has joined the world.
  app.GetWorld().AddRoot(std::move(root));
  const engine::Rect gold = ui->mGoldPos->WorldRect();
  const engine::Rect dollar = ui->mDollarPos->WorldRect();
  // A rect's y is its lower edge, so the whole target must lie within the top 160 units.
  for (const engine::Rect& target : {gold, dollar})
    EXPECT_GT(target.y, engine::kDesignCanvasSize.y - 160) << "in the top strip";
  EXPECT_LT(gold.x, dollar.x);

  std::unique_ptr<engine::Node> fly = engine::Template::Instantiate(ui->mFlyDollarTemplete);
  ASSERT_NE(fly, nullptr);
  EXPECT_NE(fly->GetComponent<engine::Image>(), nullptr);
  EXPECT_NE(fly->GetComponentInChildren<engine::Label>(true), nullptr);
}

}  // namespace
