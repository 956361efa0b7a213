// The pages around the homeland's goal on the shipped package: the quota overview (its rows, its
// self-closing, the change button, the reward action), the win page and its five tools, and the tools page.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/ui/Text.h"
#include "framework/kernel/ProcedureComponent.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Sets quotas and herd in the models, opens the pages around them and reads back labels, node
// visibility and tool counts. The fixture fixes the quotas at 7, 3, 2, 1, so a test decides by its
// herd whether a quota is still open. Rewards are drawn at random, so they are measured as the
// difference in tools before and after an action and looked up in kToolSplits. Page timers run on
// the world's game time, and the tests stop shortly before and after each limit. This array gives
// the order shared by herds, quotas and overview rows.
constexpr ItemID kAnimals[4] = {ItemID::Chicken, ItemID::Sheep, ItemID::Pig, ItemID::Row};

class GoalPagesTest : public testing::StoneEraPackageWorld {
 protected:
  // Enters with quotas 7, 3, 2, 1 and the given herd, then opens the homeland (and its overview).
  void OpenHomeland(std::array<int, 4> herd) {
    Enter();
    auto* tasks = Model<HLTaskDataModel>();
    const int targets[4] = {7, 3, 2, 1};
    // The quotas are written before any animal is added, because an addition that meets the last
    // quota brings up the win page. With these targets a herd of 7, 3, 2, 0 still lacks one
    // animal.
    for (int i = 0; i < 4; ++i) tasks->taskShareDta.allTasks[static_cast<size_t>(i)].targetNum = targets[i];
    for (int i = 0; i < 4; ++i) {
      // Kinds with a count of 0 are left out, so AddTaskNum is called with positive numbers alone.
      if (herd[static_cast<size_t>(i)] > 0) tasks->AddTaskNum(kAnimals[i], herd[static_cast<size_t>(i)]);
    }
    Click("mHomelandBtn");
  }
  std::string Row(size_t index) {
    auto* page = Page<HLTaskPage>();
    if (page == nullptr || index >= page->taskItems.size() || !page->taskItems[index]) return "<none>";
    return page->taskItems[index]->progress->text;
  }
  template <class P>
  std::string Label(const std::string& node) {
    auto* page = Page<P>();
    return page == nullptr ? "<none>" : page->GetLabelText(node);
  }
  template <class P>
  bool Shown(const std::string& node) {
    auto* page = Page<P>();
    auto* object = page == nullptr ? nullptr : page->GetVariable(node);
    // Takes the parents into account: a node that is active itself but lies under a hidden parent
    // counts as not shown.
    return object != nullptr && object->activeInHierarchy();
  }
  int Tool(ItemID id) { return Model<HLToolDataModel>()->GetToolNum(id); }
  // The order stick, stone axe, spear holds for every tuple here. In the page labels the same
  // tools are ID4, ID3 and ID5, which is not ascending, so take care when matching the two.
  std::tuple<int, int, int> Tools() { return {Tool(ItemID::Stick), Tool(ItemID::StoneAxe), Tool(ItemID::Spear)}; }
  // Sticks, stone axes and spears added since `before`.
  std::tuple<int, int, int> Added(const std::tuple<int, int, int>& before) {
    const auto now = Tools();
    return {std::get<0>(now) - std::get<0>(before), std::get<1>(now) - std::get<1>(before),
            std::get<2>(now) - std::get<2>(before)};
  }
  static bool IsSplit(const std::tuple<int, int, int>& tools) {
    for (const auto& split : kToolSplits) {
      // The three numbers must match one table entry together; a right total in another division
      // is refused.
      if (tools == std::make_tuple(split.stick, split.stoneAxe, split.spear)) return true;
    }
    return false;
  }
  size_t Pens() {
    size_t animals = 0;
    if (auto* home = Page<HomelandPage>()) {
      // Adds up the children of all pens, so 0 means the whole herd is gone. It is also 0 while
      // the homeland is closed, so check that page first.
      for (const char* pen : HomelandPage::kPens) animals += home->GetVariable(pen)->childCount();
    }
    return animals;
  }
};

TEST_F(GoalPagesTest, TheOverviewShowsOwnedOverTargetAndClosesItselfAfterFiveSecondsOnlyWhenAsked) {
  OpenHomeland({3, 0, 2, 5});
  ASSERT_NE(Page<HLTaskPage>(), nullptr);
  // Owned comes before target and is not capped: five cows against a quota of one read "5/1". The
  // missing sheep keep the quotas unmet, so no win page gets in the way.
  const char* want[4] = {"3/7", "0/3", "2/2", "5/1"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Row(i), want[i]) << "row " << i;

  // Opened by the homeland's entry (with true) it goes at 5 s of game time, not before.
  world.RunFor(HLTaskPage::kAutoCloseSeconds - 0.2);
  EXPECT_NE(Page<HLTaskPage>(), nullptr);
  // 4.8 s and 0.3 s make 5.1 s, just past the limit of 5 s.
  world.RunFor(0.3);
  EXPECT_EQ(Page<HLTaskPage>(), nullptr);

  // Opened any other way, it stays. A first page destroyed early takes its wait with it, so the wait
  // cannot close a later page.
  struct Case {
    const char* how;
    OrvoFramework::UIArgs args;
    bool destroyFirst;
  };
  // The wait starts for a bool that is true. A std::any holding the int 1 has another type and
  // must not be taken for true.
  const Case cases[] = {
      {"no arguments (the task buttons)", {}, false},
      {"false", {std::any(false)}, false},
      {"a number, not a bool", {std::any(1)}, false},
      {"true, destroyed at 2 s, then opened again", {std::any(true)}, true},
  };
  auto* ui = OrvoFramework::GameMain::UI();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ui->OpenUI<HLTaskPage>(c.args);
    world.Step(2);
    ASSERT_NE(Page<HLTaskPage>(), nullptr);
    if (c.destroyFirst) {
      // A wait left over from the first page would end 3 s after the second one opens, well within
      // the 6 s watched below.
      world.RunFor(2.0);
      ui->DestroyUI<HLTaskPage>();
      world.Step();
      ui->OpenUI<HLTaskPage>();
      world.Step(2);
    }
    world.RunFor(HLTaskPage::kAutoCloseSeconds + 1.0);
    EXPECT_NE(Page<HLTaskPage>(), nullptr);
    ui->DestroyUI<HLTaskPage>();
    world.Step();
  }
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(GoalPagesTest, TheChangeButtonRollsNewQuotasAndTakesTheDogAndItsBones) {
  OpenHomeland({3, 1, 0, 0});
  auto* dog = Model<HLDogDataModel>();
  // GetDog gives the child the dog; it is not a getter. The dog and its bones must be there for
  // their removal to prove anything.
  dog->GetDog();
  dog->AddDogFoodNum(3);
  // Long enough for animals to reach the pens, and short enough that the overview has not closed
  // itself before its button is pressed.
  world.RunFor(1.0);
  ASSERT_GT(Pens(), 0u);
  Click<HLTaskPage>("mChangeBtn");
  auto* tasks = Model<HLTaskDataModel>();
  for (size_t i = 0; i < 4; ++i) {
    const auto& task = tasks->taskShareDta.allTasks[i];
    EXPECT_EQ(task.curNum, 0);
    // The new quotas are random, so the row is compared with the model and not with fixed text.
    EXPECT_EQ(Row(i), "0/" + std::to_string(task.targetNum)) << "the row shows the new quota";
  }
  EXPECT_FALSE(dog->HasDog());
  EXPECT_EQ(dog->GetDogFoodNum(), 0);
  EXPECT_EQ(Pens(), 0u) << "the herd went with the old quotas";
  EXPECT_NE(Page<HLTaskPage>(), nullptr) << "the page stays to show the new quotas";
  for (const char* close : {"mCloseBtn", "mCloseXBtn"}) {
    SCOPED_TRACE(close);
    // The change button leaves the page open for the first pass; the second pass has to open it
    // again because the first close button shut it.
    if (Page<HLTaskPage>() == nullptr) OrvoFramework::GameMain::UI()->OpenUI<HLTaskPage>();
    world.Step(2);
    Click<HLTaskPage>(close);
    EXPECT_EQ(Page<HLTaskPage>(), nullptr);
  }
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(GoalPagesTest, EveryOneOfTheTwelveSplitsCanBeDrawnAndNoOther) {
  std::set<std::tuple<int, int, int>> drawn;
  for (int i = 0; i < 600; ++i) {
    // Both pages have their own draw, so 600 rounds give 1200 splits. With twelve about equally
    // likely results, the chance of one never turning up is negligible.
    for (const auto& counts : {HLTaskPage::GenerateWeaponCounts(), HLWinPage::GenerateWeaponCounts()}) {
      const auto split = std::make_tuple(counts.at(ItemID::Stick), counts.at(ItemID::StoneAxe), counts.at(ItemID::Spear));
      EXPECT_TRUE(IsSplit(split));
      drawn.insert(split);
    }
  }
  // Each drawn split was found in the table, so equal sizes mean that the whole table was drawn.
  EXPECT_EQ(drawn.size(), kToolSplits.size());
}

TEST_F(GoalPagesTest, MeetingTheLastQuotaInAnExchangeBringsBackAnEmptyHomelandAndAddsFiveTools) {
  OpenHomeland({7, 3, 2, 0});
  Model<HLDogDataModel>()->GetDog();
  // Waits out the overview, which would otherwise still be open when the exchange button is
  // pressed.
  world.RunFor(HLTaskPage::kAutoCloseSeconds + 0.5);
  Click<HomelandPage>("mExchangeBtn");
  ASSERT_NE(Page<ExchangePage>(), nullptr);
  ASSERT_EQ(Page<HomelandPage>(), nullptr);
  world.log().Clear();
  // Taken before the last trade, because the tools are added as part of the win.
  const auto before = Tools();

  Model<HLTaskDataModel>()->AddTaskNum(ItemID::Row, 1);  // the trade that meets the last quota
  world.Step(3);
  ASSERT_NE(Page<HLWinPage>(), nullptr);
  EXPECT_EQ(Page<ExchangePage>(), nullptr);
  ASSERT_NE(Page<HomelandPage>(), nullptr);
  // Animals start to arrive as soon as a homeland opens, so a second is enough for an old herd to
  // show itself.
  world.RunFor(1.0);
  EXPECT_EQ(Pens(), 0u);
  EXPECT_FALSE(Model<HLDogDataModel>()->HasDog());
  EXPECT_FALSE(Model<HLTaskDataModel>()->IsAllTaskComplete()) << "new quotas";
  const auto tools = Added(before);
  EXPECT_TRUE(IsSplit(tools)) << std::get<0>(tools) << " " << std::get<1>(tools) << " " << std::get<2>(tools);
  EXPECT_EQ(Label<HLWinPage>("mID4NumLabel"), "+" + std::to_string(std::get<0>(tools)));
  EXPECT_EQ(Label<HLWinPage>("mID3NumLabel"), "+" + std::to_string(std::get<1>(tools)));
  EXPECT_EQ(Label<HLWinPage>("mID5NumLabel"), "+" + std::to_string(std::get<2>(tools)));
  EXPECT_TRUE(Shown<HLWinPage>("mRewardImg"));

  // The win call first, the mission call once it has played (its length, 1.5 s).
  EXPECT_TRUE(world.log().Contains("[sound] multiple win"));
  EXPECT_FALSE(world.log().Contains("[sound] multiple mission_complete"));
  // The three frames and 1 s so far fall short of the 1.5 s call; another 0.6 s passes its end.
  world.RunFor(0.6);
  EXPECT_TRUE(world.log().Contains("[sound] multiple mission_complete")) << world.log().Joined();
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();

  Click<HLWinPage>("mCloseBtn");
  EXPECT_NE(Page<StartPage>(), nullptr);
  EXPECT_EQ(Page<HLWinPage>(), nullptr);
  EXPECT_EQ(Page<HomelandPage>(), nullptr);
}

TEST_F(GoalPagesTest, RewardsWaitForEveryQuota) {
  // The win page and the quota page's reward action, with one quota still open: nothing changes.
  OpenHomeland({7, 3, 2, 0});
  Model<HLDogDataModel>()->GetDog();
  const auto before = Tools();
  OrvoFramework::GameMain::UI()->OpenUI<HLWinPage>();
  world.Step(2);
  // The overview is still open here, as its 5 s have not run out. The action is called directly on
  // the page.
  Page<HLTaskPage>()->OnClickRewardBtn();
  // Longer than the 2 s a reward is shown, so a delayed change would be seen too.
  world.RunFor(3.0);
  EXPECT_EQ(Added(before), std::make_tuple(0, 0, 0));
  EXPECT_TRUE(Model<HLDogDataModel>()->HasDog());
  // 101 is the chicken's id. New quotas would have set its count back to 0.
  EXPECT_EQ(Model<HLTaskDataModel>()->GetCurItemNum(101), 7);
  EXPECT_FALSE(Shown<HLWinPage>("mRewardImg"));
}

TEST_F(GoalPagesTest, TheRewardActionShowsTheToolsThenReopensTheHomeland) {
  OpenHomeland({0, 0, 0, 0});
  // Met without an addition, so no win page comes first.
  auto* tasks = Model<HLTaskDataModel>();
  for (auto& task : tasks->taskShareDta.allTasks) task.curNum = task.targetNum;
  const auto before = Tools();
  // Kept to tell the old page from the new one by address; it must not be used once the homeland
  // has reopened.
  HomelandPage* home = Page<HomelandPage>();
  ASSERT_NE(Page<HLTaskPage>(), nullptr);
  Page<HLTaskPage>()->OnClickRewardBtn();
  world.Step();
  const auto added = Added(before);
  EXPECT_TRUE(IsSplit(added));
  EXPECT_EQ(Label<HLTaskPage>("mID4NumLabel"), "+" + std::to_string(std::get<0>(added)));
  EXPECT_FALSE(Shown<HLTaskPage>("mContent"));
  EXPECT_TRUE(Shown<HLTaskPage>("mRewardImg"));
  // The quotas are rolled at once, while the reward is still on show, so a second press could not
  // earn the tools again.
  EXPECT_FALSE(tasks->IsAllTaskComplete());
  world.RunFor(HLTaskPage::kRewardSeconds - 0.2);
  EXPECT_EQ(Page<HomelandPage>(), home) << "the reward shows for 2 s";
  world.RunFor(0.4);
  ASSERT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_NE(Page<HomelandPage>(), home) << "the homeland opened afresh";
  EXPECT_TRUE(Shown<HLTaskPage>("mContent")) << "a new overview";
}

TEST_F(GoalPagesTest, TheToolsPageShowsTheToolsAndLeadsToTheHuntOnlyWhenLinked) {
  struct Case {
    const char* how;
    OrvoFramework::UIArgs args;
    bool linked;
  };
  // Leaving out the argument means linked, the opposite of the overview, where leaving it out
  // means no timer.
  const Case cases[] = {
      {"the homeland's tool button (true)", {std::any(true)}, true},
      {"the hunt (false)", {std::any(false)}, false},
      {"no arguments", {}, true},
  };
  OpenHomeland({0, 0, 0, 0});
  // Two sticks, one stone axe, no spear.
  auto* tools = Model<HLToolDataModel>();
  // All tools are zeroed first, so the labels do not depend on what the child starts with.
  for (auto& tool : tools->toolShareDta.allTools) tool.num = 0;
  tools->AddToolNum(ItemID::Stick, 2);
  tools->AddToolNum(ItemID::StoneAxe, 1);
  // A linked case ends in the hunt with the homeland closed, so the homeland procedure is entered
  // again before each case.
  auto reenter = [this] {
    OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>()
        ->SwitchProcedure<StoneAgeHomelandProcedure>();
    world.Step(2);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    reenter();
    OrvoFramework::GameMain::UI()->OpenUI<HLToolsPage>(c.args);
    world.Step(2);
    ASSERT_NE(Page<HLToolsPage>(), nullptr);
    EXPECT_EQ(Page<HLToolsPage>()->LinkHunt, c.linked);
    EXPECT_EQ(Label<HLToolsPage>("mID4Num"), "2");
    EXPECT_EQ(Label<HLToolsPage>("mID3Num"), "1");
    EXPECT_EQ(Label<HLToolsPage>("mID5Num"), "0");
    Click<HLToolsPage>("mGetBtn");
    EXPECT_EQ(Page<HLToolsPage>(), nullptr);
    // When linked, the hunt replaces the homeland; otherwise the button merely closes the page and
    // the homeland stays.
    EXPECT_EQ(Page<HuntingPage>() != nullptr, c.linked);
    EXPECT_EQ(Page<HomelandPage>() == nullptr, c.linked);
  }
  reenter();
  OrvoFramework::GameMain::UI()->OpenUI<HLToolsPage>({std::any(true)});
  world.Step(2);
  // Opened as linked on purpose: the close button must not lead to the hunt even then.
  Click<HLToolsPage>("mCloseBtn");
  EXPECT_EQ(Page<HLToolsPage>(), nullptr);
  EXPECT_EQ(Page<HuntingPage>(), nullptr);
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::stoneage
