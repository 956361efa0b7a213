// The sound module in a framework scene on the null audio device: the single channel's end-of-play
// notice, fades cancelled by a play, the multiple pool's reuse order, setters that skip unchanged
// values, world sources whose objects go away, and the default volumes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/sound/Sound.h"
#include "framework/sound/SoundComponent.h"
#include "framework/tests/FrameworkFixture.h"

namespace OrvoFramework::Tests {
namespace {

using engine::audio::AudioClip;

class SoundTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    world.FromJson(FrameworkRootJson(""));
    sound = GameComponentEntry::GetComponent<SoundComponent>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->Manager(), nullptr);
    sound->AddSingleSoundEndOfPlayListener(SoundEndCallback([this](const std::string& name) { notices.push_back(name); }));
  }
  static AudioClipPtr Clip(const std::string& name, double length) { return AudioClip::Placeholder(name, length); }
  ISoundManager& module() { return *sound->Manager(); }

  SoundComponent* sound = nullptr;
  std::vector<std::string> notices;
};

TEST_F(SoundTest, SingleChannelSendsOneNoticePerPlay) {
  using Notices = std::vector<std::string>;
  const struct Case {
    const char* name;
    std::function<void()> act;
    Notices expected;
  } cases[] = {
      {"ends", [this] { world.RunFor(1.5); }, {"a"}},
      // The replaced clip stops at once and gets no notice; the new one gets one when it ends.
      {"replaced",
       [this] {
         world.Step(3);
         Sound::PlaySingleSound(Clip("b", 0.5));
         world.Step(1);
         EXPECT_FALSE(module().SingleSource()->playback().isClipActive() &&
                      module().SingleSource()->clip()->name() == "a");
         world.RunFor(1.5);
       },
       {"b"}},
      {"stopped",
       [this] {
         world.Step(2);
         Sound::StopSingleSound();
         world.Step(1);
         EXPECT_EQ(notices, Notices{"a"});  // at the next update
         world.RunFor(1.5);
       },
       {"a"}},
      // A pause counts as an end; resuming plays on to the end without a second notice.
      {"paused then resumed",
       [this] {
         world.Step(2);
         Sound::PauseSingleSound(false);
         world.Step(2);
         EXPECT_EQ(notices, Notices{"a"});
         Sound::ResumeSingleSound(false);
         EXPECT_TRUE(Sound::IsSinglePlaying());
         world.RunFor(1.5);
         EXPECT_FALSE(Sound::IsSinglePlaying());
       },
       {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    Sound::PlaySingleSound(Clip("a", 1.0));
    c.act();
    EXPECT_EQ(notices, c.expected);
  }
}

TEST_F(SoundTest, GradualPauseIsCancelledByAPlayOfTheSameChannel) {
  Sound::PlayBackgroundMusic(Clip("music", 30.0));
  Sound::PauseBackgroundMusic();
  world.RunFor(1.0);
  auto* source = module().BackgroundSource();
  EXPECT_LT(source->volume(), 0.6f);  // fading out
  Sound::PlayBackgroundMusic(Clip("other", 30.0));
  world.RunFor(2.0);
  // The pause never happens: the new clip plays at the channel volume.
  EXPECT_TRUE(Sound::IsBackgroundPlaying());
  EXPECT_EQ(source->clip()->name(), "other");
  EXPECT_FLOAT_EQ(source->volume(), 0.6f);

  // Without the play, the gradual pause ends paused with the channel volume restored.
  Sound::PauseBackgroundMusic();
  world.RunFor(2.2);
  EXPECT_FALSE(Sound::IsBackgroundPlaying());
  EXPECT_TRUE(source->isPaused());
  EXPECT_FLOAT_EQ(source->volume(), 0.6f);
}

TEST_F(SoundTest, GradualPauseFollowedByAGradualResumeNeverPauses) {
  Sound::PlaySingleSound(Clip("voice", 30.0));
  Sound::PauseSingleSound();
  world.RunFor(1.0);
  Sound::ResumeSingleSound();
  auto* source = module().SingleSource();
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  world.RunFor(3.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(SoundTest, MultiplePoolGrowsOnDemandAndReusesTheFirstIdleSource) {
  Sound::PlayMultipleSound(Clip("short", 0.2));
  Sound::PlayMultipleSound(Clip("long1", 5.0));
  Sound::PlayMultipleSound(Clip("long2", 5.0));
  auto pool = module().MultipleSources();
  ASSERT_EQ(pool.size(), 3u);
  for (auto* source : pool) EXPECT_EQ(source->objectName(), "MultipleAudio");
  world.RunFor(0.5);
  Sound::PlayMultipleSound(Clip("next", 1.0));
  pool = module().MultipleSources();
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[0]->clip()->name(), "next");

  // Stopping one clip leaves the others playing; clearing idle sources keeps the playing ones in order.
  Sound::StopMultipleSound(pool[1]->clip());
  EXPECT_FALSE(pool[1]->isPlaying());
  EXPECT_TRUE(pool[2]->isPlaying());
  Sound::ClearIdleMultipleAudioSource();
  pool = module().MultipleSources();
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[0]->clip()->name(), "next");
  EXPECT_EQ(pool[1]->clip()->name(), "long2");
}

TEST_F(SoundTest, DefaultVolumesAndPrioritiesReachEverySource) {
  EXPECT_FLOAT_EQ(Sound::BackgroundVolume(), 0.6f);
  EXPECT_FLOAT_EQ(module().BackgroundSource()->volume(), 0.6f);
  EXPECT_TRUE(module().BackgroundSource()->loop());
  for (auto* source : {module().SingleSource(), module().OneShootSource()}) EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_EQ(module().BackgroundSource()->priority(), 0);
  EXPECT_EQ(module().SingleSource()->priority(), 10);
  EXPECT_EQ(module().OneShootSource()->priority(), 40);
  Sound::PlayMultipleSound(Clip("fx", 1.0));
  EXPECT_FLOAT_EQ(module().MultipleSources()[0]->volume(), 1.0f);
  EXPECT_EQ(module().MultipleSources()[0]->priority(), 20);
  Sound::PlayBackgroundMusic(Clip("music", 10.0));
  EXPECT_FLOAT_EQ(module().BackgroundSource()->volume(), 0.6f);
}

TEST_F(SoundTest, SettersSkipValuesEqualToTheStoredOne) {
  auto* single = module().SingleSource();
  single->SetVolume(0.3f);
  single->SetPriority(99);
  Sound::SetSingleVolume(1.0000001f);  // within the tolerance of 1
  Sound::SetSinglePriority(10);
  EXPECT_FLOAT_EQ(single->volume(), 0.3f);
  EXPECT_EQ(single->priority(), 99);
  Sound::SetSingleVolume(0.5f);
  EXPECT_FLOAT_EQ(single->volume(), 0.5f);
  Sound::SetMute(true);
  EXPECT_TRUE(module().BackgroundSource()->mute());
  EXPECT_TRUE(module().OneShootSource()->mute());
}

TEST_F(SoundTest, WorldSourcesOfDestroyedObjectsArePassedOverAndDropped) {
  auto* kept = world.Create("Truck");
  auto* gone = world.Create("Dog");
  Sound::PlayWorldSound(kept, Clip("engine", 5.0), true);
  Sound::PlayWorldSound(gone, Clip("bark", 5.0));
  auto* source = module().WorldSources()[0].source.get();
  EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
  // A second play on the same object reuses its source.
  Sound::PlayWorldSound(kept, Clip("horn", 5.0));
  EXPECT_EQ(kept->GetComponents<engine::audio::AudioSource>().size(), 1u);
  EXPECT_EQ(source->clip()->name(), "horn");

  engine::Object::DestroyImmediate(gone);
  Sound::SetWorldVolume(0.4f);  // walks every world source
  Sound::SetMute(true);
  Sound::PauseWorldSound(gone);  // a dead key is not found (and not dereferenced)
  Sound::StopAllWorldSound();
  ASSERT_EQ(module().WorldSources().size(), 1u);
  EXPECT_EQ(module().WorldSources()[0].target.get(), kept);

  Sound::ClearIdleWorldAudioSource();
  world.Step(1);
  EXPECT_TRUE(module().WorldSources().empty());
  EXPECT_EQ(kept->GetComponent<engine::audio::AudioSource>(), nullptr);
  Sound::PlayWorldSound(kept, Clip("horn", 1.0));
  EXPECT_NE(kept->GetComponent<engine::audio::AudioSource>(), nullptr);
}

TEST_F(SoundTest, FacadeDoesNothingWithoutASoundComponent) {
  GameComponentEntry::Shutdown(ShutdownType::None);
  Sound::PlaySingleSound(Clip("a", 1.0));
  EXPECT_FALSE(Sound::IsSinglePlaying());
  EXPECT_FLOAT_EQ(Sound::BackgroundVolume(), 0.0f);
}

}  // namespace
}  // namespace OrvoFramework::Tests
