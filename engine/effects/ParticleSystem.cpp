/*
 * Simulates particles and draws them as quads. Each update first ages and moves the live
 * particles, then emits what the rate owes, and marks the mesh dirty so that it is rebuilt from
 * the particle list. Playing and having live particles are separate conditions: a plain stop ends
 * emission only, and updates go on requesting frames until both are over.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A rate times a time that lands a hair under a whole number still owes that many particles.
constexpr double kEmissionSlack = 1e-6;

}  // namespace

ParticleSystem::ParticleSystem() {
  SetRaycastTarget(false);
}

void ParticleSystem::Play() {
  if (playing_)
    return;
  playing_ = true;
  elapsed_ = 0;
  pendingEmission_ = 0;
  random_.seed(randomSeed);
  if (App* app = App::Current())
    app->RequestFrame();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear)
    Clear();
}

void ParticleSystem::Clear() {
  if (particles_.empty())
    return;
  particles_.clear();
  SetVerticesDirty();
}

void ParticleSystem::SetSprite(std::shared_ptr<const Sprite> sprite) {
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

void ParticleSystem::SetSortingOrder(int order) {
  Node& node = GetNode();
  Canvas* canvas = node.GetComponent<Canvas>();
  if (canvas == nullptr)
    canvas = node.AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortOrder(order);
}

int ParticleSystem::SortingOrder() const {
  const Canvas* canvas = GetNode().GetComponent<Canvas>();
  return canvas != nullptr && canvas->OverrideSorting() ? canvas->SortOrder() : 0;
}

std::shared_ptr<Texture> ParticleSystem::MainTexture() const {
  return sprite_ != nullptr ? sprite_->texture : nullptr;
}

void ParticleSystem::OnEnable() {
  Graphic::OnEnable();
  if (playOnEnable) {
    // Play returns at once while playing, so a play begun earlier has to be stopped for this one
    // to restart.
    Stop();
    Play();
  }
}

void ParticleSystem::OnDisable() {
  Stop(true);
}

void ParticleSystem::Update() {
  Simulate(Time::DeltaTime());
  if (App* app = App::Current(); app != nullptr && (playing_ || !particles_.empty()))
    app->RequestFrame();
}

void ParticleSystem::Simulate(float dt) {
  const size_t before = particles_.size();
  for (Particle& p : particles_) {
    // Moving comes before emitting, so new particles are first drawn at age 0 on their spawn
    // point.
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    const double start = elapsed_;
    elapsed_ += dt;
    const double emitFrom = std::max<double>(startDelay, 0);
    const double emitUntil = looping ? std::numeric_limits<double>::infinity()
                                     : emitFrom + std::max<double>(duration, 0);
    // The part of this step that lies inside the emission window. With startDelay 1, a step from
    // 0.9 to 1.1 gives 1.1 - 1 = 0.1 s, which at rate 10 is one particle; before the window the
    // result is negative.
    const double emittingTime = std::min(elapsed_, emitUntil) - std::max(start, emitFrom);
    if (emissionEnabled && rateOverTime > 0 && emittingTime > 0) {
      pendingEmission_ += rateOverTime * emittingTime;
      const double whole = std::floor(pendingEmission_ + kEmissionSlack);
      // The fraction is carried over: 2.4 owed emits 2 and keeps 0.4. The slack can round up past
      // the amount owed, so the remainder is held at 0 or above.
      pendingEmission_ = std::max(0.0, pendingEmission_ - whole);
      // Capped before the cast, as converting a double too large for int is undefined. Particles
      // that then find no room are dropped, not owed.
      Emit(static_cast<int>(std::min<double>(whole, kParticleLimit)));
    }
    if (elapsed_ >= emitUntil && particles_.empty())
      playing_ = false;
  }
  // `before` covers the step in which the last particle dies, when its quad still has to go.
  if (!particles_.empty() || before != 0)
    SetVerticesDirty();
}

void ParticleSystem::Emit(int count) {
  // Keeps the division by lifetime in PopulateMesh away from zero.
  if (startLifetime <= 0)
    return;
  const size_t room = static_cast<size_t>(std::clamp(maxParticles, 0, kParticleLimit));
  for (int i = 0; i < count && particles_.size() < room; ++i) {
    Particle p;
    p.position = (glm::vec2(NextUniform(), NextUniform()) - 0.5f) * shapeSize;
    // Angle 90 with spread 30 gives 75 to 105 degrees.
    const float degrees = angle + (NextUniform() - 0.5f) * spread;
    const float radians = glm::radians(degrees);
    p.velocity = glm::vec2(std::cos(radians), std::sin(radians)) * startSpeed;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

float ParticleSystem::NextUniform() {
  // 24 random bits make every float of [0, 1) at that spacing equally likely, on any library.
  return static_cast<float>(random_() >> 8) / 16777216.0f;
}

void ParticleSystem::PopulateMesh(Mesh& mesh) {
  const glm::vec4 uv = sprite_ != nullptr ? sprite_->uv : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With startSize 16, endSizeScale 0.5 and t 0.5 this is 16 * 0.75 / 2 = 6, a quad 12 wide.
    const float half = startSize * glm::mix(1.0f, endSizeScale, t) / 2;
    const glm::vec4 color = Color() * startColor * glm::mix(glm::vec4(1.0f), endTint, t);
    const glm::vec2 min = p.position - half;
    const glm::vec2 max = p.position + half;
    mesh.AddQuad({{min.x, max.y}, color, {uv.x, uv.y}}, {{max.x, max.y}, color, {uv.z, uv.y}},
                 {{max.x, min.y}, color, {uv.z, uv.w}}, {{min.x, min.y}, color, {uv.x, uv.w}});
  }
}

}  // namespace engine
