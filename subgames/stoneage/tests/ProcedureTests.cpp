// The three flows: the start page's buttons switch, the two-player entry resumes a saved game or starts
// a new one, leaving the homeland destroys its pages, and closing a start page stops its sound.
#include <gtest/gtest.h>

#include "framework/kernel/ProcedureComponent.h"
#include "framework/sound/Sound.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/shell/TimeToolkit.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Walks the sub-game's procedures the way a player would and checks which pages, sounds and timers
// each switch leaves behind. A test calls Enter() to load the scene, then presses a button through
// Click or forces a switch through SwitchTo, and reads the outcome from Current() and Page<P>().
// Each helper steps the world two frames after acting, so the checks see the settled state. Saved
// games reach a test only through files written under the world's data folder before Enter().
class StoneAgeProcedureTest : public testing::StoneAgeWorld {
 protected:
  // Gives null instead of crashing when no procedure component exists; a dynamic_cast of that null
  // is null too, so the type checks simply fail.
  OrvoFramework::ProcedureBase* Current() const {
    auto* procedures = OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>();
    return procedures == nullptr ? nullptr : procedures->CurrentProcedure();
  }
  // Dereferences the component unchecked, so Enter() must have run first.
  template <class T>
  void SwitchTo() {
    OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>()->SwitchProcedure<T>();
    world.Step(2);
  }
  template <class P>
  void OpenPage() {
    OrvoFramework::GameMain::UI()->OpenUI<P>();
    world.Step(2);
  }
};

TEST_F(StoneAgeProcedureTest, TheStartButtonsSwitchToTheHomelandAndTheTwoPlayerGame) {
  Enter();
  EXPECT_NE(dynamic_cast<StoneAgeStartProcedure*>(Current()), nullptr);
  EXPECT_TRUE(OrvoFramework::Sound::IsBackgroundPlaying()) << "the start music plays";
  EXPECT_TRUE(world.log().Contains("start-bgm")) << world.log().Joined();
  Click<StartPage>("mHomelandBtn");
  EXPECT_NE(dynamic_cast<StoneAgeHomelandProcedure*>(Current()), nullptr);
  EXPECT_EQ(Page<StartPage>(), nullptr) << "leaving the start destroys its page";
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_NE(Page<HLTaskPage>(), nullptr);

  // The first click destroyed the start page, so the start procedure has to open a new one before
  // its second button can be pressed.
  SwitchTo<StoneAgeStartProcedure>();
  ASSERT_NE(Page<StartPage>(), nullptr);
  Click<StartPage>("mPvpBtn");
  EXPECT_NE(dynamic_cast<StoneAgePVPProcedure*>(Current()), nullptr);
  EXPECT_NE(Page<PVPSelectPage>(), nullptr) << "no saved game: the players are chosen";
  EXPECT_EQ(Page<PVPMainPage>(), nullptr);
}

TEST_F(StoneAgeProcedureTest, TheTwoPlayerEntryResumesASavedGameAndStartsANewOneForAMissingNullOrDamagedFile) {
  struct Row {
    const char* name;
    const char* file;  // nullptr: none
    bool board;
  };
  const std::string saved =
      R"({"CurrentPlayer":2,"Player1":{"Avatar":"\u5934\u50cf1.png","Step":3,"ExchangeProgress":false,"Items":[]},)"
      R"("Player2":{"Avatar":"头像2.png","Step":1,"ExchangeProgress":true,"Items":[]}})";
  const Row rows[] = {{"missing", nullptr, false}, {"null", "null", false}, {"damaged", "{\"CurrentPlayer\":", false},
                      {"wrong types", R"({"CurrentPlayer":"two"})", false}, {"saved", saved.c_str(), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the save and any .corrupt copy left by the row before, so each row depends only on
    // the file it writes itself.
    testing::fs::remove_all(testing::fs::path(world.dataDir().path()) / "GameFiles");
    if (row.file != nullptr) testing::WriteFile(PVPFile(), row.file);
    Enter();
    Click<StartPage>("mPvpBtn");
    EXPECT_EQ(Page<PVPMainPage>() != nullptr, row.board);
    EXPECT_EQ(Page<PVPSelectPage>() != nullptr, !row.board);
    if (row.board) {
      auto* game = Model<PVPDataModel>();
      EXPECT_EQ(game->GetCurPlayer(), 2);
      EXPECT_EQ(game->GetPlayerData(1).Avatar, "头像1.png") << "escaped text reads as its characters";
      EXPECT_TRUE(game->GetExchangeProgress(2));
    }
    // Shuts the data models down, so the next row's Enter() builds new ones that read that row's
    // file.
    Leave();
    // The null row starts a new game but is exempt from the .corrupt check. The name is wrapped in
    // std::string because comparing two const char* would compare addresses, not text.
    if (row.file != nullptr && !row.board && std::string(row.name) != "null") {
      EXPECT_EQ(testing::ReadFile(PVPFile().string() + ".corrupt"), row.file) << "the damaged file is kept aside";
    }
  }
}

TEST_F(StoneAgeProcedureTest, LeavingTheHomelandDestroysItsPagesButTheBoneNoticeAndReentryReopensBoth) {
  Enter();
  Click<StartPage>("mHomelandBtn");
  OpenPage<ExchangePage>();
  OpenPage<ExchangeRulePage>();
  OpenPage<FeedDogPage>();
  OpenPage<GetBonePage>();
  OpenPage<HuntingPage>();
  auto* homeland = Page<HomelandPage>();
  ASSERT_NE(homeland, nullptr);
  // The raw homeland pointer must not be used after the switch. This reference turns false when
  // the page dies, and a new page at the same address could not fool it as it could a pointer
  // comparison.
  engine::Ref<OrvoFramework::UILogicBase> before(homeland);

  // Switches to the procedure that is already current: it must still leave and enter again for the
  // pages to be rebuilt.
  SwitchTo<StoneAgeHomelandProcedure>();
  EXPECT_FALSE(before) << "the homeland page was destroyed and made anew";
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_NE(Page<HLTaskPage>(), nullptr);
  EXPECT_EQ(Page<ExchangePage>(), nullptr);
  EXPECT_EQ(Page<ExchangeRulePage>(), nullptr);
  EXPECT_EQ(Page<FeedDogPage>(), nullptr);
  EXPECT_EQ(Page<HuntingPage>(), nullptr);
  EXPECT_NE(Page<GetBonePage>(), nullptr) << "the bone notice stays";

  SwitchTo<StoneAgeStartProcedure>();
  // The casts give both pointers one type, which the braced list needs.
  for (auto* page : {static_cast<OrvoFramework::UILogicBase*>(Page<HomelandPage>()), static_cast<OrvoFramework::UILogicBase*>(Page<HLTaskPage>())}) {
    EXPECT_EQ(page, nullptr);
  }
}

TEST_F(StoneAgeProcedureTest, ClosingAStartPageStopsItsThreeChannelsAndTheIntervalTimers) {
  Enter();
  // Thirty-second clips cannot run out during the few frames of this test, so silence afterwards
  // must come from the page closing.
  OrvoFramework::Sound::PlaySingleSound(engine::audio::AudioClip::Placeholder("single-fx", 30.0), true);
  OrvoFramework::Sound::PlayMultipleSound(engine::audio::AudioClip::Placeholder("multi-fx", 30.0), true);
  // Zero runs means the timer repeats forever, so it cannot have expired by itself when its tag is
  // looked up at the end.
  const int tag = TimeToolkit::SetInterval(1.0f, [] {}, 0);
  world.Step(1);
  ASSERT_TRUE(OrvoFramework::Sound::IsBackgroundPlaying());
  ASSERT_TRUE(OrvoFramework::Sound::IsSinglePlaying());
  Click<StartPage>("mHomelandBtn");
  EXPECT_FALSE(OrvoFramework::Sound::IsBackgroundPlaying());
  EXPECT_FALSE(OrvoFramework::Sound::IsSinglePlaying());
  for (const char* clip : {"stopped start-bgm", "stopped single-fx", "stopped multi-fx"}) {
    EXPECT_TRUE(world.log().Contains(clip)) << clip << "\n" << world.log().Joined();
  }
  EXPECT_FALSE(TimeToolkit::GetTimer(tag).has_value());
}

TEST_F(StoneAgeProcedureTest, TheSecondStartPageHandsOverAfterTwentySecondsAlsoWithoutItsMusic) {
  for (bool withClip : {true, false}) {
    SCOPED_TRACE(withClip);
    if (!withClip) {
      // Both steps are needed: a clip still in the cache would be served even with its asset gone.
      shell->assets.erase(kStartBgm);
      OrvoFramework::HuxGameUtility::AudioClips().clear();
    }
    Enter();
    OpenPage<StartPage1>();
    auto* page = Page<StartPage1>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentProcedure, 1);
    EXPECT_EQ(OrvoFramework::Sound::IsSinglePlaying(), withClip);
    // 19 seconds stay short of the hand-over and the next 1.5 bring the total to 20.5, which
    // brackets the twenty-second mark without relying on an exact frame.
    world.RunFor(19.0);
    EXPECT_EQ(Page<ContinuePage>(), nullptr);
    world.RunFor(1.5);
    EXPECT_NE(Page<ContinuePage>(), nullptr);
    if (!withClip) {
      EXPECT_TRUE(world.log().Contains("未找到音频 " + std::string(kStartBgm)));
    }
    OrvoFramework::GameMain::UI()->CloseUI<StartPage1>();
    world.Step(1);
    EXPECT_EQ(page->CurrentProcedure, 2);
    Leave();
  }
}

}  // namespace
}  // namespace orvo::stoneage
