// A visit on the shipped content through the navigator's own buttons: the record after a restart, the
// pages that the buttons open, and what a closed page may still do.
#include <gtest/gtest.h>

#include "subgames/shapes/tests/ShapesWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;

class VisitTest : public testing::ShapesVisit {
 protected:
  engine::SceneObject* NavNode(const char* name) const { return Nav()->GetVariable(name); }
};

TEST_F(VisitTest, AfterARestartNextOnAFinishedPageOpensTheFollowingOne) {
  testing::WriteFile(
      RecordPath(),
      R"([{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true},{"SceneID":3,"Finished":true}])");
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf());
  EXPECT_FALSE(NavNode("mBtnPre")->activeSelf());
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == 2; }, 3.0));
  EXPECT_TRUE(NavNode("mBtnPre")->activeSelf());
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == 1; }, 3.0));
  EXPECT_TRUE(world.log().Contains("[page] open GChapter2MainUI"));
  EXPECT_TRUE(world.log().Contains("[page] destroy GChapter2MainUI"));
}

TEST_F(VisitTest, PageSixNarratesAndWaitsWithTheMaskHidden) {
  testing::WriteFile(
      RecordPath(),
      R"([{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true},{"SceneID":3,"Finished":true},{"SceneID":4,"Finished":true},{"SceneID":5,"Finished":true}])");
  Enter();
  // Straight to the last page: the pages between are not needed here.
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 6;
  Nav()->OpenCurPage();
  Nav()->RefreshLeftAndRightBtnActive();
  ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == 6; }, 3.0));
  auto* page = Page<GChapter6MainUI>();
  EXPECT_TRUE(MaskShown(page));
  ASSERT_TRUE(UntilMaskHidden(page, 5.0));
  EXPECT_EQ(Single(C::GChapter6KCB1), 1u);
  world.RunFor(20.0);
  EXPECT_EQ(OpenChapter(), 6);
  EXPECT_FALSE(NavNode("mBtnNext")->activeSelf());
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

// A page closed while its narration is still loading plays none of it over the next page.
TEST_F(VisitTest, AClosedPagePlaysNothingMore) {
  Enter();
  ASSERT_EQ(Single(C::GChapter1KCB), 0u);
  Nav()->BtnNextClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == 2; }, 3.0));
  world.RunFor(3.0);
  EXPECT_EQ(Single(C::GChapter1KCB), 0u) << world.log().Joined();
  EXPECT_EQ(Single(C::GChapter2KCB), 1u);
}

}  // namespace
}  // namespace orvo::shapes
