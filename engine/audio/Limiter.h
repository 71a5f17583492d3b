#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Keeps a stereo stream under a ceiling without holding it there: peaks above a soft knee are
// bent towards the ceiling (never onto it), and the gain that does it is found a few
// milliseconds ahead and reached smoothly, so a loud moment is compressed, not clipped or
// clicked. It lets go over about 100 ms. Everything comes out kLatency frames after it went in.
// Its times are for the mixer's 44.1 kHz.
class Limiter {
 public:
  static constexpr size_t kLookAhead = 132;  // 3 ms at 44.1 kHz
  static constexpr size_t kLatency = kLookAhead - 1;

  // Peaks up to `knee` pass as they are; louder ones approach `ceiling` (knee < ceiling).
  Limiter(float knee, float ceiling);

  // Limits `frames` interleaved stereo frames in place.
  void Process(float* samples, size_t frames);
  // Forgets what it has heard: silence in the delay, the gain back at one.
  void Reset();

 private:
  // The gain that brings a peak of `peak` to where the knee puts it.
  float GainFor(float peak) const;
  // The least gain of the last kLookAhead frames, `gain` at `frame` the newest.
  float WindowMinimum(uint64_t frame, float gain);

  float knee_;
  float ceiling_;
  std::array<float, 2 * kLookAhead> delay_{};
  std::array<float, kLookAhead> smoothed_{};  // the last window minima, for their average
  double smoothedSum_ = 0;
  // The window's minima as a queue of rising gains: their frames and values, oldest first.
  std::array<uint64_t, kLookAhead> minimumAt_{};
  std::array<float, kLookAhead> minimum_{};
  size_t minimumFirst_ = 0;
  size_t minimumCount_ = 0;
  float envelope_ = 1;  // the gain with its release, before the look-ahead
  uint64_t frame_ = 0;
};

}  // namespace engine
