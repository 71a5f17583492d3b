#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

// A sound player on a node (kind "AudioSource"; template fields "clip" (an asset name),
// "loop", "volume", "group" ("effects" or "music"), "playOnEnable"). It plays only while active
// and enabled, and stops when disabled or destroyed. What is heard is its volume times its
// group's (AudioDevice).
//
// Whether it is playing follows the app's unscaled clock: a clip that does not loop plays for
// its length from Play. So headless runs and tests see, frame for frame, what a listener hears.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // A new clip stops what the source plays.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool Loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  // 0..1; also changes the sound playing.
  void SetVolume(float volume);
  AudioGroup Group() const { return group_; }
  // Takes effect at the next Play.
  void SetGroup(AudioGroup group) { group_ = group; }
  bool PlayOnEnable() const { return playOnEnable_; }
  // On: the source plays its clip each time it becomes active and enabled.
  void SetPlayOnEnable(bool playOnEnable) { playOnEnable_ = playOnEnable; }

  // Plays the clip from its beginning, replacing what this source plays. Nothing plays without a
  // clip, while audio is off, or while the source is not active and enabled (a warning).
  void Play();
  void Stop();
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  // The clip's name while it plays.
  void Describe(ComponentFacts& facts) const override;

 private:
  friend void RegisterAudioComponents();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  AudioGroup group_ = AudioGroup::Effects;
  bool playOnEnable_ = false;

  uint64_t ticket_ = 0;   // the mixer's ticket of the sound playing, 0 for none
  bool looping_ = false;  // whether the sound playing loops
  double startedAt_ = 0;  // unscaled time of its Play
};

// Registers the audio component kinds with the component registry.
void RegisterAudioComponents();

}  // namespace engine
