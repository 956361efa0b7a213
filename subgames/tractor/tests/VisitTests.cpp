// A visit on the shipped content through the navigator's own buttons: the record after a restart, the
// tasks that the buttons open, and what a closed task may still do.
#include <gtest/gtest.h>

#include <string>

#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

class TractorVisitTest : public testing::TractorVisit {
 protected:
  engine::SceneObject* NavNode(const char* name) const { return Nav()->GetVariable(name); }
  void Record(int upTo) {
    std::string record;
    for (int task = 2; task <= upTo; ++task)
      record += std::string(record.empty() ? "[" : ",") + R"({"SceneID":)" + std::to_string(task) + R"(,"Finished":true})";
    testing::WriteFile(RecordPath(), record + "]");
  }
};

TEST_F(TractorVisitTest, AfterARestartTheButtonsOfFinishedTasksOpenTheNextAndThePreviousTask) {
  Record(4);
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  EXPECT_EQ(OpenTask(), 2) << "the visit starts at task 2";
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf()) << "task 2 is finished";
  EXPECT_FALSE(NavNode("mBtnPre")->activeSelf());
  for (int task : {3, 4, 5}) {
    SCOPED_TRACE(task);
    ASSERT_TRUE(NavNode("mBtnNext")->activeSelf());
    Tap(NavNode("mBtnNext"));
    ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == task; }, 3.0));
    EXPECT_TRUE(NavNode("mBtnPre")->activeSelf());
  }
  world.Step(2);
  EXPECT_FALSE(NavNode("mBtnNext")->activeSelf()) << "task 5 is not finished";
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 4; }, 3.0));
  EXPECT_TRUE(world.log().Contains("[page] destroy Task5TireInflationPage"));
  EXPECT_EQ(Saves(), 0u) << "moving writes nothing";
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

// A task left while its opening line is loading and playing starts nothing of it on the next task.
TEST_F(TractorVisitTest, ALeftTaskStartsNothingMore) {
  ClipLasts(Constants::Task9Opening, 2.0);
  GoTo(9);
  world.RunFor(1.0);  // the opening line plays; the wheat is not wired yet
  Nav()->NextPage();
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 10; }, 3.0));
  world.RunFor(4.0);
  EXPECT_EQ(Started(Constants::Task9HarvesterDriving), 0u) << "no harvester sound after the task was left";
  EXPECT_FALSE(world.log().Contains("完成2"));
}

}  // namespace
}  // namespace orvo::tractor
