// The two-player trade page on the shipped package: the trade table, what may be loaded, the launcher's
// aim, the shell's flight and contacts, the reward's flight, every way out passing the turn, the page
// facing the trading side, a trade saved and resumed, and a target picture that does not load.
#include <any>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "subgames/stoneage/models/ItemTable.h"
#include "subgames/stoneage/tests/PVPBoardWorld.h"

namespace orvo::stoneage {
namespace {

using namespace testing;

constexpr double kExplain = 3.0;  // the shipped explanation clip

// Fixture for the trade page. OpenTrade sets the game state directly instead of walking a side to
// the centre. Tests then load with Add and end the visit either through the launcher (Down, Drag,
// Up) or by handing PaoEnd a target. ExpectTurnPassed judges the outcome from the model and from
// the round events that Listen records.
class PVPTradeTest : public PVPBoardWorld {
 protected:
  // A new game whose side `side` owns `herd` and has landed on the exchange centre: its trade page open.
  PVPExchangePage* OpenTrade(int side, std::array<int, 4> herd) {
    // The board from an earlier call is reused, so a test can open several trades in a loop.
    // NewGame also registers the round listeners that ExpectTurnPassed depends on.
    if (Page<PVPMainPage>() == nullptr && NewGame() == nullptr) return nullptr;
    Game().SetCurPlayer(side);
    SetHerd(side, herd);
    Game().SetExchangeProgress(side, true);
    // Cleared for each visit because ExpectTurnPassed compares with one-element lists; events of
    // an earlier trade would make it fail.
    starts_.clear();
    ends_.clear();
    OrvoFramework::GameMain::UI()->OpenUI<PVPExchangePage>({std::any(side)});
    world.Step(2);
    return Page<PVPExchangePage>();
  }
  // Dereferences the page, so call it while the trade is open, after checking OpenTrade's result.
  PVPExchangePage& Trade() { return *Page<PVPExchangePage>(); }
  // Goes through the button's own click, so the page's refusals apply: ItemCount may grow by less
  // than `times`.
  void Add(int id, int times = 1) {
    for (int k = 0; k < times; ++k) Trade().GetItem(id)->mAddButton->onClick.Invoke();
  }
  // Null when there is no such child or it lacks the component. PaoEnd takes null as a miss, so a
  // wrong id here would look like a missed shot.
  PVPExchangeTargetItem* Target(int id) {
    auto* object = Trade().GetVariable("mRoot")->FindChild("Target" + std::to_string(id));
    return object == nullptr ? nullptr : object->GetComponent<PVPExchangeTargetItem>();
  }
  // The reward pictures now flying (copies of the hidden template picture).
  int Flying() {
    int n = 0;
    auto* root = Trade().GetVariable("mRoot");
    for (size_t i = 0; i < root->childCount(); ++i) {
      auto* child = root->GetChild(i);
      // rfind from position 0 is a prefix test, so copies with a suffix after the template's name
      // are counted; the activeSelf check leaves out the inactive template.
      if (child->name().rfind("mFlyAnimal", 0) == 0 && child->activeSelf()) ++n;
    }
    return n;
  }
  PVPPaoComp& Launcher() { return *Trade().mPaoComp; }
  void Drag(float dy) {
    engine::ui::PointerEventData e;
    e.delta = {0, dy};
    Launcher().OnDrag(e);
  }
  void Down() {
    engine::ui::PointerEventData e;
    Launcher().OnPointerDown(e);
  }
  void Up() {
    engine::ui::PointerEventData e;
    Launcher().OnPointerUp(e);
  }
  // The turn passed from `side`: no trade in progress, the other side's turn and die.
  void ExpectTurnPassed(int side) {
    const int other = side == 1 ? 2 : 1;
    EXPECT_EQ(Page<PVPExchangePage>(), nullptr);
    EXPECT_FALSE(Game().GetExchangeProgress(side));
    EXPECT_EQ(Game().GetCurPlayer(), other);
    // Comparing whole lists also proves that the turn was passed once, not twice.
    EXPECT_EQ(ends_, std::vector<int>{side});
    EXPECT_EQ(starts_, std::vector<int>{other});
    EXPECT_FALSE(Masked(other));
  }
};

// Rates are the same both ways: 3 chickens to a sheep, 2 sheep to a pig, 3 pigs to a cow. Animals
// short of a full price trade nothing.
TEST_F(PVPTradeTest, EachTargetTradesTheLoadOneRungUpOrDownAndAnyOtherPairingChangesNothing) {
  Enter();
  struct Row {
    const char* name;
    int target;
    int kind;
    int n;
    std::array<int, 4> herd, after;
    int pictures;
    bool win;
  };
  // Herds are ordered chicken, sheep, pig, cow (ids 101 to 104). `pictures` is the number of
  // animals gained, and 0 marks a refused trade. The winning row is the one whose herd afterwards
  // holds at least one of all four kinds.
  const Row rows[] = {
      {"3 chickens for a sheep, a pig and a cow owned: no win", 102, 101, 3, {3, 0, 1, 1}, {0, 1, 1, 1}, 1, false},
      {"2 chickens are not enough for a sheep", 102, 101, 2, {2, 0, 0, 0}, {2, 0, 0, 0}, 0, false},
      {"2 sheep give 6 chickens", 101, 102, 2, {0, 2, 0, 0}, {6, 0, 0, 0}, 6, false},
      {"the only sheep traded down: no win", 101, 102, 1, {0, 1, 1, 1}, {3, 0, 1, 1}, 3, false},
      {"2 sheep give a pig", 103, 102, 2, {0, 3, 0, 0}, {0, 1, 1, 0}, 1, false},
      {"1 sheep is not enough for a pig", 103, 102, 1, {0, 1, 0, 0}, {0, 1, 0, 0}, 0, false},
      {"2 pigs are not enough for a cow", 104, 103, 2, {0, 0, 2, 0}, {0, 0, 2, 0}, 0, false},
      {"3 pigs give a cow", 104, 103, 3, {0, 0, 3, 0}, {0, 0, 0, 1}, 1, false},
      {"3 pigs give 6 sheep", 102, 103, 3, {0, 0, 3, 0}, {0, 6, 0, 0}, 6, false},
      {"a cow gives 3 pigs", 103, 104, 1, {0, 0, 0, 1}, {0, 0, 3, 0}, 3, false},
      {"the first cow wins", 104, 103, 3, {1, 1, 4, 0}, {1, 1, 1, 1}, 1, true},
      {"same kind", 102, 102, 2, {0, 2, 0, 0}, {0, 2, 0, 0}, 0, false},
      {"two rungs apart", 101, 103, 1, {0, 0, 1, 0}, {0, 0, 1, 0}, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(OpenTrade(1, row.herd), nullptr);
    world.RunFor(kExplain + 0.1);
    Add(row.kind, row.n);
    // Guards the row itself: `n` must be within both the herd and the kind's limit, or the trade
    // below would test another load.
    ASSERT_EQ(Trade().ItemCount, row.n);
    // Reports the hit directly, without flying the shell, so the table does not depend on aim.
    Trade().PaoEnd(Target(row.target));
    // A refused trade has no pictures to wait for: the page is gone a frame later.
    if (row.pictures == 0) {
      world.Step();
      EXPECT_EQ(Herd(1), row.after);
      ExpectTurnPassed(1);
      continue;
    }
    EXPECT_EQ(Herd(1), row.after) << "traded at the hit";
    // The pictures leave 0.3 s apart and each lands after 1 s (the icon arrives a frame or two late).
    for (int k = 0; k < row.pictures; ++k) {
      world.RunFor(k == 0 ? 0.25 : 0.3);
      // Expected time since the first picture left, less 0.04 s for the late icon. For k = 3 it is
      // 0.25 + 0.9 - 0.04 = 1.11 s: picture 0 has landed at 1.0, while 1, 2 and 3 (left at 0.3,
      // 0.6 and 0.9) still fly, so 3 are expected.
      const double t = 0.25 + 0.3 * k - 0.04;
      int flying = 0;
      for (int j = 0; j < row.pictures; ++j) flying += 0.3 * j <= t && t < 0.3 * j + 1.0 ? 1 : 0;
      EXPECT_EQ(Flying(), flying) << "at " << t << " s";
    }
    ASSERT_NE(Page<PVPExchangePage>(), nullptr);
    // Counted from just after the last picture left, so it covers that picture's 1 s flight and
    // the page's closing.
    world.RunFor(1.0 + 1.0 + 0.5 + 0.3);
    EXPECT_EQ(Page<PVPWinPage>() != nullptr, row.win);
    // The turn passes even when the trade has won the game.
    ExpectTurnPassed(1);
    if (row.win) {
      // Removed so that the rows after the win start without the win page.
      OrvoFramework::GameMain::UI()->DestroyUI<PVPWinPage>();
      world.Step();
    }
  }
}

TEST_F(PVPTradeTest, ALoadIsRefusedForAnotherKindAtTheLimitWhenNoneAreLeftAndDuringTheExplanation) {
  Enter();
  ASSERT_NE(OpenTrade(2, {5, 1, 4, 1}), nullptr);
  EXPECT_FALSE(Trade().GetVariable("mItemObj")->activeSelf());
  EXPECT_FALSE(Launcher().CanMove);
  world.log().Clear();
  // Stops just short of the clip's end; the 0.4 s further on then carries the test past it.
  world.RunFor(kExplain - 0.2);
  Add(101);
  EXPECT_EQ(Trade().ItemCount, 0) << "not before the explanation has played";
  EXPECT_EQ(Trade().GetItem(101)->mCntTxt->text, "5");
  world.RunFor(0.4);
  Add(101);
  Add(102);
  EXPECT_EQ(Trade().ItemCount, 1) << "another kind than the one loaded";
  EXPECT_EQ(Trade().GetItem(102)->mCntTxt->text, "1");
  // With one chicken already loaded, the third of these presses is the fourth chicken and is
  // refused.
  Add(101, 3);
  EXPECT_EQ(Trade().ItemCount, 3) << "three chickens at most";
  // Six presses were made since the log was cleared, and the three refused ones are silent.
  EXPECT_EQ(world.log().Count("[sound] multiple add_click"), 3u);
  // The counter shows what is left to load, 5 - 3 = 2, while the model's herd keeps all 5 until a
  // trade happens.
  EXPECT_EQ(Trade().GetItem(101)->mCntTxt->text, "2");
  EXPECT_TRUE(Trade().GetVariable("mItemObj")->activeSelf());
  EXPECT_TRUE(Trade().mItemObj->ChickenObj->activeSelf());
  EXPECT_FALSE(Trade().mItemObj->SheepObj->activeSelf());
  EXPECT_EQ(Trade().mItemObj->NumTxt->text, "3");
  EXPECT_TRUE(Launcher().CanMove);
  EXPECT_EQ(Herd(2), (std::array<int, 4>{5, 1, 4, 1})) << "loading changes no count";

  // One sheep owned: the second is refused though the limit is two.
  Trade().BackBtnClicked();
  // Lets the closed page go before the next one is opened and looked up.
  world.Step();
  ASSERT_NE(OpenTrade(2, {0, 1, 0, 0}), nullptr);
  world.RunFor(kExplain + 0.1);
  Add(102, 2);
  EXPECT_EQ(Trade().ItemCount, 1);
  EXPECT_EQ(Trade().GetItem(102)->mCntTxt->text, "0");
  // The table's limits.
  const std::pair<int, int> limits[] = {{101, 3}, {102, 2}, {103, 3}, {104, 1}, {-1, 0}, {905, 0}};
  // Ids that are not animals, such as -1 or the cell kind 905, give 0 and so can't be loaded.
  for (const auto& [id, limit] : limits) EXPECT_EQ(PVPExchangePage::MaxItemOf(id), limit) << id;
}

// Half a degree per unit of vertical drag, held within 25° either way, with the sign reversed for
// side two.
TEST_F(PVPTradeTest, TheLauncherAimsWithinTwentyFiveDegreesMirroredForSideTwoAndFiresOnce) {
  Enter();
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    ASSERT_NE(OpenTrade(side, {3, 0, 0, 0}), nullptr);
    world.Step();
    EXPECT_EQ(Launcher().dir, side == 1 ? 1 : -1);
    EXPECT_NEAR(Trade().GetVariable("mRoot")->transform().localEulerAngles().z, side == 1 ? 90.0f : 270.0f, 0.01f)
        << "the page faces the trading side";
    Down();
    EXPECT_FALSE(Launcher().paodanPre->activeSelf()) << "nothing loaded: the launcher does not respond";
    Up();
    world.RunFor(kExplain + 0.1);
    Add(101, 3);
    Down();
    EXPECT_TRUE(Launcher().paodanPre->activeSelf());
    const float sign = side == 1 ? 1.0f : -1.0f;
    Drag(30);
    EXPECT_FLOAT_EQ(Launcher().rotateAngle, 15.0f * sign);
    // Euler angles read back as 0 to 360, so side two's -15° appears as 345°.
    EXPECT_NEAR(Launcher().transform().localEulerAngles().z, side == 1 ? 15.0f : 345.0f, 0.01f);
    Drag(40);
    // 15 + 40 / 2 = 35, held at 25.
    EXPECT_FLOAT_EQ(Launcher().rotateAngle, 25.0f * sign);
    Drag(-120);
    // 25 - 120 / 2 = -35, held at -25; the next drag of 50 adds 25 and brings the launcher back to
    // 0.
    EXPECT_FLOAT_EQ(Launcher().rotateAngle, -25.0f * sign);
    Drag(50);
    EXPECT_FLOAT_EQ(Launcher().rotateAngle, 0.0f);
    world.log().Clear();
    Up();
    EXPECT_FALSE(Launcher().paodanPre->activeSelf());
    EXPECT_FALSE(Launcher().CanMove) << "one shot a visit";
    EXPECT_EQ(world.log().Count("[sound] multiple shell_fly"), 1u);
    // A second press and release after the shot must add no further flight sound.
    Down();
    Up();
    EXPECT_EQ(world.log().Count("[sound] multiple shell_fly"), 1u);
    // Long enough for a miss, a refusal or a one-picture trade, so the check holds whatever the
    // shell meets.
    world.RunFor(4.0);
    ExpectTurnPassed(side);
  }
}

TEST_F(PVPTradeTest, TheShellHitsTheTargetItIsAimedAtAndNoOther) {
  Enter();
  // From the launcher the sheep target lies about 11.5° to one side and the pig to the other.
  struct Row {
    float drag;
    int side;
    const char* hit;
    std::array<int, 4> after;
  };
  // A drag of 23 turns the launcher 11.5°. Side two's sign is reversed, so its -23 gives the same
  // angle as side one's 23 and meets the same sheep. The third row hits the pig, two rungs above
  // chickens, so the hit is logged but the herd stays at 3.
  const Row rows[] = {{23, 1, "Sheep", {0, 1, 0, 0}}, {-23, 2, "Sheep", {0, 1, 0, 0}}, {-23, 1, "Pig", {3, 0, 0, 0}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.hit) + std::to_string(row.side));
    ASSERT_NE(OpenTrade(row.side, {3, 0, 0, 0}), nullptr);
    world.RunFor(kExplain + 0.1);
    Add(101, 3);
    Down();
    Drag(row.drag);
    // Cleared for each row, or the hit logged by the row before could satisfy the check.
    world.log().Clear();
    Up();
    // At 200 units a second the shell crosses the page in a few frames, a target's width in less than one.
    world.RunFor(0.2);
    EXPECT_TRUE(world.log().Contains(std::string("飞完了") + row.hit)) << world.log().Joined();
    EXPECT_EQ(Herd(row.side), row.after);
    world.RunFor(4.0);
    ExpectTurnPassed(row.side);
  }
}

TEST_F(PVPTradeTest, AMissEndsAfterTwentyUnitsAndAnyOtherTriggerStopsTheShellWhereItIs) {
  Enter();
  ASSERT_NE(OpenTrade(1, {3, 0, 0, 0}), nullptr);
  PVPPaoFly& shell = *Launcher().paodanFly;
  // Away from every target.
  auto flight = shell.StartFly(engine::Ref<engine::Transform>(&Launcher().endRect->transform()),
                               engine::Ref<engine::Transform>(&Launcher().startRect->transform()));
  EXPECT_TRUE(shell.isMoving);
  EXPECT_TRUE(shell.object().activeSelf());
  // Twenty units at 200 a second take about 0.1 s, so the 1 s limit is generous.
  world.RunUntil([&] { return !shell.isMoving; }, 1.0);
  EXPECT_TRUE(shell.FlyEnd);
  EXPECT_FALSE(static_cast<bool>(shell.TargetItem));
  EXPECT_FALSE(shell.object().activeSelf());
  const float flown = glm::length(shell.transform().position() - shell.startPosition);
  EXPECT_GT(flown, shell.maxFlightDistance);
  // The distance is checked once a frame, so the shell may overshoot by one frame's travel: 200 /
  // 30, about 6.7 units.
  EXPECT_LT(flown, shell.maxFlightDistance + shell.speed / 30.0f + 0.01f) << "stopped in the frame it went past";
  // The awaiting flight completes a frame after the shell itself has stopped.
  world.Step();
  ASSERT_TRUE(flight.IsCompleted());
  EXPECT_FALSE(static_cast<bool>(flight.Result()));

  // A trigger that is no target across the way to the cow.
  auto* wall = engine::SceneObject::Create("Wall", Trade().GetVariable("mRoot"));
  // Carries no PVPExchangeTargetItem, so the flight ends with an empty result, as a miss does,
  // although something was touched.
  auto* box = wall->AddComponent<engine::physics::BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetSize({1000, 20});
  wall->transform().SetLocalPosition({0, 200, 0});
  // Gives physics a frame to take in the new collider before the shell flies at it.
  world.Step();
  auto toCow = shell.StartFly(engine::Ref<engine::Transform>(&Launcher().startRect->transform()),
                              engine::Ref<engine::Transform>(&Target(104)->transform()));
  world.RunFor(0.3);
  ASSERT_TRUE(toCow.IsCompleted());
  EXPECT_FALSE(static_cast<bool>(toCow.Result()));
  EXPECT_TRUE(shell.object().activeSelf()) << "stopped where it met the trigger";
  // The wall's near edge is at 200 - 10 = 190, half its height below its centre. The tolerance
  // accepts 125 to 195, which allows for the distance covered between frames.
  EXPECT_NEAR(Trade().GetVariable("mRoot")->transform().InverseTransformPoint(shell.transform().position()).y, 200 - 10 - 30, 35.0f);
  EXPECT_FALSE(world.log().Contains("飞完了"));
}

TEST_F(PVPTradeTest, EveryWayOutClearsTheTradeAndPassesTheTurn) {
  Enter();
  const char* ways[] = {"back", "nothing loaded", "miss", "refused", "traded"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    // Two of the ways run for side two, so leaving is checked for both sides.
    const int side = std::string(way) == "miss" || std::string(way) == "traded" ? 2 : 1;
    ASSERT_NE(OpenTrade(side, {3, 0, 0, 0}), nullptr);
    world.RunFor(kExplain + 0.1);
    const std::string w = way;
    if (w == "back") {
      Trade().GetVariable("mBackBtn")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    } else if (w == "nothing loaded") {
      // A valid target with an empty load: the page must close rather than wait for a load.
      Trade().PaoEnd(Target(102));
    } else if (w == "miss") {
      Add(101, 1);
      Trade().PaoEnd(nullptr);
    } else if (w == "refused") {
      Add(101, 1);
      // A chicken shot at the chicken target is a pairing of the same kind, hence refused.
      Trade().PaoEnd(Target(101));
    } else {
      Add(101, 3);
      Trade().PaoEnd(Target(102));
      // A completed trade needs time for its picture to land; the other ways are over after the
      // single step below.
      world.RunFor(1.0 + 1.0 + 0.5 + 0.3);
    }
    world.Step();
    ExpectTurnPassed(side);
  }
}

TEST_F(PVPTradeTest, TheRulesShowOnTheRuleButtonAndHideThemselves) {
  Enter();
  ASSERT_NE(OpenTrade(1, {0, 0, 0, 0}), nullptr);
  auto* rules = Trade().GetVariable("mRolePanel");
  EXPECT_FALSE(rules->activeSelf());
  Trade().GetVariable("mRuleBtn")->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_TRUE(rules->activeSelf());
  // The two waits bracket a display time of 4 s: still shown at 3.9, hidden by 4.1.
  world.RunFor(3.9);
  EXPECT_TRUE(rules->activeSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(rules->activeSelf());
}

TEST_F(PVPTradeTest, ALandingOnTheExchangeCentreOpensTheTradeAndLeavingKeepsItForTheNextVisit) {
  Enter();
  ASSERT_NE(NewGame(), nullptr);
  // Puts side two on cell 15 - 3 = 12, so a roll of 3 lands on cell 15, the exchange centre (907
  // in kRing).
  Prepare(2, 15, 3, {2, 2, 0, 0});
  // Seeds the generator right before the press, because any draw in between would use up the
  // chosen roll.
  NextRoll(3);
  PressDie(2);
  world.RunFor(MoveSeconds(3, false) + 0.3);
  ASSERT_NE(Page<PVPExchangePage>(), nullptr);
  EXPECT_EQ(Trade().mPlayerID, 2);
  EXPECT_EQ(Trade().GetItem(102)->mCntTxt->text, "2");
  // The child leaves the sub-game in the middle of the trade.
  Leave();
  // Read after leaving, when the save must already hold side two's turn, cell 15 and the open
  // trade.
  const std::string saved = ReadFile(PVPFile());
  EXPECT_NE(saved.find(R"({"CurrentPlayer":2,)"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("Player2":{"Avatar":"头像1.png","Step":15,"ExchangeProgress":true,)"), std::string::npos) << saved;
  Enter();
  // With a trade in progress the button leads straight to the trade page, past the selection page.
  Click("mPvpBtn");
  ASSERT_NE(Page<PVPExchangePage>(), nullptr);
  EXPECT_EQ(Trade().mPlayerID, 2);
  EXPECT_NEAR(Trade().GetVariable("mRoot")->transform().localEulerAngles().z, 270.0f, 0.01f);
  // Resuming does not go through NewGame, so the listeners are registered here.
  Listen();
  world.RunFor(kExplain + 0.1);
  Add(102, 2);
  Trade().PaoEnd(Target(103));
  world.RunFor(1.0 + 1.0 + 0.5 + 0.3);
  // Two sheep became one pig: {2, 2, 0, 0} to {2, 0, 1, 0}.
  EXPECT_EQ(Herd(2), (std::array<int, 4>{2, 0, 1, 0}));
  ExpectTurnPassed(2);
}

TEST_F(PVPTradeTest, ATargetPictureThatDoesNotLoadIsLoggedAndThePageStillClosesAndPassesTheTurn) {
  Enter();
  ASSERT_NE(OpenTrade(1, {3, 0, 0, 0}), nullptr);
  // Emptied before the hit, so that loading the reward's picture fails while the trade itself is
  // valid.
  Model<SAStaticConfigGlobalControl>()->itemTablesDatas[102].icon.clear();
  world.RunFor(kExplain + 0.1);
  Add(101, 3);
  Trade().PaoEnd(Target(102));
  world.RunFor(0.3);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "加载交换图标失败"));
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Trade().GetItem(102)->mCntTxt->text, "1") << "the counters show the trade";
  // The failed picture must not hold the page open: it closes without waiting for a landing that
  // can't come.
  world.RunFor(1.0 + 0.5 + 0.2);
  EXPECT_EQ(Herd(1), (std::array<int, 4>{0, 1, 0, 0}));
  ExpectTurnPassed(1);
}

}  // namespace
}  // namespace orvo::stoneage
