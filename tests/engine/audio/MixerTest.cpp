/*
 * Checks the mixer's arithmetic without a device: sounds of a constant level go in, interleaved
 * stereo floats come out, and single samples are compared with sums worked out by hand. Each block
 * pulled from the mixer moves its sounds on by that many frames, so the order and size of the
 * pulls are the clock of a test. Even index 2 * n is the left side of frame n and the next one its
 * right side.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// `frames` frames of a constant `level` (-1..1) on `channels` channels.
std::shared_ptr<const engine::AudioSamples> Constant(size_t frames, float level, int channels = 2) {
  engine::AudioSamples samples;
  samples.channels = channels;
  // Rounding to 16 bits moves a level slightly, 0.2 becoming 6553 of 32767, so the tests compare
  // within a small tolerance.
  samples.data.assign(frames * static_cast<size_t>(channels),
                      static_cast<int16_t>(std::lround(level * 32767.0f)));
  return std::make_shared<const engine::AudioSamples>(std::move(samples));
}

std::vector<float> Mix(engine::Mixer& mixer, size_t frames) {
  // Filled with -1 so that a sample the mixer fails to write shows up instead of passing for
  // silence.
  std::vector<float> out(frames * 2, -1.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples)
    peak = std::max(peak, std::abs(s));
  return peak;
}

// Every byte zero: what a device or a recording takes for silence.
bool Silent(const std::vector<float>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](float s) {
    // Compares bits because -0.0f equals 0 as a number but has its sign bit set.
    unsigned bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    return bits == 0;
  });
}

TEST(MixerTest, SumsSoundsAtTheirVolumesAndEndsThoseThatDoNotLoop) {
  engine::Mixer mixer;
  EXPECT_TRUE(Silent(Mix(mixer, 64))) << "nothing playing";
  const uint64_t shortOne =
      mixer.Play(Constant(100, 0.2f), false, 1.0f, engine::AudioGroup::Effects);
  const uint64_t looped = mixer.Play(Constant(30, 0.1f), true, 0.5f, engine::AudioGroup::Music);
  EXPECT_NE(shortOne, looped);
  EXPECT_EQ(mixer.OneShotCount(), 1u);
  // Both sounds give 0.2 * 1 + 0.1 * 0.5 = 0.25 up to frame 99, then the loop alone gives 0.05.
  // Frame 149 is the last of its fifth pass of 30 frames.
  std::vector<float> out = Mix(mixer, 150);
  EXPECT_NEAR(out[0], 0.25f, 1e-4f);
  EXPECT_NEAR(out[2 * 99 + 1], 0.25f, 1e-4f);
  EXPECT_NEAR(out[2 * 100], 0.05f, 1e-4f) << "the short one has ended";
  EXPECT_NEAR(out[2 * 149], 0.05f, 1e-4f) << "the loop wraps";
  EXPECT_FALSE(mixer.IsPlaying(shortOne));
  EXPECT_TRUE(mixer.IsPlaying(looped));
  // Looping sounds are not counted, so this is zero while the loop still plays.
  EXPECT_EQ(mixer.OneShotCount(), 0u);
  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  EXPECT_TRUE(Silent(Mix(mixer, 64)));
}

TEST(MixerTest, MonoIsHeardOnBothSidesAtItsOwnLength) {
  engine::Mixer mixer;
  mixer.Play(Constant(10, 0.5f, 1), false, 1.0f, engine::AudioGroup::Effects);
  // Two frames more than the sound has, to see it end.
  const std::vector<float> out = Mix(mixer, 12);
  EXPECT_NEAR(out[0], 0.5f, 1e-4f);
  EXPECT_NEAR(out[2 * 9 + 1], 0.5f, 1e-4f);
  EXPECT_EQ(out[2 * 10], 0.0f) << "ten frames, not five stereo ones";
  EXPECT_EQ(mixer.OneShotCount(), 0u);
}

TEST(MixerTest, GroupVolumesAndMuteGlideAndMuteIsExactSilence) {
  engine::Mixer mixer;
  mixer.SetGroupVolume(engine::AudioGroup::Music, 0.5f);
  mixer.SetGroupVolume(engine::AudioGroup::Effects, 2.0f);
  EXPECT_FLOAT_EQ(mixer.GroupVolume(engine::AudioGroup::Effects), 1.0f) << "clamped";
  mixer.Play(Constant(100000, 0.4f), true, 1.0f, engine::AudioGroup::Music);
  // The volume was set before anything was mixed, so the first sample is already at 0.4 * 0.5 =
  // 0.2, with no glide from full volume.
  EXPECT_NEAR(Mix(mixer, 16)[0], 0.2f, 1e-4f);

  mixer.SetMuted(true);
  std::vector<float> gliding = Mix(mixer, 1000);
  // Index 2 is the left side of the second frame, one step into the glide.
  EXPECT_LT(gliding[2], 0.2f);
  EXPECT_GT(gliding[2], 0.0f) << "no click: the gain glides down";
  EXPECT_EQ(gliding[2 * 999], 0.0f) << "down within 5 ms";
  EXPECT_TRUE(Silent(Mix(mixer, 512)));
  // A sound started while muted is silent too, and still moves on.
  const uint64_t effect =
      mixer.Play(Constant(300, -0.5f), false, 1.0f, engine::AudioGroup::Effects);
  // 512 frames outlast the effect's 300, so it has to end while muted.
  EXPECT_TRUE(Silent(Mix(mixer, 512)));
  EXPECT_FALSE(mixer.IsPlaying(effect));

  mixer.SetMuted(false);
  mixer.SetGroupVolume(engine::AudioGroup::Music, 0.25f);
  const std::vector<float> back = Mix(mixer, 1000);
  // The gain glides up from zero, so only the last frame is compared: 0.4 * 0.25 = 0.1.
  EXPECT_NEAR(back[2 * 999], 0.1f, 1e-4f);
}

TEST(MixerTest, ManyOverlappingSoundsStayUnderTheCeiling) {
  engine::Mixer mixer;
  // The alternating sounds cancel each other; the twenty added after them sum to 20 * 0.9 = 18, so
  // the limiter has to work hard.
  for (int i = 0; i < 40; ++i)
    mixer.Play(Constant(4000, i % 2 == 0 ? 0.8f : -0.8f), false, 1.0f, engine::AudioGroup::Effects);
  for (int i = 0; i < 40; i += 2)
    mixer.Play(Constant(4000, 0.9f), false, 1.0f, engine::AudioGroup::Effects);
  // The last 100 frames lie past the end of every sound.
  const std::vector<float> out = Mix(mixer, 4100);
  EXPECT_LE(Peak(out), engine::Mixer::kCeiling);
  EXPECT_GT(Peak(out), 0.5f) << "limited, not lost";
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
  // A quiet sound alone passes unchanged once the limiter has let go.
  const std::vector<float> later = Mix(mixer, engine::Mixer::kRate);
  EXPECT_TRUE(Silent(later));
  mixer.Play(Constant(10, 0.3f), false, 1.0f, engine::AudioGroup::Effects);
  // A limiter still holding the gain down would make this come out below 0.3.
  EXPECT_NEAR(Mix(mixer, 10)[0], 0.3f, 1e-3f);
}

TEST(MixerTest, EmptyOrOddSoundsEndWithoutOutput) {
  engine::Mixer mixer;
  // Looping is asked for because a loop with no frames never reaches an end by playing.
  mixer.Play(std::make_shared<const engine::AudioSamples>(), true, 1.0f, engine::AudioGroup::Music);
  mixer.Play(Constant(0, 0.5f), true, 1.0f, engine::AudioGroup::Music);
  engine::AudioSamples odd;
  // One lone sample under the default channel count. It is not zero, so it would be heard if it
  // were mixed.
  odd.data = {16000};
  mixer.Play(std::make_shared<const engine::AudioSamples>(odd), true, 1.0f,
             engine::AudioGroup::Music);
  EXPECT_TRUE(Silent(Mix(mixer, 32)));
  EXPECT_EQ(mixer.OneShotCount(), 0u);
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_FALSE(mixer.IsPlaying(2));
  EXPECT_FALSE(mixer.IsPlaying(3));
}

}  // namespace
