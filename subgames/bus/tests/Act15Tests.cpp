// Act 15 on the shipped content: the fuel cap tapped once after the narration, the gun put in, a fuel
// circle each second along the hose for ten seconds, the closing narration and the end of the visit; a
// leave during the flow and a hose without points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act15/Task15Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;
using engine::Vec3;

// Follows the fuelling act from the narration through the tap on the cap and the flow to the
// closing call to the shell. The tap sets the gun in for a second, then the flow sends circles
// along the hose, and its end brings the gun hand back and starts the closing. Tests measure time
// from the tap or from the first circle, so the order and length of their waits matter. The list
// of circles serves as the clock of the flow: its size tells how many have left, and Live how many
// still exist.
class Act15Test : public testing::BusVisit {
 protected:
  Task15Page* Act() const { return Page<Task15Page>(); }
  Task15GunControl* Gun() const { return Act()->GunControl.get(); }
  engine::SceneObject* Cap() const { return Act()->GetVariable("mBtnTyre"); }
  // An entry stays in the list after its circle is destroyed and then tests false, so the size
  // never tells how many are on the hose. After ten circles with five gone, the size is 10 and
  // Live gives 5.
  size_t Live() const {
    return static_cast<size_t>(std::count_if(Gun()->CricleTemplates.begin(), Gun()->CricleTemplates.end(),
                                             [](const auto& c) { return static_cast<bool>(c); }));
  }
  // The light on the cap is the sign that the narration is over and that a tap now counts.
  void UntilCapLit() {
    EnterAndOpen(15, 14);
    ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mTyreLight"); }, 10.0)) << world.log().Joined();
  }
};

TEST_F(Act15Test, OnlyATapAfterTheNarrationPutsTheGunInAndOnlyOnce) {
  EnterAndOpen(15, 14);
  // Half a second in, the narration still plays, so this tap has to go unheard.
  world.RunFor(0.5);
  Tap(Cap());
  EXPECT_FALSE(Act()->Clicked) << "not bound during the narration";
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mTyreLight"); }, 5.0));
  EXPECT_TRUE(Act()->GetNodeActive("mGuideClickHand"));
  EXPECT_FALSE(Act()->Clicked);
  engine::Transform& hand = Gun()->GunHand->transform();
  // Taken in world space before the tap, to be compared when the hand has come back.
  const Vec3 home = hand.position();
  Tap(Cap());
  ASSERT_TRUE(Act()->Clicked);
  EXPECT_FALSE(Act()->GetNodeActive("mTyreLight"));
  EXPECT_FALSE(Act()->GetNodeActive("mGuideClickHand"));
  EXPECT_EQ(hand.localScale(), Vec3(-1, 1, 1)) << "mirrored";
  // Both positions are in world space, so the comparison holds whatever parents the two nodes
  // have.
  EXPECT_LT(glm::distance(hand.position(), Act()->TyreRect->position()), 0.01f) << "at the cap";
  EXPECT_NEAR(hand.localEulerAngles().z, 270.0f, 0.01f);
  world.RunFor(0.5);
  Tap(Cap());
  // A second flow would have sent its first circle 1 s after the second tap.
  world.RunFor(1.0);
  // 1.5 s after the first tap its flow has sent the circle due at 1 s, and the next is due at 2 s.
  // A second circle here could only come from a second flow.
  EXPECT_EQ(Gun()->CricleTemplates.size(), 1u) << "the flow runs once";
  // One second for the gun and ten for the flow make 11 s from the first tap, of which 1.5 s have
  // passed.
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mEnd"); }, 11.0));
  EXPECT_EQ(world.log().Count("[bus] act 15 fuel stopped"), 1u);
  EXPECT_EQ(hand.localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(hand.localPosition(), Vec3(0, 0, 0));
  EXPECT_NEAR(hand.localEulerAngles().z, 0.0f, 0.01f);
  EXPECT_LT(glm::distance(hand.position(), home), 0.01f) << "the gun hand is back on the pump";
  // A second flow would run half a second behind the first, so its stop would be logged within
  // this second.
  world.RunFor(1.0);
  EXPECT_EQ(world.log().Count("[bus] act 15 fuel stopped"), 1u);
}

TEST_F(Act15Test, ACircleRunsAlongTheHoseEachSecondForTenSecondsAndThenTheActClosesTheVisit) {
  UntilCapLit();
  Tap(Cap());
  // Just short of the second the gun takes; the first circle then has 0.3 s to appear.
  world.RunFor(0.85);
  EXPECT_TRUE(Gun()->CricleTemplates.empty()) << "the gun goes in first, for 1 s";
  ASSERT_TRUE(world.RunUntil([&] { return !Gun()->CricleTemplates.empty(); }, 0.3));
  ASSERT_EQ(Gun()->CricleTemplates.size(), 1u);
  // This plain pointer may be used only while the list entry is still set, which is why the entry
  // is asserted again before the next use.
  engine::SceneObject* first = Gun()->CricleTemplates.front().get();
  auto* rt = first->GetComponent<engine::ui::RectTransform>();
  // The circle may already have moved for a frame when it is seen, hence the margin.
  EXPECT_LT(glm::distance(rt->anchoredPosition(), Gun()->StartPos->anchoredPosition()), 12.0f) << "from the start point";
  // Along the hose: nearly at its end just before its 5 s are up, gone after them.
  const engine::ui::LineRenderer& hose = *Gun()->LineRenderer;
  const Vec3 end = hose.WorldPosition(hose.positionCount() - 1);
  world.RunFor(4.8);
  ASSERT_TRUE(Gun()->CricleTemplates.front());
  EXPECT_LT(glm::distance(first->transform().position(), end), 15.0f);
  // Counted from the first circle, they leave at 0, 1, 2, 3 and 4 s, so at 4.8 s five have left
  // and none has reached its 5 s.
  EXPECT_EQ(Gun()->CricleTemplates.size(), 5u) << "one a second";
  EXPECT_EQ(Live(), 5u);
  world.RunFor(0.3);
  EXPECT_FALSE(Gun()->CricleTemplates.front()) << "gone 5 s after it left";
  // At 5.1 s a sixth has left and the first is gone, so the number on the hose stays at five.
  EXPECT_EQ(Live(), 5u);
  // Just before 10 s the circles of the last five seconds are on the hose; then the flow stops and they go.
  world.RunFor(3.9);
  EXPECT_EQ(Gun()->CricleTemplates.size(), 10u);
  // About 9 s after the first circle, those sent at 5, 6, 7, 8 and 9 s are left.
  EXPECT_EQ(Live(), 5u);
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[bus] act 15 fuel stopped"); }, 5.0));
  // The stop itself must not send an eleventh circle.
  EXPECT_EQ(Gun()->CricleTemplates.size(), 10u);
  // The circles are given one frame to disappear after the stop.
  world.Step();
  EXPECT_EQ(Live(), 0u);
  EXPECT_TRUE(world.log().Contains("[bus] act 15 fuel stopped after 10 circles")) << world.log().Joined();
  EXPECT_TRUE(Act()->GetNodeActive("mEnd"));
  EXPECT_EQ(Single(C::Task15JieShu), 1u);
  world.RunFor(1.8);
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls == 1; }, 1.0)) << "after the closing clip";
  EXPECT_NE(RecordFile().find(R"({"SceneID":15,"Finished":true})"), std::string::npos);
  // Two more seconds would show a second report of the visit's end.
  world.RunFor(2.0);
  EXPECT_EQ(shell->subTaskOverCalls, 1);
}

TEST_F(Act15Test, LeavingDuringTheFlowStopsItWithItsCircles) {
  UntilCapLit();
  Tap(Cap());
  // The gun takes the first second, and circles leave at 1, 2 and 3 s, so three are under way.
  world.RunFor(3.5);
  ASSERT_EQ(Live(), 3u);
  const size_t errors = Errors();
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 14; }, 3.0));
  // With the 3.5 s already played this goes beyond the 11 s at which the flow would have ended, so
  // a flow that lived on would have logged its stop by now.
  world.RunFor(8.0);
  EXPECT_EQ(Errors(), errors) << world.log().Joined();
  EXPECT_FALSE(world.log().Contains("[bus] act 15 fuel stopped"));
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  EXPECT_EQ(RecordFile().find(R"({"SceneID":15,)"), std::string::npos);
}

TEST_F(Act15Test, AHoseWithoutPointsIsLoggedAndTheActStillEnds) {
  UntilCapLit();
  // The points are taken away before the tap, so the flow starts on an empty hose.
  Gun()->LineRenderer->SetPositions({});
  Tap(Cap());
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls == 1; }, 15.0)) << world.log().Joined();
  EXPECT_TRUE(world.log().Contains("[bus] act 15 has no fuel circle or no hose"));
  EXPECT_NE(RecordFile().find(R"({"SceneID":15,"Finished":true})"), std::string::npos);
}

}  // namespace
}  // namespace orvo::bus
