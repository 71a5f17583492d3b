#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A gain goes from silent to full in 5 ms.
constexpr float kGlideStep = 1.0f / (0.005f * Mixer::kRate);
// The limiter lets go of a peak over about 80 ms.
const float kRelease = std::exp(-1.0f / (0.08f * Mixer::kRate));
// A 16-bit sample as float, the way SDL converts it.
constexpr float kSampleScale = 1.0f / 32768.0f;

float Unit(float volume) {
  return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float Glide(float gain, float target) {
  return gain < target ? std::min(target, gain + kGlideStep) : std::max(target, gain - kGlideStep);
}

}  // namespace

uint64_t Mixer::Play(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                     AudioGroup group) {
  Voice voice;
  voice.ticket = nextTicket_++;
  voice.samples = std::move(samples);
  voice.loop = loop;
  voice.volume = Unit(volume);
  voice.group = group;
  voices_.push_back(std::move(voice));
  return voices_.back().ticket;
}

void Mixer::Stop(uint64_t ticket) {
  std::erase_if(voices_, [ticket](const Voice& voice) { return voice.ticket == ticket; });
}

void Mixer::StopAll() {
  voices_.clear();
}

void Mixer::SetVolume(uint64_t ticket, float volume) {
  for (Voice& voice : voices_) {
    if (voice.ticket == ticket)
      voice.volume = Unit(volume);
  }
}

bool Mixer::IsPlaying(uint64_t ticket) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [ticket](const Voice& voice) { return voice.ticket == ticket; });
}

size_t Mixer::OneShotCount() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(),
                                           [](const Voice& voice) { return !voice.loop; }));
}

void Mixer::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes_[static_cast<size_t>(group)] = Unit(volume);
}

float Mixer::GroupVolume(AudioGroup group) const {
  return groupVolumes_[static_cast<size_t>(group)];
}

float Mixer::TargetGain(const Voice& voice) const {
  return muted_ ? 0.0f : voice.volume * groupVolumes_[static_cast<size_t>(voice.group)];
}

void Mixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * kChannels, 0.0f);
  for (Voice& voice : voices_) {
    const AudioSamples& samples = *voice.samples;
    const size_t length = samples.Frames();
    const size_t right = static_cast<size_t>(samples.Channels()) - 1;
    const float target = TargetGain(voice);
    // A sound starts at its gain: its own attack is in its samples.
    if (voice.gain < 0)
      voice.gain = target;
    for (size_t frame = 0; frame < frames; ++frame) {
      if (voice.position >= length) {
        if (!voice.loop || length == 0)
          break;
        voice.position = 0;
      }
      voice.gain = Glide(voice.gain, target);
      const size_t at = voice.position * (right + 1);
      out[frame * kChannels] += static_cast<float>(samples.data[at]) * kSampleScale * voice.gain;
      out[frame * kChannels + 1] +=
          static_cast<float>(samples.data[at + right]) * kSampleScale * voice.gain;
      ++voice.position;
    }
  }
  std::erase_if(voices_, [](const Voice& voice) {
    const size_t length = voice.samples->Frames();
    return voice.position >= length && (!voice.loop || length == 0);
  });
  // A peak above the ceiling lowers the gain at once; it comes back slowly, so the sum of
  // many sounds is quieter instead of clipped.
  for (size_t frame = 0; frame < frames; ++frame) {
    float& left = out[frame * kChannels];
    float& right = out[frame * kChannels + 1];
    envelope_ = std::max(std::max(std::abs(left), std::abs(right)), envelope_ * kRelease);
    if (envelope_ > kCeiling) {
      const float gain = kCeiling / envelope_;
      left *= gain;
      right *= gain;
    }
  }
}

}  // namespace engine
