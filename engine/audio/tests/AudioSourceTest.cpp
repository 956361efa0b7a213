/*
 * Exercises the AudioSource component inside a test world, with asset loading, activation,
 * pausing, logging and routines around it. Each world.Step advances one frame of 1/30 s, so
 * expected values are mostly frame counts: a 1 s clip takes 30 steps. Most tests create an empty
 * source, give it a clip and call Play themselves, then compare the source's state with the audio
 * system's recorded lines or the world's log. The last tests run a coroutine that awaits
 * PlayAndWait and notes the frame in which each wait ended.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlDevice.h"
#include "engine/audio/tests/AudioTestSupport.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestWorld.h"

namespace engine::audio {
namespace {

using testing::kFrame;
using Lines = std::vector<std::string>;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // An ofstream does not create missing folders, and addresses such as "Audio/tone.wav" contain
  // one.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps encoded bytes unchanged. The temporary stream closes at the end of the
  // statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

class AudioWorld : public engine::testing::WorldTest {
 protected:
  // Dereferences the result unchecked, so the world's runtime must have an AudioSystem.
  AudioSystem& audio() { return *world.runtime().GetSystem<AudioSystem>(); }
  Lines Record() { return audio().RecordLines(); }

  // A source created empty (so play-on-awake had nothing to play), then given its clip.
  AudioSource* Source(const std::string& name, std::shared_ptr<AudioClip> clip) {
    auto* source = world.CreateWith<AudioSource>(name);
    source->SetClip(std::move(clip));
    return source;
  }
  // Frames run until the source stops playing, at most `limit`.
  int FramesUntilSilent(const AudioSource& source, int limit = 1000) {
    int frames = 0;
    while (source.isPlaying() && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }
  void AddContent(const std::string& address, const std::string& bytes) {
    WriteFile(content_.path() / address, bytes);
    // The folder is registered once, after its first file has been written; later files go into
    // the same root.
    if (!contentAdded_) world.AddContentRoot(content_.str());
    contentAdded_ = true;
  }

 private:
  engine::testing::TempDir content_;
  bool contentAdded_ = false;
};

TEST_F(AudioWorld, EncodedAssetsReportTheirLengthAndPlayForIt) {
  struct Case {
    const char* address;
    int format;
    int frequency;
    int channels;
  };
  // One uncompressed and one lossy format, with different rates and channel counts, go through the
  // same checks.
  const Case cases[] = {
      {"Audio/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1},
      {"Audio/tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = testing::EncodeSine(c.format, 2.0, c.frequency, c.channels);
    // An empty result means this libsndfile refused the format; stopping here gives a clearer
    // failure than a load error later.
    ASSERT_FALSE(bytes.empty()) << c.address;
    AddContent(c.address, std::string(bytes.begin(), bytes.end()));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string error;
    auto clip = world.runtime().assets().LoadAs<AudioClip>(c.address, &error);
    ASSERT_NE(clip, nullptr) << error;
    // The clip's name is the address without its folder and extension.
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->address, c.address);
    // One frame of slack, because an MP3 codec may pad the audio so that its length is not exactly
    // 2 s.
    EXPECT_NEAR(clip->length(), 2.0, kFrame);
    EXPECT_EQ(clip->channels(), c.channels);

    AudioSource* source = Source("Speaker", clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(FramesUntilSilent(*source) * kFrame, clip->length(), kFrame);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
  }
}

TEST_F(AudioWorld, PitchPauseAndStopThroughTheComponent) {
  AudioSource* source = Source("Speaker", AudioClip::Placeholder("line", 2.0));

  source->SetPitch(2.0f);
  source->Play();
  EXPECT_EQ(FramesUntilSilent(*source), 30) << "pitch 2 ends a 2 s clip after 1 s";

  source->SetPitch(1.0f);
  source->Play();
  world.Step(15);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  world.Step(90);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-9) << "the position is held while paused";
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // 15 of the clip's 60 frames were played before the pause, and the 90 paused steps took none of
  // the remaining 45.
  EXPECT_EQ(FramesUntilSilent(*source), 45) << "the rest of the clip after the pause";

  source->Play();
  world.Step(10);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  source->Play();
  EXPECT_EQ(FramesUntilSilent(*source), 60) << "a play after a stop starts over";
}

TEST_F(AudioWorld, LoopingSourceKeepsPlayingThroughItsOneShots) {
  AudioSource* source = Source("Music", AudioClip::Placeholder("theme", 1.0));
  source->SetLoop(true);
  source->Play();
  world.Step(10);
  // At 0.5 s the one-shot ends 15 frames into the 300 stepped below, while the loop goes on.
  source->PlayOneShot(AudioClip::Placeholder("ding", 0.5), 0.5f);
  world.Step(300);
  EXPECT_TRUE(source->isPlaying());
  // 310 frames are about 10.333 s; taking off ten full passes of the 1 s clip leaves about 0.333
  // s.
  EXPECT_NEAR(source->time(), 310 * kFrame - 10.0, 1e-6) << "wraps at the clip's length";
  EXPECT_EQ(Record(), (Lines{"started theme", "started ding (one-shot)", "ended ding (one-shot)"}));
}

TEST_F(AudioWorld, VoiceLimitStealsFromTheLeastImportantSource) {
  audio().SetVoiceLimit(2);
  AudioSource* low = Source("Low", AudioClip::Placeholder("low", 5.0));
  AudioSource* mid = Source("Mid", AudioClip::Placeholder("mid", 5.0));
  AudioSource* high = Source("High", AudioClip::Placeholder("high", 5.0));
  // Higher numbers give way first, so with two slots the third Play takes the one held by 200.
  low->SetPriority(200);
  mid->SetPriority(128);
  high->SetPriority(0);
  low->Play();
  mid->Play();
  high->Play();
  world.Step();
  EXPECT_FALSE(low->isPlaying());
  EXPECT_TRUE(mid->isPlaying());
  EXPECT_TRUE(high->isPlaying());
  EXPECT_EQ(Record(), (Lines{"started low", "started mid", "stolen low", "started high"}));
}

TEST_F(AudioWorld, RecordAndLogListStartsAndEndsInOrder) {
  AudioSource* a = Source("A", AudioClip::Placeholder("first", 1.0));
  AudioSource* b = Source("B", AudioClip::Placeholder("second", 0.5));
  a->Play();
  world.Step(3);
  b->Play();
  // The second clip starts after 3 frames and lasts 15, so it ends at frame 18, ahead of the first
  // at frame 30.
  world.Step(60);
  Lines expected{"started first", "started second", "ended second", "ended first"};
  EXPECT_EQ(Record(), expected);
  for (const std::string& line : expected) {
    // Exactly one log entry per event; a count of two would mean that something reported it twice.
    EXPECT_EQ(world.log().Count("[audio] " + line), 1u) << world.log().Joined();
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "[audio] " + line));
  }
}

TEST_F(AudioWorld, TemplateClipFallsBackToItsPlaceholderDescriptor) {
  // Only this descriptor is written, not the MP3 itself. Loading the plain address then yields a
  // placeholder with the descriptor's length: 1.5 s, or 45 frames.
  AddContent("Audio/Voice/hello.mp3.clip", R"({"length": 1.5})");
  // Here the clip is present when the object is created, unlike with Source(), so play-on-awake
  // starts it without a call to Play.
  SceneObject* obj = world.FromJson(R"({
    "name": "Narrator",
    "components": [ { "type": "AudioSource", "clip": "Audio/Voice/hello.mp3", "volume": 0.5, "priority": 10 } ]
  })");
  auto* source = obj->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_TRUE(source->clip()->isPlaceholder());
  EXPECT_EQ(source->clip()->address, "Audio/Voice/hello.mp3");
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_EQ(source->priority(), 10);
  EXPECT_TRUE(source->isPlaying()) << "plays on awake";
  EXPECT_EQ(FramesUntilSilent(*source), 45);
  EXPECT_EQ(Record(), (Lines{"started hello", "ended hello"}));
}

TEST_F(AudioWorld, DisablingOrDestroyingStopsAndReenablingPlaysOnAwakeAgain) {
  AudioSource* source = Source("Speaker", AudioClip::Placeholder("line", 5.0));
  source->Play();
  source->object().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Play on an inactive source logs a warning and adds no line to the record.
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "an inactive source does not play";
  EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "not active and enabled"));
  source->object().SetActive(true);
  EXPECT_TRUE(source->isPlaying()) << "play on awake on re-activation";
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  // Destroys just the component; the step that follows lets the destruction take effect before the
  // record is read.
  Object::Destroy(source);
  world.Step();
  // The three starts come from Play, re-activation and re-enabling; the three stops from
  // deactivation, disabling and destruction.
  EXPECT_EQ(Record(), (Lines{"started line", "stopped line", "started line", "stopped line", "started line",
                             "stopped line"}));
}

TEST_F(AudioWorld, TimeScaleDoesNotBendAudioButPausesHoldIt) {
  // Even at time scale 0 the six steps below move the clip by 6/30 = 0.2 s, because audio follows
  // unscaled time.
  Time::SetTimeScale(0.0f);
  AudioSource* source = Source("Speaker", AudioClip::Placeholder("line", 1.0));
  source->Play();
  world.Step(6);
  world.runtime().SetPaused(true);
  AudioListener::SetPause(true);
  world.Step(60);
  // Lifting the runtime's pause is not enough while the listener's pause is still set, so these 60
  // steps move nothing either.
  world.runtime().SetPaused(false);
  world.Step(60);
  EXPECT_NEAR(source->time(), 0.2, 1e-9) << "held while either pause holds";
  EXPECT_TRUE(source->isPlaying()) << "a held voice still counts as playing";
  AudioListener::SetPause(false);
  EXPECT_FALSE(AudioListener::pause());
  // 30 frames less the 6 already played.
  EXPECT_EQ(FramesUntilSilent(*source), 24);
}

TEST_F(AudioWorld, SwappedDeviceTakesOverThePlayingVoices) {
  AudioSource* source = Source("Speaker", AudioClip::Placeholder("line", 1.0));
  source->Play();
  world.Step(15);
  audio().SetDevice(std::make_unique<SdlDevice>());  // never opened: follows frame time
  EXPECT_EQ(audio().nullDevice(), nullptr);
  EXPECT_TRUE(source->isPlaying());
  // The position moves over with the voice: 15 of 30 frames were played on the old device and 15
  // are left.
  EXPECT_EQ(FramesUntilSilent(*source), 15);
  EXPECT_TRUE(world.log().Contains(LogLevel::Info, "[audio] ended line"));
}

// A plain TEST, because the AudioWorld fixture would already have built its world before the
// factory could be set.
TEST(AudioSystemDevice, DefaultFactoryGivesEachNewRuntimeItsDevice) {
  AudioSystem::SetDefaultDeviceFactory([] { return std::make_unique<SdlDevice>(); });
  {
    engine::testing::TestWorld world;
    EXPECT_NE(dynamic_cast<SdlDevice*>(&world.runtime().GetSystem<AudioSystem>()->mixer().device()), nullptr);
  }
  // The factory is static and outlives this test, so it must be cleared or later worlds would get
  // an SdlDevice too. The second world shows that the null device is back.
  AudioSystem::SetDefaultDeviceFactory(nullptr);
  engine::testing::TestWorld world;
  EXPECT_NE(world.runtime().GetSystem<AudioSystem>()->nullDevice(), nullptr);
}

// Routines that narrate: play a line, wait for it, note when each wait ended.
class Narrator : public Behaviour {};

// The clip list is taken by value so that it lives in the coroutine's frame across waits. The two
// pointers are not protected that way: ends must outlive the routine.
Routine Narrate(AudioSource* source, std::vector<std::shared_ptr<AudioClip>> lines,
                std::vector<int64_t>* ends) {
  for (auto& line : lines) {
    co_await PlayAndWait(*source, line);
    ends->push_back(Time::frameCount());
  }
}

TEST_F(AudioWorld, PlayAndWaitResumesWhenTheLineEndsAndAtOnceWithoutAClip) {
  AudioSource* source = Source("Speaker", nullptr);
  auto* narrator = world.CreateWith<Narrator>("Narrator");
  std::vector<int64_t> ends;
  // StartRoutine runs the routine up to its first real wait at once. The leading null clip
  // therefore notes frame 0 before any step, and "one" is already playing.
  narrator->StartRoutine(Narrate(
      source, {nullptr, AudioClip::Placeholder("one", 1.0), nullptr, AudioClip::Placeholder("two", 0.5)},
      &ends));
  EXPECT_EQ(ends, (std::vector<int64_t>{0})) << "a missing clip waits nothing";
  EXPECT_TRUE(source->isPlaying());
  world.Step(100);
  // "one" plays frames 1..30 and the routine sees its end in frame 31; "two" then takes 15 frames.
  EXPECT_EQ(ends, (std::vector<int64_t>{0, 31, 31, 46}));
  EXPECT_EQ(Record(), (Lines{"started one", "ended one", "started two", "ended two"}));
}

TEST_F(AudioWorld, PlayAndWaitEndsWhenTheSourceStopsOrGoesAndHoldsWhilePaused) {
  AudioSource* source = Source("Speaker", nullptr);
  auto* narrator = world.CreateWith<Narrator>("Narrator");
  std::vector<int64_t> ends;
  narrator->StartRoutine(Narrate(source, {AudioClip::Placeholder("long", 10.0)}, &ends));
  world.Step(5);
  source->Pause();
  // 400 steps exceed the 300 frames of the 10 s clip, so a wait that merely counted time would
  // have ended here.
  world.Step(400);
  EXPECT_TRUE(ends.empty()) << "a pause holds the wait";
  source->Stop();
  world.Step();
  EXPECT_EQ(ends.size(), 1u);

  AudioSource* looped = Source("Looped", nullptr);
  looped->SetLoop(true);
  // The earlier routine has finished by now, so the vector can be reused.
  ends.clear();
  narrator->StartRoutine(Narrate(looped, {AudioClip::Placeholder("theme", 1.0)}, &ends));
  // 30 frames bring the 1 s loop to its end, and the routine notices in the step after that. The
  // wait ends but the loop plays on.
  world.Step(30);
  EXPECT_TRUE(ends.empty());
  world.Step();
  EXPECT_EQ(ends.size(), 1u) << "a looping line ends its wait when it comes round";
  EXPECT_TRUE(looped->isPlaying());

  AudioSource* doomed = Source("Doomed", nullptr);
  ends.clear();
  narrator->StartRoutine(Narrate(doomed, {AudioClip::Placeholder("cut", 10.0)}, &ends));
  world.Step(10);
  // Destroys the whole object in mid-wait. With a single line in its list, the routine does not
  // use the source again once it resumes.
  Object::Destroy(&doomed->object());
  // Two steps give the destruction and the waiting routine time to be processed.
  world.Step(2);
  EXPECT_EQ(ends.size(), 1u) << "a destroyed source ends the wait";
}

}  // namespace
}  // namespace engine::audio
