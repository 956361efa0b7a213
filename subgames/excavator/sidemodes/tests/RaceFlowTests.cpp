// The racer's flow without the playing field: the countdown to the race start, the finish handled only
// while racing, the audio channels and their clip cache, the tip strip and the loading bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/sidemodes/CardGameScene.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/LoginWnd.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/tests/RaceFixture.h"

namespace orvo::excavator {
namespace {

using testing::RaceTest;
using engine::audio::AudioSource;

// Samples the countdown on both sides of each change. The comparison is strict: at 1.0 the digit
// is still 3 and one frame later, at 1.25, it is 2; in the same way the race is not on at 4.0 but
// is at 4.25.
TEST_F(RaceTest, TheCountdownShowsEachDigitUpToItsWholeSecondAndTheRaceStartsTheFrameAfterFour) {
  BuildRace();
  EXPECT_TRUE(world.log().Contains("Game Start..."));
  EXPECT_TRUE(world.log().Contains("Init AudioSrc.."));
  EXPECT_EQ(gameRoot->_audioSvc.get(), audio);
  process->DisableStartBtnAndStartGame();
  // No frame runs between the tap and this reading, so the two times are equal and the checks
  // below can count from it.
  const double tap = TimeSvc::GetRealtimeSinceStartup();
  EXPECT_EQ(time->GetGameReadyToStart(), tap);
  EXPECT_FALSE(startBtn->activeSelf());
  EXPECT_TRUE(Playing(ui, Constants::BGMGameReadyToStart));
  EXPECT_TRUE(world.log().Contains("CardsControl.Instance === null")) << "the countdown runs without cards";
  struct Case {
    double at;
    const char* digit;
    bool racing;
  };
  // The times must rise, since the loop only steps forward. From 3.25 to 4.0 the text is empty
  // while the number object is still active, a blank second before the race.
  for (const Case& c : {Case{0.25, "3", false}, Case{1.0, "3", false}, Case{1.25, "2", false}, Case{2.0, "2", false},
                        Case{2.25, "1", false}, Case{3.0, "1", false}, Case{3.25, "", false}, Case{4.0, "", false},
                        Case{4.25, "", true}}) {
    while (Since(tap) < c.at) world.Step();
    // Stops the test if a frame overshot the sampled moment, as a frame length that does not
    // divide 0.25 would make it do.
    ASSERT_EQ(Since(tap), c.at);
    EXPECT_EQ(process->gameStart, c.racing) << "at " << c.at;
    EXPECT_EQ(number321->activeSelf(), !c.racing) << "at " << c.at;
    EXPECT_EQ(Playing(bg, Constants::BGMgame), c.racing) << "at " << c.at;
    EXPECT_EQ(Playing(digger, Constants::voice_digger_running), c.racing) << "at " << c.at;
    // Once racing, the number object is hidden and its leftover text no longer matters.
    if (!c.racing) {
      EXPECT_EQ(digit->text, c.digit) << "at " << c.at;
    }
  }
  EXPECT_TRUE(bg->loop());
  EXPECT_TRUE(digger->loop());
  // The start is stamped with the frame that began the race, not with the nominal four seconds.
  EXPECT_EQ(time->GetGameStart(), tap + 4.25);
  EXPECT_TRUE(world.log().Contains("TimefromReady=1.000000"));
  EXPECT_TRUE(world.log().Contains("3TimefromReady=4.000000"));
  // Eight more frames are two seconds of racing; a start repeated on each frame would raise the
  // count.
  const uint64_t plays = bg->playCount();
  world.Step(8);
  EXPECT_EQ(bg->playCount(), plays) << "the race music starts once";
  EXPECT_FALSE(process->startNumber321);
  EXPECT_TRUE(process->DisableShowNumber);
}

// Covers a finish that comes too early and one that comes in the race. The early one is not lost:
// it waits in getEndLine until the race begins.
TEST_F(RaceTest, AFinishIsHandledOnlyOnceRacingAndTheResultsOpenTwoSecondsLater) {
  BuildRace();
  process->DisableStartBtnAndStartGame();
  const double tap = TimeSvc::GetRealtimeSinceStartup();
  // Four frames put the early report one second into the countdown.
  world.Step(4);
  process->EnableGetEndLine();  // reported during the countdown
  // The flag has to survive the remaining twelve frames up to 4.0, with no fanfare and without
  // haveGetEndLine being raised.
  while (Since(tap) < 4.0) {
    world.Step();
    EXPECT_TRUE(process->getEndLine);
    EXPECT_FALSE(process->haveGetEndLine);
    EXPECT_FALSE(Playing(ui, Constants::BGMWin));
  }
  // This frame, at 4.25, both starts the race and takes up the waiting finish, so the digger is
  // already silent at its end.
  world.Step();
  ASSERT_TRUE(process->gameStart);
  EXPECT_FALSE(process->getEndLine);
  EXPECT_TRUE(Playing(ui, Constants::BGMWin));
  EXPECT_FALSE(digger->isPlaying());

  // A finish in the race: the fanfare at once, the result window the first frame after 2 s.
  TimeSvc& clock = *time;
  // The early finish has stopped the digger, so the window and both channels are put back by hand
  // to look like a race under way.
  reward->SetActive(false);
  bg->Play();
  digger->Play();
  // The stamp is separate from the report, and the wait for the results is measured from it, so it
  // has to be set for this finish.
  clock.SetGameGetEndLine();
  process->EnableGetEndLine();
  const double line = clock.gameGetEndLine;
  // At exactly 2.0 the window must still be closed; the ninth frame, at 2.25, opens it. Until then
  // the race music goes on while the digger is quiet.
  while (Since(line) < 2.0) {
    world.Step();
    EXPECT_FALSE(reward->activeSelf()) << "at " << Since(line);
    EXPECT_TRUE(Playing(bg, Constants::BGMgame)) << "at " << Since(line);
    EXPECT_TRUE(process->haveGetEndLine);
    EXPECT_FALSE(digger->isPlaying());
  }
  world.Step();
  EXPECT_TRUE(reward->activeSelf());
  EXPECT_FALSE(bg->isPlaying());
  // The flag falls as the window opens, which ends the wait.
  EXPECT_FALSE(process->haveGetEndLine);
}

TEST_F(RaceTest, TheChannelsKeepAPlayingTrackCacheClipsAndSkipMissingOnes) {
  BuildRace();
  audio->PlayBGMusic(std::string(Constants::BGMgame), true);
  // One second of play moves the position past 0.5, so a restart, which would set it back to 0,
  // shows in the checks below.
  world.Step(4);
  const uint64_t plays = bg->playCount();
  const double at = bg->time();
  ASSERT_GT(at, 0.5);
  audio->PlayBGMusic(std::string(Constants::BGMgame), true);
  EXPECT_EQ(bg->playCount(), plays) << "the same track is not restarted";
  EXPECT_EQ(bg->time(), at);
  audio->PlayBGMusic(std::string(Constants::BGMWin), false);
  EXPECT_EQ(bg->playCount(), plays + 1) << "another track replaces it";
  EXPECT_TRUE(Playing(bg, Constants::BGMWin));
  EXPECT_FALSE(bg->loop());

  // A clip once loaded stays in the cache, even when its file goes.
  const std::string path = std::string(AudioSvc::kAudioFolder) + std::string(Constants::BGMgame);
  // The cache key is the full path with the audio folder, not the bare clip name.
  EXPECT_EQ(res->adDic.count(path), 1u);
  RemoveClip(path);
  // The channel holds BGMWin by now, so this is a real change of track, and with the file gone the
  // clip can only come from the cache.
  audio->PlayBGMusic(std::string(Constants::BGMgame), true);
  EXPECT_TRUE(Playing(bg, Constants::BGMgame));
  EXPECT_EQ(res->LoadAudio("ResAudio/none", false), nullptr);
  EXPECT_TRUE(world.log().Contains("load Audio failed"));

  // A missing clip logs and leaves each channel as it was.
  world.log().Clear();
  audio->PlayBGMusic("none", true);
  audio->StopDiggerMusic("none", true);
  audio->PlayUIAudio("none");
  EXPECT_EQ(world.log().Count("audio is null"), 2u);
  EXPECT_TRUE(Playing(bg, Constants::BGMgame));

  // Stopping a channel with no clip leaves it alone; a playing one stops.
  audio->StopDiggerMusic(std::string(Constants::voice_digger_running), true);
  // The stop must not put the named clip on a source that had none, although its file exists.
  EXPECT_EQ(ClipName(digger), "");
  audio->StopBGMusic(std::string(Constants::BGMgame), true);
  EXPECT_FALSE(bg->isPlaying());
}

TEST_F(RaceTest, TheOverlapPoolTakesItsSourcesInTurnAndAnEmptyPoolPlaysNothing) {
  BuildRace();
  audio->PlayOverlapAudioAudio(std::string(Constants::voice_eat_gemstone));
  EXPECT_TRUE(world.log().Contains("the overlap pool is empty"));
  // The failed call does not advance the counter, so the pool filled below begins with its first
  // source.
  EXPECT_EQ(audio->overlap, 0);
  AudioSource* a = world.CreateWith<AudioSource>("a", root);
  AudioSource* b = world.CreateWith<AudioSource>("b", root);
  audio->OverlapAudioArr = {a, b};
  // Three sounds over two sources go to a, b and a again. The counter itself runs on to 3 instead
  // of wrapping, so the source is picked by its remainder: 2 modulo 2 is 0.
  for (int i = 0; i < 3; ++i) audio->PlayOverlapAudioAudio(std::string(Constants::voice_eat_gemstone));
  EXPECT_EQ(a->playCount(), 2u);
  EXPECT_EQ(b->playCount(), 1u);
  EXPECT_TRUE(Playing(b, Constants::voice_eat_gemstone));
  EXPECT_EQ(audio->overlap, 3);
}

// A tip's clip lasts 1 s, or four frames. The first tip appears on frame 1 and is still there on
// frame 4; by frame 6 the second has taken its place, stays through frame 9 and is gone by frame
// 11.
TEST_F(RaceTest, TipsQueuedInOneFrameFromAnotherThreadShowOneAfterTheOther) {
  BuildRace();
  DynamicWnd* window = TipWindow();
  auto* ani = window->tipsAni.get();
  std::thread other([] {
    GameRoot::AddTips("first");
    GameRoot::AddTips("second");
  });
  // Joining before the first step means both tips are queued in a fixed order when the frame reads
  // them.
  other.join();
  auto shown = [&] { return ShownTip(*window); };
  world.Step();
  EXPECT_EQ(shown(), "first");
  EXPECT_TRUE(window->isTipsShow);
  EXPECT_TRUE(ani->IsPlaying(DynamicWnd::kShowClip));
  world.Step(3);
  EXPECT_EQ(shown(), "first") << "a tip stays for the length of its clip";
  world.Step(2);
  EXPECT_EQ(shown(), "second");
  world.Step(3);
  EXPECT_EQ(shown(), "second");
  world.Step(2);
  EXPECT_EQ(shown(), "");
  EXPECT_FALSE(window->isTipsShow);
}

TEST_F(RaceTest, TheSignInAndNameWindowsSoundAndExplainThemselvesWithTips) {
  BuildRace();
  DynamicWnd* window = TipWindow();
  AddClip(std::string(AudioSvc::kAudioFolder) + std::string(Constants::UIloginBtn));
  AddClip(std::string(AudioSvc::kAudioFolder) + std::string(Constants::UIClickBtn));
  // The sound starts inside the click, while the tip is only looked for after a frame, since tips
  // are queued and shown by the strip.
  world.CreateWith<LoginWnd>("LoginWnd", root)->ClickNoticeBtn();
  EXPECT_TRUE(Playing(ui, Constants::UIloginBtn));
  world.Step();
  EXPECT_EQ(ShownTip(*window), "功能正在开发中");
  // Outlasts the one-second tip, so the empty strip expected further down cannot be confused with
  // this one.
  world.RunFor(1.25);
  auto* names = world.CreateWith<CreateWnd>("CreateWnd", root);
  names->iptName = world.CreateWith<engine::ui::InputField>("iptName", names->sceneObject());
  names->ClickRandBtn();
  EXPECT_TRUE(Playing(ui, Constants::UIClickBtn));
  // Overwrites whatever the random button left, so the result depends on this name alone.
  names->iptName->SetTextWithoutNotify("Orvo");
  // The random button has already started this same sound, so Playing would prove nothing; the
  // count shows that the enter button sounds as well.
  const uint64_t plays = ui->playCount();
  names->ClickEnterBtn();
  EXPECT_EQ(ui->playCount(), plays + 1);
  world.Step();
  EXPECT_EQ(ShownTip(*window), "") << "a name that is there gets no tip";
  names->iptName->SetTextWithoutNotify("");
  names->ClickEnterBtn();
  world.Step();
  EXPECT_EQ(ShownTip(*window), "当前名字不符合规范");
}

// Needs no services: the window is wired by hand and InitWnd called directly. The head sits at
// fraction times width less half the width, measured from the middle of the bar.
TEST_F(RaceTest, TheLoadingBarShowsTheWholePercentAndPutsItsHeadAlongTheBar) {
  auto* canvas = world.Create("LoadingWnd");
  auto* window = canvas->AddComponent<LoadingWnd>();
  window->imgFG = world.CreateWith<engine::ui::Image>("imgFG", canvas);
  // The width is read from here, so the head runs from -545 to 545.
  window->imgFG->rectTransform().SetSizeDelta({1090, 20});
  window->imgPoint = world.CreateWith<engine::ui::Image>("imgPoint", window->imgFG->sceneObject());
  window->txtPrg = world.CreateWith<engine::ui::Text>("txtPrg", canvas);
  window->txtTips = world.CreateWith<engine::ui::Text>("txtTips", canvas);
  window->InitWnd();
  EXPECT_EQ(window->fgWidth, 1090.0f);
  EXPECT_EQ(window->txtPrg->text, "0%");
  EXPECT_EQ(window->txtTips->text, "这是一条游戏Tips");
  EXPECT_EQ(window->imgFG->fillAmount(), 0.0f);
  EXPECT_EQ(window->imgPoint->rectTransform().localPosition().x, -545.0f);
  struct Case {
    float fraction;
    const char* text;
    float head;
  };
  // The percent is cut, not rounded: 0.999 gives 99%, with the head at 1088.91 - 545 = 543.91. The
  // 0.07 case would read 6% if its product with 100 fell just short of 7. Going back to 0 after
  // 0.999 shows the bar can also shrink.
  for (const Case& c : {Case{0.5f, "50%", 0.0f}, Case{0.999f, "99%", 543.91f}, Case{0.0f, "0%", -545.0f},
                        Case{1.0f, "100%", 545.0f}, Case{0.07f, "7%", -468.7f}}) {
    window->SetProgress(c.fraction);
    EXPECT_EQ(window->txtPrg->text, c.text) << c.fraction;
    EXPECT_FLOAT_EQ(window->imgFG->fillAmount(), c.fraction);
    EXPECT_NEAR(window->imgPoint->rectTransform().anchoredPosition().x, c.head, 0.01f) << c.fraction;
    EXPECT_EQ(window->imgPoint->rectTransform().anchoredPosition().y, 0.0f);
  }
}

TEST_F(RaceTest, WindowsAreSetUpWhenShownAndTheSystemsAndWindowsTakeTheServices) {
  BuildRace();
  EXPECT_TRUE(world.log().Contains("Init LoginSys..."));
  ASSERT_EQ(LoginSys::Instance(), login);
  EXPECT_EQ(login->resSvc.get(), res);
  EXPECT_EQ(login->audioSvc.get(), audio);

  auto* object = world.Create("LoadingWnd");
  auto* window = object->AddComponent<LoadingWnd>();
  // Only the percent text is wired, so SetProgress and the set-up have to cope with the images
  // left unset.
  window->txtPrg = world.CreateWith<engine::ui::Text>("txtPrg", object);
  // A value other than the initial 0% is needed to tell a window left alone from one set up again.
  window->SetProgress(0.5f);
  window->SetWndState(false);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(window->txtPrg->text, "50%") << "hiding leaves the window as it was";
  window->SetWndState(true);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(window->txtPrg->text, "0%") << "showing sets it up again";
  EXPECT_EQ(window->audioSvc.get(), audio);
  EXPECT_EQ(window->resSvc.get(), res);

  // A number is accepted and written as text, and the target is found from the transform of its
  // object.
  WindowRoot::SetText(&window->txtPrg->transform(), 42);
  EXPECT_EQ(window->txtPrg->text, "42");
  WindowRoot::SetActive(window->txtPrg.get(), false);
  EXPECT_FALSE(window->txtPrg->sceneObject()->activeSelf());
  // Getting past this call is the whole check.
  WindowRoot::SetText(static_cast<engine::ui::Text*>(nullptr), "nothing");  // a missing text is left alone
}

TEST_F(RaceTest, TheBootstrapLoadsTheRacerSceneBesideWhatIsLoadedOrSaysWhyNot) {
  // Taken before the racer scene loads, to look for the same scene afterwards.
  const std::string first = world.runtime().scenes().activeScene()->name();
  world.Create("Bootstrap")->AddComponent<GameStart>();
  EXPECT_TRUE(world.log().Contains("the racer scene Resources/ResScenes/diggerRun.engine cannot be loaded"));
  StandInScene("Resources/ResScenes/diggerRun.engine");
  // A second object makes the second attempt, now that a scene stands at the path; the first had
  // already failed when it was added.
  world.Create("Bootstrap")->AddComponent<GameStart>();
  // The load gets two frames to finish before the scenes are looked up.
  world.Step(2);
  EXPECT_TRUE(SceneLoaded("Resources/ResScenes/diggerRun.engine"));
  EXPECT_TRUE(SceneLoaded(first)) << "the scene it started from stays";
}

}  // namespace
}  // namespace orvo::excavator
