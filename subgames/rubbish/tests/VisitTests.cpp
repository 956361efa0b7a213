// A visit on the shipped content through the navigator's own buttons, with every chapter's real page: the
// record after a restart, "next" and "back" across a route's skip list, and what a closed page may
// still do.
#include <gtest/gtest.h>

#include "subgames/rubbish/chapter1/RChapter1MainUI.h"
#include "subgames/rubbish/chapter13/RChapter13MainUI.h"
#include "subgames/rubbish/chapter14/RChapter14MainUI.h"
#include "subgames/rubbish/chapter2/RChapter2MainUI.h"
#include "subgames/rubbish/chapter5/RChapter5MainUI.h"
#include "subgames/rubbish/chapter7/RChapter7MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

class VisitTest : public testing::RubbishChapter {
 protected:
  engine::SceneObject* NavNode(const char* name) const { return Nav()->GetVariable(name); }
  template <class P>
  bool Opens() {
    return world.RunUntil([&] { return Page<P>() != nullptr && OpenPages() == 1; }, 3.0);
  }
  void Record(const char* keys) { testing::WriteFile(RecordPath(), keys); }
};

constexpr const char* kFirstPages =
    R"({"SceneName":"start","Finished":true},{"SceneName":"rChapter1","Finished":true},)"
    R"({"SceneName":"rChapter2","Finished":true},{"SceneName":"rChapter3","Finished":true},)"
    R"({"SceneName":"rChapter4","Finished":true})";

TEST_F(VisitTest, AfterARestartNextAndBackOpenTheRecordedChapters) {
  Record(R"([{"SceneName":"start","Finished":true},{"SceneName":"rChapter1","Finished":true}])");
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf());
  EXPECT_FALSE(NavNode("mBtnPre")->activeSelf());
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(Opens<RChapter1MainUI>());
  EXPECT_TRUE(NavNode("mBtnPre")->activeSelf());
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf()) << "chapter 1 is recorded";
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(Opens<RChapter2MainUI>());
  EXPECT_FALSE(NavNode("mBtnNext")->activeSelf()) << "chapter 2 is not recorded";
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(Opens<RChapter1MainUI>());
  EXPECT_TRUE(world.log().Contains("[page] destroy RChapter2MainUI"));
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
}

// The kitchen route after a restart: "next" passes the recorded drive to chapter 13; once the drive has
// listed its page (as an arrival does), "back" from chapter 13 passes over it to the hub.
TEST_F(VisitTest, NextAndBackAcrossTheKitchenRoutesSkipList) {
  Record((std::string("[") + kFirstPages + R"(,{"SceneName":"rChapter7KitchenRubbish","Finished":true}])").c_str());
  Enter();
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 6;
  Nav()->OpenCurPage();
  ASSERT_TRUE(Opens<RChapter5MainUI>());
  Nav()->SetKitchenRubbishRoad();
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf()) << "a chosen hub";
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(Opens<RChapter7MainUI>());
  EXPECT_EQ(Nav()->CurrentProcedure, 7);
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf()) << "the kitchen drive is recorded";
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(Opens<RChapter13MainUI>());
  EXPECT_EQ(Nav()->CurrentProcedure, 8);
  EXPECT_FALSE(NavNode("mBtnNext")->activeSelf()) << "chapter 13 is not recorded";
  // Back without the drive listed: the drive again.
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(Opens<RChapter7MainUI>());
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(Opens<RChapter13MainUI>());
  Nav()->selectedChapterKey.push_back(7);
  Tap(NavNode("mBtnPre"));
  ASSERT_TRUE(Opens<RChapter5MainUI>());
  EXPECT_EQ(Nav()->CurrentProcedure, 6);
}

// A chapter left while its narration is still playing plays nothing more of it over the next page.
TEST_F(VisitTest, AClosedChapterStartsNothingMore) {
  Record((std::string("[") + kFirstPages +
          R"(,{"SceneName":"rChapter7KitchenRubbish","Finished":true},{"SceneName":"rChapter13","Finished":true}])")
             .c_str());
  Enter();
  Nav()->SetKitchenRubbishRoad();
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 8;
  Nav()->OpenCurPage();
  ASSERT_TRUE(Opens<RChapter13MainUI>());
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter13KCB) == 1; }, 1.0));
  ASSERT_TRUE(NavNode("mBtnNext")->activeSelf());
  Tap(NavNode("mBtnNext"));
  ASSERT_TRUE(Opens<RChapter14MainUI>());
  world.RunFor(6.0);
  EXPECT_EQ(Started(C::Chapter13KCB2), 0u) << "the second narration clip of the closed page";
  EXPECT_EQ(Started(C::Chapter14KCB1), 1u);
}

}  // namespace
}  // namespace orvo::rubbish
