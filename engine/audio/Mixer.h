#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Limiter.h"

namespace engine {

// Which volume a sound follows: the player sets effects and music apart.
enum class AudioGroup : int { Effects = 0, Music = 1 };

// Sound at Mixer::kRate as the mixer keeps it: interleaved 16-bit frames of one channel (mono,
// heard on both sides) or two. Half the bytes of float samples, and a mono clip is not doubled.
struct AudioSamples {
  int channels = 2;
  std::vector<int16_t> data;

  int Channels() const { return channels == 1 ? 1 : 2; }
  size_t Frames() const { return data.size() / static_cast<size_t>(Channels()); }
};

// Sums the sounds that play into one stereo stream: each sound at its own volume times its
// group's, all silenced by mute. A few voices of one sound at most play at once: a sound started
// again within moments of itself, or while kMaxVoicesPerSound voices of it play, is folded into
// the newest of them (it takes the louder volume and ends with it). Loud effects duck the music a
// little, and a smooth limiter (Limiter.h) keeps the sum under kCeiling. Volume changes, mute and
// stops glide over a few milliseconds so they do not click. Everything is heard kLatency frames
// after it is mixed. Not thread-safe: the device calls Mix under its lock, every other call
// takes it.
class Mixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  // The limiter's ceiling, never reached; peaks up to kKnee pass untouched.
  static constexpr float kCeiling = 0.9f;
  static constexpr float kKnee = 0.6f;
  static constexpr size_t kMaxVoicesPerSound = 3;
  // A sound started this soon after the same sound joins it: 30 ms, heard as one onset.
  static constexpr size_t kFoldFrames = 1323;
  static constexpr size_t kLatency = Limiter::kLatency;

  Mixer();

  // Starts `samples` from their beginning; a ticket for Stop, SetVolume and IsPlaying (never 0).
  uint64_t Play(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                AudioGroup group);
  // The sound fades out over a few milliseconds (a sound folded into another stops the other
  // only when every ticket it holds is stopped).
  void Stop(uint64_t ticket);
  // Stops everything at once and forgets what the limiter holds.
  void StopAll();
  void SetVolume(uint64_t ticket, float volume);
  // Whether the ticket's sound is still playing and not stopped: a sound that does not loop ends
  // with its samples.
  bool IsPlaying(uint64_t ticket) const;
  // How many sounds that do not loop are still to be heard.
  size_t OneShotCount() const;

  void SetGroupVolume(AudioGroup group, float volume);
  float GroupVolume(AudioGroup group) const;
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }

  // Fills `frames` stereo frames (2 * frames floats) and moves every sound on.
  void Mix(float* out, size_t frames);

 private:
  struct Voice {
    std::vector<uint64_t> tickets;  // every Play folded into it, the first its own
    std::shared_ptr<const AudioSamples> samples;
    size_t position = 0;  // in frames
    bool loop = false;
    bool stopping = false;  // fading out to its end
    float volume = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    float gain = -1;  // the gain reached so far; -1 before the first frame
  };

  float TargetGain(const Voice& voice) const;
  // The voice a new Play of these samples joins instead of starting one, or null.
  Voice* FoldTarget(const AudioSamples* samples, bool loop);
  // Adds the voice's next `frames` frames into `out`.
  void MixVoice(Voice& voice, float* out, size_t frames) const;
  // Lowers the music in `music` while the effects in `effects` are loud, and adds it to them.
  void Duck(float* effects, const float* music, size_t frames);

  std::vector<Voice> voices_;
  std::array<float, 2> groupVolumes_{1.0f, 1.0f};
  bool muted_ = false;
  uint64_t nextTicket_ = 1;
  std::vector<float> music_;  // the music group's part of a Mix
  float effectLevel_ = 0;     // how loud the effects are lately, for ducking
  Limiter limiter_;
};

}  // namespace engine
