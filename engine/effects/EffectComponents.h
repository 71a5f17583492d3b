#pragma once

namespace engine {

// Registers the effect component kinds with their template fields. Call once before loading a
// scene; calling again is harmless.
//   ParticleSystem {duration, looping, startDelay, startLifetime, startSpeed, startSize,
//   startColor, endTint, endSizeScale, gravity, angle, spread, shapeSize, maxParticles,
//   emissionEnabled, rateOverTime, playOnEnable, randomSeed, sprite: "Atlas/name",
//   sortingOrder}
//   Animator {speed, defaultState, states: [{name, clip: {length, loop, tracks}, next,
//   behaviours: [{kind, ...}]}], transitions: [{from, to, trigger}]}
// See AnimationClip::FromJson for a clip, StateBehaviourKinds for the behaviours of a state.
void RegisterEffectComponents();

}  // namespace engine
