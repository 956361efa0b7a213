/*
 * Plays sources through a Mixer on a NullDevice and checks when they start, stop, end or lose
 * their voice. The tests move time by hand: Frames and SecondsUntilSilent call Mixer::Update in
 * steps of 1/30 s, so a 2 s clip at pitch 1 ends on the 60th update. Results are read from the
 * source's own state and from the event lines that the device records. One test decodes real WAV
 * bytes; the rest use placeholder clips, which carry a name and a length. The later tests cap the
 * mixer at two voices to see which sound loses its slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayback.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullDevice.h"
#include "engine/audio/tests/AudioTestSupport.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

using testing::kFrame;
using Lines = std::vector<std::string>;

// A headless mixer driven at the app's frame rate.
class HeadlessAudio : public ::testing::Test {
 protected:
  HeadlessAudio() {
    auto device = std::make_unique<NullDevice>();
    // The raw pointer is taken before the move because the local unique_ptr is empty afterwards.
    // It stays usable while the mixer keeps this device.
    record_ = device.get();
    mixer_ = std::make_unique<Mixer>(std::move(device));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) mixer_->Update(kFrame);
  }
  // Frames until the source stops playing, at most `limit`; returns the seconds that took.
  double SecondsUntilSilent(const AudioPlayback& source, int limit = 1000) {
    // Counting whole frames and multiplying once avoids adding up rounding errors. A source that
    // is already silent or paused gives 0, and one that never stops gives limit / 30 (about 33.3 s
    // by default) instead of hanging the test.
    int frames = 0;
    while (source.isPlaying() && frames < limit) {
      mixer_->Update(kFrame);
      ++frames;
    }
    return frames * kFrame;
  }
  std::shared_ptr<const AudioClip> Clip(const char* name, double length) {
    return AudioClip::Placeholder(name, length);
  }

  // Not owned: the device belongs to mixer_, so this must not be deleted or used after the mixer
  // is gone.
  NullDevice* record_ = nullptr;
  std::unique_ptr<Mixer> mixer_;
};

TEST_F(HeadlessAudio, DecodedWavEndsAfterItsLength) {
  auto bytes = testing::EncodeSine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0, 22050, 1);
  AudioPlayback source(*mixer_);
  source.SetClip(AudioClip::Decode("tone", bytes));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // 59 updates reach about 1.967 s of the 2 s tone, so the source must still play; the next update
  // reaches 2.0 s and ends it.
  Frames(59);
  EXPECT_TRUE(source.isPlaying()) << "ended before its length";
  EXPECT_NEAR(source.time(), 59 * kFrame, 1e-9);
  Frames(1);
  EXPECT_FALSE(source.isPlaying()) << "still playing after its length";
  // After a natural end the position reads 0 again, not the clip's length.
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  EXPECT_EQ(record_->RecordLines(), (Lines{"started tone", "ended tone"}));
}

TEST_F(HeadlessAudio, PitchScalesTheEndTime) {
  // Pairs of pitch and expected playing time, which is length / pitch: 2 s at pitch 0.5 takes 4 s,
  // or 120 frames.
  const std::pair<float, double> cases[] = {{1.0f, 2.0}, {2.0f, 1.0}, {0.5f, 4.0}};
  for (const auto& [pitch, seconds] : cases) {
    SCOPED_TRACE(pitch);
    AudioPlayback source(*mixer_);
    source.SetClip(Clip("two seconds", 2.0));
    source.SetPitch(pitch);
    source.Play();
    EXPECT_NEAR(SecondsUntilSilent(source), seconds, 1e-9);
  }
}

TEST_F(HeadlessAudio, PitchChangedWhilePlayingMovesTheEnd) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("two seconds", 2.0));
  source.Play();
  Frames(30);  // 1 s of the clip at pitch 1
  // The new pitch acts on the voice already running, without a restart: 15 frames at double speed
  // cover the second that is left.
  source.SetPitch(2.0f);
  // The remaining second of clip takes half a second.
  EXPECT_NEAR(SecondsUntilSilent(source), 0.5, 1e-9);
}

TEST_F(HeadlessAudio, PauseHoldsThePositionUntilUnPause) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("two seconds", 2.0));
  source.Play();
  Frames(15);
  source.Pause();
  // 90 frames are 3 s, longer than the clip, so a position that kept moving while paused would
  // have run off the end.
  Frames(90);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  EXPECT_NEAR(source.time(), 0.5, 1e-9);
  // This must come before SecondsUntilSilent, which returns 0 for a paused source because
  // isPlaying is false then. With 0.5 s played, 1.5 s remain.
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(SecondsUntilSilent(source), 1.5, 1e-9);
  EXPECT_EQ(record_->RecordLines(),
            (Lines{"started two seconds", "paused two seconds", "resumed two seconds", "ended two seconds"}));
}

TEST_F(HeadlessAudio, StopResetsAndTheNextPlayStartsOver) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("two seconds", 2.0));
  source.Play();
  Frames(30);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  // Further updates after the stop show that no voice is left to move the position away from 0.
  Frames(30);
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  source.Play();
  EXPECT_NEAR(SecondsUntilSilent(source), 2.0, 1e-9);

  // Stopping a paused source resets it too.
  source.Play();
  Frames(10);
  source.Pause();
  source.Stop();
  EXPECT_FALSE(source.isPaused());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST_F(HeadlessAudio, LoopingSourceNeverEnds) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("loop", 2.0));
  source.SetLoop(true);
  source.Play();
  // 1800 frames make 60 s, which is 30 passes over the 2 s clip.
  Frames(30 * 60);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GE(source.time(), 0.0);
  EXPECT_LT(source.time(), 2.0);
  // Coming round adds no event, so the record still holds the single start.
  EXPECT_EQ(record_->RecordLines(), (Lines{"started loop"}));
  // Turning the loop off lets the current pass finish.
  source.SetLoop(false);
  // Where the loop stands after 30 passes depends on rounding, so the check is an upper bound of
  // one full pass.
  EXPECT_LE(SecondsUntilSilent(source), 2.0 + 1e-9);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(HeadlessAudio, PlayOneShotMixesBesideTheClip) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("narration", 2.0));
  source.Play();
  Frames(15);
  // The same clip twice gives two voices, each with its own start and end line. At 0.3 s they last
  // 9 frames and are gone before the 15 frames below are over.
  source.PlayOneShot(Clip("click", 0.3));
  source.PlayOneShot(Clip("click", 0.3));
  Frames(15);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 1.0, 1e-9) << "the clip's position must not be touched by a one-shot";
  EXPECT_NEAR(SecondsUntilSilent(source), 1.0, 1e-9);
  EXPECT_EQ(record_->RecordLines(),
            (Lines{"started narration", "started click (one-shot)", "started click (one-shot)",
                   "ended click (one-shot)", "ended click (one-shot)", "ended narration"}));
}

TEST_F(HeadlessAudio, OneShotKeepsTheSourcePlayingAndStopsWithIt) {
  AudioPlayback source(*mixer_);
  // No clip was set on this source, so the one-shot alone makes isPlaying true. Stop cuts it
  // short, which is recorded as stopped rather than ended.
  source.PlayOneShot(Clip("chime", 1.0));
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(record_->RecordLines(), (Lines{"started chime (one-shot)", "stopped chime (one-shot)"}));
}

TEST_F(HeadlessAudio, TimeSetBeforePlayIsWhereItStarts) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("two seconds", 2.0));
  // A position set while silent is kept for the next Play, leaving 2.0 - 1.5 = 0.5 s to hear.
  source.SetTime(1.5);
  EXPECT_DOUBLE_EQ(source.time(), 1.5);
  source.Play();
  EXPECT_NEAR(SecondsUntilSilent(source), 0.5, 1e-9);

  source.Play();
  Frames(3);
  source.SetTime(1.9);
  EXPECT_NEAR(source.time(), 1.9, 1e-9);
  // The 0.1 s left is three frames. The tolerance is a whole frame because rounding near 2.0 can
  // shift the end to a neighbouring update.
  EXPECT_NEAR(SecondsUntilSilent(source), 0.1, kFrame);
}

TEST_F(HeadlessAudio, PlayWithoutAClipPlaysNothing) {
  AudioPlayback source(*mixer_);
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  // An update is run before the record is checked, so an event raised late by either call would
  // show up too.
  Frames(1);
  EXPECT_TRUE(record_->record().empty());
}

TEST_F(HeadlessAudio, AssigningAnotherClipStopsThePlayingOne) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("first", 2.0));
  source.Play();
  // Changing the clip stops the running voice and does not start the new one: the record has no
  // line for "second".
  source.SetClip(Clip("second", 2.0));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(record_->RecordLines(), (Lines{"started first", "stopped first"}));
}

TEST_F(HeadlessAudio, RecordListsStartsAndEndsInOrderAcrossSources) {
  AudioPlayback music(*mixer_);
  AudioPlayback voice(*mixer_);
  music.SetClip(Clip("music", 1.0));
  voice.SetClip(Clip("voice", 0.2));
  music.Play();
  Frames(3);
  voice.Play();
  // The voice starts after frame 3 and lasts 6 frames, so it ends at frame 9; the music ends at
  // frame 30, and 33 frames are run in all.
  Frames(30);
  // A fatal check, since the lines below index the first four entries.
  ASSERT_EQ(record_->record().size(), 4u);
  EXPECT_EQ(record_->record()[0], (MixerEvent{MixerEventKind::Started, "music", music.id(), false}));
  EXPECT_EQ(record_->record()[1], (MixerEvent{MixerEventKind::Started, "voice", voice.id(), false}));
  EXPECT_EQ(record_->record()[2], (MixerEvent{MixerEventKind::Ended, "voice", voice.id(), false}));
  EXPECT_EQ(record_->record()[3], (MixerEvent{MixerEventKind::Ended, "music", music.id(), false}));
}

TEST_F(HeadlessAudio, DestroyedSourceStopsItsSounds) {
  {
    // The inner scope destroys the source while its clip is still running; the mixer and record
    // belong to the fixture and can be inspected afterwards.
    AudioPlayback source(*mixer_);
    source.SetClip(Clip("gone", 2.0));
    source.Play();
  }
  EXPECT_TRUE(mixer_->ActiveVoices().empty());
  EXPECT_EQ(record_->RecordLines(), (Lines{"started gone", "stopped gone"}));
}

TEST_F(HeadlessAudio, ListenerPauseFreezesEverySource) {
  AudioPlayback source(*mixer_);
  source.SetClip(Clip("two seconds", 2.0));
  source.Play();
  // Pausing the mixer holds the voice without touching the source: after 3 s of updates the
  // position is still 0 and the full 2 s remain.
  mixer_->SetPaused(true);
  Frames(90);
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  mixer_->SetPaused(false);
  EXPECT_NEAR(SecondsUntilSilent(source), 2.0, 1e-9);
}

// Runs its tests with two voices. A lower priority number means a more important sound, and the 5
// s clips outlast these tests, so a source falls silent through the limit and not by ending.
class VoiceLimit : public HeadlessAudio {
 protected:
  VoiceLimit() { mixer_->SetVoiceLimit(2); }

  // The caller owns the source as a local, so it is destroyed before the fixture's mixer that it
  // refers to.
  std::unique_ptr<AudioPlayback> Source(const char* clip, int priority) {
    auto source = std::make_unique<AudioPlayback>(*mixer_);
    source->SetClip(Clip(clip, 5.0));
    source->SetPriority(priority);
    return source;
  }
};

TEST_F(VoiceLimit, MoreImportantSoundStealsTheLeastImportantVoice) {
  auto usual = Source("usual", 128);
  auto background = Source("background", 200);
  auto urgent = Source("urgent", 10);
  background->Play();
  usual->Play();
  Frames(1);
  // Both slots are taken, so the newcomer at 10 must push one out: 200 goes and 128 stays. The
  // theft is recorded before the new start.
  urgent->Play();
  EXPECT_TRUE(urgent->isPlaying());
  EXPECT_TRUE(usual->isPlaying());
  EXPECT_FALSE(background->isPlaying()) << "the least important voice should have been stolen";
  Frames(1);
  EXPECT_DOUBLE_EQ(background->time(), 0.0);
  EXPECT_EQ(record_->RecordLines(),
            (Lines{"started background", "started usual", "stolen background", "started urgent"}));
}

TEST_F(VoiceLimit, LessImportantSoundGetsNoVoice) {
  auto a = Source("a", 0);
  auto b = Source("b", 64);
  auto minor = Source("minor", 256);
  a->Play();
  b->Play();
  // 256 is less important than both 0 and 64, so Play takes no slot, records a refusal and leaves
  // the running voices alone.
  minor->Play();
  EXPECT_FALSE(minor->isPlaying());
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  EXPECT_EQ(record_->RecordLines().back(), "refused minor");
}

TEST_F(VoiceLimit, AmongEquallyImportantVoicesTheOldestGoes) {
  auto first = Source("first", 128);
  auto second = Source("second", 128);
  auto third = Source("third", 128);
  first->Play();
  second->Play();
  // Equal priority is enough to steal a slot; the tie is settled by start order, so "first" loses
  // its voice.
  third->Play();
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  EXPECT_TRUE(third->isPlaying());
}

TEST_F(VoiceLimit, PausedVoicesHoldTheirSlotAndOneShotsNeedOne) {
  auto paused = Source("paused", 100);
  auto playing = Source("playing", 100);
  paused->Play();
  paused->Pause();
  playing->Play();
  playing->PlayOneShot(Clip("pop", 0.1));  // same priority: takes the oldest slot, the paused one
  EXPECT_FALSE(paused->isPaused());
  // The two voices left are the clip and the one-shot of the same source.
  EXPECT_EQ(mixer_->ActiveVoices().size(), 2u);
}

TEST_F(VoiceLimit, LoweringTheLimitStealsAtOnce) {
  auto keep = Source("keep", 0);
  auto lose = Source("lose", 255);
  keep->Play();
  lose->Play();
  // The new limit takes effect inside this call: the checks follow with no update in between, and
  // 255 gives way to 0.
  mixer_->SetVoiceLimit(1);
  EXPECT_TRUE(keep->isPlaying());
  EXPECT_FALSE(lose->isPlaying());
}

}  // namespace
}  // namespace engine::audio
