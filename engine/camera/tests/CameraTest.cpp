/*
 * Checks the camera's coordinate conversions, the choice of the main camera, texture bindings,
 * layer culling and the screen defaults. Each test builds its own TestWorld first, because the
 * screen values belong to the current runtime. Expected numbers follow from the default 1920 x
 * 1080 screen unless a test sets a target texture or another resolution.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Camera, OrthographicViewMapsScreenEdgesToTheViewBox) {
  engine::testing::TestWorld world;
  auto* cam = world.CreateWith<Camera>("Main Camera");
  cam->transform().SetPosition({2, 1, -10});
  cam->orthographicSize = 5;
  // 1920x1080: half height 5, half width 5 * 16/9.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {2 - 5 * 16.0f / 9.0f, -4, 0});
  // The middle pixel maps to the camera's own x and y; z is -10 + 10 = 0.
  ExpectNear(cam->ScreenToWorldPoint({960, 540, 10}), {2, 1, 0});
  ExpectNear(cam->WorldToScreenPoint({2, 6, 0}), {960, 1080, 10});
  // World z 3 lies 3 - (-10) = 13 in front of the camera.
  ExpectNear(cam->WorldToViewportPoint({2, 1, 3}), {0.5f, 0.5f, 13});
  const Ray ray = cam->ScreenPointToRay(Vec2(1920, 1080));
  ExpectNear(ray.direction, {0, 0, 1});
  // The top edge of the view is at y = 1 + 5 = 6.
  EXPECT_NEAR(ray.origin.y, 6, 1e-3);
}

TEST(Camera, PerspectiveAndRotatedCamerasRoundTripScreenPoints) {
  engine::testing::TestWorld world;
  auto* cam = world.CreateWith<Camera>("cam");
  cam->orthographic = false;
  cam->fieldOfView = 60;
  cam->transform().SetPosition({0, 0, -10});
  // Unrotated, turned about z only, and turned about both x and y.
  for (Vec3 euler : {Vec3(0, 0, 0), Vec3(0, 0, 30), Vec3(10, 20, 0)}) {
    cam->transform().SetEulerAngles(euler);
    for (Vec3 p : {Vec3(100, 200, 10), Vec3(1900, 30, 4), Vec3(960, 540, 50)}) {
      ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, 2e-2f);
    }
    // The ray through a point passes through the world point at every depth.
    const Ray ray = cam->ScreenPointToRay(Vec2(300, 700));
    const Vec3 onRay = ray.GetPoint(20);
    const Vec3 back = cam->WorldToScreenPoint(onRay);
    EXPECT_NEAR(back.x, 300, 0.05);
    EXPECT_NEAR(back.y, 700, 0.05);
  }
  // At the middle of the screen, a point 10 in front is on the forward axis; the top edge is tan(30) * 10 up.
  cam->transform().SetEulerAngles({0, 0, 0});
  ExpectNear(cam->ScreenToWorldPoint({960, 1080, 10}), {0, 10 * std::tan(30 * kDeg2Rad), 0});
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
  engine::testing::TestWorld world;
  auto* other = world.CreateWith<Camera>("Other");
  // An enabled camera without the tag does not count.
  EXPECT_EQ(Camera::main(), nullptr);
  auto* main = world.CreateWith<Camera>("Main");
  main->object().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->SetEnabled(true);
  // The component stays enabled here, so this isolates the effect of the object's active state.
  main->object().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

TEST(Camera, TargetTextureSetsThePixelRectAndRecordsBindings) {
  engine::testing::TestWorld world;
  auto* cam = world.CreateWith<Camera>("cam");
  auto rt = RenderTexture::New(512, 256);
  EXPECT_TRUE(rt->Create());
  cam->SetTargetTexture(rt);
  // 512 / 256 = 2, taken from the texture and not from the 16:9 screen.
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->SetTargetTexture(nullptr);
  // One entry for the bind and one for the unbind; they cancel out in activeBindingCount.
  ASSERT_EQ(rt->bindings().size(), 2u);
  EXPECT_TRUE(rt->bindings()[0].bound);
  EXPECT_FALSE(rt->bindings()[1].bound);
  EXPECT_EQ(rt->activeBindingCount(), 0);
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_FALSE(RenderTexture(0, 10).Create());
  // The default mask of -1 has every bit set.
  EXPECT_TRUE(cam->CullsLayer(5));
  cam->cullingMask = 1 << 5;
  EXPECT_FALSE(cam->CullsLayer(0));
}

TEST(Screen, DefaultsToFullHdAndIsPerRuntime) {
  {
    // This world ends with the scope, so its changes must not show in the fresh one.
    engine::testing::TestWorld world;
    EXPECT_EQ(Screen::width(), 1920);
    Screen::SetResolution(1024, 768);
    EXPECT_EQ(Screen::height(), 768);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1024, 768));
    // 40 pixels off each side: 1024 - 2 * 40 = 944.
    Screen::SetSafeArea(Rect(40, 0, 944, 768));
    EXPECT_EQ(Screen::safeArea().x, 40);
  }
  engine::testing::TestWorld fresh;
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
}
