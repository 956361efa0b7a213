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
    in.Press({5, 5});
  }
  world.Step(2);  // the scheduled press went with the injector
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
  EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100}));
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}
