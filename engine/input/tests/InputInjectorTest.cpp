/*
 * Checks the path from scheduled or queued events to the state that Input reports, on a test world
 * stepped frame by frame. The InputInjector tests schedule whole gestures, while the InputSystem
 * tests queue raw events, because only those can be marked as coming from a finger. Results are
 * read right after a step, since the down and up flags hold for a single frame.
 */
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using engine::Input;
using engine::InputInjector;

TEST(InputInjector, TapPressesThenReleasesAndAGoneInjectorFeedsNothing) {
  engine::testing::TestWorld world;
  {
    InputInjector in;
    in.Tap({100, 200});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(100, 200));
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Scheduled but never stepped, so it is still pending when the injector is destroyed at the
    // end of this scope.
    in.Press({5, 5});
  }
  world.Step(2);  // the scheduled press went with the injector
  // Tests the held state, because a press played in the first of the two frames would no longer
  // show as down after the second.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(InputInjector, DragMovesAlongThePathOverTheFrames) {
  engine::testing::TestWorld world;
  InputInjector in;
  in.Drag({{0, 0}, {100, 0}}, 4);
  world.Step();  // press
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    world.Step();
    xs.push_back(Input::mousePosition().x);
  }
  // The press used up the start point, so the first move is already a quarter of the way along.
  EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100}));
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// The first finger drives the mouse only while the emulation is on; the mouse itself always does, and
// touches are reported either way.
TEST(InputSystem, MouseEmulationFromTouchesSwitchesAtRunTime) {
  using engine::PointerEvent;
  struct Case {
    const char* name;
    bool emulate;
    bool touch;
    bool mouseDown;
  };
  const Case cases[] = {
      {"finger, emulation on", true, true, true},
      {"finger, emulation off", false, true, false},
      {"mouse, emulation off", false, false, true},
      {"mouse, emulation on", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TestWorld world;
    // Each case has its own world, so a switch made in one case doesn't carry over and emulation
    // starts out on.
    EXPECT_TRUE(Input::simulateMouseWithTouches());
    Input::SetSimulateMouseWithTouches(c.emulate);
    Input::System()->Queue({PointerEvent::Kind::Down, 0, {40, 50}, c.touch});
    world.Step();
    EXPECT_EQ(Input::GetMouseButtonDown(0), c.mouseDown);
    EXPECT_EQ(Input::GetMouseButton(0), c.mouseDown);
    EXPECT_EQ(Input::mousePosition(), c.mouseDown ? engine::Vec2(40, 50) : engine::Vec2(0, 0));
    // A mouse press counts as a touch as well, so the count is 1 in all four cases.
    EXPECT_EQ(Input::touchCount(), 1);
  }
}

TEST(InputSystem, AFingerHoldingTheButtonReleasesItAfterTheEmulationWentOff) {
  using engine::PointerEvent;
  engine::testing::TestWorld world;
  Input::System()->Queue({PointerEvent::Kind::Down, 0, {40, 50}, true});
  world.Step();
  ASSERT_TRUE(Input::GetMouseButton(0));
  // Switched while the finger is down: the button stays held until the finger's own Up arrives.
  Input::SetSimulateMouseWithTouches(false);
  Input::System()->Queue({PointerEvent::Kind::Move, 0, {60, 50}, true});
  world.Step();
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(40, 50));  // moves no longer reach the mouse
  Input::System()->Queue({PointerEvent::Kind::Up, 0, {60, 50}, true});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A new press after that release must leave the button alone, as the emulation is still off.
  Input::System()->Queue({PointerEvent::Kind::Down, 0, {70, 50}, true});
  world.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
}
