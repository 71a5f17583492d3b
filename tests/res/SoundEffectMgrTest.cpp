/*
 * Checks sound playback and visual effects on a running app, letting time pass with Wait and
 * Frames. Sound effects that overlap each get their own player, and idle players are used again,
 * while background music has a single source whose track is replaced. Particle effects are taken
 * from the pool and go back once their particles are gone. Animated effects stay under their
 * parent and are restarted in place.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "res/PoolMgr.h"
#include "res/SoundMgr.h"
#include "screens/ConfirmPanel.h"
#include "screens/ScreensFixture.h"
#include "ui/EffectMgr.h"

namespace {

class SoundMgrTest : public test::ScreensFixture {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the sound tests never touch a
  // device that did not open.
  void SetUp() override {
    if (!engine::AudioDevice::Open())
      GTEST_SKIP() << "no audio device, not even the dummy one";
  }
};

TEST_F(SoundMgrTest, OverlappingEffectsAddPlayersThatAreReusedWithTheCurrentVolume) {
  SoundMgr& sound = SoundMgr::Instance();
  EXPECT_FLOAT_EQ(sound.BGVolume(), 0.5f);
  EXPECT_FLOAT_EQ(sound.EffectVolume(), 0.5f);
  // All three start at once, so no player is idle and each call adds one.
  for (int i = 0; i < 3; ++i)
    sound.PlayEffect("dropgold");
  ASSERT_EQ(sound.effectAudioSourceList.size(), 3u);
  sound.SetEffectVolume(0.2f);
  for (const auto& player : sound.effectAudioSourceList)
    EXPECT_FLOAT_EQ(player.Get()->Volume(), 0.2f);
  Wait(1.0);  // the clip has run out
  sound.PlayEffect("dropgold");
  EXPECT_EQ(sound.effectAudioSourceList.size(), 3u);
  EXPECT_TRUE(sound.effectAudioSourceList[0].Get()->IsPlaying()) << "the first idle one";
  // Player 0 is busy again, so two of these calls take the idle players 1 and 2 and the third has
  // to add a fourth. That new player starts at the volume set earlier, 0.2, not at the default
  // 0.5.
  for (int i = 0; i < 3; ++i)
    sound.PlayEffect("dropgold");
  ASSERT_EQ(sound.effectAudioSourceList.size(), 4u);
  EXPECT_FLOAT_EQ(sound.effectAudioSourceList[3].Get()->Volume(), 0.2f);
}

TEST_F(SoundMgrTest, BackgroundMusicStartsLaterUnlessCachedAndReplacesTheTrack) {
  SoundMgr& sound = SoundMgr::Instance();
  engine::AudioSource& bgm = *sound.bgmAudioSource.Get();
  sound.PlayBg("bgm");
  EXPECT_FALSE(bgm.IsPlaying()) << "an uncached clip arrives in a later frame";
  Frames(3);
  ASSERT_TRUE(bgm.IsPlaying());
  EXPECT_TRUE(bgm.Loop());
  sound.StopBg();
  EXPECT_FALSE(bgm.IsPlaying());
  // Stopping takes the clip off the source, but the clip stays cached, so the next PlayBg starts
  // it at once.
  EXPECT_EQ(bgm.Clip(), nullptr);
  sound.PlayBg("bgm");
  EXPECT_TRUE(bgm.IsPlaying()) << "cached: within the call";
  engine::LogCapture log;
  sound.PlayBg("nosuchclip");
  Frames(3);
  EXPECT_TRUE(bgm.IsPlaying()) << "an unknown name plays nothing and keeps the track";
}

class EffectMgrTest : public test::ScreensFixture {
 protected:
  // The canvas gives effects on the stage a sorting order to be placed above.
  EffectMgrTest() {
    stage = app.GetWorld().CreateRoot("Stage");
    stage->AddComponent<engine::Canvas>();
  }
  engine::Node* stage = nullptr;
};

TEST_F(EffectMgrTest, AParticleEffectSortsAtItsOrderAndGoesBackToThePoolOnceItHasRunOut) {
  EffectMgr& effects = EffectMgr::Instance();
  engine::Node* snow = effects.PlayEffect("SkillSnowEffect", stage, 3000);
  ASSERT_NE(snow, nullptr);
  std::vector<engine::ParticleSystem*> systems;
  snow->GetComponentsInChildren(systems, true);
  ASSERT_FALSE(systems.empty());
  float lifetime = 0;
  for (engine::ParticleSystem* system : systems) {
    EXPECT_EQ(system->SortingOrder(), 3000);
    // An effect's time is that of its longest system, start delay included: 2 s of duration after
    // a delay of 0.5 s would count as 2.5.
    lifetime = std::max(lifetime, system->duration + system->startDelay);
  }
  EXPECT_FLOAT_EQ(effects.effNameInfoDict.at("SkillSnowEffect").maxTime, lifetime);
  const SubPool* pool = PoolMgr::Instance().GetSubPool("SkillSnowEffect");
  ASSERT_NE(pool, nullptr);

  // Just past the end of emission, when the last flakes are still in the air. Time alone must not
  // send the effect back.
  Wait(lifetime + 0.1);
  const bool stillFlying = std::any_of(
      systems.begin(), systems.end(), [](const engine::ParticleSystem* s) { return s->IsAlive(); });
  EXPECT_TRUE(stillFlying) << "flakes emitted at the end still fall";
  EXPECT_EQ(pool->IdleCount(), 0u) << "not cut off while particles live";
  Wait(4.0);
  EXPECT_EQ(pool->IdleCount(), 1u) << "back in the pool once they have run out";
  EXPECT_FALSE(snow->ActiveSelf());

  engine::Node* again = effects.PlayEffect("SkillSnowEffect", stage, -1);
  EXPECT_EQ(again, snow) << "taken from the pool";
  // The stage's canvas sorts at 0, so the effect is placed at 1, and the 3000 of the first play is
  // gone.
  EXPECT_EQ(systems.front()->SortingOrder(), 1) << "-1: one above the canvas that holds it";
  effects.StopEffect(*again);
  EXPECT_EQ(pool->IdleCount(), 1u);
  // Long enough for the automatic return of the second play to come due. StopEffect has already
  // returned the node, so the idle count must stay at 1.
  Wait(8.0);
  EXPECT_EQ(pool->IdleCount(), 1u) << "the stale return of a stopped play does nothing";
}

TEST_F(EffectMgrTest, OrderMinusOneDrawsAboveTheWindowThatHoldsTheEffect) {
  UIMgr::Instance().OpenSync(UIType::ConfirmPanel, ConfirmData{});
  UIBase* window = UIMgr::Instance().GetUIBase(UIType::ConfirmPanel);
  ASSERT_NE(window, nullptr);
  engine::Node* snow = EffectMgr::Instance().PlayEffect("SkillSnowEffect", &window->GetNode());
  ASSERT_NE(snow, nullptr);
  // The window's layer takes the place of the stage's canvas order as the base.
  EXPECT_EQ(snow->GetComponentInChildren<engine::ParticleSystem>()->SortingOrder(),
            window->layer + 1);
}

TEST_F(EffectMgrTest, AnAnimatedEffectIsMadeOncePerParentAndRestarted) {
  EffectMgr& effects = EffectMgr::Instance();
  effects.PlayAnimEff("ShotBigSmokeAnimation", *stage);
  ASSERT_EQ(stage->ChildCount(), 1u);
  engine::Node* smoke = stage->Child(0);
  auto* animator = smoke->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  Wait(0.5);
  // The bound is a little below the half second waited, which leaves room for the length of a
  // frame.
  EXPECT_GT(animator->StateTime(), 0.4f);
  effects.PlayAnimEff("ShotBigSmokeAnimation", *stage);
  EXPECT_EQ(stage->ChildCount(), 1u);
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f) << "restarted from the beginning";
  effects.StopAnimEff("ShotBigSmokeAnimation", *stage);
  EXPECT_FALSE(smoke->ActiveSelf());
  // Nothing of this name was played here; the call only has to return without harm.
  effects.StopAnimEff("Nothing", *stage);
}

}  // namespace
