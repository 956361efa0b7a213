// The two-player board on the shipped package: choosing the avatars, whose turn it is, the die and the
// move, what each cell does, back and resume (also in the middle of a move), the win, and bad input.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/kernel/ProcedureComponent.h"
#include "subgames/stoneage/pages/PVPPages.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/tests/PVPBoardWorld.h"

namespace orvo::stoneage {
namespace {

using namespace testing;
using PVPBoardTest = PVPBoardWorld;

// Compares the package's cells with the kRing table position by position. A cell's Step has to
// equal its index.
TEST_F(PVPBoardTest, TheShippedTrackIsARingOfTwentyCellsEachAtItsIndex) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  auto& cells = Board().mGlobalControl->mCellItems;
  ASSERT_EQ(cells.size(), static_cast<size_t>(kCells));
  // Counts the cells of each type. The loop only shows that the package agrees with kRing; this
  // total of 4+4+3+3+2+2+2 = 20 checks the table's own mix too.
  std::map<int, int> mix;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Stops at an empty slot before the lines below dereference it.
    ASSERT_TRUE(cells[i]) << i;
    EXPECT_EQ(cells[i]->Step, static_cast<int>(i));
    EXPECT_EQ(static_cast<int>(cells[i]->CellType), kRing[i]) << i;
    ++mix[static_cast<int>(cells[i]->CellType)];
  }
  EXPECT_EQ(mix, (std::map<int, int>{{101, 4}, {102, 4}, {103, 3}, {104, 3}, {905, 2}, {906, 2}, {907, 2}}));
}

// Follows the choice from the arrows through the picture to the saved file, then repeats it with
// one side changed and finally backs out.
TEST_F(PVPBoardTest, TheArrowsStepRoundTheFourAvatarsAndGoSavesANewGameWithBothChoices) {
  Enter();
  Click("mPvpBtn");
  auto* select = Page<PVPSelectPage>();
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(world.log().Contains("[sound] background select_bgm"));
  struct Row {
    const char* presses;  // l or r, in order
    const char* avatar;
  };
  // The choice wraps at both ends: one press left from the first avatar gives the fourth, and four
  // presses right come back to the first. In "rrrrl" both wraps happen in one row.
  const Row rows[] = {{"", "头像1.png"}, {"l", "头像4.png"}, {"ll", "头像3.png"}, {"r", "头像2.png"},
                      {"lr", "头像1.png"}, {"rrrr", "头像1.png"}, {"rrr", "头像4.png"}, {"rrrrl", "头像4.png"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.presses);
    PVPPlayerSelectItem& item = *select->mPlayer1;
    // Sets only the index, so each row counts from the first avatar. No button was pressed, which
    // is why the picture is not checked for the empty row.
    item.curSelectIndex = 0;
    for (const char* p = row.presses; *p != '\0'; ++p) (*p == 'l' ? item.leftBtn : item.rightBtn)->onClick.Invoke();
    EXPECT_EQ(item.GetImgPath(), row.avatar);
    if (*row.presses != '\0') {
      // The picture may appear some frames after the press, so it gets up to one second.
      EXPECT_TRUE(world.RunUntil([&] { return SpriteOf(item.curImg) == std::string(kSelect) + row.avatar; }, 1.0))
          << SpriteOf(item.curImg);
    }
  }
  // Both sides may take the same avatar.
  select->mPlayer1->curSelectIndex = 1;
  // Side 1 goes from index 1 to 2, and side 2 goes left twice from the first avatar, through the
  // fourth to the third. Both end on the same picture by different ways.
  select->mPlayer1->rightBtn->onClick.Invoke();
  select->mPlayer2->leftBtn->onClick.Invoke();
  select->mPlayer2->leftBtn->onClick.Invoke();
  Click<PVPSelectPage>("mGoBtn");
  ASSERT_NE(Page<PVPMainPage>(), nullptr);
  EXPECT_NE(Page<PVPSelectPage>(), nullptr) << "the selection stays open below the board";
  const std::string saved = testing::ReadFile(PVPFile());
  EXPECT_NE(saved.find(R"("Player1":{"Avatar":"头像3.png","Step":0)"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("Player2":{"Avatar":"头像3.png","Step":0)"), std::string::npos) << saved;
  EXPECT_TRUE(world.RunUntil([&] { return SpriteOf(Board().mPlayer2->mAvatarImg) == std::string(kPlay) + "头像3.png"; }, 1.0));
  EXPECT_EQ(SpriteOf(Board().mPlayer1->mAvatarImg), std::string(kPlay) + "头像3.png");
  EXPECT_TRUE(world.log().Contains("[sound] background pvp_bgm"));
  // Another choice for side 2 only.
  OrvoFramework::GameMain::UI()->DestroyUI<PVPMainPage>();
  // Lets the board close before the selection below it is used again.
  world.Step();
  // Side 2 moves on from its last choice, third to fourth, while side 1 keeps the third.
  select->mPlayer2->rightBtn->onClick.Invoke();
  Click<PVPSelectPage>("mGoBtn");
  const std::string second = testing::ReadFile(PVPFile());
  EXPECT_NE(second.find(R"("Player1":{"Avatar":"头像3.png")"), std::string::npos) << second;
  EXPECT_NE(second.find(R"("Player2":{"Avatar":"头像4.png")"), std::string::npos) << second;

  // The selection's back button leads to the start page and starts nothing.
  testing::fs::remove(PVPFile());
  OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>()->SwitchProcedure<StoneAgeStartProcedure>();
  world.Step(2);
  Click("mPvpBtn");
  Click<PVPSelectPage>("mBackBtn");
  EXPECT_NE(Page<StartPage>(), nullptr);
  EXPECT_EQ(Page<PVPSelectPage>(), nullptr);
  EXPECT_FALSE(testing::fs::exists(PVPFile()));
}

// Follows the turn from side 1 to side 2 and tries to roll at the wrong moment on both sides of
// the change.
TEST_F(PVPBoardTest, OnlyTheSideWhoseTurnItIsRollsAndOnlyOnceWhileTheOtherIsMasked) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  EXPECT_FALSE(Masked(1));
  EXPECT_TRUE(Masked(2));
  ASSERT_NE(Side(1).mDiceBtn->object().GetComponent<PVPDiceTween>(), nullptr) << "added to the die when missing";
  world.RunFor(0.25);
  EXPECT_LT(DieScale(1), 1.2f) << "side 1's die pulses";
  EXPECT_FLOAT_EQ(DieScale(2), 1.0f);

  // Cleared so that the roll counts below cover only the presses that follow.
  world.log().Clear();
  PressDie(2);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "当前不是2的回合"));
  EXPECT_FALSE(world.log().Contains("[dice]"));

  NextRoll(3);
  // Two presses in the same frame and one after a step: the guard has to hold at once, not only
  // from the next frame.
  PressDie(1);
  PressDie(1);
  world.Step();
  PressDie(1);
  EXPECT_EQ(world.log().Count("[dice] up_roll3"), 1u);
  // Counts rolls of whatever value, so a second roll with another number would be caught as well.
  EXPECT_EQ(world.log().Count("[dice]"), 1u) << "one roll a turn";
  EXPECT_EQ(world.log().Count("[sound] single dice_roll"), 1u);
  EXPECT_FLOAT_EQ(DieScale(1), 1.0f) << "the pulse stops at the roll";
  // Waits for the turn to change instead of for a fixed time; 15 seconds is only the upper limit.
  ASSERT_TRUE(world.RunUntil([&] { return Game().GetCurPlayer() == 2; }, 15.0));
  world.Step();
  // One entry in each list: the turn of side 1 ended once and that of side 2 began once.
  EXPECT_EQ(ends_, std::vector<int>{1});
  EXPECT_EQ(starts_, std::vector<int>{2});
  EXPECT_TRUE(Masked(1));
  EXPECT_FALSE(Masked(2));
  EXPECT_FLOAT_EQ(DieScale(1), 1.0f);
  world.RunFor(0.25);
  EXPECT_LT(DieScale(2), 1.2f);

  PressDie(1);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "当前不是1的回合"));
  NextRoll(6);
  PressDie(2);
  // The two sides log different rolls, "up" for side 1 and "down" for side 2.
  EXPECT_TRUE(world.log().Contains("[dice] down_roll6"));
}

// Each row lands one side on a chosen cell and compares the herd, the position, the trade flag,
// the page and whose turn follows.
TEST_F(PVPBoardTest, EachCellKindDecidesWhatTheLandingSideGetsAndWhetherTheTurnPasses) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  struct Row {
    const char* name;
    int side;
    // The cell to land on, not the one to start from. A move goes one cell per point, so cell 0
    // with a roll of 2 begins at cell 18 and crosses the end of the ring.
    int cell;
    int roll;
    // Counts before and after the landing, in the order chicken, sheep, pig, cow.
    std::array<int, 4> herd, after;
    bool trade;
  };
  // The weasel takes all chickens, three to zero, and the wolf all sheep, two to zero; the other
  // animals stay. No herd here ends up with all four kinds, so no win page gets in the way.
  const Row rows[] = {
      {"chicken over the end of the ring", 1, 0, 2, {0, 0, 0, 0}, {1, 0, 0, 0}, false},
      {"cow", 2, 19, 4, {1, 1, 0, 0}, {1, 1, 0, 1}, false},
      {"weasel with three chickens", 1, 2, 5, {3, 1, 1, 0}, {0, 1, 1, 0}, false},
      {"weasel without chickens", 2, 12, 1, {0, 2, 0, 0}, {0, 2, 0, 0}, false},
      {"wolf", 1, 8, 6, {2, 2, 1, 0}, {2, 0, 1, 0}, false},
      {"exchange centre", 2, 5, 3, {3, 0, 0, 0}, {3, 0, 0, 0}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int other = row.side == 1 ? 2 : 1;
    Prepare(row.side, row.cell, row.roll, row.herd);
    NextRoll(row.roll);
    PressDie(row.side);
    // Types below 200 are the animals, whose landing plays a reward and so takes longer. The extra
    // half second lets the turn change finish.
    world.RunFor(MoveSeconds(row.roll, kRing[static_cast<size_t>(row.cell)] < 200) + 0.5);
    EXPECT_EQ(Herd(row.side), row.after);
    EXPECT_EQ(Game().GetPlayerStep(row.side), row.cell);
    EXPECT_EQ(Game().GetExchangeProgress(row.side), row.trade);
    EXPECT_EQ(Page<PVPExchangePage>() != nullptr, row.trade);
    // An exchange keeps the turn with the side that landed, so neither an end nor a start may be
    // recorded and its mask stays off.
    EXPECT_EQ(Game().GetCurPlayer(), row.trade ? row.side : other);
    EXPECT_EQ(ends_, row.trade ? std::vector<int>{} : std::vector<int>{row.side});
    EXPECT_EQ(starts_, row.trade ? std::vector<int>{} : std::vector<int>{other});
    EXPECT_EQ(Masked(row.side), !row.trade);
    // Closes the trade and resets its flag by hand, so that a row added after this one starts from
    // a normal turn.
    if (row.trade) {
      OrvoFramework::GameMain::UI()->DestroyUI<PVPExchangePage>();
      Game().SetExchangeProgress(row.side, false);
      world.Step();
    }
  }
}

// Checks the timing from both sides: the state is read 0.1 seconds before the calculated end of
// the move and again 0.1 seconds after it.
TEST_F(PVPBoardTest, AMoveIsTheRollTheWalkAndForAnAnimalTheRewardBeforeTheCountRises) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  struct Row {
    int roll;
    int cell;
  };
  // Chicken cells, a cow cell, a weasel, a wolf.
  const Row rows[] = {{1, 0}, {6, 9}, {4, 19}, {3, 2}, {5, 8}};
  for (const auto& row : rows) {
    // Packs both values into one number for the failure text: roll 4 to cell 19 reads 419.
    SCOPED_TRACE(row.roll * 100 + row.cell);
    const bool animal = kRing[static_cast<size_t>(row.cell)] < 200;
    Prepare(1, row.cell, row.roll, {1, 1, 1, 0});
    SetHerd(2, {0, 0, 0, 0});
    if (!animal) SetHerd(1, {1, 1, 0, 0});
    // Read after the herds are set, since cells without an animal start from a different one.
    const auto before = Herd(1);
    NextRoll(row.roll);
    PressDie(1);
    const double at = MoveSeconds(row.roll, animal);
    world.RunFor(at - 0.1);
    EXPECT_EQ(Herd(1), before) << "nothing changes before the move has played";
    EXPECT_EQ(Game().GetCurPlayer(), 1);
    // From 0.1 seconds before the end to 0.1 seconds after it; within this span the turn has to
    // pass.
    world.RunFor(0.2);
    EXPECT_EQ(Game().GetCurPlayer(), 2);
    if (animal) {
      auto after = before;
      // Turns a cell type into a herd index: 101, a chicken, is 0 and 104, a cow, is 3.
      ++after[static_cast<size_t>(kRing[static_cast<size_t>(row.cell)] - 101)];
      EXPECT_EQ(Herd(1), after);
    }
    // Landing on the cow cell with {1, 1, 1, 0} completes the set and opens the win page, which
    // would otherwise stay over the next row.
    if (Page<PVPWinPage>() != nullptr) OrvoFramework::GameMain::UI()->DestroyUI<PVPWinPage>();
    world.Step();
  }
}

// Runs once for each side, as the window is shared between them and has to turn to the one that
// landed.
TEST_F(PVPBoardTest, TheRewardWindowFacesTheSideAndTheCounterShowsTheNewCount) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    Prepare(side, 3, 2, {0, 0, 0, 0});  // a pig cell
    NextRoll(2);
    PressDie(side);
    // Stops 4.833 seconds in, while the reward window is open and before the counter has changed.
    world.RunFor(1.333 + 2 + 1 + 0.5);
    RewardWindow& window = *Board().mRewardWindow;
    ASSERT_TRUE(window.object().activeSelf());
    // The second side sits opposite, so the window is turned by half a circle for it.
    EXPECT_NEAR(window.transform().localEulerAngles().z, side == 1 ? 0.0f : 180.0f, 0.01f);
    EXPECT_TRUE(window.Zhu->activeSelf());
    EXPECT_FALSE(window.Ji->activeSelf());
    engine::ui::RectTransform& counter = *Side(side).mZhu;
    // A count of zero hides the number. It has to stay hidden while the window is open, because
    // the pig has not been added yet.
    EXPECT_FALSE(counter.object().GetComponent<PVPAnimalItem>()->cntObj->activeSelf());
    // Another 6.6 seconds, enough for the window to close and the new count to appear.
    world.RunFor(3.6 + 3);
    EXPECT_FALSE(window.object().activeSelf());
    auto* item = counter.object().GetComponent<PVPAnimalItem>();
    EXPECT_TRUE(item->cntObj->activeSelf());
    EXPECT_EQ(item->cnt->text, "1");
  }
}

// Goes back twice: once between turns, with a full leave and entry, and once in the middle of a
// trade.
TEST_F(PVPBoardTest, BackSavesTheGameAndTheNextEntryResumesTheSameBoardOrTheTrade) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  Prepare(1, 6, 4, {2, 1, 0, 0});  // a cow cell
  NextRoll(4);
  PressDie(1);
  world.RunFor(MoveSeconds(4, true) + 0.5);
  ASSERT_EQ(Game().GetCurPlayer(), 2);
  // Gives side 2 a herd and a position unlike those of side 1, so that mixed-up records would show
  // after the resume.
  SetHerd(2, {0, 3, 0, 0});
  Game().SetStep(2, 11);
  PressBack(2);  // either side's back button saves
  world.Step(2);
  EXPECT_NE(Page<StartPage>(), nullptr);
  EXPECT_EQ(Page<PVPMainPage>(), nullptr);
  const std::string saved = testing::ReadFile(PVPFile());
  // One search over the turn and the whole record of side 1. Its herd is the prepared {2, 1, 0, 0}
  // plus the cow from the landing.
  EXPECT_NE(saved.find(R"({"CurrentPlayer":2,"Player1":{"Avatar":"头像1.png","Step":6,"ExchangeProgress":false,"Items":[{"id":101,"curNum":2,"targetNum":1},{"id":102,"curNum":1,"targetNum":1},{"id":103,"curNum":0,"targetNum":1},{"id":104,"curNum":1,"targetNum":1}]})"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find(R"("Player2":{"Avatar":"头像1.png","Step":11,)"), std::string::npos) << saved;

  // A new visit: the same board, the same turn.
  Leave();
  Enter();
  Click("mPvpBtn");
  ASSERT_NE(Page<PVPMainPage>(), nullptr);
  EXPECT_EQ(Page<PVPSelectPage>(), nullptr);
  EXPECT_EQ(Herd(1), (std::array<int, 4>{2, 1, 0, 1}));
  EXPECT_EQ(Herd(2), (std::array<int, 4>{0, 3, 0, 0}));
  EXPECT_EQ(Game().GetPlayerStep(1), 6);
  EXPECT_EQ(Game().GetPlayerStep(2), 11);
  EXPECT_TRUE(Masked(1));
  EXPECT_FALSE(Masked(2));
  // The counters have to be filled from the loaded game, although no item changed during this
  // visit.
  auto* cow = Side(1).mNiu->object().GetComponent<PVPAnimalItem>();
  EXPECT_EQ(cow->cnt->text, "1");
  EXPECT_TRUE(cow->cntObj->activeSelf());

  // Saved in the middle of side 2's trade: the trade page opens again and nobody's die starts.
  Listen();
  Game().SetExchangeProgress(2, true);
  PressBack(1);
  world.Step(2);
  // Cleared right before the entry, so that only a round started by the resume itself would be
  // found.
  starts_.clear();
  Click("mPvpBtn");
  ASSERT_NE(Page<PVPMainPage>(), nullptr);
  EXPECT_NE(Page<PVPExchangePage>(), nullptr);
  EXPECT_TRUE(starts_.empty());
  EXPECT_EQ(Game().GetCurPlayer(), 2);
}

// A move counts only once it has played to its end. Left earlier, the game has to stay as it was
// before the roll, both in the model and in the file.
TEST_F(PVPBoardTest, BackDuringAMoveEndsItAndTheSavedGameIsTheGameResumed) {
  Enter();
  // Back pressed during the roll, the walk, the reward window and the counter's stars.
  for (double at : {0.5, 2.5, 5.0, 9.0}) {
    SCOPED_TRACE(at);
    // True on the first pass only; each later pass goes on with the board resumed at the end of
    // the one before.
    if (Page<PVPMainPage>() == nullptr) {
      testing::fs::remove(PVPFile());
      ASSERT_NE(NewGame(), nullptr);
    }
    Prepare(1, 0, 2, {0, 1, 0, 0});  // a chicken cell
    // Read after Prepare has placed the side, so this is the position the walk starts from.
    const int before = Game().GetPlayerStep(1);
    NextRoll(2);
    PressDie(1);
    world.RunFor(at);
    PressBack(1);
    world.Step(2);
    ASSERT_EQ(Page<PVPMainPage>(), nullptr);
    const std::string saved = testing::ReadFile(PVPFile());
    // Runs on after the board has closed, so that any timer left over from the move would have
    // time to change the herd, the turn or the file.
    world.RunFor(12.0);
    EXPECT_EQ(Herd(1), (std::array<int, 4>{0, 1, 0, 0})) << "nothing of the move applies";
    EXPECT_EQ(Game().GetPlayerStep(1), before);
    EXPECT_EQ(Game().GetCurPlayer(), 1);
    EXPECT_EQ(testing::ReadFile(PVPFile()), saved);
    Click("mPvpBtn");
    ASSERT_NE(Page<PVPMainPage>(), nullptr);
    EXPECT_FALSE(Masked(1)) << "side 1 rolls again";
    // A window that was open when back was pressed must not come back with the resumed board.
    EXPECT_FALSE(Board().mRewardWindow->object().activeSelf());
  }
  Leave();
  const std::string saved = testing::ReadFile(PVPFile());
  EXPECT_NE(saved.find(R"("CurrentPlayer":1)"), std::string::npos);
  EXPECT_NE(saved.find(R"({"id":101,"curNum":0,"targetNum":1})"), std::string::npos) << saved;
}

TEST_F(PVPBoardTest, AWinningLandingOpensTheWinPagePassesTheTurnAndEndsTheSavedGame) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  // Side 1 has everything but a chicken and lands on a chicken cell, so this reward completes the
  // set.
  Prepare(1, 0, 2, {0, 1, 1, 1});
  // Nine animals in all: a win needs one of each kind, not the larger herd.
  SetHerd(2, {3, 3, 3, 0});  // more animals, but no cow
  NextRoll(2);
  PressDie(1);
  world.RunFor(MoveSeconds(2, true) + 0.2);
  ASSERT_NE(Page<PVPWinPage>(), nullptr);
  EXPECT_EQ(Game().GetCurPlayer(), 2) << "the turn still passes";
  EXPECT_FALSE(Masked(2));
  EXPECT_FALSE(testing::fs::exists(PVPFile()));
  EXPECT_TRUE(world.log().Contains("[sound] multiple pvp_win"));
  // 6.5 seconds on top of the 0.2 after the move make 6.7, and the page is still open. The next
  // 0.8 lead to 7.5, when it has closed by itself and the start page is back.
  world.RunFor(2.0 + 5.0 - 0.5);
  EXPECT_NE(Page<PVPWinPage>(), nullptr);
  world.RunFor(0.8);
  EXPECT_EQ(Page<PVPWinPage>(), nullptr);
  EXPECT_EQ(Page<PVPMainPage>(), nullptr);
  EXPECT_NE(Page<StartPage>(), nullptr);
  Leave();
  EXPECT_FALSE(testing::fs::exists(PVPFile())) << "a finished game is not written back";
  // A new visit has to offer the avatar selection, which shows that there is no game left to
  // resume.
  Enter();
  Click("mPvpBtn");
  EXPECT_NE(Page<PVPSelectPage>(), nullptr);
  EXPECT_EQ(Page<PVPMainPage>(), nullptr);
}

// Three kinds of bad input in one game: a cell with the wrong number, then a saved position and a
// saved avatar that do not exist. Each must be logged and the next move must still work.
TEST_F(PVPBoardTest, AWrongCellStepAPositionOffTheTrackOrAMissingAvatarIsLoggedAndPlayGoesOn) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  auto& cells = Board().mGlobalControl->mCellItems;
  // Cell 7 now claims to be 3. The check puts the index back, and the landing below then ends on 7
  // and gives that cell's sheep.
  cells[7]->Step = 3;
  Board().CheckCellSteps();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "棋盘格7的Step是3"));
  EXPECT_EQ(cells[7]->Step, 7);
  Prepare(1, 7, 2, {0, 0, 0, 0});
  NextRoll(2);
  PressDie(1);
  world.RunFor(MoveSeconds(2, true) + 0.3);
  EXPECT_EQ(Game().GetPlayerStep(1), 7);
  EXPECT_EQ(Herd(1), (std::array<int, 4>{0, 1, 0, 0}));

  // A saved position beyond the track and an avatar the package does not have.
  PressBack(2);
  world.Step(2);
  std::string file = testing::ReadFile(PVPFile());
  const std::string side1 = R"("Avatar":"头像1.png","Step":7)";
  // Needed before the replacement: with the text not found, replace would be given npos and throw.
  ASSERT_NE(file.find(side1), std::string::npos) << file;
  file.replace(file.find(side1), side1.size(), R"("Avatar":"头像9.png","Step":99)");
  testing::WriteFile(PVPFile(), file);
  world.log().Clear();
  Click("mPvpBtn");
  ASSERT_NE(Page<PVPMainPage>(), nullptr);
  world.Step(3);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "玩家1的头像头像9.png不在头像里"));
  EXPECT_EQ(SpriteOf(Side(1).mAvatarImg), std::string(kPlay) + "头像1.png") << "the template's picture stays";
  // The saved game has side 2 to move. The model is given side 1 instead, and the round start is
  // published so that the board lets that side roll.
  Game().SetCurPlayer(1);
  OrvoFramework::GameMain::Event()->Publish(EventPVPRoundStart::Create(1));
  NextRoll(4);
  PressDie(1);
  // The second message would mean that the corrected position had not been kept.
  EXPECT_EQ(world.log().Count("玩家1的位置99不在棋盘上"), 1u) << "set right once";
  world.RunFor(MoveSeconds(4, true) + 0.3);
  // Position 99 was replaced by the first cell, so a roll of 4 ends on 0 + 4 = 4.
  EXPECT_EQ(Game().GetPlayerStep(1), 4) << "walked from the first cell";
  EXPECT_EQ(Game().GetCurPlayer(), 2);
}

}  // namespace
}  // namespace orvo::stoneage
