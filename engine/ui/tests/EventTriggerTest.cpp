/*
 * Sends taps through the input injector to an image with an event trigger and records which
 * entries are called. Each entry pairs one kind of event with a callback, and the fixture's
 * listeners write a note into a shared list. The order of the notes shows the order of dispatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

class EventTriggerTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    Canvas* canvas = MakeCanvas("Canvas");
    // The pad covers 400 to 600 on both axes, so a tap at (900, 900) misses it.
    trigger = AddImage(&canvas->object(), "Pad", {500, 500}, {200, 200})->object().AddComponent<EventTrigger>();
  }
  std::shared_ptr<EventTrigger::Entry> Add(EventTriggerType kind, const std::string& note) {
    auto entry = std::make_shared<EventTrigger::Entry>();
    entry->eventID = kind;
    entry->callback.AddListener([this, note](PointerEventData&) { heard.push_back(note); });
    trigger->triggers.push_back(entry);
    return entry;
  }
  void Tap(Vec2 at) {
    InputInjector in;
    in.Press(at);
    in.Release(at);
    while (!in.Idle()) world.Step();
    world.Step();
  }
  EventTrigger* trigger = nullptr;
  std::vector<std::string> heard;
};

TEST_F(EventTriggerTest, ATapReachesTheEntriesOfItsKindsInTheirOrderAndATapBesideReachesNone) {
  Add(EventTriggerType::PointerClick, "click 1");
  Add(EventTriggerType::PointerDown, "down");
  Add(EventTriggerType::PointerClick, "click 2");
  Add(EventTriggerType::PointerUp, "up");
  Add(EventTriggerType::Drag, "drag");
  Tap({900, 900});
  EXPECT_TRUE(heard.empty());
  Tap({500, 500});
  // The kind of event comes first and the place in the list second: "down" precedes "click 1",
  // though it was added later.
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click 1", "click 2"}));
}

TEST_F(EventTriggerTest, AListenerMayTakeItsOwnEntryOutDuringTheDispatch) {
  std::shared_ptr<EventTrigger::Entry> first = Add(EventTriggerType::PointerClick, "first");
  // The weak pointer keeps the entry from owning itself through its own callback, which would stop
  // it from ever being freed.
  first->callback.AddListener([this, entry = std::weak_ptr(first)](PointerEventData&) {
    std::erase(trigger->triggers, entry.lock());
  });
  Add(EventTriggerType::PointerClick, "second");
  Tap({500, 500});
  Tap({500, 500});
  // The first tap still reaches the second entry although the list shrinks during the dispatch.
  // The next tap finds only that one left.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second"}));
}

}  // namespace
