#pragma once

#include <cstdint>

struct Mix_Chunk;

namespace engine {

// The SDL2_mixer output, opened on first use (SDL_AUDIODRIVER=dummy under tests and --headless).
// When it cannot open, one warning is logged and every sound is a silent no-op.
// Each playing sound holds a mixer channel; a channel is reclaimed by whoever plays next once the
// mixer has finished with it, so a stop only halts the channel while its sound still owns it.
class AudioDevice {
 public:
  // Opens the device if it is not open yet; whether sounds can play.
  static bool Open();
  // Closes the device; the next use opens it again.
  static void Close();
  // Bytes of decoded sound per second in the device's format (0 while closed).
  static double BytesPerSecond();

  // Starts `chunk` on a free channel at volume 0..1; a ticket for Stop and SetVolume, 0 when
  // nothing plays.
  static uint64_t Play(Mix_Chunk& chunk, bool loop, float volume);
  static void Stop(uint64_t ticket);
  static void SetVolume(uint64_t ticket, float volume);
};

}  // namespace engine
