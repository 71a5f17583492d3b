/*
 * Steps a particle system on a canvas node through whole app frames, then checks its particle
 * count, play state, mesh and place in the draw order. A test usually adds a system with
 * AddSystem, overwrites public fields, advances with Frames and reads the result; one test builds
 * the component from JSON instead. A system starts playing as soon as it is added, so fields set
 * before the first frame already count for that play. The time scale is set through a static call
 * and put back after each test.
 */
#include "engine/effects/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Random.h"
#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/template/Template.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Node;
using engine::ParticleSystem;

// A particle system under a canvas, on frames of a tenth of a second.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // At the emission rate a new system has, which the counts below show to be ten a second, one
  // frame yields one particle, so an expected count can be read as a number of emitting frames.
  static constexpr double kStep = 0.1;

  void SetUp() override { engine::RegisterEffectComponents(); }
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  // Settings are read when used, so a system set up right after it started plays with them.
  ParticleSystem* AddSystem(const std::string& name = "Fx") {
    Node* node = canvas->CreateChild(name);
    auto* system = node->AddComponent<ParticleSystem>();
    // Far longer than the longest run here, 30 frames or 3 s, so particle counts measure emission
    // alone unless a test sets a shorter life.
    system->startLifetime = 100;
    return system;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      scene.app.Step(kStep);
  }

  test::UiTestScene scene;
  Node* canvas = scene.AddCanvas("Canvas", 0);
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhileItsDurationLasts) {
  struct Case {
    const char* name;
    float rate;
    float duration;
    bool looping;
    float delay;
    int frames;
    size_t expected;
  };
  // Each frame at rate 25 is worth 2.5 particles, so four frames give 10 only if the half is kept;
  // rounding down every time would give 8. With a delay of 0.5 s, five frames emit nothing and ten
  // leave 0.5 s of emission, hence 5. Thirty frames still give the full 10, so the delay does not
  // use up the duration.
  const std::vector<Case> cases = {
      {"half way through", 10, 1, false, 0, 5, 5},
      {"at the end", 10, 1, false, 0, 10, 10},
      {"long after the end", 10, 1, false, 0, 30, 10},
      {"looping goes on", 10, 1, true, 0, 25, 25},
      {"fractions carry over", 25, 1, false, 0, 4, 10},
      {"inside the delay", 10, 1, false, 0.5f, 5, 0},
      {"after the delay", 10, 1, false, 0.5f, 10, 5},
      {"delay then full duration", 10, 1, false, 0.5f, 30, 10},
      {"no rate", 0, 1, false, 0, 10, 0},
      {"no duration", 10, 0, false, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = AddSystem();
    system->rateOverTime = c.rate;
    system->duration = c.duration;
    system->looping = c.looping;
    system->startDelay = c.delay;
    Frames(c.frames);
    EXPECT_EQ(system->ParticleCount(), c.expected);
    engine::World::DestroyImmediate(&system->GetNode());
  }
}

TEST_F(ParticleSystemTest, EmissionFollowsTheScaledClockTheSwitchAndTheCap) {
  ParticleSystem* system = AddSystem();
  engine::Time::SetTimeScale(0.5f);
  Frames(10);
  EXPECT_EQ(system->ParticleCount(), 5u);
  EXPECT_NEAR(system->PlaybackTime(), 0.5, 1e-5);

  engine::Time::SetTimeScale(1.0f);
  system->emissionEnabled = false;
  Frames(10);
  EXPECT_EQ(system->ParticleCount(), 5u);

  system->emissionEnabled = true;
  // Five particles are alive and a second of emission would bring ten more, so the count stops at
  // the cap of 8.
  system->maxParticles = 8;
  Frames(10);
  EXPECT_EQ(system->ParticleCount(), 8u);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndThePlayEnds) {
  ParticleSystem* system = AddSystem();
  system->looping = false;
  // The duration covers one frame, so one particle is born, with age 0 at the end of it. Three
  // frames later it is 0.3 s old and after three more it would be 0.6 s, which keeps both checks
  // away from the rounding edge at its 0.5 s lifetime.
  system->duration = 0.1f;
  system->startLifetime = 0.5f;
  Frames(1);
  ASSERT_EQ(system->ParticleCount(), 1u);
  Frames(3);
  EXPECT_EQ(system->ParticleCount(), 1u);
  EXPECT_TRUE(system->IsPlaying()) << "a play lasts while its particles live";
  Frames(3);
  EXPECT_EQ(system->ParticleCount(), 0u);
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_FALSE(system->IsAlive());
  Frames(10);
  EXPECT_EQ(system->ParticleCount(), 0u) << "an ended play emits no more";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayStartsAgainFromTheBeginning) {
  ParticleSystem* system = AddSystem();
  system->startDelay = 0.5f;
  Frames(10);
  ASSERT_EQ(system->ParticleCount(), 5u);

  // A restart would put the system back into its 0.5 s delay and leave the count at 5; the sixth
  // particle shows the old play went on.
  system->Play();
  Frames(1);
  EXPECT_EQ(system->ParticleCount(), 6u) << "Play while playing plays on";

  system->Stop();
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_TRUE(system->IsAlive());
  Frames(5);
  EXPECT_EQ(system->ParticleCount(), 6u) << "no emission after Stop; live particles stay";

  // Unlike the Play above, this one follows a Stop and begins at time zero: 0.4 s is inside the
  // delay, 0.6 s is one emitting frame past it.
  system->Play();
  Frames(4);
  EXPECT_EQ(system->ParticleCount(), 6u) << "a new play waits for its start delay again";
  Frames(2);
  EXPECT_EQ(system->ParticleCount(), 7u);

  system->Stop(true);
  EXPECT_EQ(system->ParticleCount(), 0u);
  EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, DeactivationClearsAndReactivationRestarts) {
  ParticleSystem* system = AddSystem();
  Frames(10);
  ASSERT_EQ(system->ParticleCount(), 10u);
  system->GetNode().SetActive(false);
  EXPECT_EQ(system->ParticleCount(), 0u);
  EXPECT_FALSE(system->IsPlaying());
  system->GetNode().SetActive(true);
  EXPECT_TRUE(system->IsPlaying());
  EXPECT_EQ(system->PlaybackTime(), 0.0);

  // Now the same off and on must leave the system stopped; at the usual rate five frames would
  // have shown 5 particles.
  system->playOnEnable = false;
  system->GetNode().SetActive(false);
  system->GetNode().SetActive(true);
  Frames(5);
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheMeshHoldsOneQuadPerLiveParticle) {
  ParticleSystem* system = AddSystem();
  system->startLifetime = 1;
  system->startSize = 20;
  system->startSpeed = 0;
  system->startColor = {1, 0.5f, 0, 1};
  system->endTint = {1, 1, 1, 0};
  system->endSizeScale = 2;
  EXPECT_TRUE(system->GetMesh().vertices.empty());

  Frames(5);
  const engine::Mesh& mesh = system->GetMesh();
  ASSERT_EQ(system->ParticleCount(), 5u);
  // Quads lie oldest first, four vertices each, so vertices 0 to 3 are the first particle and 16
  // to 19 the fifth.
  EXPECT_EQ(mesh.vertices.size(), 4 * system->ParticleCount());
  EXPECT_EQ(mesh.indices.size(), 6 * system->ParticleCount());
  // The oldest particle is 0.4 s into its 1 s: 1.4 times its start size, alpha 0.6.
  EXPECT_NEAR(mesh.vertices[1].position.x - mesh.vertices[0].position.x, 28, 1e-3);
  EXPECT_NEAR(mesh.vertices[0].color.a, 0.6f, 1e-5);
  EXPECT_EQ(glm::vec3(mesh.vertices[0].color), glm::vec3(1, 0.5f, 0));
  // The newest was just born.
  EXPECT_NEAR(mesh.vertices[17].position.x - mesh.vertices[16].position.x, 20, 1e-3);

  Frames(10);
  EXPECT_EQ(system->GetMesh().vertices.size(), 4 * system->ParticleCount());
  system->Stop();
  Frames(11);
  EXPECT_TRUE(system->GetMesh().vertices.empty());
}

TEST_F(ParticleSystemTest, ParticlesMoveFromTheShapeAlongTheirDirection) {
  ParticleSystem* system = AddSystem();
  system->startSpeed = 50;
  system->angle = 0;
  system->shapeSize = {0, 40};
  system->gravity = {0, -100};
  // A size of zero draws the four corners together, so vertex 0 gives the particle's own position.
  system->startSize = 0;
  Frames(1);
  system->emissionEnabled = false;
  Frames(10);
  const engine::Mesh& mesh = system->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // Ten steps at 50 to the right; gravity, applied before each move, took it down 1 + 2 + ... +
  // 10 from its start within the box.
  const glm::vec2 at = mesh.vertices[0].position;
  EXPECT_NEAR(at.x, 50, 1e-3);
  // Gravity adds -10 to the vertical speed per frame, and a frame moves by a tenth of that speed,
  // which sums to -55. Moving before applying gravity would give -45. The margin of 20 is half the
  // shape's height.
  EXPECT_GE(at.y, -55.0f - 20);
  EXPECT_LE(at.y, -55.0f + 20);
}

TEST_F(ParticleSystemTest, ASeedReplaysExactlyWithoutMovingTheGamesRandomSequence) {
  const auto positions = [this](uint32_t seed) {
    ParticleSystem* system = AddSystem();
    system->randomSeed = seed;
    system->spread = 360;
    system->shapeSize = {100, 100};
    // Play does nothing to a running play, so Stop comes first; the seed then governs a fresh play
    // from its first particle.
    system->Stop();
    system->Play();
    Frames(5);
    std::vector<glm::vec2> out;
    for (const engine::Vertex& v : system->GetMesh().vertices)
      out.push_back(v.position);
    engine::World::DestroyImmediate(&system->GetNode());
    return out;
  };
  engine::Random::Seed(99);
  const float expected = engine::Random::Value();
  // Seeding again rewinds the shared generator, so its next value must still be the one just read
  // unless the particles drew from it.
  engine::Random::Seed(99);
  const std::vector<glm::vec2> first = positions(7);
  EXPECT_EQ(engine::Random::Value(), expected);
  EXPECT_EQ(positions(7), first);
  EXPECT_NE(positions(8), first);
}

TEST_F(ParticleSystemTest, ASortingOrderDrawsTheSystemInALayerOfItsOwn) {
  ParticleSystem* system = AddSystem();
  Node* front = scene.AddCanvas("Front", 100);
  engine::Image* cover = test::UiTestScene::AddImage(front, "Cover", {360, 640}, {100, 100});
  engine::DrawList list;
  list.Collect(scene.World());
  ASSERT_EQ(list.Items().size(), 2u);
  EXPECT_EQ(list.Items().back().graphic, cover);

  // Until now the system drew with its parent canvas at order 0, below the front canvas at 100. An
  // order of 3000 lifts it above, and 50 puts it back below; the list is collected anew after each
  // change.
  system->SetSortingOrder(3000);
  EXPECT_EQ(system->SortingOrder(), 3000);
  list.Collect(scene.World());
  EXPECT_EQ(list.Items().back().graphic, system);
  system->SetSortingOrder(50);
  list.Collect(scene.World());
  EXPECT_EQ(list.Items().back().graphic, cover);
  EXPECT_EQ(system->GetNode().GetComponent<engine::Canvas>()->SortOrder(), 50);
}

TEST_F(ParticleSystemTest, TemplatesSetTheFields) {
  const nlohmann::json doc = {{"name", "Snow"},
                              {"components",
                               {{{"kind", "ParticleSystem"},
                                 {"duration", 2},
                                 {"looping", false},
                                 {"startDelay", 0.5},
                                 {"startLifetime", 3},
                                 {"rateOverTime", 20},
                                 {"emissionEnabled", false},
                                 {"startColor", "#FF000080"},
                                 {"shapeSize", {700, 0}},
                                 {"randomSeed", 5},
                                 {"sortingOrder", 3000}}}}};
  std::unique_ptr<Node> built = engine::Template::Build(doc, "test");
  ASSERT_TRUE(built);
  const auto* system = built->GetComponent<ParticleSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->duration, 2);
  EXPECT_FALSE(system->looping);
  EXPECT_EQ(system->startDelay, 0.5f);
  EXPECT_EQ(system->startLifetime, 3);
  EXPECT_EQ(system->rateOverTime, 20);
  EXPECT_FALSE(system->emissionEnabled);
  // Hex 80 is 128 of 255, about 0.502, hence the tolerance.
  EXPECT_NEAR(system->startColor.a, 0.5f, 0.01f);
  EXPECT_EQ(system->shapeSize, glm::vec2(700, 0));
  EXPECT_EQ(system->randomSeed, 5u);
  EXPECT_EQ(system->SortingOrder(), 3000);

  engine::LogCapture log;
  const nlohmann::json bad = {
      {"name", "Bad"}, {"components", {{{"kind", "ParticleSystem"}, {"sprite", "NoAtlas/none"}}}}};
  EXPECT_FALSE(engine::Template::Build(bad, "test"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no sprite \"NoAtlas/none\""));
}

}  // namespace
