// A visit on the shipped content through the navigator's own buttons: the record after a restart, the
// acts that the buttons open, the last act, and what a closed act may still do.
#include <gtest/gtest.h>

#include "subgames/bus/act14/Task14Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

class VisitTest : public testing::BusVisit {
 protected:
  engine::SceneObject* NavNode(const char* name) const { return Nav()->GetVariable(name); }
};

TEST_F(VisitTest, AfterARestartNextOnAFinishedActOpensTheFollowingOneAndPreGoesBack) {
  testing::WriteFile(RecordPath(), testing::RecordOf({1, 2, 3}));
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf());
  EXPECT_FALSE(NavNode("mBtnPre")->activeSelf());
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 2; }, 3.0));
  EXPECT_TRUE(NavNode("mBtnPre")->activeSelf());
  EXPECT_TRUE(NavNode("mBtnNext")->activeSelf()) << "act 2 is finished too";
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 1; }, 3.0));
  EXPECT_TRUE(world.log().Contains("[page] open Task2Page"));
  EXPECT_TRUE(world.log().Contains("[page] destroy Task2Page"));
  EXPECT_EQ(RecordFile(), testing::RecordOf({1, 2, 3})) << "moving about records nothing";
}

// With every act recorded "next" walks through all fifteen (an act without its page included) and is
// hidden on the last, where the visit stays.
TEST_F(VisitTest, NextReachesTheLastActWhereItIsHiddenAndTheRecordStays) {
  std::vector<int> all;
  for (int act = 1; act <= MainTaskHelperPage::kActCount; ++act) all.push_back(act);
  testing::WriteFile(RecordPath(), testing::RecordOf(all));
  Enter();
  for (int act = 2; act <= MainTaskHelperPage::kActCount; ++act) {
    SCOPED_TRACE(act);
    ASSERT_TRUE(NavNode("mBtnNext")->activeSelf());
    Tap(NavNode("mBtnNext"));
    ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == act; }, 3.0));
    world.Step(2);
  }
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 15; }, 3.0));
  EXPECT_FALSE(NavNode("mBtnNext")->activeSelf());
  EXPECT_TRUE(NavNode("mBtnPre")->activeSelf());
  EXPECT_EQ(shell->subTaskOverCalls, 0) << "walking to the last act does not end the visit";
  EXPECT_EQ(RecordFile(), testing::RecordOf(all));
}

// An act left during its opening narration plays nothing of its own over the act that follows.
TEST_F(VisitTest, AnActLeftDuringItsNarrationStartsNothingMore) {
  EnterAndOpen(14, 13);
  world.RunFor(0.5);
  ASSERT_EQ(Single(C::Task14KaiChangBai), 1u);
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 13; }, 3.0));
  world.RunFor(10.0);
  EXPECT_EQ(Single(C::Task14JiuDian), 0u) << world.log().Joined();
  EXPECT_FALSE(world.log().Contains("[bus] act 14"));
  EXPECT_EQ(Single(C::Task13Colour), 1u) << "act 13 runs as usual";
  EXPECT_EQ(OpenAct(), 13);
}

}  // namespace
}  // namespace orvo::bus
