// Hub audio: the music switch rules, the pooled sound points, the stored switches and the clip
// providers, over a package that holds the sound-point template and placeholder clips.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/store/Storage.h"
#include "services/app/CommonDataStorage.h"
#include "services/audio/AudioManager.h"
#include "services/audio/HomeAudio.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;

// Runs the audio components inside a test world and checks them through their sources, the pool's
// object list and the stored settings. The fixture writes and starts a package first, because
// clips and the sound-point template are loaded from it. A test then builds the manager, obtains
// clips through the asset system and advances the world until the asynchronous work shows. Pool
// checks share one pattern: count the points that exist, count those in use, run past the effect's
// duration and count again.
constexpr const char* kMusic = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Audios/bgm.mp3";
constexpr const char* kPop = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Audios/pop.mp3";

class HubAudio : public testing::ContentTest {
 protected:
  // The base set-up comes first, and the package is started after its files are written, so that
  // the template and both clips are there when it starts.
  void SetUp() override {
    ContentTest::SetUp();
    WritePackageFile("MainPackage", AudioManager::AudioMPointPath, R"({"name": "AudioMPoint", "components": [
      {"type": "AudioSource"}, {"type": "AudioMPoint", "_source": {"ref": "", "component": "AudioSource"}}]})");
    // The description is stored under the clip's address plus ".clip", while the tests load by the
    // plain mp3 address.
    WritePackageFile("MainPackage", std::string(kMusic) + ".clip", R"({"length": 30})");
    WritePackageFile("MainPackage", std::string(kPop) + ".clip", R"({"length": 0.4})");
    StartSourcePackage("MainPackage");
  }

  // The manager's object as the hub scene holds it: the two sources are scene data.
  AudioManager* MakeManager() {
    auto* root = world.Create("Audio");
    // The object stays inactive until both source references are set, so the manager first becomes
    // active fully wired. Activating it earlier would start it with empty references.
    root->SetActive(false);
    bgm = root->AddComponent<AudioSource>();
    loop = root->AddComponent<AudioSource>();
    auto* manager = root->AddComponent<AudioManager>();
    manager->_bgmSource = engine::Ref<AudioSource>(bgm);
    manager->_loopSoundSource = engine::Ref<AudioSource>(loop);
    root->SetActive(true);
    return AudioManager::Instance();
  }
  // Loads by address and steps the world for up to two seconds until the handle is done. The check
  // is an EXPECT because gtest's ASSERT macros need a function returning void, so callers that
  // depend on the clip must test it themselves.
  std::shared_ptr<AudioClip> Clip(const char* address) {
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<AudioClip>(address);
    EXPECT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
    return handle->GetAsset<AudioClip>();
  }
  // Gives 0 while no pool exists, so it can be polled from the moment the first effect is
  // requested.
  size_t PointCount(AudioManager& manager) const {
    return manager.SoundPointRecycler() ? manager.SoundPointRecycler()->GetObjectList().size() : 0;
  }
  // Reads the recycler without a null check, so callers must know that the pool exists or test for
  // it first, as the combined wait conditions do. Null entries are skipped.
  size_t TakenCount(AudioManager& manager) const {
    size_t taken = 0;
    for (auto& entry : manager.SoundPointRecycler()->GetObjectList())
      if (entry && !entry->IsAvailabe()) ++taken;
    return taken;
  }

  // Both pointers are null until MakeManager has run.
  AudioSource* bgm = nullptr;
  AudioSource* loop = nullptr;
};

TEST_F(HubAudio, MusicOffInstallsADisabledSourceAndSwitchingOnEnablesIt) {
  // The switch is stored before the manager exists, so the manager has to pick up the off state
  // when it starts.
  CommonDataStorage::SetBGMOpen(false);
  AudioManager* manager = MakeManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(bgm->enabled());
  auto music = Clip(kMusic);
  ASSERT_TRUE(music);
  // With music off the call still installs the clip and the loop flag; it is the disabled source
  // that keeps it silent.
  manager->PlayBGM(music, 0.8f);
  EXPECT_EQ(bgm->clip(), music);
  EXPECT_TRUE(bgm->loop());
  EXPECT_FALSE(bgm->enabled());
  EXPECT_FALSE(bgm->isPlaying());
  manager->Model->SetIsBgmOpen(true);
  EXPECT_TRUE(bgm->enabled());
  EXPECT_TRUE(CommonDataStorage::GetBGMOpen());
  // Playback is checked only after this second request. Right after the switch, the test claims
  // just that the source is enabled and the setting is stored.
  manager->PlayBGM(music, 0.8f);
  EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(HubAudio, TheSameClipAgainChangesNothingNotEvenTheVolume) {
  AudioManager* manager = MakeManager();
  auto music = Clip(kMusic);
  manager->PlayBGM(music, 0.8f);
  EXPECT_TRUE(bgm->isPlaying());
  manager->PlayBGM(music, 0.2f);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.8f);
  // Closing clears the clip, so the next request for the same music counts as new and its volume
  // of 0.3 is applied, unlike the 0.2 that was ignored above.
  manager->CloseBGM();
  EXPECT_EQ(bgm->clip(), nullptr);
  manager->PlayBGM(music, 0.3f);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.3f);
}

TEST_F(HubAudio, PoolStartsWithOnePointAndFillsToTen) {
  AudioManager* manager = MakeManager();
  auto* host = world.CreateWith<testing::RoutineHost>("host");
  bool ready = false;
  // The manager and the flag are passed as parameters rather than captured. The coroutine keeps
  // its parameters in its own frame, whereas captures would live in the temporary lambda, which is
  // gone once this statement ends.
  host->StartRoutine([](AudioManager* m, bool& done) -> engine::Routine {
    co_await m->Init();
    done = true;
  }(manager, ready));
  ASSERT_TRUE(world.RunUntil([&] { return ready; }, 2.0));
  // Init finishes with the first point in place; the other nine appear while the world goes on
  // running.
  EXPECT_EQ(PointCount(*manager), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return PointCount(*manager) == 10; }, 5.0));
  // Ten further steps show that filling stops at ten and does not merely pass through it.
  world.Step(10);
  EXPECT_EQ(PointCount(*manager), 10u);
  EXPECT_EQ(manager->SoundPointRecycler()->GetParent()->name(), "AudioMPointPool");
}

TEST_F(HubAudio, ElevenEffectsWithinTheirTimeGrowThePool) {
  AudioManager* manager = MakeManager();
  auto pop = Clip(kPop);
  manager->PlaySoundEffect(pop, 2.5f);  // builds the pool on first use
  ASSERT_TRUE(world.RunUntil([&] { return PointCount(*manager) == 10; }, 5.0));
  // Running 2.6 seconds outlasts the 2.5 second effect, so all ten points are free before the
  // burst.
  world.RunFor(2.6);
  ASSERT_EQ(TakenCount(*manager), 0u);
  // Ten requests use up the free points, and the eleventh has to add one.
  for (int i = 0; i < 11; ++i) manager->PlaySoundEffect(pop, 2.5f);
  ASSERT_TRUE(world.RunUntil([&] { return TakenCount(*manager) == 11; }, 2.0));
  EXPECT_EQ(PointCount(*manager), 11u);
  // Entries can be dereferenced here without a check: eleven were counted as taken, that count
  // skips nulls, and the list holds eleven.
  for (auto& entry : manager->SoundPointRecycler()->GetObjectList())
    EXPECT_EQ(entry->object().GetComponent<AudioSource>()->clip(), pop);
  world.RunFor(2.6);
  EXPECT_EQ(TakenCount(*manager), 0u);
}

TEST_F(HubAudio, TwoEarlyEffectsShareOnePool) {
  AudioManager* manager = MakeManager();
  auto pop = Clip(kPop);
  manager->PlaySoundEffect(pop, 1.0f);
  manager->PlaySoundEffect(pop, 1.0f);
  // The recycler is tested first because TakenCount would dereference a null pool while the
  // template is loading.
  ASSERT_TRUE(world.RunUntil([&] { return manager->SoundPointRecycler() && TakenCount(*manager) == 2; }, 2.0));
  world.RunFor(2.0);
  // One pool container; the second effect found no free point yet and made one more.
  EXPECT_EQ(manager->object().childCount(), 1u);
  // The normal fill of ten plus the one extra point gives 11.
  EXPECT_EQ(PointCount(*manager), 11u);
}

TEST_F(HubAudio, SoundSwitchOffSilencesEffectsAndLoops) {
  AudioManager* manager = MakeManager();
  manager->Model->SetIsSoundOpen(false);
  auto pop = Clip(kPop);
  manager->PlaySoundEffect(pop, 1.0f);
  manager->PlayLoopSound(pop);
  world.Step(20);
  // The absent pool shows that the effect was dropped before any building began, not just played
  // silently.
  EXPECT_EQ(manager->SoundPointRecycler(), nullptr);
  EXPECT_FALSE(loop->isPlaying());
  manager->Model->SetIsSoundOpen(true);
  manager->PlayLoopSound(pop);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(loop->loop());
}

TEST_F(HubAudio, SettingASwitchToItsValueWritesNothing) {
  AudioManager* manager = MakeManager();
  int notices = 0;
  manager->Model->OnBGMSwtich.Add([&](bool) { ++notices; });
  auto& store = Dox44::Utils::WXStorage::Storage::Instance();
  // The store must start unchanged, or the later checks could not tell which call wrote to it.
  ASSERT_FALSE(store.changed());
  manager->Model->SetIsSoundOpen(true);
  manager->Model->SetIsBgmOpen(true);
  EXPECT_FALSE(store.changed());
  EXPECT_EQ(notices, 0);
  // A real change to the sound switch reaches the store but must not notify music listeners.
  manager->Model->SetIsSoundOpen(false);
  EXPECT_TRUE(store.changed());
  // The fallback is true, so a false result can come only from the stored value.
  EXPECT_FALSE(store.GetBool(CommonDataStorage::SoundOpenKey, true));
  EXPECT_EQ(notices, 0);
}

TEST_F(HubAudio, ProviderAnswersEveryWaitingCallerFromOneLoad) {
  auto* provider = world.CreateWith<OrvolandASyncSoundProvider>("bgm");
  provider->_clipLocation = kMusic;
  std::vector<std::shared_ptr<AudioClip>> answers;
  // Both requests are made before the world steps, so they wait on the same load, and the equal
  // pointers below show that they share its result.
  provider->GetClip([&](std::shared_ptr<AudioClip> c) { answers.push_back(c); });
  provider->GetClip([&](std::shared_ptr<AudioClip> c) { answers.push_back(c); });
  EXPECT_TRUE(provider->IsLoading());
  ASSERT_TRUE(world.RunUntil([&] { return answers.size() == 2; }, 2.0));
  ASSERT_TRUE(answers[0]);
  EXPECT_EQ(answers[0], answers[1]);
  std::shared_ptr<AudioClip> later;
  provider->GetClip([&](std::shared_ptr<AudioClip> c) { later = c; });
  // No step lies between request and check, so a provider that already has its clip must call back
  // at once.
  EXPECT_EQ(later, answers[0]);
}

TEST_F(HubAudio, ProviderWithoutAClipCallsBackWithNone) {
  auto* provider = world.CreateWith<OrvolandASyncSoundProvider>("missing");
  provider->_clipLocation = "Assets/ProjectSpace/Nowhere.mp3";
  int calls = 0;
  provider->GetClip([&](std::shared_ptr<AudioClip> c) {
    EXPECT_EQ(c, nullptr);
    ++calls;
  });
  ASSERT_TRUE(world.RunUntil([&] { return calls == 1; }, 2.0));
  EXPECT_TRUE(world.log().Contains("未找到音频 Assets/ProjectSpace/Nowhere.mp3"));
}

TEST_F(HubAudio, HomeAudioPlaysItsMusicThroughTheManager) {
  MakeManager();
  auto* holder = world.Create("HomeAudio");
  // Kept inactive until the music reference is set, for the same reason as the manager's object.
  holder->SetActive(false);
  auto* music = holder->AddComponent<OrvolandASyncSoundProvider>();
  music->_clipLocation = kMusic;
  auto* home = holder->AddComponent<HomeAudio>();
  home->_bgm = engine::Ref<OrvolandASyncSoundProvider>(music);
  holder->SetActive(true);
  HomeAudio::Instance()->PlayBGM();
  ASSERT_TRUE(world.RunUntil([&] { return bgm->isPlaying(); }, 2.0));
  EXPECT_EQ(bgm->clip()->name(), "bgm");
}

TEST_F(HubAudio, ButtonsAndTogglesClickWhileEnabled) {
  AudioManager* manager = MakeManager();
  auto pop = Clip(kPop);
  auto* helperObject = world.Create("AudioClipHelper");
  helperObject->SetActive(false);
  auto* tap = helperObject->AddComponent<Dox44::Utils::ASyncSoundProvider>();
  // The clip is placed in the provider directly, so no location has to be set for it.
  tap->_clipCash = pop;
  auto* helper = helperObject->AddComponent<AudioClipHelper>();
  helper->_clipButtonTap = engine::Ref<Dox44::Utils::ASyncSoundProvider>(tap);
  helperObject->SetActive(true);

  auto* buttonObject = world.Create("mBtnOk");
  auto* button = buttonObject->AddComponent<engine::ui::Button>();
  auto* tapAudio = buttonObject->AddComponent<ButtonTapAudio>();
  auto* toggleObject = world.Create("mToggle");
  auto* toggle = toggleObject->AddComponent<engine::ui::Toggle>();
  toggleObject->AddComponent<ToggleTapAudio>();
  button->onClick.Invoke();
  // Inverting the current value guarantees a change, whatever state the toggle starts in.
  toggle->SetIsOn(!toggle->isOn());
  ASSERT_TRUE(world.RunUntil([&] { return manager->SoundPointRecycler() && TakenCount(*manager) == 2; }, 2.0));
  // Lets both click sounds finish, so that a count of zero after the next press means that no new
  // sound began.
  world.RunFor(2.6);
  tapAudio->SetEnabled(false);
  button->onClick.Invoke();
  world.Step(5);
  EXPECT_EQ(TakenCount(*manager), 0u);
}

TEST_F(HubAudio, ParticleSoundPlaysAfterItsDelay) {
  AudioManager* manager = MakeManager();
  auto* particle = world.Create("Sparkle");
  particle->SetActive(false);
  auto* sound = particle->AddComponent<ParticlePlayAudio>();
  // Loading the clip steps the world, which is harmless here because the object is still inactive
  // and its delay has not begun.
  sound->_clip = Clip(kPop);
  sound->_delay = 1.0f;
  particle->SetActive(true);
  world.RunFor(0.9);
  // At 0.9 of the 1.0 second delay there is not even a pool, so nothing has been requested yet.
  EXPECT_EQ(manager->SoundPointRecycler(), nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return manager->SoundPointRecycler() && TakenCount(*manager) == 1; }, 1.0));
}

TEST_F(HubAudio, APoolBuildCutShortBySwitchingOffIsStartedAgain) {
  AudioManager* manager = MakeManager();
  auto pop = Clip(kPop);
  manager->PlaySoundEffect(pop, 1.0f);  // the pool's template is loading
  // Switching the object off interrupts the build while it is under way. The later request must
  // start a new build instead of waiting for the interrupted one.
  manager->object().SetActive(false);
  world.Step(5);
  manager->object().SetActive(true);
  manager->PlaySoundEffect(pop, 1.0f);
  ASSERT_TRUE(world.RunUntil([&] { return manager->SoundPointRecycler() && TakenCount(*manager) == 1; }, 2.0));
}

}  // namespace
}  // namespace orvo::services
