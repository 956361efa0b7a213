// The garden's sounds on a root of the test's own: its music from the start and never restarted, each
// channel's operations, the overlap sources taken in turn, and clips loaded once from the built-in
// resources and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TempDir.h"
#include "subgames/excavator/sidemodes/garden/GardenAudioSvc.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/garden/GardenResSvc.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
using engine::audio::AudioSource;

// Runs the garden's sound and resource services against clip files written to a temporary folder.
// SetUp prepares the files, and each test then calls Build with the number of overlap sources it
// needs.
class GardenAudioTest : public testing::ExcavatorWorld {
 protected:
  // The content root has to point at the temporary folder before Build, because the music is
  // loaded during the first step. Names left out of this list serve as the missing clips.
  void SetUp() override {
    ExcavatorWorld::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(content_.path());
    for (std::string_view name : {GardenConstants::BG, GardenConstants::StartMusic, GardenConstants::deleteSound,
                                  GardenConstants::clickSecMenu, GardenConstants::start_garden,
                                  GardenConstants::garden_huanying})
      AddClip("ResAudio/" + std::string(name));
    AddClip("ResAudio/WordsAudio/tree");
  }

  // Writes a small descriptor in place of real sound: "ResAudio/WordsAudio/tree" becomes
  // builtin/ResAudio/WordsAudio/tree.clip under the content root. The folders are created first
  // because an ofstream does not make them.
  void AddClip(const std::string& path) {
    const fs::path file = content_.path() / "builtin" / (path + ".clip");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({ "length": 30 })";
  }

  // All sources are attached before the step at the end, since that step starts the services and
  // with them the music. The pointers kept here are null until this has run.
  void Build(int overlapSources) {
    root = world.Create("GardenRoot");
    res = root->AddComponent<GardenResSvc>();
    audio = root->AddComponent<GardenAudioSvc>();
    audio->bgAudio = bg = world.CreateWith<AudioSource>("bgAudio", root);
    audio->uiAudio = ui = world.CreateWith<AudioSource>("uiAudio", root);
    audio->wordAudio = word = world.CreateWith<AudioSource>("wordAudio", root);
    audio->diggerAudio = digger = world.CreateWith<AudioSource>("diggerAudio", root);
    audio->judgeAudio = world.CreateWith<AudioSource>("judgeAudio", root);
    for (int i = 0; i < overlapSources; ++i)
      audio->OverlapAudioArr.push_back(world.CreateWith<AudioSource>("overlap" + std::to_string(i), root));
    world.Step();
  }

  // Gives an empty name for a source without a clip, so a failed expectation prints a text instead
  // of dereferencing null.
  static std::string ClipName(const AudioSource* source) { return source->clip() ? source->clip()->name() : ""; }

  engine::testing::TempDir content_;
  engine::SceneObject* root = nullptr;
  GardenResSvc* res = nullptr;
  GardenAudioSvc* audio = nullptr;
  AudioSource* bg = nullptr;
  AudioSource* ui = nullptr;
  AudioSource* word = nullptr;
  AudioSource* digger = nullptr;
};

// Follows the music channel through a repeated request, a missing clip and a stop, then checks
// play and stop on the digger channel.
TEST_F(GardenAudioTest, TheMusicLoopsFromTheStartAndASecondRequestForItDoesNotRestartIt) {
  Build(1);
  EXPECT_TRUE(world.log().Contains("Init GardenAudioSvc.."));
  EXPECT_TRUE(world.log().Contains("Init ResSec..."));
  EXPECT_EQ(ClipName(bg), GardenConstants::BG);
  EXPECT_TRUE(bg->isPlaying());
  EXPECT_TRUE(bg->loop());
  EXPECT_EQ(bg->playCount(), 1u);
  world.RunFor(0.5);
  audio->PlayBGMusic(std::string(GardenConstants::BG), true);
  // The count is what reveals a restart; isPlaying alone would be true for a restarted source as
  // well.
  EXPECT_EQ(bg->playCount(), 1u);
  EXPECT_TRUE(bg->isPlaying());

  // A clip that is not there: logged, and the music goes on.
  audio->PlayBGMusic("nothing_bgm", false);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "ResAudio/nothing_bgm"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "load Audio failed"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "audio is null"));
  EXPECT_EQ(ClipName(bg), GardenConstants::BG);
  EXPECT_TRUE(bg->isPlaying());

  audio->StopBGMusic(std::string(GardenConstants::BG), true);
  EXPECT_FALSE(bg->isPlaying());
  // The channel still holds the clip, so a request for it leaves the music stopped.
  audio->PlayBGMusic(std::string(GardenConstants::BG), true);
  // Asking for the same name is not a way to resume: the request compares the clip held by the
  // channel, not whether it is sounding.
  EXPECT_FALSE(bg->isPlaying());
  // A music of another name replaces it.
  audio->PlayDiggerMusic(std::string(GardenConstants::start_garden), false);
  EXPECT_EQ(ClipName(digger), GardenConstants::start_garden);
  EXPECT_FALSE(digger->loop());
  EXPECT_TRUE(digger->isPlaying());
  audio->StopDiggerMusic(std::string(GardenConstants::start_garden), false);
  EXPECT_FALSE(digger->isPlaying());
}

// With three sources the fourth prompt wraps round to source 0. The source taken is found by
// comparing each play count before and after the request.
TEST_F(GardenAudioTest, FourPromptsInARowTakeTheOverlapSourcesZeroOneTwoZero) {
  Build(3);
  std::vector<int> taken;
  for (int prompt = 0; prompt < 4; ++prompt) {
    std::vector<uint64_t> before;
    for (const auto& source : audio->OverlapAudioArr) before.push_back(source->playCount());
    audio->PlayOverlapAudioAudio(std::string(GardenConstants::start_garden));
    for (size_t i = 0; i < before.size(); ++i) {
      const AudioSource* source = audio->OverlapAudioArr[i].get();
      if (source->playCount() > before[i]) {
        taken.push_back(int(i));
        EXPECT_EQ(ClipName(source), GardenConstants::start_garden);
      }
    }
  }
  // The exact list also proves that each prompt started one source and no more; a second one would
  // add an entry.
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 0}));
  // The first two still sound together with the newest.
  EXPECT_TRUE(audio->OverlapAudioArr[1]->isPlaying());
  EXPECT_TRUE(audio->OverlapAudioArr[2]->isPlaying());
}

// An empty pool has no source to pick and no size to wrap by, so the request must end in a warning
// with the index still 0.
TEST_F(GardenAudioTest, WithoutOverlapSourcesAPromptIsLoggedAndNotPlayed) {
  Build(0);
  audio->PlayOverlapAudioAudio(std::string(GardenConstants::start_garden));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "GardenAudioSvc: the overlap pool is empty"));
  EXPECT_EQ(audio->overlap, 0);
}

// Each row names an operation, the source it should use and the clip expected there. The judged
// sound is expected on the interface source, although Build also wires a separate judgeAudio.
TEST_F(GardenAudioTest, EachOperationPlaysOnItsOwnChannel) {
  Build(1);
  // The calls are stored as lambdas so that the loop can read the play count before running each
  // one.
  const struct {
    const char* what;
    std::function<void()> play;
    AudioSource* on;
    std::string clip;
  } cases[] = {
      {"interface", [&] { audio->PlayUIAudio(std::string(GardenConstants::clickSecMenu)); }, ui,
       std::string(GardenConstants::clickSecMenu)},
      {"judged", [&] { audio->PlayJudgeAudio(std::string(GardenConstants::deleteSound)); }, ui,
       std::string(GardenConstants::deleteSound)},
      {"word", [&] { audio->PlayWordsAudio("tree"); }, word, "tree"},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.what);
    const uint64_t before = c.on->playCount();
    c.play();
    EXPECT_EQ(c.on->playCount(), before + 1);
    EXPECT_EQ(ClipName(c.on), c.clip);
  }
  audio->StopUIAudio(std::string(GardenConstants::StartMusic));
  // The channel held deleteSound from the loop above, so stopping by another name also puts that
  // name's clip on the channel.
  EXPECT_EQ(ClipName(ui), GardenConstants::StartMusic);
  EXPECT_FALSE(ui->isPlaying());
  // A missing clip plays nothing and leaves the channel as it was.
  audio->PlayUIAudio("missing_sound");
  EXPECT_EQ(ClipName(ui), GardenConstants::StartMusic);
}

// Covers the cache in adDic: a stored clip, one loaded without caching, and a failed load.
TEST_F(GardenAudioTest, AClipIsLoadedOnceAndKeptUnderItsPath) {
  Build(1);
  const std::string path = "ResAudio/" + std::string(GardenConstants::garden_huanying);
  auto first = res->LoadAudio(path, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(res->adDic.count(path), 1u);
  // With the file gone, the second load can only succeed from the cache, and it must return the
  // very same clip object.
  fs::remove(content_.path() / "builtin" / (path + ".clip"));
  EXPECT_EQ(res->LoadAudio(path, true), first);
  // Without caching it is loaded but not kept.
  const std::string other = "ResAudio/" + std::string(GardenConstants::deleteSound);
  EXPECT_NE(res->LoadAudio(other, false), nullptr);
  EXPECT_EQ(res->adDic.count(other), 0u);
  // A failed load leaves no entry even when caching was asked for, so the cache does not fill up
  // with nulls.
  EXPECT_EQ(res->LoadAudio("ResAudio/none", true), nullptr);
  EXPECT_EQ(res->adDic.count("ResAudio/none"), 0u);
}

}  // namespace
}  // namespace orvo::excavator
