#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A particle emitter that draws its live particles as quads (the sprite, or plain colour),
// in the node's local units around its pivot, with the canvas it lies under.
//
// A play runs on the scaled game clock: after `startDelay` seconds it emits `rateOverTime`
// particles per second for `duration` seconds (for ever when `looping`); each particle lives
// `startLifetime` seconds, moving at `startSpeed` in a direction within `spread` degrees of
// `angle` (90 is up), from a random point of the `shapeSize` box, pulled by `gravity`. Its
// colour and size go from the start values to the start values times `endTint` and
// `endSizeScale` over its life. Settings are read when used, so changes take effect at once.
//
// Randomness comes from a stream of its own, seeded with `randomSeed` at each Play: a play
// replays exactly and does not move the game's random sequence.
class ParticleSystem : public Graphic {
 public:
  // Live particles never exceed this, whatever maxParticles says.
  static constexpr int kParticleLimit = 10000;

  float duration = 5;
  bool looping = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 100;
  float startSize = 16;
  glm::vec4 startColor{1.0f};
  glm::vec4 endTint{1.0f};
  float endSizeScale = 1;
  glm::vec2 gravity{0.0f};
  float angle = 90;
  float spread = 0;
  glm::vec2 shapeSize{0.0f};
  // New particles are not emitted while this many live.
  int maxParticles = 1000;
  bool emissionEnabled = true;
  float rateOverTime = 10;
  // Play each time the system becomes active and enabled.
  bool playOnEnable = true;
  uint32_t randomSeed = 0;

  ParticleSystem();

  // Starts a play from its beginning; a system already playing plays on unchanged. Particles of
  // an earlier play live on.
  void Play();
  // Ends the play: no more emission; the live particles run out unless `clear` removes them.
  void Stop(bool clear = false);
  void Clear();
  // From Play until Stop, or until a play that does not loop has emitted and all its particles
  // have died.
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still live.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  // Seconds of game time since Play, start delay included.
  double PlaybackTime() const { return elapsed_; }

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  // Draws the system in a layer of its own at this sort order: its node gets a canvas that
  // overrides sorting (or its canvas is made to).
  void SetSortingOrder(int order);
  // The sort order of its node's own layer; 0 while it has none.
  int SortingOrder() const;

  std::shared_ptr<Texture> MainTexture() const override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void PopulateMesh(Mesh& mesh) override;

 private:
  struct Particle {
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    float age = 0;
    float lifetime = 0;
  };

  void Simulate(float dt);
  void Emit(int count);
  // Uniform in [0, 1) from the system's own stream.
  float NextUniform();

  std::shared_ptr<const Sprite> sprite_;
  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool playing_ = false;
  double elapsed_ = 0;
  double pendingEmission_ = 0;  // particles owed by the rate, less than one after each step
};

}  // namespace engine
