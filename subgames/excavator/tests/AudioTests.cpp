// The story's audio manager: music, narration and pooled sounds, their end actions and clip lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

using engine::audio::AudioSource;

// Runs the manager against placeholder clips of 2, 3 and 5 seconds, so waits can be chosen from
// known lengths. Setting holdLoads keeps loads pending until a test releases them, which puts the
// order of arrival in the test's hands.
class AudioManagerTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    // Both children exist before the manager is added, so their sources are already there when it
    // starts up.
    auto* root = world.Create("AudioManager");
    world.CreateWith<AudioSource>("Bgm", root);
    world.CreateWith<AudioSource>("Voice", root);
    audio = root->AddComponent<AudioManager>();
    for (const auto& [name, seconds] : std::vector<std::pair<std::string, double>>{{"a", 2.0}, {"b", 3.0}, {"music", 5.0}})
      shell->assets[ExcavatorPathHelper::AudiosDirectoryPath(name)] = engine::audio::AudioClip::Placeholder(name, seconds);
    world.Step();
  }
  AudioManager* audio = nullptr;
};

// The request for b is the older one, but its clip lands last and takes over the single voice
// source from a.
TEST_F(AudioManagerTest, OfTwoVoicesTheLaterArrivalIsHeardAndStoppingEndsBoth) {
  shell->holdLoads = true;
  int ends = 0;
  audio->PlayVoice("b", 1, false, false, {}, [&] { ++ends; });
  audio->PlayVoice("a", 1, false, false, {}, [&] { ++ends; });
  ASSERT_TRUE(shell->ReleaseLoad(ExcavatorPathHelper::AudiosDirectoryPath("a")));
  world.Step();
  ASSERT_TRUE(shell->ReleaseLoad(ExcavatorPathHelper::AudiosDirectoryPath("b")));
  world.Step(3);
  ASSERT_TRUE(audio->VoiceAudioSource->isPlaying());
  EXPECT_EQ(audio->VoiceAudioSource->clip()->name(), "b");
  EXPECT_EQ(ends, 0);
  audio->StopAll();
  // StopAll does not run the end actions itself: they follow within the next two frames, one for
  // each request, including a's, whose clip was replaced.
  EXPECT_EQ(ends, 0);
  world.Step(2);
  EXPECT_EQ(ends, 2);
}

TEST_F(AudioManagerTest, StopAllEndsLoopingMusicAndItsEndActionRunsOnceAFrameLater) {
  int ends = 0;
  int begins = 0;
  audio->PlayBGM("music", 0.8f, true, [&] { ++begins; }, [&] { ++ends; });
  // Twelve seconds pass the 5-second clip's end twice, so a begin action run on every loop would
  // count three, and an end action tied to the clip's length would already show.
  world.RunFor(12.0);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(audio->BgmAudioSource->loop());
  audio->StopAll();
  world.Step(3);
  EXPECT_EQ(ends, 1);
}

TEST_F(AudioManagerTest, PooledSourcesAreRecycledOnceAndReused) {
  AudioSource* first = audio->GetSoundAudio();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(audio->CurUsingSoundAudioSourceList.size(), 1u);
  audio->RecycleSoundAudio(first);
  // The second return must change nothing. If the source entered the pool twice, two later calls
  // would hand out the same one for different sounds.
  audio->RecycleSoundAudio(first);
  EXPECT_EQ(audio->_soundAudioSourceList.size(), 1u);
  EXPECT_TRUE(audio->CurUsingSoundAudioSourceList.empty());
  EXPECT_FALSE(first->object().activeSelf());
  EXPECT_EQ(audio->GetSoundAudio(), first);
  EXPECT_TRUE(first->object().activeSelf());
  // The pool is empty again and the first source is in use, so this call has to supply another.
  EXPECT_NE(audio->GetSoundAudio(), first);
}

// A source shown again plays its clip: a recycled one, taken for the next sound, stays silent until the
// next clip has loaded instead of replaying the sound before.
TEST_F(AudioManagerTest, ARecycledSourceTakenAgainIsSilentUntilItsNextClipArrives) {
  AudioSource* played = nullptr;
  audio->PlaySound("a", 0.8f, false, [&](AudioSource* s) { played = s; });
  // Outlasts the 2-second clip, so the source has gone back to the pool by itself.
  world.RunFor(2.5);
  ASSERT_NE(played, nullptr);
  ASSERT_FALSE(played->isPlaying());
  ASSERT_EQ(audio->_soundAudioSourceList.size(), 1u);
  shell->holdLoads = true;
  AudioSource* took = nullptr;
  audio->PlaySoundGetAudio("b", 0.8f, false, {}, {}, [&](AudioSource* s) { took = s; });
  world.Step(2);
  // The last callback reports the source while b is still held back, so a caller can have it
  // before it has a clip.
  ASSERT_EQ(took, played);
  EXPECT_FALSE(took->isPlaying());
  shell->ReleaseLoads();
  world.Step(2);
  EXPECT_TRUE(took->isPlaying());
  ASSERT_TRUE(took->clip());
  EXPECT_EQ(took->clip()->name(), "b");
}

TEST_F(AudioManagerTest, ASoundsBeginActionGetsItsOwnSourceAndTheSourceReturnsAfterThePlay) {
  shell->holdLoads = true;
  AudioSource* beganA = nullptr;
  AudioSource* tookA = nullptr;
  int ends = 0;
  audio->PlaySoundGetAudio("a", 0.8f, false, [&](AudioSource* s) { beganA = s; }, [&] { ++ends; },
                           [&](AudioSource* s) { tookA = s; });
  audio->PlaySound("b", 0.35f, false, {}, [&] { ++ends; });
  ASSERT_EQ(audio->CurUsingSoundAudioSourceList.size(), 2u);
  // Only a arrives, while b's newer request already holds the source at the back of the list. A
  // begin action that took the latest source instead of its own would get b's.
  ASSERT_TRUE(shell->ReleaseLoad(ExcavatorPathHelper::AudiosDirectoryPath("a")));
  world.Step();
  ASSERT_NE(tookA, nullptr);
  EXPECT_EQ(beganA, tookA);
  EXPECT_NE(beganA, audio->CurUsingSoundAudioSourceList.back().get());
  shell->ReleaseLoads();
  // Long enough for b's 3 seconds, so both plays finish and both sources return.
  world.RunFor(4.0);
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(audio->CurUsingSoundAudioSourceList.empty());
  EXPECT_EQ(audio->_soundAudioSourceList.size(), 2u);
}

TEST_F(AudioManagerTest, ALengthComesFromThePlayedClipsOrFromALoadThatListsTheClip) {
  audio->PlaySound("a", 1, false);
  world.Step(3);
  const size_t loads = shell->loadRequests.size();
  float length = -1;
  // No frame is stepped before the check: a clip that was already played gives its length within
  // StartRoutine itself, without another load.
  audio->StartRoutine(audio->GetAudioLength("a", [&](float l) { length = l; }));
  EXPECT_FLOAT_EQ(length, 2.0f);
  EXPECT_EQ(shell->loadRequests.size(), loads);
  length = -1;
  // Since b was never played, its length costs one load, which also appends the clip to the used
  // list, taking it from one entry to two.
  audio->StartRoutine(audio->GetAudioLength("b", [&](float l) { length = l; }));
  world.Step(3);
  EXPECT_FLOAT_EQ(length, 3.0f);
  EXPECT_EQ(shell->loadRequests.size(), loads + 1);
  ASSERT_EQ(audio->_usedAudioClipList.size(), 2u);
  EXPECT_EQ(audio->_usedAudioClipList.back()->name(), "b");
  audio->UnloadAllUsedAudioClip();
  EXPECT_TRUE(audio->_usedAudioClipList.empty());
}

TEST_F(AudioManagerTest, AMissingClipLeavesTheSourceSilentAndTheEndActionStillRuns) {
  int ends = 0;
  // Passing true as the fourth argument makes the manager look for nothing_en, as the log shows.
  // The end action must run even without a clip, or a caller that chains its next step to it would
  // wait forever.
  audio->PlayVoice("nothing", 1, false, true, {}, [&] { ++ends; });
  world.Step(4);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(world.log().Contains("[excavator] clip nothing_en not found"));
}

}  // namespace
}  // namespace orvo::excavator
