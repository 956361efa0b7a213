// The gesture components driven by injected pointers through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Gestures.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

class GestureItems : public engine::testing::WorldTest {
 protected:
  void SetUp() override { canvas = MakeCanvas("Canvas"); }
  // Canvas positions and pointer positions agree in these tests, so a press at an item's centre
  // hits it.
  Image* Item(const std::string& name, Vec2 centre, Vec2 size = {100, 100}) {
    return AddImage(&canvas->object(), name, centre, size);
  }
  // Steps until every injected event has been handed out, then one frame more so that components
  // can finish reacting before the checks.
  void Run(InputInjector& in) {
    while (!in.Idle()) world.Step();
    world.Step();
  }
  Canvas* canvas = nullptr;
};

// The test world steps at 60 frames a second, so two seconds are 120 frames of holding; the press
// frame counts as the first.
TEST_F(GestureItems, LongPressFiresOnceAtTwoSecondsOfUnscaledHolding) {
  auto* press = Item("Seed", {500, 500})->object().AddComponent<LongPressGesture>();
  EXPECT_FLOAT_EQ(press->duration, 2.0f);
  int fired = 0;
  press->onLongPress.AddListener([&] { ++fired; });
  world.Step();
  // Counted in scaled time, the hold would take four times as many frames, and the check after two
  // real seconds would fail.
  Time::SetTimeScale(0.25f);  // the hold counts real time
  InputInjector in;
  in.Press({500, 500});
  // Stepping here and below adds up to the threshold.
  world.Step(59);  // 1.967 s held, counting the frame of the press
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(press->isHeld());
  world.Step();  // 2 s
  EXPECT_EQ(fired, 1);
  world.Step(90);
  EXPECT_EQ(fired, 1) << "once per press";
  in.Release({500, 500});
  world.Step();
  EXPECT_FALSE(press->isHeld());
}

// Lifting the finger and sliding off the item must each end the hold.
TEST_F(GestureItems, LongPressEndsWithoutFiringWhenTheFingerLiftsOrLeaves) {
  auto* press = Item("Seed", {500, 500})->object().AddComponent<LongPressGesture>();
  int fired = 0;
  press->onLongPress.AddListener([&] { ++fired; });
  world.Step();
  InputInjector in;
  in.Press({500, 500});
  world.Step(50);
  in.Release({500, 500});
  in.Press({500, 500});  // a fresh press starts counting again
  world.Step(50);
  EXPECT_EQ(fired, 0);
  in.Move({900, 900});  // off the item
  // By now 130 frames have run since the first press, more than a full hold needs. A count that
  // neither the lift nor the move off had ended would have fired.
  world.Step(30);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(press->isHeld());
}

// All four listeners write to one list, so the final comparison checks the order across items as
// well: the old item is deselected before the new one is selected.
TEST_F(GestureItems, SelectAndDeselectPerItem) {
  auto* a = Item("A", {300, 500})->object().AddComponent<SelectGesture>();
  auto* b = Item("B", {700, 500})->object().AddComponent<SelectGesture>();
  std::vector<std::string> events;
  a->onSelected.AddListener([&] { events.push_back("+A"); });
  a->onDeselected.AddListener([&] { events.push_back("-A"); });
  b->onSelected.AddListener([&] { events.push_back("+B"); });
  b->onDeselected.AddListener([&] { events.push_back("-B"); });
  InputInjector in;
  in.Tap({300, 500});
  Run(in);
  EXPECT_TRUE(a->isSelected());
  in.Tap({700, 500});
  Run(in);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  in.Tap({1500, 900});  // empty space
  Run(in);
  EXPECT_FALSE(b->isSelected());
  in.Tap({300, 500});
  Run(in);
  b->Deselect();  // not selected: nothing happens
  a->Deselect();
  EXPECT_FALSE(a->isSelected());
  // Deselecting through the gesture also clears the event system's own selection, so the two
  // cannot disagree.
  EXPECT_EQ(UISystem::Current()->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A", "+B", "-B", "+A", "-A"}));
}

// The finger goes down on the item's centre, so after the drag the anchored position equals the
// finger's last point, (700, 600).
TEST_F(GestureItems, FingerDragMovesTheItemWithTheFingerWhileEnabled) {
  Image* item = Item("Piece", {500, 500});
  auto* drag = item->object().AddComponent<FingerDragGesture>();
  int begins = 0, ends = 0;
  drag->onDragBegin.AddListener([&] { ++begins; });
  drag->onDragEnd.AddListener([&] { ++ends; });
  InputInjector in;
  in.Drag({{500, 500}, {700, 600}}, 10);
  Run(in);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(drag->isDragging());
  const Vec2 moved = item->rectTransform().anchoredPosition();
  EXPECT_NEAR(moved.x, 700.0f, 0.01f);
  EXPECT_NEAR(moved.y, 600.0f, 0.01f);

  // Switched off, the gesture neither moves the item nor reports a begin, though the same kind of
  // drag runs over it.
  drag->dragEnabled = false;
  in.Drag({{700, 600}, {300, 300}}, 10);
  Run(in);
  EXPECT_EQ(item->rectTransform().anchoredPosition(), moved);
  EXPECT_EQ(begins, 1);
}

TEST_F(GestureItems, TwoFingersScaleTheItemByTheirDistanceRatioWithinItsLimits) {
  Image* item = Item("Photo", {960, 540}, {400, 400});
  auto* pinch = item->object().AddComponent<PinchScaleGesture>();
  std::vector<float> reported;
  pinch->onScaleChanged.AddListener([&](float s) { reported.push_back(s); });
  world.Step();
  // Both fingers move in the same frame, as a real pinch does.
  InputSystem* input = Input::System();
  // Places two pointers, ids 1 and 2, evenly about the item's centre with the given gap. It queues
  // both events before stepping, so the gesture never sees a frame with only one finger moved.
  auto both = [&](PointerEvent::Kind kind, float gap) {
    input->Queue({kind, 1, {960 - gap / 2, 540}});
    input->Queue({kind, 2, {960 + gap / 2, 540}});
    world.Step();
  };
  // This gap of 100 is the reference for the pinch: 150 gives 1.5, 1000 would give 10 and is held
  // at 3, and 10 would give 0.1 and is held at 0.5. The z scale is left alone.
  both(PointerEvent::Kind::Down, 100);
  both(PointerEvent::Kind::Move, 150);
  EXPECT_FLOAT_EQ(item->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(item->transform().localScale().z, 1.0f);
  both(PointerEvent::Kind::Move, 1000);
  EXPECT_FLOAT_EQ(item->transform().localScale().x, 3.0f) << "maxScale";
  both(PointerEvent::Kind::Move, 10);
  EXPECT_FLOAT_EQ(item->transform().localScale().y, 0.5f) << "minScale";
  // Listeners get the scale after limiting, once per move here.
  EXPECT_EQ(reported, (std::vector<float>{1.5f, 3.0f, 0.5f}));
  pinch->scaleEnabled = false;
  both(PointerEvent::Kind::Move, 200);
  EXPECT_FLOAT_EQ(item->transform().localScale().x, 0.5f);
  // Lifting both fingers ends the old pinch, so the next press takes a new reference gap.
  both(PointerEvent::Kind::Up, 200);
  pinch->scaleEnabled = true;
  both(PointerEvent::Kind::Down, 200);  // a new pinch starts from the scale it finds
  // The gap doubles from 200 to 400 and the item stood at 0.5, so it ends at 1.0.
  both(PointerEvent::Kind::Move, 400);
  EXPECT_FLOAT_EQ(item->transform().localScale().x, 1.0f);
  both(PointerEvent::Kind::Up, 400);
}

// Each axis is limited on its own, and its two bounds may come in either order.
TEST_F(GestureItems, AnchoredPositionConstraintKeepsTheRectInsideItsBox) {
  RectTransform* rect = Place(&canvas->object(), "Knob", {0, 0}, {50, 50});
  auto* constraint = rect->object().AddComponent<AnchoredPositionConstraint>();
  constraint->min = {100, -50};
  constraint->max = {-100, 50};  // given the wrong way round: still the box -100..100
  struct Case {
    Vec2 set;
    bool x, y;
    Vec2 expected;
  };
  // With both axes on, (300, -80) becomes (100, -50). An axis that is switched off keeps the value
  // it was given, even outside the box.
  const Case cases[] = {
      {{300, -80}, true, true, {100, -50}},
      {{-300, 80}, true, true, {-100, 50}},
      {{20, 30}, true, true, {20, 30}},
      {{300, -80}, false, true, {300, -50}},
      {{300, -80}, true, false, {100, -80}},
  };
  for (const Case& c : cases) {
    constraint->constrainX = c.x;
    constraint->constrainY = c.y;
    rect->SetAnchoredPosition(c.set);
    world.Step();  // LateUpdate clamps
    EXPECT_EQ(rect->anchoredPosition(), c.expected) << c.set.x << "," << c.set.y;
  }
  constraint->constrainX = constraint->constrainY = true;
  rect->SetAnchoredPosition({500, 500});
  // No frame is stepped here, so the result can only come from this call and not from LateUpdate.
  constraint->Apply();
  EXPECT_EQ(rect->anchoredPosition(), Vec2(100, 50)) << "Apply clamps at once";
}

}  // namespace
