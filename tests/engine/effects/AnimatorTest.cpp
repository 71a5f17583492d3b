/*
 * Drives Animator, a state machine whose states each play a clip and call hooks on enter, update
 * and exit. The fixture sets an animator up on a detached node, attaches it to a canvas, which
 * enters the default state, and then steps the app by a fixed 0.1 s. Recorders write each hook to
 * a shared log, so one comparison covers both which hooks ran and in what order. Further tests
 * sample clips directly, and the last builds the same machine from JSON templates and goes through
 * the documents that must be refused.
 */
#include "engine/effects/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Animator;
using engine::Node;
using Log = std::vector<std::string>;

// Writes "enter A", "stay A", "exit A" to a shared log; runs an optional action on enter.
class Recorder : public engine::StateBehaviour {
 public:
  // The log is kept by reference and has to outlive the animator, since exit hooks still run
  // during teardown.
  Recorder(Log& log, std::function<void(Animator&)> onEnter = {})
      : log_(log), onEnter_(std::move(onEnter)) {}

  void OnStateEnter(Animator& animator) override {
    // Logged before the action runs, so a state change asked for by the action appears after this
    // entry.
    log_.push_back("enter " + std::string(animator.CurrentStateName()));
    if (onEnter_)
      onEnter_(animator);
  }
  void OnStateUpdate(Animator& animator) override {
    log_.push_back("stay " + std::string(animator.CurrentStateName()));
  }
  void OnStateExit(Animator& animator) override {
    log_.push_back("exit " + std::string(animator.CurrentStateName()));
  }

 private:
  Log& log_;
  std::function<void(Animator&)> onEnter_;
};

AnimationClip Clip(float length, bool loop, AnimationTrack track = {}) {
  AnimationClip clip;
  clip.length = length;
  clip.loop = loop;
  // A track without keys is left out, which makes the default argument mean a clip that moves
  // nothing.
  if (!track.keys.empty())
    clip.tracks.push_back(std::move(track));
  return clip;
}

AnimationTrack Track(AnimationTrack::Property property, std::vector<engine::AnimationKey> keys,
                     engine::Ease ease = engine::Ease::Linear) {
  AnimationTrack track;
  track.property = property;
  track.ease = ease;
  track.keys = std::move(keys);
  return track;
}

// An animator set up on a detached node, then put in the world on frames of a tenth of a second.
class AnimatorTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.1;

  void SetUp() override { engine::RegisterEffectComponents(); }

  // The node is kept detached so that states and hooks can be added before anything is entered.
  // The reference stays valid after Attach, which moves the node's owner and not the node.
  Animator& Make() {
    detached_ = Node::Create("Effect");
    return *detached_->AddComponent<Animator>();
  }
  void Record(Animator& animator, std::initializer_list<const char*> states) {
    for (const char* state : states)
      animator.AddBehaviour(state, std::make_unique<Recorder>(log));
  }
  // Hands the node over to the canvas, so each Make allows one Attach.
  Node& Attach() { return *canvas->AddChild(std::move(detached_)); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      scene.app.Step(kStep);
  }

  // Outlives the scene, whose teardown still runs exit hooks.
  Log log;
  test::UiTestScene scene;
  // Initialised from scene, so it must stay declared after it.
  Node* canvas = scene.AddCanvas("Canvas", 0);

 private:
  std::unique_ptr<Node> detached_;
};

TEST_F(AnimatorTest, HooksRunInOrderAcrossATransition) {
  Animator& animator = Make();
  animator.AddState("Idle", Clip(1, true));
  animator.AddState("Shot", Clip(1, true));
  animator.AddTransition({"Idle", "Shot", "shoot"});
  Record(animator, {"Idle", "Shot"});

  Node& node = Attach();
  // Attaching enters the first state at once, without waiting for a frame.
  EXPECT_EQ(log, (Log{"enter Idle"}));
  Frames(2);
  // The switch happens inside the call: exit Idle and enter Shot are logged before the next
  // frame's stay. That is why the same trigger fails right afterwards.
  EXPECT_TRUE(animator.SetTrigger("shoot"));
  EXPECT_FALSE(animator.SetTrigger("shoot")) << "no transition leaves Shot on this trigger";
  EXPECT_FALSE(animator.SetTrigger("unknown"));
  Frames(1);
  // Deactivating leaves the state, so the exit hook runs and no state is current any more.
  node.SetActive(false);
  EXPECT_EQ(log, (Log{"enter Idle", "stay Idle", "stay Idle", "exit Idle", "enter Shot",
                      "stay Shot", "exit Shot"}));
  EXPECT_TRUE(animator.CurrentStateName().empty());
  EXPECT_FALSE(animator.SetTrigger("shoot")) << "an inactive animator ignores triggers";
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateFromTheBeginning) {
  Animator& animator = Make();
  animator.AddState("Other", Clip(1, false));
  animator.AddState(
      "Slide", Clip(1, false,
                    Track(AnimationTrack::Property::Position, {{0, {0, 0, 0}}, {1, {100, 0, 0}}})));
  // Without this the first state added, Other, would be the one entered.
  animator.SetDefaultState("Slide");
  Record(animator, {"Slide"});
  Node& node = Attach();
  Frames(5);
  // Five frames are 0.5 s, half of the way from 0 to 100.
  EXPECT_NEAR(node.LocalPosition().x, 50, 1e-3);
  EXPECT_NEAR(animator.StateTime(), 0.5f, 1e-5);

  node.SetActive(false);
  node.SetActive(true);
  EXPECT_EQ(animator.CurrentStateName(), "Slide");
  EXPECT_EQ(animator.StateTime(), 0.0f);
  EXPECT_EQ(node.LocalPosition().x, 0) << "the pose of the clip's start, at once";
  // Two seconds on a clip of one second.
  Frames(20);
  EXPECT_EQ(node.LocalPosition().x, 100) << "a clip that does not loop holds its last pose";
  // Entry 0 is the enter, 1 to 5 the stays of the five frames, 6 the exit on deactivation and 7
  // the enter on reactivation.
  EXPECT_EQ(log[0], "enter Slide");
  EXPECT_EQ(log[6], "exit Slide");
  EXPECT_EQ(log[7], "enter Slide");
}

TEST_F(AnimatorTest, ClipsLoopOrLeadToTheirNextState) {
  Animator& animator = Make();
  animator.AddState("Pop", Clip(0.3f, false), "Idle");
  animator.AddState("Idle", Clip(0.5f, true,
                                 Track(AnimationTrack::Property::Scale,
                                       {{0, glm::vec3(1)}, {0.5f, glm::vec3(2)}})));
  // Each frame of 0.1 s now moves a state on by 0.2 s: Pop stands at 0.2 after the first and
  // passes its 0.3 in the second.
  animator.speed = 2;
  Record(animator, {"Pop", "Idle"});
  Node& node = Attach();
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Pop");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "0.4 s of Pop at double speed";
  // In the frame that ends Pop, Pop gets no stay of its own, while Idle is entered and updated.
  EXPECT_EQ(log, (Log{"enter Pop", "stay Pop", "exit Pop", "enter Idle", "stay Idle"}));
  // Idle began at 0, without the 0.1 s by which Pop overran; carried over, that would give 0.2
  // here and not 0.1.
  Frames(3);
  // 0.6 s into a loop of 0.5 s.
  EXPECT_NEAR(animator.StateTime(), 0.1f, 1e-5);
  // 0.1 s of 0.5 s is a fifth of the way from 1 to 2.
  EXPECT_NEAR(node.LocalScale().x, 1.2f, 1e-4);
}

// In a window's frames, a looping animation whose pictures all lie under an opaque image waits
// (nobody sees it move); one whose state has hooks goes on, and uncovered, the first goes on too.
TEST_F(AnimatorTest, ALoopNobodySeesWaitsUnderAnOpaqueImage) {
  scene.ui.ShowFrames();
  const auto underCover = [&](bool hooks) -> Animator& {
    Animator& animator = Make();
    animator.AddState("Spin", Clip(1, true));
    if (hooks)
      Record(animator, {"Spin"});
    Node& node = Attach();
    node.SetRect({{0, 1}, {0, 1}, {0.5f, 0.5f}, {50, 50}, {200, -200}});
    node.AddComponent<engine::Image>();
    return animator;
  };
  Animator& quiet = underCover(false);
  Animator& hooked = underCover(true);
  // Added after both animated images, so it is drawn over them.
  engine::Image* cover = test::UiTestScene::AddImage(canvas, "Cover", {200, 200}, {200, 200});
  Frames(2);
  // Read after two frames, so that only frames in which the cover is already in place are
  // compared.
  const float quietAt = quiet.StateTime(), hookedAt = hooked.StateTime();
  Frames(3);
  EXPECT_EQ(quiet.StateTime(), quietAt);
  EXPECT_GT(hooked.StateTime(), hookedAt) << "its hooks act";
  cover->GetNode().SetActive(false);
  Frames(2);
  EXPECT_GT(quiet.StateTime(), quietAt) << "seen again";
}

TEST_F(AnimatorTest, StateChangesAskedForByHooksWaitForTheHooksToReturn) {
  Animator& animator = Make();
  animator.AddState("A", Clip(1, true));
  animator.AddState("B", Clip(1, true));
  animator.AddTransition({"A", "B", "go"});
  // An empty source state matches whichever state is current; here it leads out of B.
  animator.AddTransition({"", "A", "back"});
  // Added before the recorder that Record gives B, so the request to leave comes while that second
  // hook has yet to hear its enter.
  animator.AddBehaviour(
      "B", std::make_unique<Recorder>(log, [](Animator& self) { self.SetTrigger("back"); }));
  Record(animator, {"A", "B"});
  Attach();
  // Drops the enter of A that attaching caused.
  log.clear();
  animator.SetTrigger("go");
  // B has two recorders, so its enter and exit appear twice each. Switching inside the first enter
  // would have put an exit of B before the second enter.
  EXPECT_EQ(log, (Log{"exit A", "enter B", "enter B", "exit B", "exit B", "enter A"}))
      << "the second behaviour of B still hears its enter before B is left";
  EXPECT_EQ(animator.CurrentStateName(), "A");

  // Hooks that bounce between two states for ever are cut off.
  animator.AddBehaviour(
      "A", std::make_unique<Recorder>(log, [](Animator& self) { self.SetTrigger("go"); }));
  engine::LogCapture errors;
  // Entering B asks for A and entering A now asks for B, so without a limit this call would never
  // return.
  animator.SetTrigger("go");
  EXPECT_TRUE(errors.Contains(engine::LogLevel::Error, "keep changing the state"));
}

TEST_F(AnimatorTest, AHookThatThrowsIsLoggedAndTheNextOneRuns) {
  struct Thrower : engine::StateBehaviour {
    void OnStateEnter(Animator&) override { throw std::runtime_error("broken hook"); }
  };
  Animator& animator = Make();
  animator.AddState("A", Clip(1, true));
  animator.AddBehaviour("A", std::make_unique<Thrower>());
  Record(animator, {"A"});
  // Capturing starts before Attach, because attaching is what runs the hook that throws.
  engine::LogCapture errors;
  Attach();
  EXPECT_TRUE(errors.Contains(engine::LogLevel::Error, "broken hook"));
  // The recorder was added after the thrower, so its entry proves that the exception did not end
  // the round of hooks.
  EXPECT_EQ(log, (Log{"enter A"}));
  // A behaviour for an unknown state is refused with null, not kept for a state added later.
  EXPECT_EQ(animator.AddBehaviour("Missing", std::make_unique<Thrower>()), nullptr);
  EXPECT_FALSE(animator.Play("Missing"));
  EXPECT_TRUE(errors.Contains(engine::LogLevel::Error, "no state \"Missing\""));
}

TEST(AnimationClipTest, TracksEaseBetweenKeysAndHoldOutsideThem) {
  const AnimationTrack track =
      Track(AnimationTrack::Property::Position, {{0.5f, {0, 0, 0}}, {1.5f, {100, 50, 0}}},
            engine::Ease::OutQuad);
  struct Case {
    float time;
    glm::vec3 expected;
  };
  // At 1.0 the track is halfway between its keys, and OutQuad turns 0.5 into 1 - 0.5 * 0.5 = 0.75,
  // hence 75 and 37.5. Times before 0.5 and after 1.5 give the nearest key.
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{0.5f, {0, 0, 0}}, Case{1.0f, {75, 37.5f, 0}},
                        Case{1.5f, {100, 50, 0}}, Case{9, {100, 50, 0}}}) {
    SCOPED_TRACE(c.time);
    const glm::vec3 value = track.Sample(c.time);
    EXPECT_NEAR(value.x, c.expected.x, 1e-4);
    EXPECT_NEAR(value.y, c.expected.y, 1e-4);
  }
}

TEST(AnimationClipTest, AlphaGoesToTheGroupFaderOrElseToTheGraphics) {
  test::UiTestScene scene;
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Image* image = test::UiTestScene::AddImage(canvas, "Image", {360, 640}, {10, 10});
  // Alpha uses only the first component of a key's value.
  const AnimationClip clip =
      Clip(1, false, Track(AnimationTrack::Property::Alpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}));
  clip.Apply(image->GetNode(), 0.25f);
  EXPECT_FLOAT_EQ(image->Color().a, 0.75f);
  auto* fader = image->GetNode().AddComponent<engine::GroupFader>();
  clip.Apply(image->GetNode(), 0.5f);
  EXPECT_FLOAT_EQ(fader->Alpha(), 0.5f);
  // Still the value from before the fader was added: with a fader on the node the clip leaves the
  // image's own colour alone, so the fade is not applied twice.
  EXPECT_FLOAT_EQ(image->Color().a, 0.75f);
}

TEST_F(AnimatorTest, TemplatesBuildStatesTransitionsAndBehaviours) {
  // The kind outlives the test, so its behaviours write to a log that lives as long.
  static Log templateLog;
  // Static, so it would still hold the last run's entries if the test were repeated in one
  // process.
  templateLog.clear();
  engine::StateBehaviourKinds::Register("Recorder",
                                        [](const nlohmann::json& doc, std::string& error) {
                                          // The document still contains its "kind", so a size of 1
                                          // means that no further field was given. Setting error
                                          // is what refuses the template, even though a behaviour
                                          // is returned.
                                          if (doc.size() != 1)
                                            error = "takes no fields";
                                          return std::make_unique<Recorder>(templateLog);
                                        });
  // Wraps the given fields into a template of one node with one Animator, so each case spells out
  // only what differs.
  const auto build = [](nlohmann::json animator) {
    animator["kind"] = "Animator";
    return engine::Template::Build({{"name", "Smoke"}, {"components", {animator}}}, "test");
  };
  const nlohmann::json states = {
      {{"name", "Puff"},
       {"clip",
        {{"length", 0.2},
         {"tracks",
          {{{"property", "scale"},
            {"keys", {{{"time", 0}, {"value", 0}}, {{"time", 0.2}, {"value", 1}}}}}}}}},
       {"next", "Fade"},
       {"behaviours", {{{"kind", "Recorder"}}}}},
      {{"name", "Fade"},
       {"clip",
        {{"tracks",
          {{{"property", "rotation"},
            {"ease", "InQuad"},
            {"keys", {{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 90}}}}}}}}},
       {"behaviours", {{{"kind", "Recorder"}}}}}};
  // The transition names no source state, so "again" works from whichever state is current.
  std::unique_ptr<Node> built = build({{"states", states},
                                       {"defaultState", "Puff"},
                                       {"speed", 1},
                                       {"transitions", {{{"to", "Puff"}, {"trigger", "again"}}}}});
  ASSERT_TRUE(built);
  auto* animator = built->GetComponent<Animator>();
  ASSERT_EQ(animator->States().size(), 2u);
  // Fade gives no length, so it takes the time of its last key, 1.
  EXPECT_EQ(animator->States()[1]->clip.length, 1.0f) << "a clip lasts until its last key";
  Node& node = *canvas->AddChild(std::move(built));
  // Puff's first key is applied on attaching, so the node is never shown at full size for a frame.
  EXPECT_EQ(node.LocalScale(), glm::vec3(0));
  // Two frames make up Puff's 0.2 s, which leads on to Fade within the second one.
  Frames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Fade");
  EXPECT_TRUE(animator->SetTrigger("again"));
  // It stops at the second enter of Puff, because no frame runs after the trigger.
  EXPECT_EQ(templateLog, (Log{"enter Puff", "stay Puff", "exit Puff", "enter Fade", "stay Fade",
                              "exit Fade", "enter Puff"}));

  struct Bad {
    const char* name;
    nlohmann::json fields;
    const char* error;
  };
  // Each entry breaks one rule and gives a piece of the message expected for it. An unknown key
  // such as "lenght" is an error and not ignored. 1e300 and -1e39 are valid doubles, but float
  // ends near 3.4e38, so they are refused before they could turn into infinity.
  const std::vector<Bad> bad = {
      {"missing default", {{"states", states}, {"defaultState", "Nope"}}, "default state \"Nope\""},
      {"missing next", {{"states", {{{"name", "A"}, {"next", "Nope"}}}}}, "next state \"Nope\""},
      {"missing target",
       {{"states", states}, {"transitions", {{{"to", "Nope"}, {"trigger", "t"}}}}},
       "names a missing state"},
      {"twice the same name", {{"states", {{{"name", "A"}}, {{"name", "A"}}}}}, "two states"},
      {"unknown behaviour",
       {{"states", {{{"name", "A"}, {"behaviours", {{{"kind", "Nope"}}}}}}}},
       "unknown state behaviour kind \"Nope\""},
      {"bad behaviour fields",
       {{"states", {{{"name", "A"}, {"behaviours", {{{"kind", "Recorder"}, {"x", 1}}}}}}}},
       "takes no fields"},
      {"unknown clip key",
       {{"states", {{{"name", "A"}, {"clip", {{"lenght", 1}}}}}}},
       "unknown key \"lenght\""},
      {"bad property",
       {{"states",
         {{{"name", "A"},
           {"clip",
            {{"tracks", {{{"property", "colour"}, {"keys", {{{"time", 0}, {"value", 1}}}}}}}}}}}}},
       "\"property\" expects"},
      {"keys out of order",
       {{"states",
         {{{"name", "A"},
           {"clip",
            {{"tracks",
              {{{"property", "alpha"},
                {"keys", {{{"time", 1}, {"value", 1}}, {{"time", 0}, {"value", 0}}}}}}}}}}}}},
       "ascending time"},
      {"position as a number",
       {{"states",
         {{{"name", "A"},
           {"clip",
            {{"tracks",
              {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", 1}}}}}}}}}}}}},
       "a position expects"},
      {"a time beyond float",
       {{"states",
         {{{"name", "A"},
           {"clip",
            {{"tracks",
              {{{"property", "alpha"}, {"keys", {{{"time", 1e300}, {"value", 1}}}}}}}}}}}}},
       "\"time\" expects a number within the range of float"},
      {"a scale beyond float",
       {{"states",
         {{{"name", "A"},
           {"clip",
            {{"tracks",
              {{{"property", "scale"}, {"keys", {{{"time", 0}, {"value", -1e39}}}}}}}}}}}}},
       "within the range of float"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    // A new capture for each case, so a message from an earlier one cannot satisfy the check.
    engine::LogCapture errors;
    EXPECT_FALSE(build(b.fields));
    EXPECT_TRUE(errors.Contains(engine::LogLevel::Error, b.error));
  }
}

}  // namespace
