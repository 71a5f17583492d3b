#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
// group's, all silenced by mute, and the sum held under kCeiling by a limiter so that many
// overlapping sounds never clip. Volume changes and mute glide over a few milliseconds so they
// do not click. Not thread-safe: the device calls Mix under its lock, every other call takes it.
class Mixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  // The highest sample the limiter lets through.
  static constexpr float kCeiling = 0.9f;

  // Starts `samples` from their beginning; a ticket for Stop, SetVolume and IsPlaying (never 0).
  uint64_t Play(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                AudioGroup group);
  void Stop(uint64_t ticket);
  void StopAll();
  void SetVolume(uint64_t ticket, float volume);
  // Whether the mixer still has the sound: a sound that does not loop ends with its samples.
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
    uint64_t ticket = 0;
    std::shared_ptr<const AudioSamples> samples;
    size_t position = 0;  // in frames
    bool loop = false;
    float volume = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    float gain = -1;  // the gain reached so far; -1 before the first frame
  };

  float TargetGain(const Voice& voice) const;

  std::vector<Voice> voices_;
  std::array<float, 2> groupVolumes_{1.0f, 1.0f};
  bool muted_ = false;
  uint64_t nextTicket_ = 1;
  float envelope_ = 0;  // the limiter's peak follower
};

}  // namespace engine
