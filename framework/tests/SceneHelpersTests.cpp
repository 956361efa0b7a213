// Scene-object, transform and camera helpers on a headless world.
#include <gtest/gtest.h>

#include "engine/camera/RenderTexture.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/scene/CameraHelper.h"
#include "framework/scene/SceneObjectHelpers.h"

namespace OrvoFramework::Tests {
namespace {

using engine::SceneObject;
using engine::Vec3;

class SceneHelpersTest : public engine::testing::WorldTest {};

// The deeper "mBtnNext" lies under the first child and a shallower one under the second. Depth
// first finds the one in A, while a breadth-first search would return the one in B.
TEST_F(SceneHelpersTest, FindChildNameSearchesDepthFirstInChildOrder) {
  SceneObject* root = world.Create("Root");
  SceneObject* a = world.Create("A", root);
  SceneObject* b = world.Create("B", root);
  SceneObject* deepInA = world.Create("mBtnNext", world.Create("A1", a));
  world.Create("mBtnNext", b);
  world.Create("Path", world.Create("Direct", root));

  // Compares addresses, so it shows which of the two equal names was found.
  EXPECT_EQ(EngineTransformExtension::FindChildName(root->transform(), "mBtnNext"), &deepInA->transform());
  // A name with a slash is followed as a path from the start node.
  EXPECT_EQ(EngineTransformExtension::FindChildName(root->transform(), "Direct/Path")->sceneObject()->name(),
            "Path");
  EXPECT_EQ(EngineTransformExtension::FindChildName(root->transform(), "Missing"), nullptr);
  // The object variant must agree with the transform variant; "A1" is the parent of the deep
  // button.
  EXPECT_EQ(SceneObjectHelper::FindChildSceneObjectByName(root, "A1"), deepInA->parent());

  // Scene search: the active scene for "null", nothing for a scene that is not loaded; roots themselves
  // are not compared.
  EXPECT_EQ(SceneObjectHelper::FindChildSceneObjectByName("A1", "null"), deepInA->parent());
  EXPECT_EQ(SceneObjectHelper::FindChildSceneObjectByName("A1", ""), deepInA->parent());
  EXPECT_EQ(SceneObjectHelper::FindChildSceneObjectByName("A1", "NoSuchScene"), nullptr);
  // Root is a root of the scene, and the search compares only what lies below the roots.
  EXPECT_EQ(SceneObjectHelper::FindChildSceneObjectByName("Root", "null"), nullptr);
}

TEST_F(SceneHelpersTest, AxisSettersChangeOneComponent) {
  SceneObject* parent = world.Create("Parent");
  // The parent's offset makes world and local x differ, so a mix-up between the two kinds of
  // setter shows.
  parent->transform().SetPosition({10, 0, 0});
  SceneObject* child = world.Create("Child", parent);
  engine::Transform& t = child->transform();
  t.SetLocalPosition({1, 2, 3});
  EngineTransformExtension::SetPositionX(t, 5);
  // World x 5 under a parent at 10 is local x -5; y and z keep their values.
  EXPECT_EQ(t.localPosition(), Vec3(-5, 2, 3));
  EngineTransformExtension::AddPositionY(t, 1);
  EngineTransformExtension::AddLocalPositionZ(t, 1);
  EngineTransformExtension::SetLocalPositionX(t, 0);
  // Starting from (-5, 2, 3): y + 1 gives 3, local z + 1 gives 4, and local x is set to 0.
  EXPECT_EQ(t.localPosition(), Vec3(0, 3, 4));
  EngineTransformExtension::SetLocalScaleY(t, 2);
  EngineTransformExtension::AddLocalScaleZ(t, 0.5f);
  EXPECT_EQ(t.localScale(), Vec3(1, 2, 1.5f));
  SceneObjectHelper::ResetTransform(child);
  // The reset puts the scale to one and the local position to zero, which leaves the object at its
  // parent.
  EXPECT_EQ(t.localScale(), Vec3(1));
  EXPECT_EQ(t.localPosition(), Vec3(0));
}

TEST_F(SceneHelpersTest, LookAt2DTurnsOnTheGroundPlaneAndIgnoresItsOwnPoint) {
  engine::Transform& t = world.Create("Looker")->transform();
  t.SetPosition({1, 5, 1});
  t.SetRotation(engine::QuatFromEuler({0, 30, 0}));
  const engine::Quat before = t.rotation();
  // The target is (x, z), so (1, 1) is the object's own spot. There is no direction to turn to,
  // and the rotation must stay as it was.
  EngineTransformExtension::LookAt2D(t, {1, 1});
  EXPECT_EQ(t.rotation(), before);
  // Three units along x at the same z. The height of 5 plays no part, so forward becomes (1, 0, 0)
  // with no tilt.
  EngineTransformExtension::LookAt2D(t, {4, 1});
  const Vec3 forward = t.forward();
  EXPECT_NEAR(forward.x, 1, 1e-5f);
  EXPECT_NEAR(forward.z, 0, 1e-5f);
  // The second component of a Vec2 is the ground's z, and y is the height, 0 unless one is passed.
  EXPECT_EQ(EngineVectorExtension::ToVector3(engine::Vec2(1, 2)), Vec3(1, 0, 2));
  EXPECT_EQ(EngineVectorExtension::ToVector3(engine::Vec2(1, 2), 7), Vec3(1, 7, 2));
  EXPECT_EQ(EngineVectorExtension::ToVector2(Vec3(1, 7, 2)), engine::Vec2(1, 2));
  EXPECT_EQ(EngineVectorExtension::ToVector3(glm::ivec3(1, 2, 3)), Vec3(1, 2, 3));
}

TEST_F(SceneHelpersTest, DestroyWaitsATenthOfASecondAndRemoveChildrenTakesThemAll) {
  SceneObject* parent = world.Create("Parent");
  // Create takes the parent either as an object or as a transform; one child is made each way.
  engine::Ref<SceneObject> a(SceneObjectHelper::Create(parent, "A"));
  engine::Ref<SceneObject> b(SceneObjectHelper::Create(&parent->transform(), "B"));
  EXPECT_EQ(parent->childCount(), 2u);
  // A null object and a parent without children are both accepted and do nothing.
  SceneObjectHelper::DestroyObject(nullptr);
  SceneObjectHelper::RemoveChildren(world.Create("Empty"));
  SceneObjectHelper::RemoveChildren(parent);
  world.Step(1);
  EXPECT_TRUE(a);  // still there within the delay
  // The cast drops any part of a frame, and two more frames carry the world past the delay. With a
  // dt of 0.02 this is 5 + 2 = 7 frames.
  world.Step(static_cast<int>(0.1 / world.dt()) + 2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(SceneHelpersTest, LayersSceneMembershipAndComponents) {
  SceneObject* root = world.Create("Root");
  SceneObject* active = world.Create("Active", root);
  SceneObject* inactive = world.Create("Inactive", root);
  inactive->SetActive(false);
  // This call leaves inactive children alone even with its last argument true, so the inactive
  // child keeps layer 0. SetLayerRecursively below reaches it.
  SceneObjectHelper::SetLayer(root, 5, true);
  EXPECT_EQ(active->layer(), 5);
  EXPECT_EQ(inactive->layer(), 0);
  EngineEngageSceneObjectExtension::SetLayerRecursively(root, 7);
  EXPECT_EQ(inactive->layer(), 7);
  EXPECT_EQ(root->layer(), 7);

  EXPECT_TRUE(EngineEngageSceneObjectExtension::InScene(root));
  // A detached object belongs to no scene, which is what InScene tells apart.
  auto detached = SceneObject::CreateDetached("Template");
  EXPECT_FALSE(EngineEngageSceneObjectExtension::InScene(detached.get()));

  auto* group = EngineEngageSceneObjectExtension::GetOrAddComponent<engine::ui::SortingGroup>(active);
  // The second call returns the component that the first one added, so no duplicate is attached.
  EXPECT_EQ(EngineEngageSceneObjectExtension::GetOrAddComponent<engine::ui::SortingGroup>(active), group);
  // Called on the root, yet it reaches the group on a child.
  SceneObjectHelper::SetSortingGroupLayer(root, "Front");
  EXPECT_EQ(group->sortingLayerName, "Front");
}

TEST_F(SceneHelpersTest, VisibilityFollowsTheViewVolume) {
  auto* camera = world.CreateWith<engine::Camera>("Camera");
  camera->orthographic = false;
  camera->fieldOfView = 60;
  struct Case {
    Vec3 center;
    bool visible;
  };
  // The camera sits at the origin and looks along +z, and each box extends 1 unit from its centre.
  // The refused boxes lie behind the camera, far to the side, or too far away. The box at the
  // origin encloses the camera, so it reaches into the view and counts as visible.
  const Case cases[] = {
      {{0, 0, 10}, true},    {{0, 0, -10}, false}, {{100, 0, 10}, false},
      {{0, 0, 2000}, false}, {{6, 0, 10}, true},   {{0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    engine::ui::Bounds bounds;
    bounds.centerPoint = c.center;
    bounds.extents = Vec3(1);
    EXPECT_EQ(EngineRendererHelper::IsVisibleFrom(bounds, *camera), c.visible)
        << c.center.x << "," << c.center.z;
  }
  EXPECT_TRUE(ApplicationHelper::IsLinux);
  EXPECT_FALSE(ApplicationHelper::IsAndroid);
}

TEST_F(SceneHelpersTest, ScreenshotIsTheScaledScreenNamedBySceneSizeAndTime) {
  // Sets the screen size, because the expected image size is derived from it: half of 1920 x 1080
  // is 960 x 540.
  engine::platform::Platform::SetScreen({1920, 1080});
  auto* camera = world.CreateWith<engine::Camera>("Camera");
  camera->backgroundColor = engine::Color(1, 0, 0, 0.5f);
  auto image = CameraHelper::GetCaptureScreenshot(camera, 0.5f);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 960);
  EXPECT_EQ(image->height(), 540);
  // The background has alpha 0.5 but the captured pixel is opaque.
  EXPECT_EQ(image->GetPixel32(0, 0), (engine::ui::Color32{255, 0, 0, 255}));
  const std::string scene = world.runtime().scenes().activeScene()->name();
  // Only the prefix is compared, since the rest of the name is the time of the capture.
  EXPECT_EQ(image->name.rfind(scene + "_960_540_", 0), 0u) << image->name;
  // "_960_540_" has 9 characters, and the time after it takes 19.
  EXPECT_EQ(image->name.size(), scene.size() + 9 + 19);
  // The camera draws to the screen again.
  EXPECT_EQ(camera->targetTexture(), nullptr);
  // A zero scale and a null camera give no image instead of an error.
  EXPECT_EQ(CameraHelper::GetCaptureScreenshot(camera, 0.0f), nullptr);
  EXPECT_EQ(CameraHelper::GetCaptureScreenshot(nullptr, 1.0f), nullptr);
}

TEST_F(SceneHelpersTest, ScreenshotHoldsWhatTheCameraDraws) {
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  // Drawing needs a real OpenGL ES context, so a machine that cannot create one skips the test.
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  engine::render::RenderSystem::Current()->SetBackend(renderer);
  engine::platform::Platform::SetScreen({1920, 1080});
  auto* camera = world.CreateWith<engine::Camera>("Camera");
  // Moved back along z, so the sprite at z 0 lies in front of the camera.
  camera->transform().SetPosition({0, 0, -10});
  // Half the visible height, so the image shows 10 units from top to bottom.
  camera->orthographicSize = 5;
  camera->backgroundColor = engine::Color(1, 0, 0, 1);
  auto* blue = world.CreateWith<engine::ui::SpriteRenderer>("Blue");
  blue->sprite = engine::ui::Sprite::Create(
      std::make_shared<engine::ui::Texture2D>(100, 100, engine::ui::Color32{0, 0, 255, 255}));
  blue->transform().SetPosition({2, 0, 0});  // one unit square, 2 units right of the centre

  auto image = CameraHelper::GetCaptureScreenshot(camera, 0.5f);
  // Removed before the assertions, because a failed ASSERT returns at once and would leave the
  // renderer installed for later tests.
  engine::render::RenderSystem::Current()->SetBackend(nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width(), 960);
  // 540 lines over 10 units: 54 px a unit.
  EXPECT_EQ(image->GetPixel32(480 + 108, 270), (engine::ui::Color32{0, 0, 255, 255})) << "the sprite";
  // Column 480 is the centre of the image. The sprite's centre lies 2 x 54 = 108 px to the right
  // and its half width is 27 px, so it covers about 561 to 615 and leaves this pixel red.
  EXPECT_EQ(image->GetPixel32(480, 270), (engine::ui::Color32{255, 0, 0, 255})) << "the background";
  // Column 628 is 40 px from the sprite's centre, 13 px past its right edge, so a sprite drawn too
  // wide would show here.
  EXPECT_EQ(image->GetPixel32(480 + 108 + 40, 270), (engine::ui::Color32{255, 0, 0, 255})) << "past the sprite";
  EXPECT_EQ(camera->targetTexture(), nullptr);
}

}  // namespace
}  // namespace OrvoFramework::Tests
