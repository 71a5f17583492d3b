/*
 * Checks the tweeners in two ways: the static easing functions against independently written
 * curves, and live tweeners stepped frame by frame in a widget scene. The curve half builds each
 * expected value from a table of in and out curves, joined into the two combined forms, and walks
 * the method numbers in step with that table. The live half adds components to a node, advances
 * the scene, and then looks at factors, finish callbacks, by-name messages, written targets and
 * captured log errors. State is read between steps, so the order of setup, stepping and checking
 * matters in these tests.
 */
#include "widgets/UITweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "widgets/TweenAlpha.h"
#include "widgets/TweenPosition.h"
#include "widgets/TweenSliderValue.h"
#include "widgets/WidgetScene.h"

namespace {

using engine::Node;
using Method = UITweener::Method;
using Style = UITweener::Style;

// The curves straight from their textbook forms, in double precision.
using Curve = std::function<double(double)>;
constexpr double kPi = std::numbers::pi;

// One easing family as its two basic curves over 0..1. InOut and OutIn below derive the combined
// forms from them, using the name to pick out families that do not follow the general rule.
struct Family {
  const char* name;
  Curve in;
  Curve out;
};

// Four parabolas that meet at height 1, since 7.5625 is 2.75 squared. For example, v = 0.5 falls
// in the second piece: 7.5625 * (0.5 - 0.54545)^2 + 0.75 = 0.765625.
double BounceOut(double v) {
  if (v < 1 / 2.75)
    return 7.5625 * v * v;
  if (v < 2 / 2.75)
    return 7.5625 * std::pow(v - 1.5 / 2.75, 2) + 0.75;
  if (v < 2.5 / 2.75)
    return 7.5625 * std::pow(v - 2.25 / 2.75, 2) + 0.9375;
  return 7.5625 * std::pow(v - 2.625 / 2.75, 2) + 0.984375;
}

// The row order is part of the test: methods are numbered from 6 in this order, four to a family,
// so a row moved or inserted shifts the expectations of those after it.
const std::vector<Family>& Families() {
  // Static storage lets the lambdas below use these values without capturing them.
  static const double p = 0.3, s = p / 4, back = 1.70158;
  static const std::vector<Family> families = {
      {"Quad", [](double v) { return v * v; }, [](double v) { return 1 - (1 - v) * (1 - v); }},
      {"Expo", [](double v) { return v == 0 ? 0 : std::pow(2, 10 * (v - 1)); },
       [](double v) { return v == 1 ? 1 : 1 - std::pow(2, -10 * v); }},
      {"Cubic", [](double v) { return v * v * v; },
       [](double v) { return std::pow(v - 1, 3) + 1; }},
      {"Quart", [](double v) { return std::pow(v, 4); },
       [](double v) { return 1 - std::pow(v - 1, 4); }},
      {"Quint", [](double v) { return std::pow(v, 5); },
       [](double v) { return std::pow(v - 1, 5) + 1; }},
      {"Circ", [](double v) { return 1 - std::sqrt(1 - v * v); },
       [](double v) { return std::sqrt(1 - (v - 1) * (v - 1)); }},
      {"Sine", [](double v) { return 1 - std::cos(v * kPi / 2); },
       [](double v) { return std::sin(v * kPi / 2); }},
      {"Elastic",
       [](double v) {
         // With s a quarter of the period p, the sine is at its peak when v is 1, so the formula
         // itself ends at 1 and the test for 1 only makes that exact.
         return v == 1 ? 1 : -std::pow(2, 10 * (v - 1)) * std::sin(((v - 1) - s) * 2 * kPi / p);
       },
       [](double v) {
         // Here the end has to be a special case: at v = 1 the formula leaves 2^-10 * 0.5 on top,
         // giving about 1.00049, which is outside the tolerance of 2e-5.
         return v == 1 ? 1 : std::pow(2, -10 * v) * std::sin((v - s) * 2 * kPi / p) + 1;
       }},
      {"Bounce", [](double v) { return 1 - BounceOut(1 - v); }, BounceOut},
      {"Back", [](double v) { return v * v * ((back + 1) * v - back); },
       [](double v) { return std::pow(v - 1, 2) * ((back + 1) * (v - 1) + back) + 1; }},
  };
  return families;
}

// The general rule, on the last line, squeezes the in curve into the first half and the out curve
// into the second. Sine, Elastic and Back return before it with forms of their own.
double InOut(const Family& f, double u) {
  const std::string name = f.name;
  // Sine runs the other way round from the rest: its first half is the out curve and its second
  // the in curve, so it matches OutIn. At u = 0.25 it gives 0.354, and at 0.75 it gives 0.646.
  if (name == "Sine")
    return u < 0.5 ? 0.5 * std::sin(kPi * u) : 1 - 0.5 * std::cos(kPi * (2 * u - 1) / 2);
  if (name == "Elastic") {
    const double p = 0.45, s = p / 4, t = 2 * u;
    // Without this the last value would be about 0.99992, because the decaying wave has not died
    // out at t = 2.
    if (t == 2)
      return 1;
    const double wave = std::sin(((t - 1) - s) * 2 * kPi / p);
    return t < 1 ? -0.5 * std::pow(2, 10 * (t - 1)) * wave
                 : 0.5 * std::pow(2, -10 * (t - 1)) * wave + 1;
  }
  if (name == "Back") {
    // The combined curve has a larger overshoot constant than the single ones, about 2.595, so it
    // cannot be built from f.in and f.out. At u = 0.25 it gives about -0.0997.
    const double s = 1.70158 * 1.525, t = 2 * u;
    return t < 1 ? 0.5 * t * t * ((s + 1) * t - s)
                 : 0.5 * (std::pow(t - 2, 2) * ((s + 1) * (t - 2) + s) + 2);
  }
  if (name == "Expo" && (u == 0 || u == 1))
    return u;
  return u < 0.5 ? 0.5 * f.in(2 * u) : 0.5 + 0.5 * f.out(2 * u - 1);
}

double OutIn(const Family& f, double u) {
  // Exactly 0.5 belongs to the second half. That shows for Elastic, whose in curve starts at about
  // -0.00049: the result is 0.49976, not 0.5.
  return u < 0.5 ? 0.5 * f.out(2 * u) : 0.5 + 0.5 * f.in(2 * u - 1);
}

TEST(UITweenerEaseTest, EveryMethodFollowsItsFormulaAtZeroHalfAndOne) {
  // The quarter points do most of the telling apart, since at 0, 0.5 and 1 many of the combined
  // curves share the same values.
  for (const double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    // The first six methods are all expected to return the factor unchanged.
    for (int m = 0; m < 6; ++m) {
      SCOPED_TRACE("method " + std::to_string(m) + " at " + std::to_string(u));
      EXPECT_NEAR(UITweener::Ease(static_cast<Method>(m), static_cast<float>(u)), u, 1e-6);
    }
    int method = 6;
    for (const Family& f : Families()) {
      // Within a family the method numbers run out, in, in-out, out-in, so this order must match
      // the enum.
      const double expected[] = {f.out(u), f.in(u), InOut(f, u), OutIn(f, u)};
      for (const double e : expected) {
        SCOPED_TRACE(std::string(f.name) + " method " + std::to_string(method) + " at " +
                     std::to_string(u));
        EXPECT_NEAR(UITweener::Ease(static_cast<Method>(method), static_cast<float>(u)), e, 2e-5);
        ++method;
      }
    }
    // Ten families of four after the first six: 6 + 40 = 46. A family added to or dropped from the
    // table fails here.
    EXPECT_EQ(method, 46);
  }
}

TEST(UITweenerEaseTest, TheShapesThatSetTheFamiliesApart) {
  EXPECT_NEAR(UITweener::Ease(Method::SineEaseInOut, 0.25f), 0.5 * std::sin(kPi / 4), 1e-6)
      << "fast at both ends, above the straight line at a quarter";
  float lowest = 1;
  for (int i = 0; i <= 100; ++i)
    lowest = std::min(lowest, UITweener::Ease(Method::BackEaseIn, static_cast<float>(i) / 100));
  // The curve bottoms out at about -0.1, near 0.42, so steps of a hundredth are fine enough to
  // catch it.
  EXPECT_LT(lowest, 0) << "BackEaseIn dips below the start";
  EXPECT_GT(UITweener::Ease(Method::BackEaseOut, 0.6f), 1) << "BackEaseOut overshoots";
  EXPECT_FLOAT_EQ(UITweener::Ease(Method::ExpoEaseInOut, 0), 0);
  EXPECT_FLOAT_EQ(UITweener::Ease(Method::ExpoEaseInOut, 1), 1);
  // Half the duration gives 0.5 squared, so 10 + 20 * 0.25 = 15.
  EXPECT_FLOAT_EQ(UITweener::QuadEaseIn(1, 10, 20, 2), 15) << "(t, b, c, d) scale the curve";
  // Unclamped, time 3 of 2 would give 10 + 20 * 1.5 = 40.
  EXPECT_FLOAT_EQ(UITweener::Linear(3, 10, 20, 2), 30) << "time past the duration is the end";
}

// A tweener that records the factors it is asked to write.
class RecordingTweener : public UITweener {
 public:
  std::vector<std::pair<float, bool>> samples;

 protected:
  void OnUpdate(float factor, bool isFinished) override {
    samples.emplace_back(factor, isFinished);
  }
};

// Hears the by-name finish message.
class FinishListener : public engine::Component {
 public:
  std::vector<UITweener*> heard;
  bool OnMessage(std::string_view message, const std::any& argument) override {
    if (message != "OnTweenDone")
      return false;
    // The cast throws unless the argument holds exactly a UITweener*, so a sender that passed a
    // pointer to a derived type would fail the test.
    heard.push_back(std::any_cast<UITweener*>(argument));
    return true;
  }
};

class UITweenerTest : public ::testing::Test {
 protected:
  // Each call adds another tweener to the same node; earlier ones stay there.
  RecordingTweener* Add(float duration, Style style) {
    auto* tweener = node->AddComponent<RecordingTweener>();
    tweener->duration = duration;
    tweener->style = style;
    return tweener;
  }

  // Must stay declared before node, whose initialiser builds the rectangle in this scene.
  test::WidgetScene scene;
  Node* node = scene.Rect("Tweened");
};

TEST_F(UITweenerTest, PingPongTurnsAtBothEndsAndNeverFinishes) {
  RecordingTweener* tweener = Add(1.0f, Style::PingPong);
  int finishes = 0;
  tweener->onFinish.Add([&](UITweener*) { ++finishes; });
  float highest = 0;
  bool fell = false;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    scene.Step();
    const float f = tweener->tweenFactor();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    highest = std::max(highest, f);
    // Counts a fall only after the factor has been near the top, so the low values at the start do
    // not pass for one.
    fell = fell || (highest > 0.99f && f < 0.5f);
  }
  EXPECT_GT(highest, 0.98f);
  EXPECT_TRUE(fell);
  EXPECT_TRUE(tweener->Enabled());
  EXPECT_EQ(finishes, 0);

  // Exactly at and just past each end.
  struct Case {
    float factor;
    // Only the sign is used: a negative amount plays the tweener in reverse first.
    float amount;
    float expectFactor;
    bool expectTurn;
  };
  // Past an end, the part beyond the whole number is taken back off: 1.25 becomes 1 - 0.25 = 0.75.
  // A factor of 2 has no such part and lands on 1, yet still turns, while exactly 1 or 0 does not.
  for (const Case c :
       {Case{1.0f, 1, 1.0f, false}, Case{1.25f, 1, 0.75f, true}, Case{2.0f, 1, 1.0f, true},
        Case{0.0f, -1, 0.0f, false}, Case{-0.25f, -1, 0.25f, true}}) {
    SCOPED_TRACE(c.factor);
    RecordingTweener* t = Add(1.0f, Style::PingPong);
    scene.Step();
    if (c.amount < 0)
      t->PlayReverse();
    t->SetFactor(c.factor);
    // Read after PlayReverse, so a difference later can come only from the turn.
    const float before = t->amountPerDelta();
    scene.app.Step(0.0);  // a frame that adds nothing: only the turn rule acts
    EXPECT_NEAR(t->tweenFactor(), c.expectFactor, 1e-6f);
    EXPECT_EQ(t->amountPerDelta() != before, c.expectTurn);
  }
}

TEST_F(UITweenerTest, OnceEndsAtOneFinishedAndDisabledAndReversesBackToZero) {
  RecordingTweener* tweener = Add(0.5f, Style::Once);
  std::vector<float> finishedAt;
  tweener->onFinish.Add([&](UITweener* t) { finishedAt.push_back(t->tweenFactor()); });
  scene.Step(40);
  // Comparing the whole list checks two things at once: a single finish, and a factor of exactly 1
  // when it was reported.
  ASSERT_EQ(finishedAt, std::vector<float>{1.0f});
  EXPECT_FALSE(tweener->Enabled());
  EXPECT_EQ(tweener->samples.back(), std::make_pair(1.0f, true));

  // The tweener is disabled by now, so this also shows that playing in reverse starts it again,
  // with the same callback still attached.
  tweener->PlayReverse();
  scene.Step(40);
  EXPECT_EQ(finishedAt, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(tweener->samples.back(), std::make_pair(0.0f, true));
}

TEST_F(UITweenerTest, ARunningTweenerKeepsAnIdleWindowAwakeUntilItEnds) {
  Add(0.5f, Style::Once);
  scene.Step();
  EXPECT_EQ(scene.app.IdleWait(), 0.0);
  scene.Step(40);
  EXPECT_EQ(scene.app.IdleWait(), engine::App::kNever);
}

TEST_F(UITweenerTest, ADurationOfZeroOrLessFinishesOnTheFirstStepAfterTheDelay) {
  for (const float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    RecordingTweener* tweener = Add(duration, Style::Once);
    tweener->delay = 0.1f;
    int finishes = 0;
    tweener->onFinish.Add([&](UITweener*) { ++finishes; });
    scene.Step(3);
    EXPECT_EQ(finishes, 0) << "still in its delay";
    scene.Step(5);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(tweener->samples.back(), std::make_pair(1.0f, true));
  }
  // The fader has to exist before Begin, because the alpha is checked with no frame in between.
  auto* alpha = node->AddComponent<engine::GroupFader>();
  TweenAlpha* fade = TweenAlpha::Begin(node, 0.0f, 0.25f);
  EXPECT_FLOAT_EQ(alpha->Alpha(), 0.25f) << "Begin with no duration is at its end at once";
  EXPECT_FALSE(fade->Enabled());
}

TEST_F(UITweenerTest, BeginReusesTheFirstTweenerOfGroupZeroOnly) {
  // Added first, so a search that ignored the group would find this one.
  auto* grouped = node->AddComponent<TweenPosition>();
  grouped->tweenGroup = 1;
  TweenPosition* first = TweenPosition::Begin(node, 1.0f, {50, 0, 0});
  EXPECT_NE(first, grouped) << "a tweener of another group is never taken";
  EXPECT_EQ(first->tweenGroup, 0);
  // These settings are changed so that the second Begin shows which it resets and which it keeps.
  first->style = Style::Loop;
  first->callWhenFinished = "OnTweenDone";
  first->method = Method::QuadEaseOut;
  TweenPosition* again = TweenPosition::Begin(node, 2.0f, {80, 0, 0});
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->style, Style::Once) << "Begin resets the style";
  EXPECT_TRUE(again->callWhenFinished.empty());
  EXPECT_EQ(again->method, Method::QuadEaseOut) << "and keeps the method";
  EXPECT_FLOAT_EQ(again->to.x, 80);
  EXPECT_EQ(grouped->to, glm::vec3(0.0f));
}

TEST_F(UITweenerTest, CurrentIsTheFinishingTweenerOnlyWhileItsNotificationsRun) {
  auto* listener = node->AddComponent<FinishListener>();
  RecordingTweener* tweener = Add(0.2f, Style::Once);
  tweener->eventReceiver = node;
  tweener->callWhenFinished = "OnTweenDone";
  std::vector<UITweener*> currentSeen;
  int notified = 0;
  tweener->onFinish.Add([&](UITweener* t) {
    ++notified;
    currentSeen.push_back(UITweener::Current());
    // Starting it again from its own notification must not notify it a second time, nested.
    t->ResetToBeginning();
    // With no duration the restarted run could finish at once, which is what would make a nested
    // notification possible.
    t->duration = 0;
    t->Play();
  });
  EXPECT_EQ(UITweener::Current(), nullptr);
  scene.Step(30);
  EXPECT_EQ(listener->heard, std::vector<UITweener*>{tweener});
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(currentSeen, std::vector<UITweener*>{tweener});
  EXPECT_EQ(UITweener::Current(), nullptr);

  // A name nobody answers is no error.
  engine::LogCapture log;
  tweener->callWhenFinished = "NobodyAnswers";
  // The callback above left the duration at 0, so it is set again to give this run some length.
  tweener->duration = 0.1f;
  tweener->ResetToBeginning();
  tweener->Play();
  scene.Step(10);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(UITweenerTest, AMissingTargetDoesNothingAndIsLoggedOnce) {
  engine::LogCapture log;
  Node* plain = scene.World().CreateRoot("Plain");
  auto* fade = plain->AddComponent<TweenAlpha>();
  // Looping keeps the tweeners running for all the frames below, so a complaint made every frame
  // or every pass would be counted.
  fade->style = Style::Loop;
  auto* bar = plain->AddComponent<TweenSliderValue>();
  bar->style = Style::Loop;
  auto* anchored = plain->AddComponent<TweenAnchoredPosition>();
  anchored->style = Style::Loop;
  anchored->to = {50, 50, 0};
  scene.Step(120);
  EXPECT_FLOAT_EQ(fade->value(), 0);
  EXPECT_EQ(plain->LocalPosition(), glm::vec3(0.0f));
  // One error for each of the three tweeners over 120 frames.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no GroupFader"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no Slider"));
}

TEST_F(UITweenerTest, PositionTweenersWriteTheirOwnKindOfPosition) {
  struct Case {
    UITweener* tweener;
    std::function<glm::vec3()> read;
  };
  Node* a = scene.Rect("A");
  Node* b = scene.Rect("B");
  a->SetLocalPosition({0, 0, 5});
  auto* anchored = TweenAnchoredPosition::Begin(a, 1.0f, {40, 20, 9});
  auto* world = TweenWorldPosition::Begin(b, 1.0f, b->WorldPosition() + glm::vec3(0, 30, 0));
  scene.Step(61);
  EXPECT_EQ(a->AnchoredPosition(), glm::vec2(40, 20));
  EXPECT_FLOAT_EQ(a->LocalPosition().z, 5) << "the anchored kind is 2-D";
  EXPECT_FALSE(anchored->Enabled());
  // Rect places the node at (360, 640), and the target was 30 above its starting world position.
  EXPECT_NEAR(b->WorldRect().Center().y, 640 + 30, 1e-3);
  EXPECT_FALSE(world->Enabled());
}

TEST_F(UITweenerTest, ASliderTweenRunsOverSeveralBarsAndReportsTheWholeValue) {
  auto* slider = node->AddComponent<engine::Slider>();
  slider->SetValueWithoutNotify(0.5f);
  TweenSliderValue* tween = TweenSliderValue::Begin(node, 1.0f, 4.25f);
  // Set after Begin and before the first frame, so the run goes from 2.5 to 4.25 instead of
  // starting from the slider's own value.
  tween->from = 2.5f;
  std::vector<float> whole;
  float fullest = 0;
  tween->onValueUpdate.Add([&](float v) {
    whole.push_back(v);
    fullest = std::max(fullest, slider->Value());
  });
  scene.Step(70);
  EXPECT_FLOAT_EQ(whole.back(), 4.25f);
  // The bar shows only the fraction of the whole value: 4.25 leaves 0.25.
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-5);
  // The bar gets nearly full before it wraps, rather than being scaled over the whole range.
  EXPECT_GT(fullest, 0.9f);
  int wraps = 0;
  for (size_t i = 1; i < whole.size(); ++i)
    wraps += std::floor(whole[i]) != std::floor(whole[i - 1]) ? 1 : 0;
  EXPECT_EQ(wraps, 2) << "past 3 and past 4";
}

}  // namespace
