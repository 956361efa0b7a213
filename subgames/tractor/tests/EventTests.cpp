// The sub-game's events on the scene's event component: each reaches the handlers of its own class only,
// with the fields its Create was given, and goes back to the pool, so the next Create reuses it; an
// event created from the pool carries nothing of its last use.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/kernel/EventComponent.h"
#include "subgames/tractor/shell/TractorEvents.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Records what one listener receives. It has to outlive its registration, since the callbacks
// built from it hold its address, so each test removes its listeners before the Catcher goes out
// of scope.
struct Catcher {
  int calls = 0;
  OrvoFramework::EventHandlerBase* last = nullptr;
  std::function<void(OrvoFramework::EventHandlerBase&)> read;
  void On(OrvoFramework::EventHandlerBase& e) {
    ++calls;
    // Kept for comparing addresses only; once Publish returns, the event is back in the pool and
    // its fields are no longer the ones delivered.
    last = &e;
    // An empty function means count only, as for the listener on the other class in Deliver.
    if (read) read(e);
  }
};

class TractorEventTest : public testing::TractorVisit {
 protected:
  // Publishes `made` with a handler on its own class and one on `Other`: the first sees it once with the
  // fields `check` expects, the second not at all; the next Create of the class reuses the object.
  template <class E, class Other>
  void Deliver(E* made, const std::function<void(const E&)>& check, const std::function<E*()>& again) {
    // `made` was already created by the caller, but `again` is a function because its Create must
    // run after the publish: called earlier, it would find `made` still in use and get another
    // object.
    auto* events = OrvoFramework::GameMain::Event();
    ASSERT_NE(events, nullptr);
    Catcher mine, other;
    mine.read = [&](OrvoFramework::EventHandlerBase& e) {
      auto* typed = dynamic_cast<E*>(&e);
      // Inside the lambda this ends only the handler, so `check` is skipped while the rest of
      // Deliver still runs and removes the listeners.
      ASSERT_NE(typed, nullptr);
      check(*typed);
    };
    // One callback object serves both adding and removing, so RemoveListener gets the same target
    // and method that AddListener got.
    const OrvoFramework::EventObjectCallback onMine(&mine, &Catcher::On), onOther(&other, &Catcher::On);
    events->AddListener<E>(onMine);
    events->AddListener<Other>(onOther);
    events->Publish(made);
    // Checked straight after Publish with no frame stepped, so delivery has to happen within the
    // call.
    EXPECT_EQ(mine.calls, 1);
    EXPECT_EQ(mine.last, made);
    EXPECT_EQ(other.calls, 0);
    events->RemoveListener<E>(onMine);
    events->RemoveListener<Other>(onOther);
    // Compared by address: the pool must hand out the very object just published.
    E* next = again();
    EXPECT_EQ(next, made) << "published events go back to the pool";
    // This one is never published, so nothing else would return it to the pool.
    OrvoFramework::ReferencePool::Release(next);
  }
};

TEST_F(TractorEventTest, EachEventReachesItsOwnClassWithItsFieldsAndGoesBackToThePool) {
  Enter();
  // Both classes carry an IsBusy flag, so only dispatch by class keeps the second listener at zero
  // calls.
  Deliver<ReloadingMainBusyEvent, SelectModMainBusyEvent>(
      ReloadingMainBusyEvent::Create(true), [](const auto& e) { EXPECT_TRUE(e.IsBusy); },
      [] { return ReloadingMainBusyEvent::Create(false); });
  Deliver<SelectModMainBusyEvent, ReloadingMainBusyEvent>(
      SelectModMainBusyEvent::Create(true), [](const auto& e) { EXPECT_TRUE(e.IsBusy); },
      [] { return SelectModMainBusyEvent::Create(false); });
  Deliver<Task9GettingWheatBusyEvent, HayStackBusyEvent>(
      Task9GettingWheatBusyEvent::Create(true), [](const auto& e) { EXPECT_TRUE(e.IsBusy); },
      [] { return Task9GettingWheatBusyEvent::Create(false); });
  Deliver<HayStackBusyEvent, Task14WashClothesBusyEvent>(
      HayStackBusyEvent::Create(true), [](const auto& e) { EXPECT_TRUE(e.IsBusy); },
      [] { return HayStackBusyEvent::Create(false); });
  Deliver<Task14WashClothesBusyEvent, HayStackBusyEvent>(
      Task14WashClothesBusyEvent::Create(true), [](const auto& e) { EXPECT_TRUE(e.IsBusy); },
      [] { return Task14WashClothesBusyEvent::Create(false); });
  Deliver<ReloadingDragResponseEvent, SelectModDragResponseEvent>(
      ReloadingDragResponseEvent::Create(true, 2.5f),
      [](const auto& e) {
        EXPECT_TRUE(e.IsWin);
        EXPECT_FLOAT_EQ(e.WaitTime, 2.5f);
      },
      [] { return ReloadingDragResponseEvent::Create(false, 0); });
  // The one response event sent with a false IsWin, so the flag is seen to arrive both ways.
  Deliver<SelectModDragResponseEvent, Task9ResponseEvent>(
      SelectModDragResponseEvent::Create(false, 1.5f),
      [](const auto& e) {
        EXPECT_FALSE(e.IsWin);
        EXPECT_FLOAT_EQ(e.WaitTime, 1.5f);
      },
      [] { return SelectModDragResponseEvent::Create(false, 0); });
  Deliver<Task9ResponseEvent, Task14WashClothesResponseEvent>(
      Task9ResponseEvent::Create(true, 0.75f),
      [](const auto& e) {
        EXPECT_TRUE(e.IsWin);
        EXPECT_FLOAT_EQ(e.WaitTime, 0.75f);
      },
      [] { return Task9ResponseEvent::Create(false, 0); });
  Deliver<Task14WashClothesResponseEvent, ReloadingDragResponseEvent>(
      Task14WashClothesResponseEvent::Create(true, 3.0f),
      [](const auto& e) {
        EXPECT_TRUE(e.IsWin);
        EXPECT_FLOAT_EQ(e.WaitTime, 3.0f);
      },
      [] { return Task14WashClothesResponseEvent::Create(false, 0); });
  Deliver<Task12ChangeIDEvent, Task12DragEvent>(
      Task12ChangeIDEvent::Create(4), [](const auto& e) { EXPECT_EQ(e.ID, 4); },
      [] { return Task12ChangeIDEvent::Create(0); });
  // All three fields are given here, while the reuse call passes only the drag type and leaves the
  // rest to Create's defaults.
  Deliver<Task12DragEvent, Task12ChangeIDEvent>(
      Task12DragEvent::Create(DragType::EndDrag, 2.0f, true),
      [](const auto& e) {
        EXPECT_EQ(e.dragType, DragType::EndDrag);
        EXPECT_FLOAT_EQ(e.AwaitTime, 2.0f);
        EXPECT_TRUE(e.IsSuss);
      },
      [] { return Task12DragEvent::Create(DragType::StartDrag); });
  Deliver<Task13DogMoveEvent, Task13SheelMoveEvent>(
      Task13DogMoveEvent::Create(true, true),
      [](const auto& e) {
        EXPECT_TRUE(e.CanMove);
        EXPECT_TRUE(e.IsFrist);
      },
      [] { return Task13DogMoveEvent::Create(false, false); });
  Deliver<Task13SheelMoveEvent, Task13DogMoveEvent>(
      Task13SheelMoveEvent::Create(true), [](const auto& e) { EXPECT_TRUE(e.CanMove); },
      [] { return Task13SheelMoveEvent::Create(false); });
}

// A drag start taken from the pool after a successful drop must not read as a successful drop.
TEST_F(TractorEventTest, ADragEventFromThePoolCarriesNothingOfItsLastUse) {
  Enter();
  auto* events = OrvoFramework::GameMain::Event();
  Catcher seen;
  // Each starts at a value the final checks reject, so a handler that never ran cannot pass.
  DragType type = DragType::EndDrag;
  float wait = -1;
  bool succ = true;
  seen.read = [&](OrvoFramework::EventHandlerBase& e) {
    // The reference form throws on a wrong class instead of yielding null.
    auto& drag = dynamic_cast<Task12DragEvent&>(e);
    type = drag.dragType;
    wait = drag.AwaitTime;
    succ = drag.IsSuss;
  };
  const OrvoFramework::EventObjectCallback on(&seen, &Catcher::On);
  events->AddListener<Task12DragEvent>(on);
  // Leaves EndDrag, 2.0 and true in the object. It is back in the pool before the next line's
  // Create, which names only a type, so the second delivery must read Draging, 0 and false.
  events->Publish(Task12DragEvent::Create(DragType::EndDrag, 2.0f, true));
  events->Publish(Task12DragEvent::Create(DragType::Draging));
  // Shows the values below come from the second delivery, as each call overwrites them.
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(type, DragType::Draging);
  EXPECT_FLOAT_EQ(wait, 0.0f);
  EXPECT_FALSE(succ);
  events->RemoveListener<Task12DragEvent>(on);
}

}  // namespace
}  // namespace orvo::tractor
