#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/Mixer.h"

namespace engine {

// The sound output: SDL's audio device, fed by our Mixer from SDL's audio thread. It opens on
// the first sound played (SDL_AUDIODRIVER=dummy under tests and --headless). When it cannot
// open, one warning says so, every sound is a silent no-op, and nothing of the drivers' own
// complaints reaches the terminal. Group volumes and mute are kept whether or not it is open.
// Offline (SetOffline), no device opens: sounds play as far as MixOffline mixes them.
class AudioDevice {
 public:
  // Opens the device if that has not been tried yet; whether sounds can play.
  static bool Open();
  // Closes the device; the next use tries again.
  static void Close();
  // Waits, at most `seconds`, until every sound that does not loop has been played out: a
  // recording that ends at once would lose the last sounds.
  static void Drain(double seconds);
  // Whether the device records to a file (SDL's "disk" driver).
  static bool IsRecording();
  // While on, no device opens and sounds play only as MixOffline moves them on (OfflineMix);
  // either way, what was playing stops.
  static void SetOffline(bool offline);
  // Fills `frames` stereo frames (2 * frames floats) with what plays, while offline.
  static void MixOffline(float* out, size_t frames);

  // Starts `samples` at volume 0..1 in `group`; a ticket for Stop and SetVolume, 0 when nothing
  // plays.
  static uint64_t Play(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                       AudioGroup group);
  static void Stop(uint64_t ticket);
  static void SetVolume(uint64_t ticket, float volume);

  static void SetGroupVolume(AudioGroup group, float volume);
  static float GroupVolume(AudioGroup group);
  static void SetMuted(bool muted);
  static bool Muted();
};

}  // namespace engine
