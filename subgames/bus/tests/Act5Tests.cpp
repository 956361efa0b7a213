// Act 5 on the shipped content: the bus's parts dragged onto the places bearing their names, the drag
// piece's guards, the seven right drops and the end of the act.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "subgames/bus/act5/Task5Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// Plays act 5 by dragging on the screen. Each part in DragItems points through Posobj to its own
// place in ResponseItems, but a drop is judged by name, so the two wheels can take each other's
// place. Drags go by screen positions, which are read afresh for each drop.
class Act5Test : public testing::BusVisit {
 protected:
  Task5Page* Act() const { return Page<Task5Page>(); }

  void OpenActFive() {
    EnterAndOpen(5, 4);
  }
  void UntilFree() {
    OpenActFive();
    // The first part stands for the tray: once it can be dragged, the tests take the parts as
    // free.
    ASSERT_TRUE(world.RunUntil([&] { return Act()->DragItems.front()->isDrag; }, 10.0)) << world.log().Joined();
  }
  // The part of the tray for this place (the first unplaced one when two share its name).
  Taskt5DragItem* PartFor(size_t place) const {
    // Compares the places themselves and not their names, so each wheel place gives its own wheel,
    // whether or not that wheel has been placed. The result is null when no part points to the
    // place.
    Task5ResponseItem* target = Act()->ResponseItems.at(place).get();
    for (const auto& part : Act()->DragItems)
      if (part->Posobj.get() == target) return part.get();
    return nullptr;
  }
  Task5ResponseItem* Place(size_t i) const { return Act()->ResponseItems.at(i).get(); }
  static const std::string& Name(const engine::Component* c) { return c->sceneObject()->name(); }
  engine::Vec2 At(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
  // Starts from where the part is now, so a part that went back to the tray can be dropped again.
  void Drop(Taskt5DragItem* part, engine::Vec2 to) { DragAlong(At(part), {to}); }
  float Alpha(Taskt5DragItem* part) const { return part->Group->alpha; }
  // The places bearing the name of place 5 (the two wheels).
  static constexpr size_t kFrontWheel = 5;
  static constexpr size_t kBackWheel = 6;
};

TEST_F(Act5Test, APartHitsTheLastTouchedPlaceBearingItsName) {
  UntilFree();
  Taskt5DragItem* wheel = PartFor(kFrontWheel);
  Task5ResponseItem* body = Place(0);
  Task5ResponseItem* front = Place(kFrontWheel);
  Task5ResponseItem* back = Place(kBackWheel);
  ASSERT_EQ(Name(front), Name(back));
  // Places in the order they were touched, and the one the part should hit.
  struct Row {
    const char* what;
    std::vector<Task5ResponseItem*> touched;
    Task5ResponseItem* hit;
  };
  const std::vector<Row> rows = {
      {"no place", {}, nullptr},
      {"another name", {body}, nullptr},
      {"its name among others", {body, back, body}, back},
      {"both of its name", {front, body, back}, back},
      {"both of its name, the other last", {back, front}, front},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    wheel->TriggrtObjs.clear();
    // Fills the list by hand, because a real drag would not give full control over the order of
    // the touches.
    for (auto* place : row.touched) wheel->TriggrtObjs.emplace_back(place);
    // The order decides between places of the same name, and other names are passed over: body,
    // back, body still hits back although body was touched last.
    EXPECT_EQ(wheel->CheckEquals(), row.hit);
  }
  // Takes the made-up touches off the part again before the fixture is torn down.
  wheel->TriggrtObjs.clear();
}

TEST_F(Act5Test, ADropAnswersWithTheErrorClipOrShowsThePartOnItsPlaces) {
  UntilFree();
  Taskt5DragItem* door = PartFor(2);
  const engine::Vec2 home = At(door);

  // Off every place: back in the tray with the error clip, and free at once.
  Drop(door, {960.0f, 560.0f});
  EXPECT_EQ(Single(C::CommonError), 1u);
  EXPECT_TRUE(world.log().Contains("TriggerObj :null"));
  // Half a unit of slack for rounding on the way back to the tray.
  EXPECT_LT(glm::distance(At(door), home), 0.5f);
  EXPECT_FALSE(door->IsSucc);
  EXPECT_TRUE(door->Draggable());
  EXPECT_TRUE(door->DefaultIcon->activeSelf());
  EXPECT_FALSE(door->SelectIcon->activeSelf());

  // On a place of another name: a miss.
  Drop(door, At(Place(1)));
  // The count includes the miss above. This drop could start only because that one left the part
  // free and at home.
  EXPECT_EQ(Single(C::CommonError), 2u);
  EXPECT_FALSE(Place(1)->Shown());

  // On its own place: shown there, the part leaves the tray.
  Drop(door, At(Place(2)));
  EXPECT_EQ(Single(C::CommonSucc), 1u);
  EXPECT_TRUE(door->IsSucc);
  EXPECT_TRUE(Place(2)->Shown());
  // The part is hidden through its group's alpha.
  EXPECT_EQ(Alpha(door), 0.0f);
  EXPECT_TRUE(Place(2)->patSysObj->activeSelf()) << "the sparkle";
  world.RunFor(2.1);
  EXPECT_FALSE(Place(2)->patSysObj->activeSelf()) << "for 2 s";

  // A wheel dropped on the wheel place that is not its own: both wheels' places show a wheel.
  Taskt5DragItem* wheel = PartFor(kFrontWheel);
  Drop(wheel, At(Place(kBackWheel)));
  EXPECT_TRUE(wheel->IsSucc);
  EXPECT_TRUE(Place(kBackWheel)->Shown());
  // The wheel fills its own place as well as the one it was dropped on.
  EXPECT_TRUE(Place(kFrontWheel)->Shown());
}

TEST_F(Act5Test, ThePieceIgnoresDragsWhileBusyPlacedOrNotYetFreed) {
  // Each setUp runs with the act open and brings the part into the state that must refuse a drag.
  struct Row {
    const char* what;
    std::function<void(Taskt5DragItem*)> setUp;
  };
  const std::vector<Row> rows = {
      {"not yet freed", [](Taskt5DragItem*) {}},
      {"busy",
       [this](Taskt5DragItem* part) {
         // Without this wait the part would refuse the drag for not being free yet, and the row
         // would prove nothing about the busy state.
         ASSERT_TRUE(world.RunUntil([&] { return part->isDrag; }, 10.0));
         BusTaskPage::Publish(Task5DragBusyEvent::Create(true));
       }},
      {"placed",
       [this](Taskt5DragItem* part) {
         ASSERT_TRUE(world.RunUntil([&] { return part->isDrag; }, 10.0));
         Drop(part, At(part->Posobj.get()));
         ASSERT_TRUE(part->IsSucc);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OpenActFive();
    Settle();
    Taskt5DragItem* part = PartFor(1);
    row.setUp(part);
    // Counted after setUp, because the placed row has itself played the select and success clips.
    const size_t select = Multiple(C::CommonSelect);
    const size_t answers = Single(C::CommonSucc) + Single(C::CommonError);
    const engine::Vec2 home = At(part);
    input.Press(home);
    // Ten moves end at (300, 200) from the start, the point where the press is then released. That
    // is far enough for a free part to follow visibly.
    for (int f = 1; f <= 10; ++f) input.Move(home + engine::Vec2(30.0f * f, 20.0f * f));
    world.Step(2);
    EXPECT_LT(glm::distance(At(part), home), 0.5f) << "no move";
    input.Release(home + engine::Vec2(300.0f, 200.0f));
    // The input is worked off over several frames, so the checks wait until none is left.
    world.RunUntil([&] { return input.Idle(); }, 5.0);
    world.Step(2);
    EXPECT_EQ(Multiple(C::CommonSelect), select) << "no sound";
    EXPECT_EQ(Single(C::CommonSucc) + Single(C::CommonError), answers) << "no answer";
    // Every row needs a newly opened act, or a part placed or made busy here would carry over.
    Leave();
    world.Step(2);
  }
}

TEST_F(Act5Test, SevenRightDropsEachCountAfterTheirClipAndTheActEndsOnceSixSecondsLater) {
  UntilFree();
  EXPECT_EQ(Multiple(C::CommonSelect), 0u);
  for (size_t place = 0; place < 7; ++place) {
    SCOPED_TRACE(place);
    const int before = Act()->CurrentCount;
    Taskt5DragItem* part = PartFor(place);
    Drop(part, At(Place(place)));
    ASSERT_TRUE(part->IsSucc);
    // Every drop is right the first time, so pick-ups and places rise together.
    EXPECT_EQ(Multiple(C::CommonSelect), place + 1) << "picked up with the select clip";
    // Drops come 0.5 s apart, so the count trails by the success clip's second.
    EXPECT_LE(Act()->CurrentCount, before + 1);
  }
  // The part is placed at once, but the count rises only when its clip is over, so the seventh is
  // still missing here.
  EXPECT_LT(Act()->CurrentCount, 7) << "the last drop counts after its clip";
  ASSERT_TRUE(world.RunUntil([&] { return Act()->CurrentCount == 7; }, 3.0));
  Settle();
  EXPECT_TRUE(Act()->GetNodeActive("mEnd"));
  EXPECT_EQ(Single(C::Task5ZuZhuangWanCheng), 1u);
  EXPECT_EQ(Multiple(C::CommonBuLing), 1u);
  // Stops just short of the 6 s ending, so that the check below finds no record yet.
  world.RunFor(5.8);
  EXPECT_EQ(RecordFile().find(R"({"SceneID":5,)"), std::string::npos) << "not before 6 s";
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 6; }, 1.0));
  EXPECT_NE(RecordFile().find(R"({"SceneID":5,"Finished":true})"), std::string::npos);
  EXPECT_EQ(Single(C::Task5ZuZhuangWanCheng), 1u) << "the end runs once";
}

TEST_F(Act5Test, LeavingBeforeTheEndHasRunItsSixSecondsRecordsNothing) {
  UntilFree();
  for (size_t place = 0; place < 7; ++place) Drop(PartFor(place), At(Place(place)));
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mEnd"); }, 3.0));
  // Half of the ending has run when the act is left.
  world.RunFor(3.0);
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 4; }, 3.0));
  // The other 3 s of the ending would be long over by now, so a timer that outlived the page would
  // have recorded the act.
  world.RunFor(8.0);
  EXPECT_EQ(RecordFile().find(R"({"SceneID":5,)"), std::string::npos);
  EXPECT_EQ(Nav()->CurrentProcedure, 4);
}

TEST_F(Act5Test, ARightDropWhoseClipIsMissingStillCounts) {
  RemoveClip(C::CommonSucc);
  UntilFree();
  // All seven drops go without the success clip, whose end normally raises the count.
  for (size_t place = 0; place < 7; ++place) Drop(PartFor(place), At(Place(place)));
  ASSERT_TRUE(world.RunUntil([&] { return Act()->CurrentCount == 7; }, 3.0)) << world.log().Joined();
  // Leaves room for the 6 s ending.
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 6; }, 8.0));
}

}  // namespace
}  // namespace orvo::bus
