#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The gain comes back towards one by this factor of its distance a frame: about 100 ms.
const float kRelease = std::exp(-1.0f / (0.1f * 44100.0f));

}  // namespace

Limiter::Limiter(float knee, float ceiling) : knee_(knee), ceiling_(ceiling) {
  Reset();
}

void Limiter::Reset() {
  delay_.fill(0.0f);
  smoothed_.fill(1.0f);
  smoothedSum_ = static_cast<double>(kLookAhead);
  minimumFirst_ = 0;
  minimumCount_ = 0;
  envelope_ = 1.0f;
  frame_ = 0;
}

float Limiter::GainFor(float peak) const {
  if (!(peak > knee_))
    return 1.0f;
  // Above the knee the level rises ever more slowly towards the ceiling, with no corner: twice
  // the knee's room over it comes out at two thirds of the room.
  const float room = ceiling_ - knee_;
  const float over = (peak - knee_) / room;
  const float level = knee_ + room * over / (1.0f + over);
  return level / peak;
}

float Limiter::WindowMinimum(uint64_t frame, float gain) {
  const auto at = [this](size_t i) { return (minimumFirst_ + i) % kLookAhead; };
  while (minimumCount_ > 0 && minimum_[at(minimumCount_ - 1)] >= gain)
    --minimumCount_;
  if (minimumCount_ > 0 && minimumAt_[minimumFirst_] + kLookAhead <= frame) {
    minimumFirst_ = at(1);
    --minimumCount_;
  }
  minimumAt_[at(minimumCount_)] = frame;
  minimum_[at(minimumCount_)] = gain;
  ++minimumCount_;
  return minimum_[minimumFirst_];
}

void Limiter::Process(float* samples, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    float& left = samples[2 * i];
    float& right = samples[2 * i + 1];
    // A NaN or infinite sum is dropped rather than let through or kept in the gain.
    const bool finite = std::isfinite(left) && std::isfinite(right);
    const float peak = finite ? std::max(std::abs(left), std::abs(right)) : 0.0f;
    envelope_ = std::min(GainFor(peak), 1.0f - (1.0f - envelope_) * kRelease);
    const float minimum = WindowMinimum(frame_, envelope_);
    // The window's minimum, averaged over the look-ahead: the gain is down to a peak's need by
    // the time that peak leaves the delay, and gets there gradually.
    const size_t slot = frame_ % kLookAhead;
    smoothedSum_ += static_cast<double>(minimum) - static_cast<double>(smoothed_[slot]);
    smoothed_[slot] = minimum;
    const auto gain = static_cast<float>(smoothedSum_ / static_cast<double>(kLookAhead));
    delay_[2 * slot] = finite ? left : 0.0f;
    delay_[2 * slot + 1] = finite ? right : 0.0f;
    const size_t oldest = (frame_ + 1) % kLookAhead;
    left = std::clamp(delay_[2 * oldest] * gain, -ceiling_, ceiling_);
    right = std::clamp(delay_[2 * oldest + 1] * gain, -ceiling_, ceiling_);
    ++frame_;
  }
}

}  // namespace engine
