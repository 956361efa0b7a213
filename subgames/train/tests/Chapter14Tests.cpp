// Chapter 14 on its shipped page: the zone rule over drag paths (the first zone, then the target, with
// the error zone between), a wrong drag's warning, the rescue and the end 3 s after the second; only
// the dragged animal's collider on; a rescued animal taking no drag; the idle hint; the horn and the
// light.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "subgames/train/chapter14/Chapter14.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Each test calls Open first, then plays the page through simulated touches and reads the public
// state of the level and its two animals. Sounds are checked by counting plays with Single, so a
// count carries on through the whole test.
class Chapter14Test : public testing::TrainVisit {
 protected:
  // The waits in the tests lean on these lengths. The warning and the danger voice last 1.0 s
  // each, so 1.1 s and then 1.0 s after a wrong drag carry the test past both.
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter14Task, 1.0);
    Clip(C::Chapter14Sheep, 0.5);
    Clip(C::Chapter14Forbidden, 1.0);
    Clip(C::Chapter14Danger, 1.0);
    Clip(C::SuccSound, 1.0);
    Clip(C::Chapter7Horn, 1.0);
  }
  // Fills the four pointers below, which are null until then, so it has to run before any helper
  // that takes a page or an animal.
  void Open() {
    page = OpenChapter<Chapter14MainUI>(15, 6.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    sheep = Animal("Sheep");
    rabbit = Animal("Rabbit");
    ASSERT_TRUE(sheep && rabbit);
  }
  // Gives null both when the node is missing and when it carries no drag component; Open asserts
  // on the result for both animals.
  Chapter14DragItem* Animal(const char* name) const {
    auto* node = Node(page, std::string("mMainPlay/") + name);
    return node != nullptr ? node->GetComponent<Chapter14DragItem>() : nullptr;
  }
  // Read from the live node at each call, so the page must be open.
  engine::Vec2 Zone(const char* name) const { return ScreenOf(Node(page, std::string("mMainPlay/") + name)); }
  // Over the hill, above a zone: clear of the error zone.
  engine::Vec2 Above(const char* name) const { return Zone(name) + engine::Vec2{0, 520}; }
  // Presses on the animal, moves through the points in small steps, releases at the last.
  void DragAlong(const Chapter14DragItem* animal, const std::vector<engine::Vec2>& points, bool release = true) {
    // The drag starts wherever the animal stands now, which after a wrong drag is its start
    // position again.
    engine::Vec2 at = ScreenOf(animal->sceneObject());
    input.Press(at);
    // Each leg is cut into 20 moves with one frame each: a leg of 200 px advances 10 px a frame. A
    // single jump to the end would never put the finger inside a zone that lies between.
    for (const engine::Vec2& to : points) {
      for (int f = 1; f <= 20; ++f) {
        input.Move(at + (to - at) * (static_cast<float>(f) / 20));
        world.Step();
      }
      // Moved on only after the whole leg, since the steps above interpolate from a fixed start.
      at = to;
    }
    // With release false the finger stays down so that the state in mid-drag can be checked; the
    // caller must then call input.Release itself.
    if (!release) return;
    input.Release(at);
    // Waits for the input queue to empty, then gives the page three more frames to react to the
    // release.
    world.RunUntil([&] { return input.Idle(); }, 5.0);
    world.Step(3);
  }
  // The sheep's right way: its first zone, over the hill, down into its target.
  std::vector<engine::Vec2> SheepRescue() const { return {Zone("RightZone"), Above("RightZone"), Above("LeftZone"), Zone("LeftZone")}; }
  // The mirror of the sheep's way: the rabbit's first zone is the sheep's target and the other way
  // round.
  std::vector<engine::Vec2> RabbitRescue() const { return {Zone("LeftZone"), Above("LeftZone"), Above("RightZone"), Zone("RightZone")}; }
  // Includes the voice of the opening, so the count stands at 1 when Open returns.
  size_t Hints() { return Single(C::Chapter14Task); }

  Chapter14MainUI* page = nullptr;
  Chapter14LevelPlay* play = nullptr;
  Chapter14DragItem* sheep = nullptr;
  Chapter14DragItem* rabbit = nullptr;
};

// The three wrong paths run on one page one after another, so each also shows that the drag before
// it left nothing behind. The two rescues follow, and the record is read after each.
TEST_F(Chapter14Test, AnAnimalIsSafeOnlyAfterItsFirstZoneThenItsTargetWithoutTheErrorZoneBetween) {
  Open();
  struct Case {
    const char* path;
    std::vector<engine::Vec2> points;
  };
  // Each path breaks the rule in one way: the first zone is left out, the error zone comes
  // between, or the target is never reached.
  const Case wrong[] = {
      {"straight into the target", {Zone("LeftZone")}},
      {"the first zone, across the line, the target", {Zone("RightZone"), Zone("ErrorZone"), Zone("LeftZone")}},
      {"the first zone, then back without the target", {Zone("RightZone"), Above("RightZone")}},
  };
  const engine::Vec2 start = sheep->m_rt->anchoredPosition();
  size_t warnings = 0;
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.path);
    DragAlong(sheep, c.points);
    EXPECT_FALSE(sheep->IsSucc);
    // The count is raised before the comparison, so the three cases expect 1, 2 and 3 warnings.
    EXPECT_EQ(Single(C::Chapter14Forbidden), ++warnings);
    EXPECT_TRUE(play->errorImg->activeSelf()) << "the warning picture";
    EXPECT_EQ(sheep->m_rt->anchoredPosition(), start) << "back at its start";
    EXPECT_FALSE(play->GetColliderPos(EColliderType::Error)->sceneObject()->activeSelf());
    // A contact kept from this drag would count as the first zone of the next one.
    EXPECT_EQ(sheep->triggerCount, 0);
    world.RunFor(1.1);
    EXPECT_FALSE(play->errorImg->activeSelf());
    EXPECT_EQ(Single(C::Chapter14Danger), warnings) << "after the picture";
    // Lets the danger voice of 1.0 s run out before the next drag begins.
    world.RunFor(1.0);
  }
  EXPECT_EQ(Single(C::SuccSound), 0u);

  DragAlong(sheep, SheepRescue());
  EXPECT_TRUE(sheep->IsSucc);
  EXPECT_EQ(Single(C::SuccSound), 1u);
  // The sheep turns invisible at once, but its object stays active until the success sound of 1.0
  // s has ended, as the check after 1.1 s shows.
  EXPECT_EQ(sheep->canvasGroup->alpha, 0.0f);
  EXPECT_TRUE(play->correctSheep->activeSelf());
  EXPECT_FALSE(play->correctRabbit->activeSelf());
  world.RunFor(1.1);
  EXPECT_FALSE(sheep->sceneObject()->activeSelf()) << "hidden after the success sound";
  // Longer than the 3 s between the last rescue and the end, so an empty record here means that
  // one animal is not enough.
  world.RunFor(4.0);
  EXPECT_EQ(RecordFile(), "") << "one rescue does not complete";

  // The rabbit wanders across the line after its target: still a rescue.
  std::vector<engine::Vec2> wander = RabbitRescue();
  wander.push_back(Zone("ErrorZone"));
  DragAlong(rabbit, wander);
  EXPECT_TRUE(rabbit->IsSucc);
  EXPECT_EQ(Single(C::Chapter14Forbidden), warnings);
  EXPECT_TRUE(play->correctRabbit->activeSelf());
  // Brackets the delay: nothing is recorded 2.7 s after the drag has returned, and the entry is
  // there at 3.1 s.
  world.RunFor(2.7);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.4);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":15,"Finished":true}])") << "3 s after the second rescue";
}

// The finger is held down in a zone to read the colliders and bubbles in mid-drag, then lifted to
// see them restored.
TEST_F(Chapter14Test, OnlyTheDraggedAnimalMeetsTheZonesAndARescuedOneTakesNoDrag) {
  Open();
  DragAlong(sheep, {Zone("RightZone")}, false);
  EXPECT_TRUE(play->sheepCollider->enabled());
  EXPECT_FALSE(play->rabbititCollider->enabled()) << "the other animal makes no contact";
  EXPECT_FALSE(play->sheepBubbleAnim->sceneObject()->activeSelf());
  EXPECT_TRUE(play->rabbitBubbleAnim->sceneObject()->activeSelf());
  EXPECT_EQ(Single(C::Chapter14Sheep), 1u) << "the sheep bleats when picked up";
  EXPECT_EQ(sheep->triggerCount, 1);
  EXPECT_TRUE(play->GetColliderPos(EColliderType::Error)->sceneObject()->activeSelf()) << "after the first zone";
  input.Release(Zone("RightZone"));
  world.Step(3);
  EXPECT_TRUE(play->sheepCollider->enabled() && play->rabbititCollider->enabled());
  EXPECT_TRUE(play->sheepBubbleAnim->sceneObject()->activeSelf());
  // The sheep was let go without its target, so this wait covers the warning and the danger voice
  // before the rabbit is picked up.
  world.RunFor(2.5);

  DragAlong(rabbit, {Zone("LeftZone")}, false);
  EXPECT_FALSE(play->sheepCollider->enabled());
  EXPECT_TRUE(play->rabbititCollider->enabled());
  EXPECT_EQ(Single(C::Chapter14Sheep), 1u) << "only the sheep bleats";
  input.Release(Zone("LeftZone"));
  world.RunFor(2.5);

  DragAlong(sheep, SheepRescue());
  ASSERT_TRUE(sheep->IsSucc);
  const engine::Vec2 at = sheep->m_rt->anchoredPosition();
  // Again while its success sound plays: nothing.
  DragAlong(sheep, SheepRescue());
  EXPECT_EQ(Single(C::SuccSound), 1u);
  // One bleat from the first drag and one from the rescue; the refused drag adds none.
  EXPECT_EQ(Single(C::Chapter14Sheep), 2u) << "not picked up again";
  // The finger went the full rescue way twice, yet the sheep counts once towards the two needed.
  EXPECT_EQ(play->CompleteCount, 1);
  EXPECT_EQ(sheep->m_rt->anchoredPosition(), at);
}

// The idle cycle alternates: the voice after 5 s, the bubbles 3 s later, the voice again 5 s after
// that. Counted from Open, these fall near 5, 8 and 13 s, and checks on both sides of each moment
// pin it down.
TEST_F(Chapter14Test, TheTaskComesBackEveryFiveSecondsPlusThreeWhileIdleAndADragHoldsItBack) {
  Open();
  EXPECT_EQ(Hints(), 1u) << "the opening's task voice";
  world.RunFor(4.9);
  EXPECT_EQ(Hints(), 1u);
  world.RunFor(0.2);
  EXPECT_EQ(Hints(), 2u) << "5 s of nothing";
  // Puts the bubble into another state first, so that the switch to kBubbleAnim can be seen.
  play->sheepBubbleAnim->Play("BubbleIdle");
  world.RunFor(2.9);
  EXPECT_FALSE(play->sheepBubbleAnim->GetCurrentAnimatorStateInfo(0).IsName(Chapter14LevelPlay::kBubbleAnim));
  world.RunFor(0.2);
  EXPECT_TRUE(play->sheepBubbleAnim->GetCurrentAnimatorStateInfo(0).IsName(Chapter14LevelPlay::kBubbleAnim)) << "3 s later";
  world.RunFor(4.8);
  EXPECT_EQ(Hints(), 2u);
  world.RunFor(0.3);
  EXPECT_EQ(Hints(), 3u) << "again 5 s after the bubbles";
  // A drag holds the hint back; its release starts the wait again.
  world.RunFor(3.5);  // the next wait has begun
  DragAlong(sheep, {Zone("RightZone")}, false);
  // Longer than the 5 s wait, so the voice would have come again if the drag did not hold it.
  world.RunFor(6.0);
  EXPECT_EQ(Hints(), 3u) << "not while dragging";
  input.Release(Zone("RightZone"));
  // The 5 s are measured from the release: nothing at 4.8 s, the voice by 5.1 s.
  world.RunFor(4.8);
  EXPECT_EQ(Hints(), 3u);
  world.RunFor(0.3);
  EXPECT_EQ(Hints(), 4u);
  DragAlong(sheep, SheepRescue());
  DragAlong(rabbit, RabbitRescue());
  // A snapshot, because the two drags take time themselves and the check is about what follows
  // them.
  const size_t hints = Hints();
  world.RunFor(2.5);
  EXPECT_EQ(Hints(), hints) << "none after the second rescue";
}

TEST_F(Chapter14Test, TheHornChangesTheAnimalsLookForItsLengthWithoutRestartingAndTheLightToggles) {
  Open();
  Tap(Node(page, "mMainPlay/HornBtn"));
  EXPECT_EQ(Single(C::Chapter7Horn), 1u);
  // The look does not change in the same moment as the tap; it has changed by the check 0.15 s
  // later.
  EXPECT_TRUE(play->animals[0]->isShowCommonState);
  world.RunFor(0.15);
  for (const auto& animal : play->animals) {
    EXPECT_FALSE(animal->isShowCommonState);
    EXPECT_TRUE(animal->State2->activeSelf());
  }
  Tap(Node(page, "mMainPlay/HornBtn"));
  EXPECT_EQ(Single(C::Chapter7Horn), 1u) << "not while it sounds";
  // The horn began before the refused tap, so its 1.0 s are over here and a third tap is taken.
  world.RunFor(1.0);
  EXPECT_TRUE(play->animals[1]->isShowCommonState);
  EXPECT_TRUE(play->animals[1]->State1->activeSelf());
  Tap(Node(page, "mMainPlay/HornBtn"));
  EXPECT_EQ(Single(C::Chapter7Horn), 2u);
  Tap(Node(page, "mMainPlay/LightBtn"));
  EXPECT_TRUE(play->lightEff->activeSelf());
  Tap(Node(page, "mMainPlay/LightBtn"));
  EXPECT_FALSE(play->lightEff->activeSelf());
}

}  // namespace
}  // namespace orvo::train
