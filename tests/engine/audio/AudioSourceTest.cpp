/*
 * Takes an audio source through loading, playing, stopping, enabling and building from templates,
 * with a WAV made in memory and written to an assets folder. The fixture gives each test its own
 * folder and app; sources sit on nodes in the app's world, and stepping frames moves the time
 * their sounds are measured against. The audio device and the driver setting belong to the whole
 * process, so the test that changes them has to put them back before it ends.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/template/Template.h"
#include "support/AssetsFolder.h"

namespace {

// A mono 16-bit 8 kHz WAV of silence lasting `seconds`.
std::string SilentWav(double seconds) {
  const uint32_t rate = 8000;
  // The cast cuts to whole samples before the doubling, so the byte count is even: 0.5 s gives
  // 4000 samples and 8000 bytes.
  const auto dataBytes = static_cast<uint32_t>(seconds * rate) * 2;
  std::string wav;
  // Writes the low byte first, as RIFF wants, whatever the byte order of the machine: put(8000, 4)
  // appends 40 1F 00 00 in hex.
  auto put = [&wav](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      wav += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  wav += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header make the 36.
  put(36 + dataBytes, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  // Bytes per second, then bytes per frame, then bits per sample; the three must agree for one
  // channel of 16 bits.
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(dataBytes, 4);
  wav.append(dataBytes, '\0');
  return wav;
}

// Sound assets in a folder of their own, and an app whose frames drive the clock.
class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir_ / "Sounds/short.wav", SilentWav(0.5));
    // Found under its name but holds no audio, so loading it fails in decoding rather than in the
    // lookup.
    test::WriteFile(dir_ / "Sounds/notASound.txt", "plain text");
    engine::RegisterAudioComponents();
  }

  // With the default step, five frames last exactly as long as the 0.5 s clip.
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i)
      app_.Step(dt);
  }
  // Each call makes another root node, so repeated calls give independent sources. The node owns
  // the component, and the reference is good only while that node lives. A clip that fails to load
  // is set as null.
  engine::AudioSource& Source(const std::string& clip = "Sounds/short") {
    auto* source = app_.GetWorld().CreateRoot("Player")->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Load(clip));
    return *source;
  }

  test::AssetsFolder dir_;
  engine::App app_;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOnTheGameClock) {
  engine::AudioSource& source = Source();
  ASSERT_TRUE(source.Clip());
  EXPECT_NEAR(source.Clip()->Length(), 0.5, 0.01);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // 0.4 s is inside the clip and 0.6 s is past it; neither check sits on the 0.5 s edge, where
  // rounding could decide.
  Frames(4);
  EXPECT_TRUE(source.IsPlaying());
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  Frames(2);
  // Only 0.2 s have passed, so it is the stop and not the clip's end that silences the source.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedOrDisabled) {
  engine::AudioSource& source = Source();
  source.SetLoop(true);
  source.Play();
  // Five seconds, ten times the clip's length.
  Frames(50);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  source.GetNode().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ASourceThatPlaysOnEnableStartsEachTimeItIsEnabled) {
  engine::AudioSource& source = Source();
  source.SetPlayOnEnable(true);
  // The source is already enabled when the flag is set, so it is switched off first to make the
  // next enable a real change.
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying());
  // One second lets the clip run out, so playing after the node comes back means a fresh start.
  Frames(10);
  source.GetNode().SetActive(false);
  source.GetNode().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
  engine::AudioSource& source = Source();
  source.SetEnabled(false);
  engine::LogCapture log;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot play while inactive or disabled"));
}

TEST_F(AudioSourceTest, ManySoundsOverlap) {
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(&Source());
    // A looping sound cannot run out, so one that is silent after the frame would have been
    // dropped to make room.
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  Frames(1);
  for (const engine::AudioSource* source : sources)
    EXPECT_TRUE(source->IsPlaying());
  // Stopping one leaves the others playing.
  sources.front()->Stop();
  EXPECT_FALSE(sources.front()->IsPlaying());
  EXPECT_TRUE(sources.back()->IsPlaying());
}

TEST_F(AudioSourceTest, MissingOrBrokenClipsAreReported) {
  engine::LogCapture log;
  EXPECT_EQ(engine::AudioClip::Load("Sounds/none"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sounds/none"));
  EXPECT_EQ(engine::AudioClip::Load("Sounds/notASound"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot decode clip \"Sounds/notASound\""));

  engine::AudioSource& source = Source("Sounds/none");
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoadsAsynchronouslyOnALaterFrame) {
  std::shared_ptr<engine::AudioClip> clip;
  bool done = false;
  engine::AudioClip::LoadAsync("Sounds/short", [&](std::shared_ptr<engine::AudioClip> loaded) {
    clip = std::move(loaded);
    done = true;
  });
  // The callback writes to locals by reference, so it has to run before this test returns. It is
  // not called from inside LoadAsync; the next frame delivers it.
  EXPECT_FALSE(done);
  Frames(1);
  ASSERT_TRUE(done);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Sounds/short");
}

TEST_F(AudioSourceTest, TemplatesSetTheFieldsAndSurviveAMissingClip) {
  const auto build = [](const char* clip) {
    return engine::Template::Build({{"name", "Music"},
                                    {"components",
                                     {{{"kind", "AudioSource"},
                                       {"clip", clip},
                                       {"loop", true},
                                       {"volume", 1.5},
                                       {"playOnEnable", true}}}}},
                                   "test");
  };
  std::unique_ptr<engine::Node> built = build("Sounds/short");
  ASSERT_TRUE(built);
  auto* source = built->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Clip()->Name(), "Sounds/short");
  EXPECT_TRUE(source->Loop());
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  // The world takes ownership and `built` is left empty. Entering the world enables the source,
  // which starts it without a call to Play.
  engine::Node* node = app_.GetWorld().AddRoot(std::move(built));
  EXPECT_TRUE(node->GetComponent<engine::AudioSource>()->IsPlaying());

  engine::LogCapture log;
  // A missing clip is logged but does not fail the template: the node is built and its source
  // holds a null clip.
  std::unique_ptr<engine::Node> silent = build("Sounds/none");
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->GetComponent<engine::AudioSource>()->Clip(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sounds/none"));
}

TEST_F(AudioSourceTest, WithoutADeviceSoundsAreSilentWithOneLine) {
  // SDL reads the driver name when audio is opened, so the device is closed first to make the next
  // use open it again under the bad name.
  engine::AudioDevice::Close();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  engine::AudioSource& source = Source();
  ASSERT_TRUE(source.Clip());
  EXPECT_NEAR(source.Clip()->Length(), 0.5, 0.01) << "decoded without a device";
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // A second failed play must not add a second warning; the count below covers both.
  Source().Play();
  engine::AudioDevice::SetMuted(true);
  EXPECT_TRUE(engine::AudioDevice::Muted()) << "settings work without a device";
  engine::AudioDevice::SetMuted(false);
  // The driver name is restored before the last close, so later tests do not inherit the failed
  // one.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the game plays silently"));
  engine::AudioDevice::Close();
}

}  // namespace
