/*
 * Tests VideoPlayer as a component in a running TestWorld. Content files are written first, then
 * an object is built from JSON or created directly, and world.Step moves game time on at 30 frames
 * a second. Watch notes events together with the frame they came in, so a test can compare order
 * and timing in one list. Beyond playback, the tests follow the frames into render textures, the
 * sound into the audio mixer, and the wait of a routine on a video.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestVideoEncoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace engine::video {
namespace {

using Events = std::vector<std::string>;

class VideoWorld : public engine::testing::WorldTest {
 protected:
  // The content folder is a member, so it exists by the time the constructor body registers it
  // with the world.
  VideoWorld() { world.AddContentRoot(content_.str()); }

  // Must run before the object or asset that names the address is loaded. Addresses contain
  // folders, which are created here.
  void AddContent(const std::string& address, const std::string& bytes) {
    std::filesystem::path path = content_.path() / address;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Notes every event of `player` as "<name>@<frame>".
  void Watch(VideoPlayer& player) {
    // The handlers copy this small lambda, which holds only the fixture's pointer, so it may go
    // out of scope when Watch returns.
    auto note = [this](const char* what) {
      events.push_back(what + ("@" + std::to_string(Time::frameCount())));
    };
    player.prepareCompleted.Add([note](VideoPlayer&) { note("prepared"); });
    player.started.Add([note](VideoPlayer&) { note("started"); });
    player.loopPointReached.Add([note](VideoPlayer&) { note("end"); });
    player.errorReceived.Add([note](VideoPlayer&, const std::string&) { note("error"); });
  }
  // Takes the JSON of one or more components, separated by commas, and puts it into an object
  // named Screen.
  SceneObject* FromTemplate(const std::string& componentJson) {
    return world.FromJson(R"({"name": "Screen", "components": [ )" + componentJson + " ] }");
  }

  Events events;

 private:
  engine::testing::TempDir content_;
};

TEST_F(VideoWorld, TemplateClipPlaysOnAwakeAndEndsAfterItsDescriptorLength) {
  AddContent("Video/intro.mp4.video", R"({"length": 2.0})");
  AddContent("Video/intro.renderTexture", R"({"width": 64, "height": 48})");
  SceneObject* obj = FromTemplate(
      R"({"type": "VideoPlayer", "clip": "Video/intro.mp4", "targetTexture": "Video/intro.renderTexture"})");
  auto* player = obj->GetComponent<VideoPlayer>();
  ASSERT_NE(player->clip(), nullptr);
  // Only the descriptor exists in the content folder, yet the clip is found and named by the
  // address of the video itself.
  EXPECT_EQ(player->clip()->address, "Video/intro.mp4");
  ASSERT_TRUE(player->targetTexture());
  EXPECT_EQ(player->targetTexture()->width, 64);
  Watch(*player);  // added after instantiation: play on awake has not raised anything yet
  EXPECT_FALSE(player->isPlaying());

  world.Step(100);
  // Play on awake starts in frame 1's advance, which also plays frame 1: 60 frames of 1/30 s.
  EXPECT_EQ(events, (Events{"prepared@1", "started@1", "end@60"}));
  EXPECT_FALSE(player->isPlaying());
  // The position stays at the end after playing stops; it does not go back to 0.
  EXPECT_DOUBLE_EQ(player->time(), 2.0);
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
}

TEST_F(VideoWorld, AVideoFileClipDecodesWithGameTimeIntoTheFrameTexture) {
  // The clip is encoded outside the content folder and its bytes are added afterwards, so the
  // world sees a finished file.
  engine::testing::TempDir scratch;
  const auto file = scratch.path() / "clip.mp4";
  std::string why;
  if (!video::testing::EncodeTestVideo({"mpeg4", "clip.mp4"}, file.string(), &why)) GTEST_SKIP() << why;
  std::ifstream in(file, std::ios::binary);
  AddContent("Video/clip.mp4", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  auto* player = FromTemplate(R"({"type": "VideoPlayer", "clip": "Video/clip.mp4"})")->GetComponent<VideoPlayer>();
  ASSERT_NE(player->clip(), nullptr);
  ASSERT_TRUE(player->clip()->data());
  // Taken before the first step. The same texture object must later be filled in place, because
  // whoever shows it keeps this pointer.
  const auto texture = player->frameTexture();
  ASSERT_TRUE(texture);
  Watch(*player);
  // 12 frames at 12 per second; the world runs at 30 frames a second from frame 1.
  world.Step(8);
  ASSERT_FALSE(texture->empty());
  // 8/30 s at 12 frames a second is 3.2 frames, so frame 3 is due, with a grey of 30 + 51 = 81.
  // The middle of the picture lies below the white quarter.
  EXPECT_NEAR(texture->GetPixel32(32, 24).g, video::testing::GreyOfFrame(3), 12);  // 8/30 s
  world.Step(30);
  EXPECT_EQ(events, (Events{"prepared@1", "started@1", "end@30"}));
  EXPECT_EQ(player->frameTexture(), texture);
  // Eight frames past the end, the last picture is still in the texture: frame 11, grey 217.
  EXPECT_NEAR(texture->GetPixel32(32, 24).g, video::testing::GreyOfFrame(11), 12);
}

// A scene's video player plays its file's sound through the runtime's mixer, where the audio log sees
// it, and streams its frames into the render texture a raw image of the same address shows.
TEST_F(VideoWorld, AScenePlayerSoundsThroughTheRuntimeMixerAndFillsItsTargetTexture) {
  engine::testing::TempDir scratch;
  const auto file = scratch.path() / "intro.mp4";
  std::string why;
  // The aggregate gives 12 frames at 12 a second, 64 x 48, so that the audio encoder, the last
  // field, can be named.
  if (!video::testing::EncodeTestVideo({"mpeg4", "intro.mp4", 12, 12, 64, 48, "aac"}, file.string(), &why))
    GTEST_SKIP() << why;
  std::ifstream in(file, std::ios::binary);
  AddContent("Video/intro.mp4", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  AddContent("Video/intro.renderTexture", R"({"width": 64, "height": 48, "depth": 0})");
  // Player and picture are siblings that name the same render texture address. Nothing else
  // connects them.
  SceneObject* screen = world.FromJson(R"({"name": "Intro", "children": [
      { "name": "Player", "components": [ { "type": "VideoPlayer", "clip": "Video/intro.mp4",
          "targetTexture": "Video/intro.renderTexture" } ] },
      { "name": "Picture", "components": [ { "type": "RectTransform" },
          { "type": "RawImage", "texture": "Video/intro.renderTexture" } ] } ]})");
  auto* player = screen->GetComponentInChildren<VideoPlayer>();
  auto* picture = screen->GetComponentInChildren<ui::RawImage>();
  ASSERT_TRUE(player && picture && player->targetTexture());
  EXPECT_EQ(picture->texture(), player->targetTexture()) << "one address, one target";
  // The target does not get a copy: it refers to the player's own frame texture.
  EXPECT_EQ(player->targetTexture()->streamedPicture(), player->frameTexture());

  audio::Mixer& mixer = audio::AudioSystem::Current()->mixer();
  // Six frames are 0.2 s of a 1 s clip, so the voice must still be active.
  world.Step(6);
  auto voices = mixer.ActiveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "intro");
  // Sound and picture may be apart by one game frame, with a little room for rounding.
  EXPECT_NEAR(voices[0].time, player->time(), 1.0 / 30.0 + 1e-6);
  EXPECT_FALSE(player->frameTexture()->empty());

  // Held here because the target must be looked at after its player is gone.
  auto target = player->targetTexture();
  // Destroying the object must silence the voice and clear the target immediately, without another
  // step.
  Object::DestroyImmediate(&player->object());
  EXPECT_TRUE(mixer.ActiveVoices().empty()) << "the sound ends with its player";
  EXPECT_EQ(target->streamedPicture(), nullptr);
}

// Two players on one target: the later one's frames show; a player that moves away or goes takes its
// own frames off a target but leaves another player's there, and each bind is matched by an unbind.
TEST_F(VideoWorld, APlayerTakesOnlyItsOwnFramesOffItsTarget) {
  auto* a = world.CreateWith<VideoPlayer>("A");
  auto* b = world.CreateWith<VideoPlayer>("B");
  auto* c = world.CreateWith<VideoPlayer>("C");
  auto shared = RenderTexture::New(64, 48);
  auto other = RenderTexture::New(64, 48);
  // Shared pointers to the frames of A and C, so they can still be compared after a player is
  // destroyed.
  const auto aFrames = a->frameTexture(), cFrames = c->frameTexture();
  ASSERT_TRUE(aFrames && cFrames);

  a->SetTargetTexture(shared);
  EXPECT_EQ(shared->streamedPicture(), aFrames);
  b->SetTargetTexture(shared);
  EXPECT_EQ(shared->streamedPicture(), b->frameTexture());
  // The shared target shows B's frames by now. A must notice that the picture there is no longer
  // its own and leave it alone.
  a->SetTargetTexture(other);
  EXPECT_NE(shared->streamedPicture(), nullptr) << "moving away took another player's frames off";
  EXPECT_EQ(other->streamedPicture(), aFrames);
  // B's frames are the ones on show, so this time the target must end up empty.
  Object::DestroyImmediate(&b->object());
  EXPECT_EQ(shared->streamedPicture(), nullptr) << "a destroyed player's frames stayed on";

  // The same rule when A is destroyed instead of moved: C bound the target later, so C's frames
  // stay.
  c->SetTargetTexture(other);
  Object::DestroyImmediate(&a->object());
  EXPECT_EQ(other->streamedPicture(), cFrames) << "a destroyed player took another player's frames off";
  // A null target only detaches the player, which must take its frames off on the way.
  c->SetTargetTexture(nullptr);
  EXPECT_EQ(other->streamedPicture(), nullptr) << "a player's frames stayed on the target it left";

  using Binding = RenderTexture::Binding;
  // Turns the binding records into short texts, + for a bind and - for an unbind, followed by the
  // user and the object's name.
  auto names = [](const RenderTexture& target) {
    std::vector<std::string> out;
    for (const Binding& binding : target.bindings())
      out.push_back((binding.bound ? "+" : "-") + binding.user + ":" + binding.objectName);
    return out;
  };
  // In order: A and B bind, A moves to the other target, B is destroyed. The unbind caused by a
  // destruction carries an empty object name, which is why the last entry ends at the colon.
  EXPECT_EQ(names(*shared), (std::vector<std::string>{"+VideoPlayer:A", "+VideoPlayer:B", "-VideoPlayer:A",
                                                      "-VideoPlayer:"}));
  // A binds and C binds after it. A is destroyed, hence the empty name, and C then leaves by
  // setting a null target, so its name is still recorded.
  EXPECT_EQ(names(*other), (std::vector<std::string>{"+VideoPlayer:A", "+VideoPlayer:C", "-VideoPlayer:",
                                                     "-VideoPlayer:C"}));
}

// Render texture assets: sides from the descriptor, defaults for what it leaves out, a logged failure
// for what cannot be a target.
TEST_F(VideoWorld, RenderTextureDescriptors) {
  struct Case {
    const char* json;
    int width, height, depth;  // 0 width: does not load
  } cases[] = {
      {R"({"width": 534, "height": 300, "depth": 16})", 534, 300, 16},
      {R"({})", 256, 256, 24},
      {R"({"width": 0, "height": 10})", 0, 0, 0},
      {R"({"width": 100000, "height": 10})", 0, 0, 0},
      {R"({"width": "wide"})", 0, 0, 0},
      {R"(not json)", 0, 0, 0},
  };
  // Gives each case an address of its own, so that no case can pick up the descriptor of another.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string address = "Targets/t" + std::to_string(n++) + ".renderTexture";
    AddContent(address, c.json);
    std::string error;
    auto rt = world.runtime().assets().LoadAs<RenderTexture>(address, &error);
    // A failed load must return nothing and log an error that names the address, so the bad asset
    // can be found.
    if (c.width == 0) {
      EXPECT_FALSE(rt);
      EXPECT_TRUE(world.log().Contains(LogLevel::Error, address)) << world.log().Joined();
      continue;
    }
    ASSERT_TRUE(rt) << error;
    EXPECT_EQ(rt->width, c.width);
    EXPECT_EQ(rt->height, c.height);
    EXPECT_EQ(rt->depth, c.depth);
  }
}

// Three frames have played when the time is set to 2.5, which leaves 0.5 s of the 3 s clip, or 15
// frames: 14 keep it playing and the next one ends it, in frame 18. Play is called before the
// first step, so its events carry frame 0.
TEST_F(VideoWorld, SeekMovesTheEnd) {
  AddContent("Video/clip.mp4", "not decodable, the descriptor beside it counts");
  AddContent("Video/clip.mp4.video", R"({"length": 3.0})");
  auto clip = world.runtime().assets().LoadAs<VideoClip>("Video/clip.mp4");
  ASSERT_NE(clip, nullptr);
  auto* player = world.CreateWith<VideoPlayer>("Screen");
  player->SetClip(clip);
  Watch(*player);
  player->Play();
  world.Step(3);
  player->SetTime(2.5);
  EXPECT_DOUBLE_EQ(player->time(), 2.5);
  world.Step(14);
  EXPECT_TRUE(player->isPlaying());
  world.Step(1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(events, (Events{"prepared@0", "started@0", "end@18"}));
}

TEST_F(VideoWorld, MissingClipRaisesTheErrorAndNeverEnds) {
  const char* cases[] = {
      R"({"type": "VideoPlayer", "clip": "Video/missing.mp4"})",
      R"({"type": "VideoPlayer", "source": 1, "url": "Video/missing.mp4"})",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    // The world and the earlier player live on through the loop, so the list is emptied to hold
    // the events of one case.
    events.clear();
    auto* player = FromTemplate(json)->GetComponent<VideoPlayer>();
    Watch(*player);
    world.Step(100);
    // The frame count runs on between the cases. The error belongs to the first of the 100 frames
    // just stepped: frame 1 for the first case, frame 101 for the second.
    EXPECT_EQ(events, (Events{"error@" + std::to_string(Time::frameCount() - 99)}));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "missing")) << world.log().Joined();
  }
}

// Without a descriptor to give a length, a file that can't be decoded yields no clip. The failure
// is reported twice, in the log and through the error string.
TEST_F(VideoWorld, UndecodableFileWithoutDescriptorIsALoggedFailure) {
  AddContent("Video/raw.mp4", "bytes");
  std::string error;
  EXPECT_EQ(world.runtime().assets().LoadAs<VideoClip>("Video/raw.mp4", &error), nullptr);
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "raw")) << world.log().Joined();
  EXPECT_FALSE(error.empty());
}

TEST_F(VideoWorld, UrlSourceNamesAnAssetAddress) {
  AddContent("Video/intro.mp4.video", R"({"length": 1.0})");
  auto* player =
      FromTemplate(R"({"type": "VideoPlayer", "url": "Video/intro.mp4", "source": 1, "playOnAwake": false})")
          ->GetComponent<VideoPlayer>();
  // The number 1 in the JSON selects the URL as the source, and the URL here is an asset address,
  // not a file path.
  EXPECT_EQ(player->source(), VideoSource::Url);
  Watch(*player);
  world.Step(5);
  EXPECT_TRUE(events.empty()) << "no play on awake";
  // Called after frame 5 has finished, so both events carry frame 5 and the 30 frames of the clip
  // end in frame 35.
  player->Play();
  world.Step(30);
  EXPECT_EQ(events, (Events{"prepared@5", "started@5", "end@35"}));
}

// Waits for a video the way a start-up script does, noting the frame it went on in.
class Host : public Behaviour {};

// The routine keeps the two pointers across its wait, so the player and the counter must outlive
// it.
Routine WatchVideo(VideoPlayer* player, int64_t* doneAt) {
  co_await PlayAndWait(*player);
  *doneAt = Time::frameCount();
}

TEST_F(VideoWorld, PlayAndWaitEndsAtTheEndAndAtOnceWhenTheVideoIsMissing) {
  AddContent("Video/intro.mp4.video", R"({"length": 1.0})");
  auto* host = world.CreateWith<Host>("Host");
  auto* present = FromTemplate(R"({"type": "VideoPlayer", "clip": "Video/intro.mp4", "playOnAwake": false})")
                      ->GetComponent<VideoPlayer>();
  auto* missing = FromTemplate(R"({"type": "VideoPlayer", "clip": "Video/none.mp4", "playOnAwake": false})")
                      ->GetComponent<VideoPlayer>();
  // -1 means not done. Zero can't be used for that, because a wait may end in frame 0.
  int64_t presentDone = -1;
  int64_t missingDone = -1;
  // StartRoutine runs the routine up to its first real wait. With a missing video there is none,
  // so the frame is noted before the call returns.
  host->StartRoutine(WatchVideo(missing, &missingDone));
  EXPECT_EQ(missingDone, 0) << "a missing video counts as ended";

  host->StartRoutine(WatchVideo(present, &presentDone));
  world.Step(10);
  present->Pause();
  // 60 frames are twice the length of the clip, so a wait that counted time instead of following
  // the player would be over.
  world.Step(60);
  EXPECT_EQ(presentDone, -1) << "a pause holds the wait";
  present->Play();
  world.Step(30);
  // Ends in frame 90's advance (10 + 20 frames played); the routine sees it in frame 91.
  EXPECT_EQ(presentDone, 91);
}

TEST_F(VideoWorld, DisablingStopsAndApplicationPauseHolds) {
  auto* player = world.CreateWith<VideoPlayer>("Screen");
  player->SetClip(VideoClip::Make("clip", 5.0));
  player->Play();
  world.Step(6);
  world.runtime().SetPaused(true);
  world.Step(30);
  // Six frames were played before the pause, 0.2 s. The 30 steps under the runtime's pause must
  // add nothing.
  EXPECT_NEAR(player->time(), 0.2, 1e-9);
  world.runtime().SetPaused(false);
  world.Step(3);
  // Playing goes on without a new Play: three more frames make 0.3 s.
  EXPECT_NEAR(player->time(), 0.3, 1e-9);
  player->object().SetActive(false);
  // No step is needed after deactivating: playing stops at once, and the position returns to 0 as
  // it does after a stop.
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

}  // namespace
}  // namespace engine::video
