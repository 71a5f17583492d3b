/*
 * Plays constant-level sounds through a Mixer and reads the level of single output frames, so each
 * expected value is a plain sum of level times volume. Play returns a ticket that Stop and
 * IsPlaying take, and Mix both produces output and moves time on. Output is interleaved stereo and
 * trails the mixing by kLate frames, so a sound may have ended for IsPlaying while its tail is
 * still to be heard. The later tests cover what alters the plain sum: glides, folding, ducking and
 * the limiter.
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

using engine::AudioGroup;
using engine::Mixer;

// Everything is heard this many frames after it is mixed.
constexpr size_t kLate = Mixer::kLatency;

// `frames` frames of a constant `level` (-1..1) on `channels` channels.
std::shared_ptr<const engine::AudioSamples> Constant(size_t frames, float level, int channels = 2) {
  engine::AudioSamples samples;
  samples.channels = channels;
  samples.data.assign(frames * static_cast<size_t>(channels),
                      static_cast<int16_t>(std::lround(level * 32767.0f)));
  return std::make_shared<const engine::AudioSamples>(std::move(samples));
}

std::vector<float> Mix(Mixer& mixer, size_t frames) {
  // Filled with -1 so that a value Mix leaves unwritten shows up as loud instead of passing for
  // silence.
  std::vector<float> out(frames * 2, -1.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

// The left side of frame `frame`.
float Left(const std::vector<float>& out, size_t frame) {
  return out[2 * frame];
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples)
    peak = std::max(peak, std::abs(s));
  return peak;
}

// The largest jump between neighbouring samples of one side: a click shows as a big one.
float LargestStep(const std::vector<float>& samples) {
  float largest = 0;
  // Left and right alternate, so the previous sample of the same side is two places back.
  for (size_t i = 2; i < samples.size(); ++i)
    largest = std::max(largest, std::abs(samples[i] - samples[i - 2]));
  return largest;
}

// Every byte zero: what a device or a recording takes for silence.
bool Silent(const std::vector<float>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](float s) {
    unsigned bits = 0;
    // The bits are compared because -0.0f equals 0 yet has its sign bit set, which is not an
    // all-zero sample.
    std::memcpy(&bits, &s, sizeof bits);
    return bits == 0;
  });
}

TEST(MixerTest, SumsSoundsAtTheirVolumesAndEndsThoseThatDoNotLoop) {
  Mixer mixer;
  EXPECT_TRUE(Silent(Mix(mixer, 64))) << "nothing playing";
  const uint64_t shortOne = mixer.Play(Constant(100, 0.2f), false, 1.0f, AudioGroup::Effects);
  const uint64_t looped = mixer.Play(Constant(30, 0.1f), true, 0.5f, AudioGroup::Effects);
  EXPECT_NE(shortOne, looped);
  EXPECT_EQ(mixer.OneShotCount(), 1u);
  // The loop gives 0.1 * 0.5 = 0.05, and with the short sound 0.25. Frame 149 is the last of the
  // loop's fifth pass over its 30 frames.
  std::vector<float> out = Mix(mixer, 150 + kLate);
  EXPECT_EQ(Left(out, kLate - 1), 0.0f) << "heard a little later";
  EXPECT_NEAR(Left(out, kLate), 0.25f, 1e-4f);
  EXPECT_NEAR(out[2 * (kLate + 99) + 1], 0.25f, 1e-4f);
  EXPECT_NEAR(Left(out, kLate + 100), 0.05f, 1e-4f) << "the short one has ended";
  EXPECT_NEAR(Left(out, kLate + 149), 0.05f, 1e-4f) << "the loop wraps";
  EXPECT_FALSE(mixer.IsPlaying(shortOne));
  EXPECT_TRUE(mixer.IsPlaying(looped));
  EXPECT_EQ(mixer.OneShotCount(), 0u);
  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  // Lets the stopped loop fade and the delayed frames drain before silence is expected.
  Mix(mixer, 1000);
  EXPECT_TRUE(Silent(Mix(mixer, 64)));
}

TEST(MixerTest, MonoIsHeardOnBothSidesAtItsOwnLength) {
  Mixer mixer;
  // Ten values on one channel; read as stereo pairs they would run out after five frames.
  mixer.Play(Constant(10, 0.5f, 1), false, 1.0f, AudioGroup::Effects);
  const std::vector<float> out = Mix(mixer, 12 + kLate);
  EXPECT_NEAR(Left(out, kLate), 0.5f, 1e-4f);
  EXPECT_NEAR(out[2 * (kLate + 9) + 1], 0.5f, 1e-4f);
  EXPECT_EQ(Left(out, kLate + 10), 0.0f) << "ten frames, not five stereo ones";
  EXPECT_EQ(mixer.OneShotCount(), 0u);
}

TEST(MixerTest, GroupVolumesAndMuteGlideAndMuteIsExactSilence) {
  Mixer mixer;
  mixer.SetGroupVolume(AudioGroup::Music, 0.5f);
  mixer.SetGroupVolume(AudioGroup::Effects, 2.0f);
  EXPECT_FLOAT_EQ(mixer.GroupVolume(AudioGroup::Effects), 1.0f) << "clamped";
  mixer.Play(Constant(100000, 0.4f), true, 1.0f, AudioGroup::Music);
  EXPECT_NEAR(Left(Mix(mixer, 16 + kLate), kLate), 0.2f, 1e-4f);

  mixer.SetMuted(true);
  std::vector<float> gliding = Mix(mixer, 1000);
  EXPECT_LT(Left(gliding, kLate + 1), 0.2f);
  EXPECT_GT(Left(gliding, kLate + 1), 0.0f) << "no click: the gain glides down";
  // At 44100 frames a second 5 ms are 220.5 frames, so frame 221 after the change is the first
  // that must be zero.
  EXPECT_EQ(Left(gliding, kLate + 221), 0.0f) << "down within 5 ms";
  EXPECT_TRUE(Silent(Mix(mixer, 512)));
  // A sound started while muted is silent too, and still moves on.
  const uint64_t effect = mixer.Play(Constant(300, -0.5f), false, 1.0f, AudioGroup::Effects);
  // 512 frames outlast the effect's 300, so it ends although nobody heard it.
  EXPECT_TRUE(Silent(Mix(mixer, 512)));
  EXPECT_FALSE(mixer.IsPlaying(effect));

  mixer.SetMuted(false);
  mixer.SetGroupVolume(AudioGroup::Music, 0.25f);
  const std::vector<float> back = Mix(mixer, 1000);
  // 0.4 * 0.25 = 0.1, read at the end of the buffer, when the glide is over.
  EXPECT_NEAR(Left(back, 999), 0.1f, 1e-4f);
}

TEST(MixerTest, AStoppedSoundGlidesOutInsteadOfClicking) {
  Mixer mixer;
  const uint64_t music = mixer.Play(Constant(100000, 0.5f), true, 1.0f, AudioGroup::Music);
  const std::vector<float> before = Mix(mixer, 2048);
  mixer.Stop(music);
  EXPECT_FALSE(mixer.IsPlaying(music)) << "stopped at once for the caller";
  // The last 256 frames before the stop are joined to what follows, so a jump exactly between the
  // two buffers is measured too. A cut without a fade would be a step of 0.5.
  std::vector<float> across(before.end() - 512, before.end());
  const std::vector<float> after = Mix(mixer, 2048);
  across.insert(across.end(), after.begin(), after.end());
  EXPECT_LT(LargestStep(across), 0.01f) << "no click";
  EXPECT_GT(Peak(after), 0.1f) << "heard fading";
  EXPECT_TRUE(Silent(Mix(mixer, 512))) << "and then gone";
}

TEST(MixerTest, AFewVoicesOfOneSoundAtMostAndTheRestFoldedIn) {
  Mixer mixer;
  const auto coin = Constant(20000, 0.1f);
  std::vector<uint64_t> tickets;
  for (int i = 0; i < 25; ++i)
    tickets.push_back(mixer.Play(coin, false, i == 7 ? 1.0f : 0.5f, AudioGroup::Effects));
  // Summed, the 25 would reach 24 * 0.05 + 0.1 = 1.3. Folded into one voice at the loudest volume
  // they give 0.1.
  EXPECT_NEAR(Left(Mix(mixer, 64 + kLate), kLate + 63), 0.1f, 1e-4f)
      << "25 at once are heard as one, at the loudest volume";
  EXPECT_EQ(mixer.OneShotCount(), 1u);
  for (uint64_t ticket : tickets)
    EXPECT_TRUE(mixer.IsPlaying(ticket));
  // This also stops ticket 7, the one that asked for full volume; the shared voice still keeps its
  // level.
  for (size_t i = 1; i < tickets.size(); ++i)
    mixer.Stop(tickets[i]);
  EXPECT_TRUE(mixer.IsPlaying(tickets[0])) << "one ticket still holds it";
  EXPECT_NEAR(Left(Mix(mixer, 64), 63), 0.1f, 1e-4f);

  // Spaced out, they overlap up to the limit; the fourth joins the newest.
  for (int i = 0; i < 3; ++i) {
    // Moves past the folding window first, so that the next Play can start a voice of its own
    // rather than join the last one.
    Mix(mixer, Mixer::kFoldFrames);
    mixer.Play(coin, false, 1.0f, AudioGroup::Effects);
  }
  // One voice from the first batch plus two new ones; the third Play of the loop found three and
  // joined.
  EXPECT_EQ(mixer.OneShotCount(), 3u);
  EXPECT_NEAR(Left(Mix(mixer, kLate + 1), kLate), 0.3f, 1e-4f);
  Mix(mixer, Mixer::kFoldFrames);
  // Another sound, or the same one looping, is a voice of its own.
  mixer.Play(Constant(20000, 0.1f), false, 1.0f, AudioGroup::Effects);
  mixer.Play(coin, true, 1.0f, AudioGroup::Effects);
  EXPECT_EQ(mixer.OneShotCount(), 4u);
  // Three coins, the equal sound held in a separate object, and the loop make 5 * 0.1. The loop is
  // not among the four one-shots counted.
  EXPECT_NEAR(Left(Mix(mixer, kLate + 1), kLate), 0.5f, 1e-4f);
}

TEST(MixerTest, LoudEffectsDuckTheMusicALittle) {
  Mixer mixer;
  mixer.Play(Constant(200000, 0.2f), true, 1.0f, AudioGroup::Music);
  Mix(mixer, 1000);
  const uint64_t loud = mixer.Play(Constant(22050, 0.4f), false, 1.0f, AudioGroup::Effects);
  const std::vector<float> during = Mix(mixer, 22050);
  // Taking away the effect's own 0.4 leaves the music, which would be 0.2 without ducking.
  const float music = Left(during, 22049) - 0.4f;
  EXPECT_LT(music, 0.15f) << "the music steps back";
  EXPECT_GT(music, 0.12f) << "a little";
  EXPECT_FALSE(mixer.IsPlaying(loud));
  const std::vector<float> after = Mix(mixer, 2 * Mixer::kRate);
  // 441 frames are 10 ms, too short for the music to have fully recovered.
  EXPECT_LT(Left(after, kLate + 441), 0.17f) << "and comes back gradually";
  EXPECT_NEAR(Left(after, 2 * Mixer::kRate - 1), 0.2f, 1e-3f);

  mixer.Play(Constant(22050, 0.04f), false, 1.0f, AudioGroup::Effects);
  EXPECT_GT(Left(Mix(mixer, 22050), 22049) - 0.04f, 0.19f) << "quiet effects hardly duck it";
}

TEST(MixerTest, ALoudSumIsBentBelowTheCeilingSmoothlyAndLetGo) {
  Mixer mixer;
  mixer.Play(Constant(200000, 0.3f), true, 1.0f, AudioGroup::Effects);
  const std::vector<float> quiet = Mix(mixer, 4096);
  EXPECT_NEAR(Left(quiet, 4095), 0.3f, 1e-4f) << "under the knee, untouched";
  mixer.Play(Constant(4410, 0.8f), false, 1.0f, AudioGroup::Effects);
  mixer.Play(Constant(4410, 0.8f), false, 1.0f, AudioGroup::Effects);
  const std::vector<float> loud = Mix(mixer, 4410);
  // Frame kLate - 1 still holds only the 0.3 sound, so a value under 0.18 means the gain fell
  // below 0.6 before the loud pair is heard. The output delay gives the limiter this view ahead.
  EXPECT_LT(Left(loud, kLate - 1), 0.3f * 0.6f) << "lowered ahead of the peak";
  EXPECT_LT(LargestStep(std::vector<float>(loud.begin(), loud.begin() + 2 * (kLate - 1))), 0.01f)
      << "gradually";
  // The unlimited sum here is 0.3 + 0.8 + 0.8 = 1.9.
  const float held = Left(loud, 4409);
  EXPECT_GT(held, Mixer::kKnee);
  EXPECT_LT(held, Mixer::kCeiling - 0.03f) << "1.9 comes out bent below the ceiling, not at it";
  const std::vector<float> after = Mix(mixer, 44100);
  EXPECT_LT(Left(after, kLate + 441), 0.29f) << "let go over a while";
  EXPECT_NEAR(Left(after, 44099), 0.3f, 1e-4f);
}

TEST(MixerTest, ManyOverlappingSoundsStayUnderTheCeiling) {
  Mixer mixer;
  for (int i = 0; i < 40; ++i)
    mixer.Play(Constant(4000, i % 2 == 0 ? 0.8f : -0.8f), false, 1.0f, AudioGroup::Effects);
  // The first forty cancel out in pairs, so these twenty leave a sum of 20 * 0.9 = 18. Each call
  // to Constant makes a new object, so none of the sounds fold together.
  for (int i = 0; i < 40; i += 2)
    mixer.Play(Constant(4000, 0.9f), false, 1.0f, AudioGroup::Effects);
  const std::vector<float> out = Mix(mixer, 4100 + kLate);
  EXPECT_LE(Peak(out), Mixer::kCeiling);
  EXPECT_GT(Peak(out), 0.5f) << "limited, not lost";
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
  // A quiet sound alone passes unchanged once the limiter has let go.
  const std::vector<float> later = Mix(mixer, 2 * Mixer::kRate);
  // The first kLate frames, two values each, are skipped because they were mixed before this call.
  EXPECT_TRUE(Silent(std::vector<float>(later.begin() + 2 * kLate, later.end())));
  mixer.Play(Constant(10, 0.3f), false, 1.0f, AudioGroup::Effects);
  EXPECT_NEAR(Left(Mix(mixer, 10 + kLate), kLate), 0.3f, 1e-4f);
}

TEST(MixerTest, EmptyOrOddSoundsEndWithoutOutput) {
  Mixer mixer;
  // A loop without frames has no position to wrap to, so it must be dropped and not repeated for
  // ever.
  mixer.Play(std::make_shared<const engine::AudioSamples>(), true, 1.0f, AudioGroup::Music);
  mixer.Play(Constant(0, 0.5f), true, 1.0f, AudioGroup::Music);
  engine::AudioSamples odd;
  odd.data = {16000};
  mixer.Play(std::make_shared<const engine::AudioSamples>(odd), true, 1.0f, AudioGroup::Music);
  EXPECT_TRUE(Silent(Mix(mixer, 32)));
  EXPECT_EQ(mixer.OneShotCount(), 0u);
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_FALSE(mixer.IsPlaying(2));
  EXPECT_FALSE(mixer.IsPlaying(3));
}

}  // namespace
