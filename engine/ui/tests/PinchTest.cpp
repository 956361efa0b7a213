// Two fingers scale only the item under them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Gestures.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Plays two-finger input over two images that both carry a pinch gesture, then reads their scales.
// The first pinch lands on the left image and the second in the gap between them, so the second
// must leave the scales as the first left them.
TEST(Pinch, ScalesOnlyTheItemUnderTheFingers) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  Image* left = AddImage(&canvas->object(), "Left", {400, 500}, {300, 300});
  Image* right = AddImage(&canvas->object(), "Right", {1400, 500}, {300, 300});
  auto* pinchLeft = left->object().AddComponent<PinchScaleGesture>();
  auto* pinchRight = right->object().AddComponent<PinchScaleGesture>();
  (void)pinchLeft;
  (void)pinchRight;
  InputInjector in;
  in.Press({350, 500}, 1);
  in.Press({450, 500}, 2);
  in.Move({300, 500}, 1);
  // The fingers go from 100 to 200 apart around the same midpoint, x 400, so the scale becomes 200
  // / 100 = 2.
  in.Move({500, 500}, 2);
  world.Step(6);
  EXPECT_NEAR(left->transform().localScale().x, 2.0f, 1e-3);
  EXPECT_NEAR(right->transform().localScale().x, 1.0f, 1e-6);
  // Both fingers are lifted and the world stepped before ids 1 and 2 are pressed again.
  in.Release({300, 500}, 1);
  in.Release({500, 500}, 2);
  world.Step(3);
  // Fingers landing between the items scale neither.
  in.Press({850, 500}, 1);
  in.Press({950, 500}, 2);
  in.Move({800, 500}, 1);
  in.Move({1000, 500}, 2);
  world.Step(6);
  EXPECT_NEAR(left->transform().localScale().x, 2.0f, 1e-3);
  EXPECT_NEAR(right->transform().localScale().x, 1.0f, 1e-6);
}

}  // namespace
