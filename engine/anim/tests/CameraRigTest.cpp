// The 2D camera rig following a target inside a confiner, in a test world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/CameraRig2D.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct FakeLens : Component, ICameraLensTarget {
  CameraLens last;
  void ApplyLens(const CameraLens& lens) override { last = lens; }
  float LensAspect() const override { return 2.0f; }
};

struct Outline : Component, IConfinerShape {
  std::vector<Vec2> ConfinerPolygon() const override { return {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}; }
};

class CameraRigTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    cameraObject = world.Create("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    lens = cameraObject->AddComponent<FakeLens>();
    target = world.Create("Hero");
    rig = world.CreateWith<CameraRig2D>("Rig");
    rig->camera = cameraObject;
    rig->follow = target;
    rig->lens.orthographicSize = 3.0f;  // the view is 12 x 6 with the lens's aspect of 2
  }
  SceneObject* cameraObject = nullptr;
  FakeLens* lens = nullptr;
  SceneObject* target = nullptr;
  CameraRig2D* rig = nullptr;
};

// An L-shaped level: bounds x -20..20, y -10..10.
const std::vector<Vec2> kLevel = {{-20, -10}, {20, -10}, {20, 0}, {0, 0}, {0, 10}, {-20, 10}};

TEST_F(CameraRigTest, FollowingInsideAConfinerNeverShowsOutsideItsBounds) {
  rig->confinerPoints = kLevel;
  rig->damping = {0.4f, 0.2f};
  for (int frame = 0; frame < 240; ++frame) {
    // The hero runs a wide loop that leaves the level on every side.
    const float a = static_cast<float>(frame) * 0.05f;
    target->transform().SetPosition({30.0f * std::cos(a), 16.0f * std::sin(a * 1.3f), 0.0f});
    world.Step();
    const Rect view = rig->ViewRect();
    ASSERT_GE(view.xMin(), -20.0f - 1e-4f) << "frame " << frame;
    ASSERT_LE(view.xMax(), 20.0f + 1e-4f) << "frame " << frame;
    ASSERT_GE(view.yMin(), -10.0f - 1e-4f) << "frame " << frame;
    ASSERT_LE(view.yMax(), 10.0f + 1e-4f) << "frame " << frame;
    ASSERT_FLOAT_EQ(cameraObject->transform().position().z, -10.0f);
  }
  // Where the level leaves room, it settles on the target.
  target->transform().SetPosition({-10, 3, 0});
  world.RunFor(2.0);
  EXPECT_NEAR(cameraObject->transform().position().x, -10.0f, 1e-3f);
  EXPECT_NEAR(cameraObject->transform().position().y, 3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(lens->last.orthographicSize, 3.0f);
}

TEST_F(CameraRigTest, SnapsWithoutDampingEasesWithItAndTakesAShapeProvider) {
  target->transform().SetPosition({4, 1, 0});
  world.Step();
  EXPECT_EQ(Vec2(cameraObject->transform().position()), Vec2(4, 1));

  rig->damping = {0.5f, 0.5f};
  target->transform().SetPosition({8, 1, 0});
  world.Step();
  const float x = cameraObject->transform().position().x;
  EXPECT_GT(x, 4.0f);
  EXPECT_LT(x, 8.0f);
  world.RunFor(1.0);
  EXPECT_NEAR(cameraObject->transform().position().x, 8.0f, 0.05f);

  // A shape component bounds the view instead of the points: x within -10 + 6 .. 10 - 6.
  rig->confinerShape = world.Create("Bounds")->AddComponent<Outline>();
  rig->damping = {0.0f, 0.0f};
  world.Step();
  EXPECT_FLOAT_EQ(cameraObject->transform().position().x, 4.0f);
  // Without a target the rig holds still, still confined.
  rig->follow = nullptr;
  rig->transform().SetPosition({-50, 50, 0});
  world.Step();
  EXPECT_EQ(Vec2(cameraObject->transform().position()), Vec2(-4, 2));
}

}  // namespace
