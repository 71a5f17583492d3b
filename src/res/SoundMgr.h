#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Object.h"

// One looping background track and any number of overlapping one-shot effects, each clip loaded
// by asset name through ResourceMgr. Its volumes are its own; the player's settings (the
// profile's, SoundSettings) set the volume of the music and effect groups above them. The
// background track plays in the music group, effects in the effects group. The players live on the
// manager's node and survive scene changes; effect players are added when all are busy and never
// removed.
class SoundMgr : public BehaviourSingleton<SoundMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<SoundMgr> Game::*kInGame = &Game::sound;

  float defaultBgVolume = 0.5f;
  float defaultVolume = 0.5f;
  engine::Handle<engine::AudioSource> bgmAudioSource;
  std::vector<engine::Handle<engine::AudioSource>> effectAudioSourceList;

  void Init() override;

  float BGVolume() const;
  void SetBGVolume(float value);
  // The first effect player's volume; setting it sets every effect player's.
  float EffectVolume() const;
  void SetEffectVolume(float value);

  // Loads the clip asynchronously (at once when cached) and plays it as the background track,
  // from its beginning, replacing the current one.
  void PlayBg(std::string_view name);
  void PlayBg(const std::shared_ptr<engine::AudioClip>& clip);
  void StopBg();
  // Loads the clip now (cached) and plays it on the first idle effect player.
  void PlayEffect(std::string_view name);
  void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
  void StopEffect();

 private:
  engine::AudioSource* GetUnuse() const;
  engine::AudioSource& AddEffectPlayer();
};
