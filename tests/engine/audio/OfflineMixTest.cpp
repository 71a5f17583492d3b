#include "engine/audio/OfflineMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace {

std::shared_ptr<const engine::AudioSamples> Tone(size_t frames, int16_t level) {
  engine::AudioSamples samples;
  samples.channels = 1;
  samples.data.assign(frames, level);
  return std::make_shared<const engine::AudioSamples>(std::move(samples));
}

class OfflineMixTest : public testing::Test {
 protected:
  // A run of `steps` frames of `step` seconds that starts a tenth of a second of tone at
  // `startStep`; the file it writes, read back as the game reads a sound.
  std::shared_ptr<engine::AudioClip> Run(const char* name, int steps, double step, int startStep) {
    std::string error;
    std::unique_ptr<engine::OfflineMix> mix = engine::OfflineMix::Open(dir_ / name, error);
    EXPECT_TRUE(mix) << error;
    if (!mix)
      return nullptr;
    for (int i = 0; i < steps; ++i) {
      mix->Advance(step);
      if (i == startStep)
        engine::AudioDevice::Play(Tone(4410, 8000), false, 1.0f, engine::AudioGroup::Effects);
    }
    EXPECT_TRUE(mix->Finish(error)) << error;
    mix.reset();
    return engine::AudioClip::FromBytes(name, test::ReadFile(dir_ / name));
  }

  test::TempDir dir_;
};

TEST_F(OfflineMixTest, WritesTheGameTimeWithSoundsFromTheFrameThatStartsThem) {
  // No device is asked for: a driver that cannot open changes nothing.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  // 100 steps of 13 ms: 573.3 frames each, 1.3 s in all, with no rounding piling up.
  const std::shared_ptr<engine::AudioClip> clip = Run("a.wav", 100, 0.013, 49);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(clip);
  const engine::AudioSamples& samples = *clip->Samples();
  ASSERT_EQ(samples.Frames(), 57330u);
  const auto heard = [&](size_t frame) { return samples.data[frame * 2] != 0; };
  // The end of the 50th step, 0.65 s, as the limiter lets it through.
  const size_t start = 28665 + engine::Mixer::kLatency;
  EXPECT_FALSE(heard(start - 1));
  EXPECT_TRUE(heard(start));
  EXPECT_TRUE(heard(start + 4409));
  EXPECT_FALSE(heard(start + 4410)) << "the tone's own length";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

  Run("b.wav", 100, 0.013, 49);
  EXPECT_EQ(test::ReadFile(dir_ / "a.wav"), test::ReadFile(dir_ / "b.wav")) << "the same each run";
}

TEST_F(OfflineMixTest, AFileThatCannotBeMadeIsRefusedWithItsName) {
  std::string error;
  EXPECT_EQ(engine::OfflineMix::Open(dir_ / "missing" / "a.wav", error), nullptr);
  EXPECT_NE(error.find("cannot write audio"), std::string::npos) << error;
  EXPECT_NE(error.find("missing/a.wav"), std::string::npos) << error;
}

}  // namespace
