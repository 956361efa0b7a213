// A visit on the shipped content through the navigator's own buttons: the record after a restart, the
// pages that "next" and "back" open, and what a page closed early may still do.
#include <gtest/gtest.h>

#include "subgames/train/chapter15/Chapter15.h"
#include "subgames/train/chapter16/Chapter16.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

std::string RecordOf(int pages) {
  std::string record;
  for (int page = 1; page <= pages; ++page) record += std::string(record.empty() ? "[" : ",") + R"({"SceneID":)" + std::to_string(page) + R"(,"Finished":true})";
  return record + "]";
}

class TrainVisitTest : public testing::TrainVisit {};

TEST_F(TrainVisitTest, AfterARestartNextAndBackOpenTheRightPagesAndTheRecordIsKept) {
  const std::string all = RecordOf(20);
  testing::WriteFile(RecordPath(), all);
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  ASSERT_TRUE(NavShown("mBtnNext"));
  EXPECT_FALSE(NavShown("mBtnPre"));
  Tap(Nav()->GetVariable("mBtnNext"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  Tap(Nav()->GetVariable("mBtnNext"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 3; }, 3.0));
  EXPECT_TRUE(NavShown("mBtnPre"));
  Tap(Nav()->GetVariable("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  // The later pages in turn, by next, up to the last, which has no next.
  Goto(15);
  for (int page = 16; page <= 20; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(NavShown("mBtnNext"));
    Tap(Nav()->GetVariable("mBtnNext"));
    ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == page; }, 3.0));
  }
  EXPECT_FALSE(NavShown("mBtnNext")) << "page 20 is the last";
  EXPECT_TRUE(NavShown("mBtnPre"));
  EXPECT_EQ(RecordFile(), all);
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

// With the first pages recorded, "next" shows on each of them and on no page after the last recorded one;
// "back" from there shows it again, and nothing is recorded on the way.
TEST_F(TrainVisitTest, NextShowsOnlyOnThePagesFinishedBefore) {
  const std::string three = RecordOf(3);
  testing::WriteFile(RecordPath(), three);
  Enter();
  for (int page = 2; page <= 4; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(NavShown("mBtnNext")) << "page " << page - 1 << " is recorded";
    Tap(Nav()->GetVariable("mBtnNext"));
    ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == page; }, 3.0));
  }
  EXPECT_FALSE(NavShown("mBtnNext")) << "page 4 is not finished yet";
  ASSERT_TRUE(NavShown("mBtnPre"));
  Tap(Nav()->GetVariable("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 3; }, 3.0));
  EXPECT_TRUE(NavShown("mBtnNext"));
  EXPECT_EQ(RecordFile(), three);
}

// A chapter left at once, with its narration and its map still loading, starts nothing over the next page.
TEST_F(TrainVisitTest, AChapterLeftEarlyStartsNothingMore) {
  testing::WriteFile(RecordPath(), RecordOf(17));
  Enter();
  Goto(17);
  Tap(Nav()->GetVariable("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 16; }, 3.0));
  world.RunFor(5.0);
  EXPECT_EQ(Single(C::Chapter16KCB2), 0u) << world.log().Joined();
  EXPECT_EQ(Single(C::Chapter15KCB1), 1u);
  // Chapter 15 left before its map arrived: no map is made after it.
  Goto(17);
  shell->holdLoads = true;
  auto allButTheMap = [&] {
    for (const auto& load : std::vector(shell->pending.begin(), shell->pending.end()))
      if (load.location != C::Chapter15SceneTemplate) shell->ReleaseLoad(load.location);
  };
  Tap(Nav()->GetVariable("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { allButTheMap(); return OpenPageNumber() == 16; }, 3.0));
  Tap(Nav()->GetVariable("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { allButTheMap(); return OpenPageNumber() == 15; }, 3.0));
  shell->holdLoads = false;
  shell->ReleaseLoads();
  world.Step(5);
  EXPECT_EQ(engine::SceneObject::Find("MapNode")->transform().childCount(), 0u) << "no map for a page that is gone";
}

}  // namespace
}  // namespace orvo::train
