/*
 * Plays tweens one simulated frame at a time and compares the value, the recorded callbacks and
 * the tween's handle after a known number of frames. Most tests tween the fixture's `value_`
 * through a getter and a setter, while completions and rewinds add lines to `log_`; a test that
 * loops over cases resets what it reads between them. Tweens are followed through handles, because
 * a finished tween is removed unless auto kill is off. Node placement, paths and typed text have
 * their own tests. The tests written with TEST create no app, and the last one depends on that.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"

namespace {

using engine::Ease;
using engine::Handle;
using engine::LoopType;
using engine::Tweens;

// Twenty frames make one second and ten make half a second; the frame counts below are worked out
// from this.
constexpr double kStep = 0.05;

// An app with one node, driven frame by frame on the simulated clock; `log_` records callbacks.
class TweenTest : public testing::Test {
 protected:
  void Frames(int count, double dt = kStep) {
    for (int i = 0; i < count; ++i)
      app_.Step(dt);
  }
  // A tween of `value_` from 0 to `end`, linear unless eased otherwise, recording its callbacks
  // under `name`.
  engine::FloatTween& Track(const std::string& name, float end, float duration) {
    // No start value is passed: the getter supplies it when the tween first plays. Both lambdas
    // use the fixture, so the tween must not be stepped after the fixture is gone.
    engine::FloatTween& tween = Tweens::To<float>(
        [this] { return value_; }, [this](const float& v) { value_ = v; }, end, duration);
    // With linear easing the value is proportional to the frames played, which keeps the expected
    // numbers simple.
    tween.SetEase(Ease::Linear)
        .OnComplete([this, name] { log_.push_back(name + " complete"); })
        .OnRewind([this, name] { log_.push_back(name + " rewind"); });
    return tween;
  }

  // Declared before `node_`, whose initializer already asks this app for its world.
  engine::App app_;
  engine::Node& node_ = *app_.GetWorld().CreateRoot("Target");
  float value_ = 0;
  std::vector<std::string> log_;
};

TEST_F(TweenTest, DefaultEaseOutQuadIsThreeQuartersOfTheWayAtHalfTime) {
  // No easing is set, so the default applies. Five frames are half of 0.5 s, and ease-out gives 1
  // - 0.5 * 0.5 = 0.75.
  Tweens::To<float>([this] { return value_; }, [this](const float& v) { value_ = v; }, 1.0f, 0.5f);
  Frames(5);  // 0.25 s
  EXPECT_NEAR(value_, 0.75f, 1e-4);
}

TEST_F(TweenTest, EasesShapeTheWay) {
  struct Case {
    Ease ease;
    float atQuarter;
  };
  // At a quarter of the time: in-quad is 0.25² = 0.0625, out-quad 1 - 0.75² = 0.4375, and
  // in-out-quad 2 * 0.25² = 0.125.
  for (const Case& c : {Case{Ease::Linear, 0.25f}, Case{Ease::InQuad, 0.0625f},
                        Case{Ease::OutQuad, 0.4375f}, Case{Ease::InOutQuad, 0.125f}}) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    value_ = 0;
    Track("t", 1.0f, 1.0f).SetEase(c.ease);
    Frames(5);
    EXPECT_NEAR(value_, c.atQuarter, 1e-4);
    // Brings the tween to its full second, so it is removed and the next case has `value_` to
    // itself.
    Frames(15);
    EXPECT_FLOAT_EQ(value_, 1.0f);
  }
}

TEST_F(TweenTest, CompletesOnceAtItsDurationAndIsKilledUnlessKept) {
  // Both tweens write the same numbers to `value_`, so only the names in the log and the handles
  // tell them apart.
  Handle<engine::Tween> killed = &Track("a", 10.0f, 0.5f);
  Handle<engine::Tween> kept = &Track("b", 10.0f, 0.5f).SetAutoKill(false);
  // Nine frames are 0.45 s, one frame short of the end.
  Frames(9);
  EXPECT_TRUE(log_.empty());
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"a complete", "b complete"}));
  EXPECT_FLOAT_EQ(value_, 10.0f);
  EXPECT_TRUE(killed.IsNone());
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->IsComplete());
  // The kept tween sits at its end through further frames and must not report completion again.
  Frames(10);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(TweenTest, PlayBackwardsReachesTheStartAndCallsOnRewind) {
  // Auto kill has to be off: otherwise the tween would be gone on completion and could not be
  // played backwards.
  Handle<engine::Tween> tween = &Track("t", 10.0f, 1.0f).SetAutoKill(false);
  Frames(20);
  ASSERT_TRUE(tween->IsComplete());
  tween->PlayBackwards();
  Frames(10);
  EXPECT_NEAR(value_, 5.0f, 1e-4);
  EXPECT_EQ(log_, std::vector<std::string>{"t complete"});
  Frames(10);
  EXPECT_FLOAT_EQ(value_, 0.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"t complete", "t rewind"}));
  EXPECT_FALSE(tween->IsPlaying());
  // At the start, playing backwards again does nothing; forwards runs the whole way again.
  tween->PlayBackwards();
  EXPECT_FALSE(tween->IsPlaying());
  tween->PlayForward();
  Frames(20);
  EXPECT_FLOAT_EQ(value_, 10.0f);
  EXPECT_EQ(log_.back(), "t complete");
}

// Ten frames reach 5, four back at 0.5 a frame give 3, and four forward give 5 again. Neither end
// is reached, so no callback runs.
TEST_F(TweenTest, TurningAroundMidWayGoesOnFromWhereItIs) {
  Handle<engine::Tween> tween = &Track("t", 10.0f, 1.0f).SetAutoKill(false);
  Frames(10);
  tween->PlayBackwards();
  Frames(4);
  EXPECT_NEAR(value_, 3.0f, 1e-4);
  tween->PlayForward();
  Frames(4);
  EXPECT_NEAR(value_, 5.0f, 1e-4);
  EXPECT_TRUE(log_.empty());
}

TEST_F(TweenTest, KillLeavesTheValueOrCompletesIt) {
  struct Case {
    bool complete;
    float value;
    std::vector<std::string> log;
  };
  // Eight frames reach 4. A plain kill leaves it there in silence; a completing kill jumps to 10
  // and runs OnComplete.
  for (const Case& c : {Case{false, 4.0f, {}}, Case{true, 10.0f, {"t complete"}}}) {
    SCOPED_TRACE(c.complete);
    value_ = 0;
    log_.clear();
    Handle<engine::Tween> tween = &Track("t", 10.0f, 1.0f);
    Frames(8);
    tween->Kill(c.complete);
    EXPECT_TRUE(tween.IsNone());
    // Enough frames to finish the tween had it survived, so a late write or callback would show.
    Frames(20);
    EXPECT_NEAR(value_, c.value, 1e-4);
    EXPECT_EQ(log_, c.log);
  }
}

TEST_F(TweenTest, TweenOnADestroyedNodeStopsWithoutCallbacks) {
  int calls = 0;
  // Both callbacks raise the same counter, so one number shows that neither runs after the node is
  // gone.
  Handle<engine::Tween> tween = &Tweens::LocalMove(node_, {100, 0, 0}, 1.0f)
                                     .OnUpdate([&calls] { ++calls; })
                                     .OnComplete([&calls] { ++calls; });
  Frames(2);
  ASSERT_EQ(calls, 2);
  // `node_` is a dangling reference from here on; nothing below may use it.
  engine::World::DestroyImmediate(&node_);
  Frames(40);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(tween.IsNone());
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  struct Case {
    int loops;
    LoopType type;
    int frames;
    float value;
    bool complete;
  };
  // One loop is 20 frames. After 25 frames the second loop is a quarter done: Restart gives 0.25,
  // Yoyo runs back and gives 0.75. An even number of Yoyo loops ends at the start, hence 0 after
  // two. Frame 405 is five frames into the 21st loop, which runs forwards again. OnComplete waits
  // for the last loop and never comes for an endless tween.
  const Case cases[] = {
      {3, LoopType::Restart, 25, 0.25f, false},
      {3, LoopType::Yoyo, 25, 0.75f, false},
      {3, LoopType::Yoyo, 45, 0.25f, false},
      {3, LoopType::Yoyo, 60, 1.0f, true},
      {2, LoopType::Yoyo, 40, 0.0f, true},
      {engine::Tween::kEndless, LoopType::Yoyo, 405, 0.25f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << " loops, " << c.frames << " frames");
    value_ = 0;
    log_.clear();
    Handle<engine::Tween> tween = &Track("t", 1.0f, 1.0f).SetLoops(c.loops, c.type);
    Frames(c.frames);
    EXPECT_NEAR(value_, c.value, 1e-4);
    EXPECT_EQ(!log_.empty(), c.complete);
    // Cases that stop early leave a live tween, which would go on writing `value_` during the next
    // case.
    if (tween)
      tween->Kill();
  }
}

TEST_F(TweenTest, KillingAnEndlessTweenWithCompletionLeavesItsEndValue) {
  Handle<engine::Tween> tween =
      &Track("t", 1.0f, 1.0f).SetLoops(engine::Tween::kEndless, LoopType::Restart);
  Frames(30);
  EXPECT_NEAR(value_, 0.5f, 1e-4);
  // An endless tween has no last loop, so completing it means taking the end value of a loop and
  // calling OnComplete once.
  tween->Kill(true);
  EXPECT_FLOAT_EQ(value_, 1.0f);
  EXPECT_EQ(log_, std::vector<std::string>{"t complete"});
}

TEST_F(TweenTest, PathPassesThroughItsPointsFromWhereTheNodeStarts) {
  const std::vector<glm::vec3> points = {{100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  node_.SetLocalPosition({0, 0, 0});
  Tweens::Path(node_, points, 1.0f, 10).SetEase(Ease::Linear);
  node_.SetLocalPosition({-50, 0, 0});  // the path starts where the node is when it first plays
  // Starts far beyond any real distance, so the first frame replaces it.
  std::vector<float> nearest(points.size(), 1e9f);
  float nearestStart = 1e9f;
  // The straight legs add up to 350 units, so a thousand steps average a little over 0.35 units. A
  // node passing through a point may therefore miss it slightly between two frames, and 0.5 allows
  // for that.
  for (int i = 0; i < 1000; ++i) {
    app_.Step(0.001);
    for (size_t p = 0; p < points.size(); ++p)
      nearest[p] = std::min(nearest[p], glm::distance(node_.WorldPosition(), points[p]));
    nearestStart = std::min(nearestStart, glm::distance(node_.WorldPosition(), {-50, 0, 0}));
  }
  for (size_t p = 0; p < points.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_LT(nearest[p], 0.5f);
  }
  EXPECT_LT(nearestStart, 0.5f);
  EXPECT_NEAR(glm::distance(node_.WorldPosition(), points.back()), 0.0f, 1e-3);
}

TEST_F(TweenTest, PathCurvesThroughItsCorners) {
  const engine::CatmullRomPath path({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 10);
  EXPECT_GT(path.Length(), 200.0f);  // longer than the straight legs: it bulges past the corner
  EXPECT_EQ(path.PointAt(0.0f), glm::vec3(0, 0, 0));
  EXPECT_EQ(path.PointAt(1.0f), glm::vec3(100, 100, 0));
  // A path without points yields the origin instead of reading from an empty list.
  EXPECT_EQ(engine::CatmullRomPath({}, 10).PointAt(0.5f), glm::vec3(0.0f));
}

TEST_F(TweenTest, ChangeEndValueMidWay) {
  struct Case {
    bool snapStart;
    float afterChange;
  };
  // Linear 0 -> 10 over 1 s; at 0.5 s the end becomes 20; one more frame (0.55 of the way).
  for (const Case& c : {Case{false, 11.0f}, Case{true, 5.0f + 0.55f * 15.0f}}) {
    SCOPED_TRACE(c.snapStart);
    value_ = 0;
    log_.clear();
    Handle<engine::FloatTween> tween = &Track("t", 10.0f, 1.0f);
    Frames(10);
    // Without the snap the start stays 0, giving 0.55 * 20 = 11. With it the start becomes the
    // current 5, giving 5 + 0.55 * 15 = 13.25. The time already played counts in both cases, so
    // nine more frames finish the tween.
    tween->ChangeEndValue(20.0f, c.snapStart);
    Frames(1);
    EXPECT_NEAR(value_, c.afterChange, 1e-3);
    Frames(9);
    EXPECT_FLOAT_EQ(value_, 20.0f);
    EXPECT_EQ(log_, std::vector<std::string>{"t complete"});
  }
}

TEST_F(TweenTest, RestartRunsAgainFromTheFirstStartValue) {
  Handle<engine::FloatTween> tween = &Track("t", 10.0f, 1.0f).SetAutoKill(false);
  Frames(20);
  // Restart writes the start value at once, before a frame has run. The end set just before it
  // holds for the new run, so half way is 15.
  tween->ChangeEndValue(30.0f).Restart();
  EXPECT_FLOAT_EQ(value_, 0.0f);
  Frames(10);
  EXPECT_NEAR(value_, 15.0f, 1e-3);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstPlays) {
  node_.SetLocalScale(glm::vec3(5.0f));
  // Paused before its first frame, so the scale of 5 is never taken as the start. After the reset
  // to 0, a quarter of the way to 1 is 0.25; a start of 5 would have given 4.
  Handle<engine::Tween> grow =
      &Tweens::Scale(node_, glm::vec3(1.0f), 1.0f).SetEase(Ease::Linear).SetAutoKill(false).Pause();
  Frames(5);
  EXPECT_EQ(node_.LocalScale(), glm::vec3(5.0f));
  node_.SetLocalScale(glm::vec3(0.0f));
  grow->PlayForward();
  Frames(5);
  EXPECT_NEAR(node_.LocalScale().x, 0.25f, 1e-4);

  value_ = 3;
  // The delay also postpones reading the start. Nine frames are 0.45 s, still inside it, so the 0
  // set next becomes the start. Six more frames leave 0.25 s of play: 13 * 0.25 = 3.25, where a
  // start of 3 would have given 5.5.
  Track("delayed", 13.0f, 1.0f).SetDelay(0.5f);
  Frames(9);
  EXPECT_FLOAT_EQ(value_, 3.0f);
  value_ = 0;
  Frames(6);
  EXPECT_NEAR(value_, 3.25f, 1e-3);
}

TEST_F(TweenTest, NodeTweensMoveTheirOwnPlacement) {
  // Anchored at the canvas's lower-left corner, so local, world and anchored positions agree.
  node_.SetRect(engine::RectLayout{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}});
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // Each case starts at position (7, 8, 0), scale 1, no rotation; `half` is where it stands at
  // half time, three quarters of the way with the default easing.
  struct Case {
    const char* name;
    // Stored, not run: the loop resets the node first and then calls it, so that each tween begins
    // from the same placement.
    std::function<void()> start;
    std::function<glm::vec3()> read;
    glm::vec3 half;
    glm::vec3 end;
  };
  const auto position = [&] { return node_.LocalPosition(); };
  // Rotation is compared by where it takes the x axis, since a quaternion and its negative stand
  // for the same turn.
  const auto xAxis = [&] { return node_.LocalRotation() * glm::vec3(1, 0, 0); };
  // Three quarters of the 90 degree turn.
  const float cos67 = std::cos(glm::radians(67.5f));
  const float sin67 = std::sin(glm::radians(67.5f));
  const glm::vec3 target(17, 28, 4);
  const glm::vec3 flat(17, 28, 0);
  const glm::vec3 scale(3, 5, 1);
  // As a quaternion a full turn equals no turn at all, so only a tween of the angles themselves
  // moves. Three quarters of it is 270 degrees, which points the x axis down.
  const glm::vec3 fullTurn(0, 0, 360);
  const Case cases[] = {
      {"AnchorPos",
       [&] { Tweens::AnchorPos(node_, glm::vec2(flat), 1); },
       position,
       {14.5, 23, 0},
       flat},
      {"AnchorPosY", [&] { Tweens::AnchorPosY(node_, 28, 1); }, position, {7, 23, 0}, {7, 28, 0}},
      {"LocalMove", [&] { Tweens::LocalMove(node_, target, 1); }, position, {14.5, 23, 3}, target},
      {"LocalMoveY", [&] { Tweens::LocalMoveY(node_, 28, 1); }, position, {7, 23, 0}, {7, 28, 0}},
      {"Move",
       [&] { Tweens::Move(node_, flat, 1); },
       [&] { return node_.WorldPosition(); },
       {14.5, 23, 0},
       flat},
      {"Scale",
       [&] { Tweens::Scale(node_, scale, 1); },
       [&] { return node_.LocalScale(); },
       {2.5, 4, 1},
       scale},
      {"LocalRotate",
       [&] { Tweens::LocalRotate(node_, quarterTurn, 1); },
       xAxis,
       {cos67, sin67, 0},
       {0, 1, 0}},
      {"LocalRotateEuler",
       [&] { Tweens::LocalRotateEuler(node_, fullTurn, 1); },
       xAxis,
       {0, -1, 0},
       {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node_.SetLocalPosition({7, 8, 0});
    node_.SetLocalScale(glm::vec3(1));
    node_.SetLocalRotation(glm::quat(1, 0, 0, 0));
    c.start();
    Frames(10);
    const glm::vec3 half = c.read();
    Frames(10);
    const glm::vec3 end = c.read();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(half[axis], c.half[axis], 1e-3) << "axis " << axis;
      EXPECT_NEAR(end[axis], c.end[axis], 1e-3) << "axis " << axis;
    }
  }
}

TEST_F(TweenTest, TypesTextInThroughASetter) {
  std::vector<std::string> shown;
  // Four characters in 0.2 s make one per frame. Characters count, not bytes: each Chinese one
  // takes three bytes in UTF-8 and must never be cut. The setter gets the whole text so far each
  // time.
  Tweens::Text([&shown](const std::string& text) { shown.push_back(text); }, "你好ab", 0.2f)
      .SetEase(Ease::Linear);
  Frames(4, 0.05);
  EXPECT_EQ(shown, (std::vector<std::string>{"你", "你好", "你好a", "你好ab"}));
}

TEST(TypedTextTest, CountsCharactersAndKeepsMarkupWhole) {
  struct Case {
    const char* text;
    size_t visible;
    bool richText;
    const char* typed;
  };
  // With rich text on, tags cost nothing, and a tag opened before the cut is closed again so that
  // the markup stays balanced. With it off, "<" is a character like the others. "a < b > c" holds
  // no real tag, so its first three characters are "a", a space and "<". A count beyond the end
  // gives the whole text.
  const Case cases[] = {
      {"hello", 0, true, ""},
      {"hello", 2, true, "he"},
      {"hello", 9, true, "hello"},
      {"分数：100", 3, true, "分数："},
      {"<color=#ff0000>红色</color>字", 1, true, "<color=#ff0000>红</color>"},
      {"<color=#ff0000>红色</color>字", 2, true, "<color=#ff0000>红色</color>"},
      {"<color=#ff0000>红色</color>字", 3, true, "<color=#ff0000>红色</color>字"},
      {"<b><color=red>ab</color></b>", 1, true, "<b><color=red>a</color></b>"},
      {"<color=red>ab", 1, false, "<"},
      {"a < b > c", 3, true, "a <"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.visible);
    EXPECT_EQ(engine::TypedText(c.text, c.visible, c.richText, engine::ScrambleMode::None),
              c.typed);
  }
  EXPECT_EQ(engine::TypedLength("<color=#ff0000>红色</color>字", true), 3u);
}

TEST(TypedTextTest, ScrambleFillsTheHiddenCharacters) {
  const std::string typed = engine::TypedText("你好world", 2, true, engine::ScrambleMode::Numerals);
  // The two visible characters take six bytes; the five hidden letters follow, one digit each.
  // Which digits appear is left open.
  ASSERT_EQ(typed.substr(0, 6), "你好");
  const std::string rest = typed.substr(6);
  EXPECT_EQ(rest.size(), 5u);
  EXPECT_EQ(rest.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float unscaled = 0;
  Tweens::To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime(true);
  Track("scaled", 1.0f, 1.0f);
  engine::Time::SetTimeScale(0.0f);
  Frames(10);
  // The scale is static and outlives this test, so it is put back before the checks.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(value_, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4);
}

// The walk's rule: tweens made during a pass wait for the next one; killed ones are not advanced.
TEST_F(TweenTest, ChangesDuringAPassFollowTheListRule) {
  float a = 0, b = 0, c = 0;
  // Captures the target by reference, so the floats must outlive the frames played below.
  auto make = [this](float& target, const std::string& name) -> engine::FloatTween& {
    return Tweens::To<float>([&target] { return target; },
                             [&target](const float& v) { target = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([this, name] { log_.push_back(name); });
  };
  Handle<engine::Tween> second;
  Handle<engine::Tween> made;
  engine::Tween& first = make(a, "a");
  second = &make(b, "b");
  // Replaces the callback that `make` set, so "a" is logged once a frame. The first tween is
  // walked first and can kill the second before its turn.
  first.OnUpdate([&, this] {
    log_.push_back("a");
    if (second)
      second->Kill();
    if (!made)
      made = &make(c, "c");
  });
  Frames(1);
  EXPECT_EQ(log_, std::vector<std::string>{"a"});
  EXPECT_TRUE(second.IsNone());
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  // `made` is set by now, so the callback creates no further tween; the one made last frame takes
  // its first step of 0.05.
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "a", "c"}));
  EXPECT_NEAR(c, 0.05f, 1e-4);
}

TEST_F(TweenTest, ATweenKilledInItsOwnCallbackGoesWhenTheCallbackReturns) {
  Handle<engine::Tween> tween;
  bool aliveInside = false;
  // The lambda holds the handle by reference, because it is only assigned after the callback has
  // been registered.
  tween = &Track("t", 1.0f, 1.0f).OnUpdate([&] {
    // The tween whose callback is running cannot be removed under it: the handle stays valid
    // inside and is empty once the frame is over.
    tween->Kill(true);
    aliveInside = static_cast<bool>(tween);
  });
  Frames(1);
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(tween.IsNone());
  EXPECT_FLOAT_EQ(value_, 1.0f);
  EXPECT_EQ(log_, std::vector<std::string>{"t complete"});
}

TEST(TweenWithoutAppTest, IsReportedAndNeverPlays) {
  engine::LogCapture log;
  float value = 0;
  // No fixture means no app to advance the tween, so the call logs an error and the value stays
  // put.
  Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 0.1f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no app is running"));
  EXPECT_FLOAT_EQ(value, 0.0f);
}

}  // namespace
