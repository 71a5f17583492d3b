/*
 * Checks the components that move, spin and follow, and the animator behaviour that sends messages
 * on state changes. A MotionTest puts the component on a node of the scene's world, sets its
 * fields and steps frames, with 60 frames making one second, so expected positions follow from
 * speed times time. The animator test collects its messages through Listener. The last test needs
 * no scene, since it only builds behaviours from JSON templates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/Animator.h"
#include "engine/log/Log.h"
#include "engine/object/Euler.h"
#include "widgets/AutoMoveObject.h"
#include "widgets/AutoRotateObject.h"
#include "widgets/FSM_Animation.h"
#include "widgets/FollowObject.h"
#include "widgets/MotionSpace.h"
#include "widgets/WidgetScene.h"

namespace {

using engine::Node;

// Writes down the messages it answers.
class Listener : public engine::Component {
 public:
  // Borrowed from the fixture; it has to be set before any message arrives, because OnMessage
  // writes through it unchecked.
  std::vector<std::string>* heard = nullptr;
  bool OnMessage(std::string_view message, const std::any& /*argument*/) override {
    // Returning false marks the message as not taken, which lets a test provoke the error about a
    // missing receiver.
    if (message.starts_with("Ignored"))
      return false;
    heard->push_back(std::string(message));
    return true;
  }
};

class MotionTest : public ::testing::Test {
 protected:
  // Outlives the scene: listeners still hear the exit messages of its teardown.
  std::vector<std::string> heard;
  // Members are destroyed in reverse order, so this must stay declared after the vector the
  // listeners write to and before the node made from it.
  test::WidgetScene scene;
  Node* node = scene.World().CreateRoot("Moved");
};

TEST_F(MotionTest, AMoverGoesAtItsSpeedAlongItsDirectionAndAZeroDirectionStays) {
  auto* mover = node->AddComponent<AutoMoveObject>();
  // This direction has length 5. Ending at (3, 4) after one second at speed 5 shows that it is
  // normalised first; otherwise the node would be at (15, 20).
  mover->Direction = {3, 4, 0};
  mover->Speed = 5;
  scene.Step(60);
  EXPECT_NEAR(node->WorldPosition().x, 3, 1e-3);
  EXPECT_NEAR(node->WorldPosition().y, 4, 1e-3);

  Node* turned = scene.World().CreateRoot("Turned");
  turned->SetLocalEulerAngles({0, 0, 90});
  auto* own = turned->AddComponent<AutoMoveObject>();
  own->Direction = {1, 0, 0};
  own->Speed = 10;
  own->space_type = Space::Self;
  scene.Step(60);
  EXPECT_NEAR(turned->WorldPosition().x, 0, 1e-3) << "its own x points up the world";
  EXPECT_NEAR(turned->WorldPosition().y, 10, 1e-3);

  // A zero vector cannot be normalised, so the mover has to stand still rather than divide by its
  // length.
  mover->Direction = {0, 0, 0};
  const glm::vec3 before = node->WorldPosition();
  scene.Step(10);
  EXPECT_EQ(node->WorldPosition(), before);
}

TEST_F(MotionTest, ASpinnerTurnsByItsAnglesPerSecond) {
  auto* spinner = node->AddComponent<AutoRotateObject>();
  // 45 degrees times speed 2 over 30 frames, half a second, comes to 45 degrees.
  spinner->dir = {0, 0, 45};
  spinner->Speed = 2;
  scene.Step(30);
  EXPECT_NEAR(node->LocalEulerAngles().z, 45, 1e-2);
}

TEST_F(MotionTest, AFollowerKeepsItsOffsetAndSnapsWhenItsSpeedCoversTheFrame) {
  Node* target = scene.World().CreateRoot("Target");
  target->SetWorldPosition({10, 0, 0});
  auto* follower = node->AddComponent<FollowObject>();
  follower->_target = target;
  follower->_followspeed = 60;
  // The first frame takes the present gap to the target as the offset to keep, so the follower
  // does not move yet.
  scene.Step();
  EXPECT_EQ(follower->offset, glm::vec3(10, 0, 0));
  target->SetWorldPosition({50, 20, 0});
  // Speed 60 over a sixtieth of a second covers the whole gap, so the node lands exactly on the
  // target less its offset: 50 - 10 = 40.
  scene.Step();
  EXPECT_EQ(node->WorldPosition(), glm::vec3(40, 20, 0));

  // Speed 6 covers 6/60, a tenth of the gap. The goal is 140 - 10 = 130, which is 90 away, so the
  // node moves 9 to reach 49.
  follower->_followspeed = 6;
  target->SetWorldPosition({140, 20, 0});
  scene.Step();
  EXPECT_NEAR(node->WorldPosition().x, 40 + 90 * 0.1f, 1e-3) << "a tenth of the gap a frame";
}

TEST_F(MotionTest, AFollowerTakesItsTargetsYawOnAnySideOfTheHalfTurn) {
  Node* target = scene.World().CreateRoot("Target");
  auto* follower = node->AddComponent<FollowObject>();
  follower->_target = target;
  follower->is_follow_rotation = true;
  // The yaws beyond 90 degrees matter most: a yaw taken from an arcsine folds back there, and 120
  // would come out as 60.
  for (const float yaw : {60.0f, 120.0f, 170.0f, -135.0f}) {
    SCOPED_TRACE(yaw);
    target->SetLocalEulerAngles({0, yaw, 0});
    scene.Step();
    EXPECT_NEAR(engine::EulerFromRotation(WorldRotation(*node)).y, yaw, 1e-2);
  }
}

TEST_F(MotionTest, StateMessagesReachTheAnimatorsNodeEnterEveryStayAndExit) {
  FSM_Animation::Register();
  // Kept inactive during the setup, so that Idle is entered with its behaviour and listener
  // already in place.
  node->SetActive(false);
  node->AddComponent<Listener>()->heard = &heard;
  auto* animator = node->AddComponent<engine::Animator>();
  animator->AddState("Idle");
  animator->AddState("Other");
  auto behaviour = std::make_unique<FSM_Animation>();
  behaviour->_eventname = {
      {InvokeTime::Enter, "OnIn"}, {InvokeTime::Stay, "OnStay"}, {InvokeTime::Exit, "OnOut"}};
  animator->AddBehaviour("Idle", std::move(behaviour));
  node->SetActive(true);
  scene.Step(3);
  // Leaving the state sends the exit message at once; no further frame is stepped before the
  // check.
  animator->Play("Other");
  EXPECT_EQ(heard, (std::vector<std::string>{"OnIn", "OnStay", "OnStay", "OnStay", "OnOut"}));

  engine::LogCapture log;
  // This second behaviour on Idle sends a message that Listener turns down, so nothing on the node
  // takes it.
  auto silent = std::make_unique<FSM_Animation>();
  silent->_eventname = {{InvokeTime::Enter, "IgnoredByAll"}};
  animator->AddBehaviour("Idle", std::move(silent));
  animator->Play("Idle");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IgnoredByAll has no receiver"));
}

TEST(FSM_AnimationKindTest, TemplatesGiveItsEntriesAndBadOnesAreRefused) {
  FSM_Animation::Register();
  std::string error;
  auto made = engine::StateBehaviourKinds::Create(nlohmann::json::parse(R"({"kind": "FSM_Animation",
        "_eventname": [{"type": 1, "_eventname": "OnStay"}, {"type": 2, "_eventname": "Out"}]})"),
                                                  error);
  ASSERT_NE(made, nullptr) << error;
  const auto& entries = static_cast<FSM_Animation&>(*made)._eventname;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].type, InvokeTime::Stay);
  EXPECT_EQ(entries[1]._eventname, "Out");
  // Each template breaks one rule: a type past the last value, an entry without a name, a list
  // that is no array and an unknown field. 4294967297 is 2^32 + 1 and would shrink to the valid 1
  // in 32 bits, so the range has to be checked before narrowing.
  for (const char* bad :
       {R"({"kind": "FSM_Animation", "_eventname": [{"type": 3, "_eventname": "X"}]})",
        R"({"kind": "FSM_Animation", "_eventname": [{"type": 0}]})",
        R"({"kind": "FSM_Animation", "_eventname": [{"type": 4294967297, "_eventname": "X"}]})",
        R"({"kind": "FSM_Animation", "_eventname": 5})",
        R"({"kind": "FSM_Animation", "speed": 2})"}) {
    SCOPED_TRACE(bad);
    // Cleared so that a message from the previous row cannot satisfy the check.
    error.clear();
    EXPECT_EQ(engine::StateBehaviourKinds::Create(nlohmann::json::parse(bad), error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
