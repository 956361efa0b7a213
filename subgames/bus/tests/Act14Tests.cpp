// Act 14 on the shipped content: the clock lit at nine and the cab's clock light put out, then the row
// of faces completed with the one right face; wrong drops, the hint hand, the lock while an answer is
// given and for good after the right one, and a scene without a cab view beside it.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act14/Task14Page.h"
#include "subgames/bus/shell/CabControl.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;
using engine::Vec2;

// Plays act 14 from its opening to its record by simulated drags and world time, and judges it by
// node states, sound counts, the log and the record file. Scene one runs by itself, so its tests
// only wait and look; scene two needs input, and UntilFaces leads there before Drop releases a
// face at a screen point. The helpers look the page and its nodes up again on each call, so they
// need the act's page open. Sound counts add up over a test, so repeated steps compare them with a
// value taken just before.
class Act14Test : public testing::BusVisit {
 protected:
  Task14Page* Act() const { return Page<Task14Page>(); }
  Task14Game1* One() const { return Act()->Game1; }
  Task14Game2* Two() const { return Act()->Game2; }
  Task14Game2DragItem* Face(const std::string& name) const {
    return Node(Act(), "mGame2/Candidates/Candidate" + name)->GetComponent<Task14Game2DragItem>();
  }
  Task14Game2ResponseItem* Gap() const { return Node(Act(), "mGame2/Gap")->GetComponent<Task14Game2ResponseItem>(); }
  // Looks at each object's own active flag; the face counts as placed when none of them is off. An
  // empty list would also give true.
  bool Placed() const {
    for (const auto& shown : Gap()->SuccObj)
      if (!shown->activeSelf()) return false;
    return true;
  }
  // Asks all four faces, because the lock has to hold for the whole row and not just for the face
  // last dropped.
  bool AnyDraggable() const {
    for (const char* name : {"Three", "Nine", "Eleven", "HalfPastNine"})
      if (Face(name)->Draggable()) return true;
    return false;
  }
  // The clock light of the cab this visit drew.
  engine::SceneObject* CabLight() const {
    // The index counts from 0 and the node names from 1, so index 2 leads to "Cab3".
    const int cab = OrvoFramework::GameMain::DataModel()->GetGlobalControl<CabDataModel>()->GetCabIndex();
    return Node(Act(), "DefaultCab/Cab" + std::to_string(cab + 1) + "/CabArea/Cab/TimeBG/TimeLight");
  }
  // A failed ASSERT here leaves only this helper, and the calling test runs on.
  void UntilFaces() {
    EnterAndOpen(14, 13);
    // The null check comes first, since Face looks below mGame2. The 20 s have to cover the whole
    // of scene one.
    ASSERT_TRUE(world.RunUntil([&] { return Two() != nullptr && Face("Nine")->Draggable(); }, 20.0))
        << world.log().Joined();
  }
  void Drop(const std::string& face, Vec2 at) { DragAlong(ScreenOf(*Face(face)->sceneObject()), {at}); }
  Vec2 GapAt() const { return ScreenOf(*Gap()->sceneObject()); }
};

TEST_F(Act14Test, SceneOneLightsTheClockForThreeSecondsThenPutsItAndTheCabsClockLightOut) {
  EnterAndOpen(14, 13);
  // The waits below are counted from the moment the light comes on, whatever the narration took.
  ASSERT_TRUE(world.RunUntil([&] { return One()->ClockLight->activeSelf(); }, 10.0)) << world.log().Joined();
  EXPECT_EQ(Single(C::Task14KaiChangBai), 1u);
  EXPECT_EQ(Single(C::Task14JiuDian), 1u);
  ASSERT_NE(CabLight(), nullptr);
  // Checked through the hierarchy, so a lit light under a hidden parent would fail here.
  EXPECT_TRUE(CabLight()->activeInHierarchy()) << "the cab's clock is lit until nine";
  EXPECT_EQ(One()->NumLight.get(), CabLight());
  // 2.9 s and then 0.2 s close in on the three seconds: still lit at 2.9 s, out by 3.1 s.
  world.RunFor(2.9);
  EXPECT_TRUE(One()->ClockLight->activeSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(One()->ClockLight->activeSelf());
  // The light's own flag is read here. Together with the next check it shows that the light itself
  // was put out and not a parent of it.
  EXPECT_FALSE(CabLight()->activeSelf()) << "the visit's cab light goes out";
  EXPECT_TRUE(Node(Act(), "DefaultCab")->activeInHierarchy()) << "the cab itself stays";
  // This reaches 4.9 s after the light came on, and the scene has to end by 5.2 s, so about two
  // seconds pass between the clock going out and the end.
  world.RunFor(1.8);
  EXPECT_FALSE(One()->GameEnd);
  ASSERT_TRUE(world.RunUntil([&] { return One()->GameEnd; }, 0.3));
  // Two frames let the page act on the end of the scene before its node is checked.
  world.Step(2);
  EXPECT_FALSE(Act()->GetNodeActive("mGame1"));
  // 0.3 s and then 0.2 s more enclose the pause: scene two is still hidden at the first check and
  // shown at the second.
  world.RunFor(0.3);
  EXPECT_FALSE(Act()->GetNodeActive("mGame2")) << "half a second between the scenes";
  world.RunFor(0.2);
  EXPECT_TRUE(Act()->GetNodeActive("mGame2"));
}

TEST_F(Act14Test, WithoutACabViewBesideTheClockTheMissingLightIsLoggedOnceAndTheSceneStillEnds) {
  EnterAndOpen(14, 13);
  // During the opening narration the cab view goes away from beside the clock.
  Node(Act(), "DefaultCab")->SetName("SomeOtherView");
  ASSERT_TRUE(world.RunUntil([&] { return One()->GameEnd; }, 15.0)) << world.log().Joined();
  // The page was already open when the view was renamed, so an empty reference shows that the
  // light is looked up later than that, by the view's name.
  EXPECT_FALSE(One()->NumLight);
  EXPECT_EQ(world.log().Count("[bus] act 14 finds no cab clock light"), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mGame2"); }, 2.0));
}

TEST_F(Act14Test, OnlyTheRightFaceOnTheGapCompletesTheRowAndAfterItNoFaceMovesAgain) {
  UntilFaces();
  EXPECT_TRUE(Two()->guideDragObj->activeSelf());
  // One wrong release: the trace label, the face to drag, and whether it goes to the gap or beside
  // its own place.
  struct Row {
    const char* what;
    const char* face;
    bool onGap;
  };
  // The first row has the right face in the wrong place and the others a wrong face in the right
  // place, so each condition is tested apart from the other.
  const Row wrongs[] = {{"the right face off the gap", "Nine", false},
                        {"a wrong face on the gap", "Three", true},
                        {"half past nine on the gap", "HalfPastNine", true}};
  for (const Row& row : wrongs) {
    SCOPED_TRACE(row.what);
    // The row before leaves the faces locked until its hint is over, and a drag begun earlier
    // would be ignored.
    ASSERT_TRUE(world.RunUntil([&] { return Face(row.face)->Draggable(); }, 3.0));
    // Taken anew for each row, because the counts keep growing through the loop.
    const size_t errors = Multiple(C::CommonError);
    const size_t hints = Single(C::CommonZaiXCiangXiangBa);
    const Vec2 home = Face(row.face)->StartPos;
    Drop(row.face, row.onGap ? GapAt() : ScreenOf(*Face(row.face)->sceneObject()) + Vec2(0, -200));
    EXPECT_EQ(Multiple(C::CommonError), errors + 1);
    EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
    EXPECT_TRUE(Face(row.face)->errorAnimator->GetCurrentAnimatorStateInfo(0).IsName("Shake")) << "it shakes";
    EXPECT_EQ(Face(row.face)->m_rt->anchoredPosition(), home);
    EXPECT_FALSE(Placed());
    EXPECT_FALSE(Two()->guideDragObj->activeSelf()) << "the hint hand goes at the first release and stays away";
    // While the hint plays (1 s) nothing can be picked up: the right face on the gap does nothing.
    EXPECT_FALSE(AnyDraggable());
    // A correct drop made too early must leave no trace: the gap stays empty and the error count
    // stays at errors + 1.
    Drop("Nine", GapAt());
    EXPECT_FALSE(Placed());
    EXPECT_EQ(Multiple(C::CommonError), errors + 1);
  }
  // Three rows made six drags, but the three made under the lock are not counted.
  EXPECT_EQ(Two()->_count, 3);
  ASSERT_TRUE(world.RunUntil([&] { return Face("Nine")->Draggable(); }, 3.0));
  Drop("Nine", GapAt());
  EXPECT_TRUE(Placed());
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
  EXPECT_EQ(Single(C::CommonTaiBangLa), 1u);
  EXPECT_TRUE(Two()->SmallBoomStarSkeletonControl->sceneObject()->activeSelf());
  // The right drop counts as well, which takes the count from 3 to 4.
  EXPECT_EQ(Two()->_count, 4);
  // Nothing moves again, even were dragging freed.
  BusTaskPage::Publish(Task14Game2BusyEvent::Create(false));
  // One frame passes, so that a face set free by the event would show it.
  world.Step();
  EXPECT_FALSE(AnyDraggable());
  // The praise (3 s), then the cheering, then the scene ends and the act 1.5 s later.
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task14JieShu) == 1; }, 3.5));
  EXPECT_FALSE(AnyDraggable()) << "nor during the closing narration";
  ASSERT_TRUE(world.RunUntil([&] { return Two()->GameEnd; }, 2.5));
  // Nothing is recorded 1.3 s after the scene's end, and the next act has to follow within another
  // second; this encloses the 1.5 s.
  world.RunFor(1.3);
  // The search text stops after the comma, so an entry for act 14 would be found whatever its
  // Finished value.
  EXPECT_EQ(RecordFile().find(R"({"SceneID":14,)"), std::string::npos);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 15; }, 1.0));
  EXPECT_NE(RecordFile().find(R"({"SceneID":14,"Finished":true})"), std::string::npos);
}

TEST_F(Act14Test, MissingClipsDoNotStopTheAct) {
  // The clips are removed before the act opens, so no step of it finds them.
  for (const char* clip : {C::Task14KaiChangBai, C::Task14JiuDian, C::Task14GuanCha, C::Task14JieShu,
                           C::CommonZaiXCiangXiangBa, C::CommonTaiBangLa})
    RemoveClip(clip);
  UntilFaces();
  Drop("Three", GapAt());
  // With the clip the faces stay locked while it plays. Without it the lock still has to open, or
  // the act would stand still after the first mistake.
  ASSERT_TRUE(world.RunUntil([&] { return Face("Nine")->Draggable(); }, 1.0)) << "freed without the hint";
  Drop("Nine", GapAt());
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 15; }, 5.0)) << world.log().Joined();
  EXPECT_NE(RecordFile().find(R"({"SceneID":14,"Finished":true})"), std::string::npos);
}

}  // namespace
}  // namespace orvo::bus
