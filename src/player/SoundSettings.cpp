/*
 * Reads and changes the sound settings in DataMgr's profile and passes them on to the audio
 * device. The class holds no state of its own: each setter writes the profile first and then calls
 * Apply, which sends the mute flag and both volumes again.
 */
#include "player/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "player/DataMgr.h"

namespace {

PlayerInfo& Profile() {
  return DataMgr::Instance().playerInfo;
}

// NaN becomes silence, as clamp would let it through; 1.7 becomes 1. The getters use this too, so
// they return a value in 0..1 even if the profile holds another, without changing it.
double Unit(double volume) {
  return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

}  // namespace

void SoundSettings::Apply() {
  const PlayerInfo& profile = Profile();
  engine::AudioDevice::SetMuted(profile.isMute);
  engine::AudioDevice::SetGroupVolume(engine::AudioGroup::Effects,
                                      static_cast<float>(Unit(profile.effectVolume)));
  engine::AudioDevice::SetGroupVolume(engine::AudioGroup::Music,
                                      static_cast<float>(Unit(profile.bgVolume)));
}

bool SoundSettings::IsMute() {
  return Profile().isMute;
}

void SoundSettings::SetMute(bool isMute) {
  // Muting leaves both volumes in the profile untouched, so unmuting brings them back.
  Profile().isMute = isMute;
  Apply();
}

void SoundSettings::ToggleMute() {
  SetMute(!IsMute());
}

double SoundSettings::EffectVolume() {
  return Unit(Profile().effectVolume);
}

void SoundSettings::SetEffectVolume(double volume) {
  Profile().effectVolume = Unit(volume);
  Apply();
}

double SoundSettings::BgVolume() {
  return Unit(Profile().bgVolume);
}

void SoundSettings::SetBgVolume(double volume) {
  Profile().bgVolume = Unit(volume);
  Apply();
}
