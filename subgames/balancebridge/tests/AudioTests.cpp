/*
 * Drives the balance-bridge audio service through a test world and checks its fixed sources,
 * volume limits, effect pool, end-of-play event, muting and published clips. SetUp gives each test
 * a new service and subscribes to its end event, so names gather in `ended` in the order they are
 * reported. Tests play placeholder clips of a chosen length, advance the world's clock, then read
 * the service's public sources. Checks on ending or destruction need that advance between the call
 * and the expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/testing/TestWorld.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"

namespace orvo::balancebridge {
namespace {

class AudioService : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    audio = world.CreateWith<BalanceBridgeAudio>("Audio");
    audio->SingleSoundEndOfPlayEvent.Add([this](const std::string& name) { ended.push_back(name); });
  }
  static Clip Seconds(const std::string& name, double length) { return engine::audio::AudioClip::Placeholder(name, length); }
  // Keeps pool order, front to back, and skips entries whose source is gone, so an expected list
  // checks age as well as names.
  std::vector<std::string> PoolNames() const {
    std::vector<std::string> names;
    for (auto& s : audio->multipleSources)
      if (s) names.push_back(s->object().name());
    return names;
  }

  BalanceBridgeAudio* audio = nullptr;
  std::vector<std::string> ended;
};

TEST_F(AudioService, FixedSourcesAreMadeWithTheDefaults) {
  ASSERT_TRUE(audio->backgroundSource && audio->singleSource && audio->oneShootSource);
  EXPECT_EQ(audio->backgroundSource->object().name(), "BackgroundSource");
  EXPECT_EQ(audio->singleSource->object().name(), "SingleSource");
  EXPECT_EQ(audio->oneShootSource->object().name(), "OneShootSource");
  EXPECT_TRUE(audio->backgroundSource->loop());
  EXPECT_FLOAT_EQ(audio->backgroundSource->volume(), 0.6f);
  EXPECT_FLOAT_EQ(audio->singleSource->volume(), 1.0f);
  EXPECT_FLOAT_EQ(audio->backgroundSource->spatialBlend(), 0.0f);
}

TEST_F(AudioService, VolumesClampAndSpeedClampsToPitch) {
  struct Case {
    float set, expected;
  };
  for (const Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}}) {
    audio->SetSingleVolume(c.set);
    audio->SetBackgroundVolume(c.set);
    EXPECT_FLOAT_EQ(audio->SingleVolume(), c.expected) << c.set;
    EXPECT_FLOAT_EQ(audio->singleSource->volume(), c.expected) << c.set;
    EXPECT_FLOAT_EQ(audio->backgroundSource->volume(), c.expected) << c.set;
  }
  // Speed is the third argument, after the loop flag; 5 is cut to a pitch of 3.
  audio->PlaySingleSound(Seconds("fast", 2), false, 5.0f);
  EXPECT_FLOAT_EQ(audio->singleSource->pitch(), 3.0f);
}

TEST_F(AudioService, TheSixthEffectReplacesTheOldestEvenWhilePlaying) {
  // Five clips of 10 s overlap with no time passing, so no source is free for reuse and the pool
  // grows to five.
  for (int i = 0; i < 5; ++i) audio->PlayMultipleSound(Seconds("fx" + std::to_string(i), 10));
  EXPECT_EQ(PoolNames(), (std::vector<std::string>{"Multiple_0", "Multiple_1", "Multiple_2", "Multiple_3", "Multiple_4"}));
  // Taken before the sixth play: the Ref turns false once its object is destroyed, where a raw
  // pointer would dangle.
  engine::Ref<engine::SceneObject> oldest(&audio->multipleSources.front()->object());
  audio->PlayMultipleSound(Seconds("fx5", 10));
  world.Step();
  EXPECT_FALSE(oldest) << "the oldest source is destroyed";
  // Multiple_4 stands twice because the new source gets that name while the earlier one is still
  // in the pool, so a name does not identify one source.
  EXPECT_EQ(PoolNames(), (std::vector<std::string>{"Multiple_1", "Multiple_2", "Multiple_3", "Multiple_4", "Multiple_4"}));
  EXPECT_EQ(audio->multipleSources.back()->clip()->name(), "fx5");
  EXPECT_TRUE(audio->multipleSources.back()->isPlaying());
}

TEST_F(AudioService, AFinishedEffectSourceIsReused) {
  audio->PlayMultipleSound(Seconds("short", 0.1));
  // By 0.5 s the 0.1 s clip has run out, so the next effect finds an idle source and the pool
  // stays at one.
  world.RunFor(0.5);
  audio->PlayMultipleSound(Seconds("next", 1));
  EXPECT_EQ(PoolNames(), std::vector<std::string>{"Multiple_0"});
}

TEST_F(AudioService, SingleSoundEndsOnceWhetherRunOutOrStopped) {
  audio->PlaySingleSound(Seconds("ran out", 0.5));
  world.RunFor(1.0);
  EXPECT_EQ(ended, std::vector<std::string>{"ran out"});
  audio->PlaySingleSound(Seconds("stopped", 5));
  world.Step();
  audio->StopSingleSound();
  // The extra steps would expose a second report of the same stop.
  world.Step(3);
  EXPECT_EQ(ended, (std::vector<std::string>{"ran out", "stopped"}));
  audio->PlaySingleSound(Seconds("engine", 0.2), true);
  // Ten lengths of the 0.2 s clip pass, yet the count stays at the two earlier endings.
  world.RunFor(2.0);
  EXPECT_EQ(ended.size(), 2u) << "a looped single sound never ends by itself";
}

TEST_F(AudioService, MissingClipOrTargetLogsAndPlaysNothing) {
  audio->PlaySingleSound(nullptr);
  audio->PlayMultipleSound(nullptr);
  // The clip is valid here, so only the missing target can cause the second warning.
  audio->PlayWorldSound(nullptr, Seconds("x", 1));
  EXPECT_TRUE(world.log().Contains("尝试播放空音频剪辑"));
  EXPECT_TRUE(world.log().Contains("目标对象为空"));
  EXPECT_FALSE(audio->IsSinglePlaying());
  EXPECT_TRUE(audio->multipleSources.empty());
  EXPECT_TRUE(audio->worldSources.empty());
}

TEST_F(AudioService, WorldSoundsFollowMuteAndAreForgottenWithTheirTarget) {
  auto* target = world.Create("Animal");
  audio->PlayWorldSound(target, Seconds("moo", 5));
  ASSERT_EQ(audio->worldSources.size(), 1u);
  auto* source = target->GetComponent<engine::audio::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
  // Set after the sound began, so mute has to reach a world source that is already playing.
  audio->SetMute(true);
  EXPECT_TRUE(source->mute());
  EXPECT_TRUE(audio->singleSource->mute());
  engine::Object::Destroy(target);
  world.Step(2);
  EXPECT_TRUE(audio->worldSources.empty());
}

TEST_F(AudioService, PublishedClipsComeFromTheHolder) {
  BalanceBridgeAudioClip::Clear();
  auto* holder = world.Create("Clips");
  // Inactive before the component is added, so the clips can be assigned first; activation is what
  // publishes them.
  holder->SetActive(false);
  auto* clips = holder->AddComponent<BalanceBridgeAudioClip>();
  clips->Level2BGMClip = Seconds("bgm2", 5);
  clips->CarMoveBlockedSoundClip = Seconds("blocked", 1);
  EXPECT_FALSE(BalanceBridgeAudioClip::Level2BGM);
  holder->SetActive(true);
  EXPECT_EQ(BalanceBridgeAudioClip::Level2BGM, clips->Level2BGMClip);
  EXPECT_EQ(BalanceBridgeAudioClip::CarMoveBlockedSound, clips->CarMoveBlockedSoundClip);
  // Published clips are static and would otherwise carry over into later tests.
  BalanceBridgeAudioClip::Clear();
}

}  // namespace
}  // namespace orvo::balancebridge
