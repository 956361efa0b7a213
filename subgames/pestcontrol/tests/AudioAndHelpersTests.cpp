/*
 * Checks the sound manager, the scene's cues, the store saver, the background tiler and the
 * time-scale agent in small worlds built in code. The audio cases share one rig: a case builds it,
 * hands clips to the manager, and reads back which source objects are active and which sources
 * play. The sound and music switches live in a shared store, so a case that varies them writes
 * them before building. The saver case steps the clock across its limits and watches whether the
 * store still holds unsaved changes.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/pestcontrol/helpers/PestHelpers.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using Dox44::Utils::WXStorage::Storage;
using engine::audio::AudioClip;
using engine::audio::AudioSource;

// The manager with three one-shot sources, a music and a loop source, built in code.
class PestAudioRig : public engine::testing::WorldTest {
 protected:
  void Build() {
    auto* root = world.Create("Audio");
    // The root stays inactive until its sources are attached, so that the manager starts with its
    // lists and references filled.
    root->SetActive(false);
    manager = root->AddComponent<PestAudioManager>();
    for (int i = 0; i < 3; ++i) {
      auto* o = world.Create("OneShot" + std::to_string(i), root);
      // An active object stands for a source in use, so the pool has to start with its objects
      // off.
      o->SetActive(false);
      manager->_normalSoundSourceList.emplace_back(o->AddComponent<AudioSource>());
    }
    manager->_bgmSource = world.Create("BGM", root)->AddComponent<AudioSource>();
    manager->_loopSoundSource = world.Create("Loop", root)->AddComponent<AudioSource>();
    root->SetActive(true);
  }
  // Counts the pooled sources in use by their own active flag, which stays set for the cue's
  // duration even after a short clip has ended.
  int Busy() const {
    int n = 0;
    for (auto& s : manager->_normalSoundSourceList) n += s->object().activeSelf();
    return n;
  }
  PestAudioManager* manager = nullptr;
  std::shared_ptr<AudioClip> clip = AudioClip::Placeholder("Cue", 0.5);
  std::shared_ptr<AudioClip> music = AudioClip::Placeholder("Music", 30);
};

TEST_F(PestAudioRig, TheSwitchesOfTheSharedStoreSilenceEffectsAndMusicApart) {
  struct Case {
    bool sound, bgm;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.sound << c.bgm);
    Storage::Instance().SetBool("SoundOpenKey", c.sound);
    Storage::Instance().SetBool("BGMOpenKey", c.bgm);
    Build();
    manager->PlaySoundEffect(clip, 2.5f);
    manager->PlayLoopSound(clip);
    manager->PlayBGM(music, 0.7f);
    EXPECT_EQ(Busy(), c.sound ? 1 : 0);
    EXPECT_EQ(manager->_loopSoundSource->isPlaying(), c.sound);
    EXPECT_EQ(manager->_bgmSource->enabled(), c.bgm);
    EXPECT_EQ(manager->_bgmSource->isPlaying(), c.bgm);
    // Flips the music switch on the running manager: the source must follow without a new PlayBGM,
    // and the new value must reach the stored key.
    manager->Model()->SetIsBgmOpen(!c.bgm);
    EXPECT_EQ(manager->_bgmSource->enabled(), !c.bgm) << "the music switch acts at once";
    EXPECT_EQ(Storage::Instance().GetBool("BGMOpenKey"), !c.bgm);
    // Destroyed at once, so that the next pass builds its manager without the old one beside it.
    engine::Object::DestroyImmediate(&manager->object());
  }
}

TEST_F(PestAudioRig, ACueTwiceTakesTwoSourcesAndAFullPoolDrops) {
  Build();
  manager->PlaySoundEffect(clip, 2.5f);
  world.RunFor(1.0);
  manager->PlaySoundEffect(clip, 2.5f);
  EXPECT_EQ(Busy(), 2) << "the first source is busy for 2.5 s, whether the clip still sounds or not";
  manager->PlaySoundEffect(clip, 2.5f);
  manager->PlaySoundEffect(clip, 2.5f);
  EXPECT_EQ(Busy(), 3) << "the fourth is dropped";
  // The clock is now at 2.6 s. The cue from 0 s ended at 2.5 s, while the two from 1.0 s hold
  // their sources until 3.5 s.
  world.RunFor(1.6);
  EXPECT_EQ(Busy(), 2) << "the first is free after its 2.5 s";
  world.RunFor(1.0);
  EXPECT_EQ(Busy(), 0);
  manager->PlaySoundEffect(nullptr, 2.5f);
  EXPECT_EQ(Busy(), 0);
}

TEST_F(PestAudioRig, PlayingTheCurrentMusicAgainChangesNothing) {
  Build();
  manager->PlayBGM(music, 0.7f);
  ASSERT_TRUE(manager->_bgmSource->loop());
  // The same clip again is ignored as a whole, its new volume included, so 0.7 stays.
  manager->PlayBGM(music, 0.2f);
  EXPECT_FLOAT_EQ(manager->_bgmSource->volume(), 0.7f);
  manager->StopBGM();
  manager->PlayBGM(music, 0.2f);
  EXPECT_TRUE(manager->_bgmSource->isPlaying()) << "a stopped source plays on";
  EXPECT_FLOAT_EQ(manager->_bgmSource->volume(), 0.7f);
  // Unlike StopBGM, which keeps the clip for a later resume, closing takes the clip off the
  // source.
  manager->CloseBGM();
  EXPECT_EQ(manager->_bgmSource->clip(), nullptr);
}

// A provider without a clip makes its cue silent, with a log.
TEST_F(PestAudioRig, AMissingClipOrProviderMakesTheCueSilent) {
  Build();
  auto* cues = world.CreateWith<PestSceneAudio>("Cues");
  cues->PlayChangeCar();
  auto* provider = world.CreateWith<Dox44::Utils::ASyncSoundProvider>("Provider");
  provider->_clipLocation = "Assets/ProjectSpace/PestControlPlan/Audio/Nothing.mp3";
  cues->_changeCar = provider;
  cues->PlayChangeCar();
  cues->StartCarMove();
  // Gives a load that ends on a later frame time to fail before the log is read.
  world.Step(3);
  EXPECT_EQ(Busy(), 0);
  EXPECT_TRUE(world.log().Contains("the cue _changeCar has no sound provider"));
  EXPECT_TRUE(world.log().Contains("未找到音频 Assets/ProjectSpace/PestControlPlan/Audio/Nothing.mp3"));
}

TEST(PestStoreSaver, SavesPast15SecondsAndOnPauseAndQuitAndWhenTheSceneEnds) {
  engine::testing::TestWorld world;
  auto* saver = world.CreateWith<OfflineTimeManager>("Saver");
  auto& store = Storage::Instance();
  store.SetBool("k", true);
  world.SetDt(0.1);
  world.RunFor(14.9);
  EXPECT_TRUE(store.changed()) << "not yet at 14.9 s";
  // This reaches 15.1 s, just past the saver's interval of 15 s.
  world.RunFor(0.2);
  EXPECT_FALSE(store.changed());
  store.SetBool("k", false);
  world.runtime().SetPaused(true);
  EXPECT_FALSE(store.changed()) << "saved on pause";
  world.runtime().SetPaused(false);
  store.SetBool("k", true);
  engine::Object::DestroyImmediate(&saver->object());
  EXPECT_FALSE(store.changed()) << "saved when the scene goes, as on the way back to the hub";
  // The first saver went with its object, so the quit case needs a new one.
  world.CreateWith<OfflineTimeManager>("Saver");
  store.SetBool("k", false);
  world.runtime().Shutdown();
  EXPECT_FALSE(store.changed()) << "saved on quit";
}

TEST(PestBackground, TilesFillRowsLeftToRightAndDownwards) {
  engine::testing::TestWorld world;
  auto* tiler = world.CreateWith<BGInstaller>("Bg");
  world.Create("Old", &tiler->object());
  tiler->_colCount = 3;
  // A null sprite still gets its tile, so the grid can be checked without pictures.
  for (int i = 0; i < 4; ++i) tiler->_listSprites.push_back(nullptr);
  tiler->Install();
  ASSERT_EQ(tiler->object().childCount(), 4u);
  struct Case {
    int i;
    float x, y;
  };
  // Tiles are 10.24 apart: 5.12 + 10.24 = 15.36 for the second column. With three columns, tile 3
  // opens the second row at 5.12 - 10.24 = -5.12.
  for (const Case c : {Case{0, 5.12f, 5.12f}, Case{1, 15.36f, 5.12f}, Case{3, 5.12f, -5.12f}}) {
    auto* tile = tiler->object().GetChild(static_cast<size_t>(c.i));
    EXPECT_EQ(tile->name(), "Bg_" + std::to_string(c.i));
    EXPECT_NEAR(tile->transform().localPosition().x, c.x, 1e-4);
    EXPECT_NEAR(tile->transform().localPosition().y, c.y, 1e-4);
    EXPECT_NE(tile->GetComponent<engine::ui::SpriteRenderer>(), nullptr);
  }
  tiler->_colCount = 0;
  tiler->Install();
  EXPECT_EQ(tiler->object().childCount(), 0u);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "needs a column count above 0"));
}

TEST(PestTimeScale, TheAgentSetsPauseNormalAndDoubleSpeed) {
  engine::testing::TestWorld world;
  auto* agent = world.CreateWith<TimeManagerAgent>("Time");
  agent->GameToX2Speed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
  agent->GameToPauseSpeed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  agent->GameToNormalSpeed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  agent->GameToADPauseSpeed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  // The time scale is a static value of the engine, so it goes back to 1 at the end.
  agent->GameToNormalSpeed();
}

}  // namespace
}  // namespace orvo::pestcontrol
