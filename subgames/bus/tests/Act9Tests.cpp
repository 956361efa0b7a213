// Act 9 on the shipped content: a tap starts the wipers, a tap starts the deliveries, and three items
// slide along their row onto the characters they belong to, one after the other.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act9/Task9Page.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// Follows the act through its states: ReadAudio, GuideClickStart, GuideClickEnd, GuideDragStart
// and GuideDragEnd. UntilDeliveries passes them with two presses, each made once its hint state is
// reached, and DeliverItem then drags one item onto its own character. Items are addressed by
// DragID, which is also their turn.
class Act9Test : public testing::BusVisit {
 protected:
  Task9Page* Act() const { return Page<Task9Page>(); }
  Task9DragItem* Item(int id) const {
    // The node names only lead to the three candidates; DragID decides which is returned. An id
    // that none of them carries gives null, so callers keep to 0, 1 and 2.
    for (const char* name : {"Umbrella", "Raincoat", "Boots"}) {
      auto* item = Node(Act(), name)->GetComponent<Task9DragItem>();
      if (item->DragID == id) return item;
    }
    return nullptr;
  }
  Task9ResponseItem* Character(const char* name) const { return Node(Act(), name)->GetComponent<Task9ResponseItem>(); }
  void PressAnywhere() {
    // A fixed point will do, because the act takes a press anywhere. The steps let it be handled
    // before a test reads the state.
    input.Tap({200, 900});
    world.Step(3);
  }
  void UntilState(TaskState state, double seconds = 20.0) {
    ASSERT_TRUE(world.RunUntil([&] { return Act()->State() == state; }, seconds)) << world.log().Joined();
  }
  // Up to the deliveries: item 0 can be dragged.
  void UntilDeliveries() {
    EnterAndOpen(9, 8);
    UntilState(TaskState::GuideClickStart);
    PressAnywhere();
    // The second press counts only from this state on. Made while the wipers run it would be
    // ignored, and the item would stay locked.
    UntilState(TaskState::GuideDragStart);
    PressAnywhere();
    ASSERT_TRUE(Item(0)->Draggable());
  }
  void DeliverItem(int id) {
    Task9DragItem* item = Item(id);
    // Waits for the item's turn, so a test can deliver 0, 1 and 2 in a row without waiting for the
    // clips in between. Out of order, it would run into the limit.
    ASSERT_TRUE(world.RunUntil([&] { return item->Draggable(); }, 20.0)) << id;
    DragAlong(ScreenOf(*item->sceneObject()), {ScreenOf(*item->Posobj->sceneObject())});
    ASSERT_TRUE(item->IsSucc) << id;
  }
  float Alpha(const Task9DragItem* item) const { return item->CanvasGroup->alpha; }
};

TEST_F(Act9Test, PressesCountOnlyOnceTheTapHintIsShownAndAgainOnceTheDragHintIsShown) {
  EnterAndOpen(9, 8);
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task9Rain) == 1; }, 10.0));
  PressAnywhere();
  EXPECT_EQ(Act()->State(), TaskState::ReadAudio) << "during the narration";
  UntilState(TaskState::GuideClickStart);
  EXPECT_TRUE(Act()->GetNodeActive("mHintClickBoyHand"));
  PressAnywhere();
  // The state changes with the press itself, not when the wipers finish, and this is what shuts
  // out the presses that follow.
  EXPECT_EQ(Act()->State(), TaskState::GuideClickEnd);
  EXPECT_FALSE(Act()->GetNodeActive("mHintClickBoyHand"));
  PressAnywhere();
  EXPECT_EQ(Act()->State(), TaskState::GuideClickEnd) << "ignored while the wipers run";
  EXPECT_TRUE(Act()->GetNodeActive("mYu"));
  world.RunFor(2.0);
  EXPECT_FALSE(Act()->GetNodeActive("mYu")) << "wiped away after 2 s";
  EXPECT_TRUE(Act()->GetNodeActive("mLine"));
  PressAnywhere();
  UntilState(TaskState::GuideDragStart);
  // Four presses have been made so far: one during the narration, one at the tap hint and two
  // after it. Just the one at the hint has started the wipers.
  EXPECT_EQ(Single(C::Task9Clear), 1u) << "one press, one run of the wipers";
  EXPECT_TRUE(Act()->GetNodeActive("mDragHand"));
  EXPECT_FALSE(Item(0)->Draggable()) << "not before the press that starts the deliveries";
  PressAnywhere();
  EXPECT_EQ(Act()->State(), TaskState::GuideDragEnd);
  EXPECT_FALSE(Act()->GetNodeActive("mDragHand"));
  EXPECT_TRUE(Item(0)->Draggable());
  // GuideDragEnd is where the presses stop mattering; from here on the act is moved by drags.
  PressAnywhere();
  EXPECT_EQ(Act()->State(), TaskState::GuideDragEnd);
}

TEST_F(Act9Test, ItemsAreEnabledInTheirTurnOnlyAfterTheClipsBeforeIt) {
  UntilDeliveries();
  EXPECT_FALSE(Item(1)->Draggable());
  EXPECT_FALSE(Item(2)->Draggable());
  // An enabling for another number changes nothing.
  BusTaskPage::Publish(Task9DragIDBusyEvent::Create(true, 7));
  // The event enables number 7, while the three items carry 0, 1 and 2. An item that ignored the
  // number would be unlocked here, out of its turn.
  EXPECT_FALSE(Item(1)->Draggable() || Item(2)->Draggable());
  DeliverItem(0);
  EXPECT_FALSE(Item(1)->Draggable()) << "the praise and the call for the girl in yellow come first";
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task9Yellow) == 1; }, 5.0));
  EXPECT_FALSE(Item(1)->Draggable());
  // The call had only just begun at the check above. The item is still locked then and free 2.1 s
  // later, so its turn comes after the call and not with it.
  world.RunFor(2.1);
  EXPECT_TRUE(Item(1)->Draggable());
  EXPECT_FALSE(Item(2)->Draggable());
  DeliverItem(1);
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task9Uncle) == 1; }, 5.0));
  EXPECT_FALSE(Item(2)->Draggable());
  DeliverItem(2);
  // The last praise (2 s), 1 s, then act 9 is recorded and act 10 is next.
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task9PraiseAgain) == 1; }, 5.0));
  // Counted from the start of the last praise: 2.8 s is short of the 2 s + 1 s, and 3.2 s is past
  // it, so the act must change between the two checks.
  world.RunFor(2.8);
  EXPECT_EQ(Nav()->CurrentProcedure, 9);
  world.RunFor(0.4);
  EXPECT_EQ(Nav()->CurrentProcedure, 10);
  EXPECT_NE(RecordFile().find(R"({"SceneID":9,"Finished":true})"), std::string::npos);
}

TEST_F(Act9Test, AnItemSlidesAlongItsRowAndADropOffItsCharacterReturnsItHomeSilently) {
  UntilDeliveries();
  Task9DragItem* umbrella = Item(0);
  const engine::Vec2 home = umbrella->m_rt->anchoredPosition();
  const float height = umbrella->transform().position().y;
  const engine::Vec2 from = ScreenOf(*umbrella->sceneObject());
  // The finger goes up and right; the item only right.
  input.Press(from);
  // Ten moves lead to 300 right and 250 up, the same point at which the finger lets go below, so
  // the release adds no movement of its own.
  for (int f = 1; f <= 10; ++f) input.Move(from + engine::Vec2(30.0f * f, 25.0f * f));
  // The moves are worked off over several steps. Reading the position before the input is idle
  // would catch the item halfway.
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 5.0));
  world.Step(2);
  EXPECT_NEAR(umbrella->transform().position().y, height, 0.01f);
  EXPECT_GT(umbrella->m_rt->anchoredPosition().x, home.x + 100.0f);
  input.Release(from + engine::Vec2(300.0f, 250.0f));
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 5.0));
  world.Step(2);
  // Compared exactly: the item must be put back on its old position, not merely near it, or
  // repeated drags would let it wander along the row.
  EXPECT_EQ(umbrella->m_rt->anchoredPosition(), home);
  // On another character (the uncle and the girl in yellow stand between) and in the empty row: silent.
  const size_t errors = Multiple(C::CommonError);
  // Both counts are taken once before the loop and compared after it, so a sound caused by either
  // of the two drops would show.
  const size_t successes = Multiple(C::CommonSucc);
  for (const char* other : {"Uncle", "YellowGirl"}) {
    SCOPED_TRACE(other);
    DragAlong(ScreenOf(*umbrella->sceneObject()), {ScreenOf(*Character(other)->sceneObject())});
    EXPECT_EQ(umbrella->m_rt->anchoredPosition(), home);
    EXPECT_FALSE(umbrella->IsSucc);
    EXPECT_FLOAT_EQ(Alpha(umbrella), 1.0f);
    // BuKaiXin still showing means that the character did not react; a delivery swaps it for
    // KaiXin.
    EXPECT_TRUE(Character(other)->BuKaiXin->activeSelf());
  }
  EXPECT_EQ(Multiple(C::CommonError), errors);
  EXPECT_EQ(Multiple(C::CommonSucc), successes);
  EXPECT_FALSE(Act()->ID0Finish);
  EXPECT_TRUE(umbrella->Draggable());
}

TEST_F(Act9Test, ADeliveredItemCheersItsCharacterAndGoesWhileItsSoundPlaysToTheEnd) {
  UntilDeliveries();
  Task9DragItem* umbrella = Item(0);
  // Taken from the item's own link and not by name, so the checks below look at the very character
  // the delivery is judged against.
  Task9ResponseItem* granny = umbrella->Posobj.get();
  DeliverItem(0);
  EXPECT_FALSE(umbrella->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(umbrella), 0.0f);
  EXPECT_TRUE(granny->KaiXin->activeSelf());
  EXPECT_FALSE(granny->BuKaiXin->activeSelf());
  EXPECT_TRUE(granny->San->activeSelf());
  EXPECT_TRUE(Act()->ID0Finish);
  // The success sound started although its item is gone, and it plays its whole second.
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::CommonSucc) == 1; }, 1.0));
  // A clip that is cut off logs "stopped" and one that plays out logs "ended". The item is
  // inactive by now, so its sound must not depend on the item staying active. The 1.1 s below
  // cover the clip's whole second.
  EXPECT_FALSE(world.log().Contains("[audio] stopped " + testing::ClipName(C::CommonSucc)));
  world.RunFor(1.1);
  EXPECT_TRUE(world.log().Contains("[audio] ended " + testing::ClipName(C::CommonSucc)));
  // A delivered item takes no drag.
  DragAlong(ScreenOf(*umbrella->sceneObject()), {ScreenOf(*granny->sceneObject())});
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
}

TEST_F(Act9Test, ADropOnALookalikeOfItsCharacterAnswersWrongAndLeavesTheItemVisible) {
  UntilDeliveries();
  Task9DragItem* umbrella = Item(0);
  // Another character carrying the name of the umbrella's own: the drop counts as touched, but not as hers.
  Task9ResponseItem* lookalike = Character("Uncle");
  // Changes the name alone; the umbrella's Posobj still points to its real character. The drop is
  // therefore recognised by name but refused by object. With a different name it would be silent,
  // as the test of the other characters shows.
  lookalike->sceneObject()->SetName("Granny");
  DragAlong(ScreenOf(*umbrella->sceneObject()), {ScreenOf(*lookalike->sceneObject())});
  EXPECT_EQ(Multiple(C::CommonError), 1u);
  EXPECT_FALSE(umbrella->IsSucc);
  EXPECT_FALSE(Act()->ID0Finish);
  EXPECT_TRUE(umbrella->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(umbrella), 1.0f) << "a failed drop leaves the item to be seen";
  EXPECT_TRUE(umbrella->Draggable());
}

TEST_F(Act9Test, MissingClipsDoNotStopTheDeliveries) {
  // Removed before the act opens, so that each step which normally follows a clip has to go on
  // without it. A step that waited for the end of a missing clip would run into one of the limits
  // below.
  for (const char* clip : {C::Task9Rain, C::Task9Clear, C::Task9Praise, C::Task9Yellow, C::Task9Uncle,
                           C::Task9PraiseAgain, C::CommonSucc})
    RemoveClip(clip);
  UntilDeliveries();
  for (int id = 0; id < 3; ++id) DeliverItem(id);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 10; }, 5.0)) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::bus
