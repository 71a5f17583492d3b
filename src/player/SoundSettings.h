#pragma once

// The player's sound settings, kept in the profile (isMute, effectVolume, bgVolume, saved with
// it) and applied to the sound output at once: the effects' and the music's volume and mute.
// They work the same without an audio device.
class SoundSettings {
 public:
  // The profile's settings to the sound output; at start and after every change.
  static void Apply();

  static bool IsMute();
  static void SetMute(bool isMute);
  static void ToggleMute();
  static double EffectVolume();
  // 0..1; anything else is clamped.
  static void SetEffectVolume(double volume);
  static double BgVolume();
  static void SetBgVolume(double volume);
};
