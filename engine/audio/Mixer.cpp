/*
 * Holds the sounds being played and sums them into one limited stereo stream. Play adds a voice or
 * joins one already playing, the setters and Stop only change what a voice aims for, and Mix does
 * the audible work block by block. In a Mix, effects go straight to the output and music to a
 * buffer of its own, ended voices are dropped, the music is added at a level that follows the
 * effects, and the limiter runs last on the full sum. The follower's level and the limiter's delay
 * carry over between blocks, so only StopAll resets them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A gain goes from silent to full in 5 ms.
constexpr float kGlideStep = 1.0f / (0.005f * Mixer::kRate);
// A 16-bit sample as float, the way SDL converts it.
constexpr float kSampleScale = 1.0f / 32768.0f;
// Effects this loud (their peak, followed) take the music down by kDuckDepth: about 3 dB.
constexpr float kDuckLevel = 0.4f;
constexpr float kDuckDepth = 0.3f;
// The effects' level is followed within about 10 ms going up and 300 ms coming down.
const float kDuckAttack = std::exp(-1.0f / (0.01f * Mixer::kRate));
const float kDuckRelease = std::exp(-1.0f / (0.3f * Mixer::kRate));

float Unit(float volume) {
  // std::clamp would hand a NaN back unchanged, so it is turned into silence first.
  return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// The step is cut at the target, so a gain never overshoots and a fade lands on exactly 0, which
// the `gain <= 0` tests for a finished stop depend on.
float Glide(float gain, float target) {
  return gain < target ? std::min(target, gain + kGlideStep) : std::max(target, gain - kGlideStep);
}

bool Holds(const std::vector<uint64_t>& tickets, uint64_t ticket) {
  return std::find(tickets.begin(), tickets.end(), ticket) != tickets.end();
}

}  // namespace

Mixer::Mixer() : limiter_(kKnee, kCeiling) {}

// Voices match by the identity of their samples, not by content, and by looping alike. Fading
// voices are passed over, since a new sound joined to one would die with it. The newest is the
// voice with the smallest position.
Mixer::Voice* Mixer::FoldTarget(const AudioSamples* samples, bool loop) {
  Voice* newest = nullptr;
  size_t playing = 0;
  for (Voice& voice : voices_) {
    if (voice.samples.get() != samples || voice.loop != loop || voice.stopping)
      continue;
    ++playing;
    if (newest == nullptr || voice.position < newest->position)
      newest = &voice;
  }
  // With one voice at frame 1000 a new Play joins it (below 1323). At frame 2000 it gets its own
  // voice, unless three already play.
  if (newest != nullptr && (newest->position < kFoldFrames || playing >= kMaxVoicesPerSound))
    return newest;
  return nullptr;
}

uint64_t Mixer::Play(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                     AudioGroup group) {
  const uint64_t ticket = nextTicket_++;
  if (Voice* joined = FoldTarget(samples.get(), loop)) {
    joined->tickets.push_back(ticket);
    // Joining can raise the voice but never lower it: 0.4 joining 0.7 leaves 0.7, 0.9 lifts it to
    // 0.9.
    joined->volume = std::max(joined->volume, Unit(volume));
    return ticket;
  }
  Voice voice;
  voice.tickets.push_back(ticket);
  voice.samples = std::move(samples);
  voice.loop = loop;
  voice.volume = Unit(volume);
  voice.group = group;
  voices_.push_back(std::move(voice));
  return ticket;
}

void Mixer::Stop(uint64_t ticket) {
  for (Voice& voice : voices_) {
    if (std::erase(voice.tickets, ticket) > 0 && voice.tickets.empty())
      voice.stopping = true;
  }
  // A sound not yet heard has nothing to fade.
  std::erase_if(voices_, [](const Voice& voice) { return voice.stopping && voice.gain <= 0; });
}

// Ticket numbers go on from where they were, so a ticket from before cannot match a later sound.
void Mixer::StopAll() {
  voices_.clear();
  limiter_.Reset();
  effectLevel_ = 0;
}

void Mixer::SetVolume(uint64_t ticket, float volume) {
  for (Voice& voice : voices_) {
    if (Holds(voice.tickets, ticket))
      voice.volume = Unit(volume);
  }
}

bool Mixer::IsPlaying(uint64_t ticket) const {
  return std::any_of(voices_.begin(), voices_.end(), [ticket](const Voice& voice) {
    return !voice.stopping && Holds(voice.tickets, ticket);
  });
}

size_t Mixer::OneShotCount() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) {
    return !voice.loop && !voice.stopping;
  }));
}

void Mixer::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes_[static_cast<size_t>(group)] = Unit(volume);
}

float Mixer::GroupVolume(AudioGroup group) const {
  return groupVolumes_[static_cast<size_t>(group)];
}

// A muted voice aims for zero but keeps moving through its samples, so unmuting brings it back
// where it would have been.
float Mixer::TargetGain(const Voice& voice) const {
  if (muted_ || voice.stopping)
    return 0.0f;
  return voice.volume * groupVolumes_[static_cast<size_t>(voice.group)];
}

void Mixer::MixVoice(Voice& voice, float* out, size_t frames) const {
  const AudioSamples& samples = *voice.samples;
  const size_t length = samples.Frames();
  // The offset from a frame's left sample to its right one: 0 for mono, so both sides read the
  // same sample, and 1 for stereo, where frame 10 reads samples 20 and 21.
  const size_t right = static_cast<size_t>(samples.Channels()) - 1;
  const float target = TargetGain(voice);
  // A sound starts at its gain: its own attack is in its samples.
  if (voice.gain < 0)
    voice.gain = target;
  for (size_t frame = 0; frame < frames; ++frame) {
    // Tested before each read, so a loop wraps inside a block without a gap, and an empty sound is
    // never read or looped forever.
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
    if (voice.stopping && voice.gain <= 0)
      break;
  }
}

void Mixer::Duck(float* effects, const float* music, size_t frames) {
  for (size_t frame = 0; frame < frames; ++frame) {
    float& left = effects[frame * kChannels];
    float& right = effects[frame * kChannels + 1];
    // Taken before the music is added to the same floats, so music cannot duck itself.
    const float peak = std::max(std::abs(left), std::abs(right));
    const float follow = peak > effectLevel_ ? kDuckAttack : kDuckRelease;
    effectLevel_ = peak + (effectLevel_ - peak) * follow;
    // A level of 0.2 leaves the music at 0.85; from 0.4 up it stays at 0.7.
    const float duck = 1.0f - kDuckDepth * std::min(1.0f, effectLevel_ / kDuckLevel);
    left += music[frame * kChannels] * duck;
    right += music[frame * kChannels + 1] * duck;
  }
}

void Mixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * kChannels, 0.0f);
  music_.assign(frames * kChannels, 0.0f);
  for (Voice& voice : voices_)
    MixVoice(voice, voice.group == AudioGroup::Music ? music_.data() : out, frames);
  std::erase_if(voices_, [](const Voice& voice) {
    const size_t length = voice.samples->Frames();
    return (voice.stopping && voice.gain <= 0) ||
           (voice.position >= length && (!voice.loop || length == 0));
  });
  Duck(out, music_.data(), frames);
  limiter_.Process(out, frames);
}

}  // namespace engine
