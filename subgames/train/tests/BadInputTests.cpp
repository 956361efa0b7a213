// Bad content keeps the visit usable: a start button without its animator still arms, a level whose
// run animation is missing still moves on, and a chapter template that does not load leaves the
// navigator able to go back; each says so in the log and the record stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "framework/testing/SceneJson.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/chapter2/Chapter2MainUI.h"
#include "subgames/train/chapter2/Chapter2Play.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
constexpr const char* kPageOne = R"([{"SceneID":1,"Finished":true}])";

class BadInputTest : public testing::TrainVisit {};

TEST_F(BadInputTest, AStartButtonWithoutItsAnimatorStillArms) {
  nlohmann::json page = nlohmann::json::parse(testing::ReadFile(testing::kPackageDir + "/" + C::InitWindowTemplate));
  for (auto& child : page.at("children")) {
    if (child.at("name") != "mStartGameBtn") continue;
    auto& components = child.at("components");
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const nlohmann::json& c) { return c.at("type") == "Animator"; }),
                     components.end());
  }
  shell->assets[C::InitWindowTemplate] = OrvoFramework::Testing::TemplateFrom(C::InitWindowTemplate, page.dump());
  Enter();
  world.RunFor(2.5);
  EXPECT_TRUE(world.log().Contains("start page: no animator on mStartGameBtn"));
  Tap(Node(Page<TdMainTaskStart>(), "mStartGameBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  EXPECT_EQ(RecordFile(), kPageOne);
}

TEST_F(BadInputTest, ALevelWithoutItsRunAnimationStillMovesOn) {
  auto* page = OpenChapter<Chapter2MainUI>(3, 10.0);
  ASSERT_NE(page, nullptr);
  Chapter2LevelPlay* level = page->Play()->levels[0].get();
  level->skeletonAnim = {};
  for (const auto& cell : level->cells) {
    if (cell->cellID == 16 || cell->cellID == 18) cell->dir = {CellDirection::Right, CellDirection::Left};
  }
  Tap(level->startBtn->sceneObject());
  EXPECT_TRUE(world.log().Contains("chapter 2: level 1 has no skeleton for Levels01"));
  world.RunFor(8.0);
  EXPECT_EQ(page->Play()->levelIndex, 1);
}

TEST_F(BadInputTest, AChapterTemplateThatDoesNotLoadLeavesTheWayBack) {
  testing::WriteFile(RecordPath(), kPageOne);
  shell->assets[C::Chapter1Template] = nullptr;
  Enter();
  Tap(Nav()->GetVariable("mBtnNext"));
  world.Step(5);
  EXPECT_EQ(Page<Chapter1MainUI>(), nullptr);
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  EXPECT_TRUE(NavShown("mBtnPre"));
  Tap(Nav()->GetVariable("mBtnPre"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 1; }, 3.0)) << world.log().Joined();
  EXPECT_EQ(RecordFile(), kPageOne);
}

}  // namespace
}  // namespace orvo::train
