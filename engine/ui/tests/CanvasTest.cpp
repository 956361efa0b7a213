/*
 * Checks how anchors, pivot, size and offsets turn into rectangles, and how those rectangles map
 * to and from the screen. Each test creates its TestWorld first and then builds a canvas and
 * children in it with the shared helpers. The expected numbers in the layout tests come from a
 * canvas of 1920 x 1080 whose local origin is its centre. The later tests put the canvas in front
 * of a camera and check that screen points, world points and hit tests agree.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST(RectTransform, AnchorsPivotSizeAndOffsetsDescribeTheRect) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  auto* panel = Place(&canvas->object(), "Panel", {0, 0}, {0, 0});
  panel->SetAnchors({0.25f, 0.5f}, {0.75f, 1.0f});  // 960 x 540 box in the upper middle
  // The size delta is added to the anchor box, so the rect becomes 960 - 40 = 920 wide and 540 +
  // 20 = 560 high.
  panel->SetSizeDelta({-40, 20});
  // With the pivot in the upper-left corner the rect extends right and down from its own origin,
  // hence y from -560 to 0.
  panel->SetPivot({0, 1});
  // Seen from the canvas centre, the box's upper-left corner is at x = 0.25 * 1920 - 960 = -480
  // and y = 1080 - 540 = 540. The anchored position is added to that.
  panel->SetAnchoredPosition({10, -5});
  EXPECT_EQ(panel->rect(), Rect(0, -560, 920, 560));
  // The pivot sits at the anchor box's upper-left corner, moved by the anchored position.
  ExpectNear(Vec2(panel->localPosition()), {-480 + 10, 540 - 5}, 1e-3f);
  // Corners relative to their anchors: the lower edge is 560 below the pivot, 25 below the anchor box.
  ExpectNear(panel->offsetMin(), {10, -25}, 1e-3f);
  // The right edge is at 10 + 920 = 930 in a box 960 wide, which leaves -30. The top edge is the
  // pivot itself, 5 below the box.
  ExpectNear(panel->offsetMax(), {-30, -5}, 1e-3f);
  // Moving the lower-left corner must leave the upper-right one in place, so the size has to
  // change along with the position.
  panel->SetOffsetMin({0, 0});
  ExpectNear(panel->offsetMin(), {0, 0}, 1e-3f);
  ExpectNear(panel->offsetMax(), {-30, -5}, 1e-3f);
  // Setting the local position moves the anchored position with it.
  panel->SetLocalPosition({0, 0, 0});
  // The canvas centre lies 480 to the right of the anchor corner at (-480, 540) and 540 below it.
  ExpectNear(panel->anchoredPosition(), {480, -540}, 1e-3f);

  auto* fill = Place(&panel->object(), "Fill", {3, 3}, {7, 7});
  // The fill starts with a position and size of its own, and both must give way for its corners to
  // match the panel's.
  fill->SetFillParent();
  EXPECT_EQ(fill->rect().size(), panel->rect().size());
  const auto corners = fill->GetWorldCorners();
  const auto expected = panel->GetWorldCorners();
  for (int i = 0; i < 4; ++i) ExpectNear(Vec2(corners[i]), Vec2(expected[i]), 1e-3f);
}

TEST(RectTransform, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  auto* panel = Place(&canvas->object(), "Panel", {960, 540}, {400, 200});
  auto* corner = Place(&panel->object(), "Corner", {0, 0}, {20, 20});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetAnchoredPosition({-5, -5});
  auto* stretch = Place(&panel->object(), "Stretch", {0, 0}, {0, 0});
  stretch->SetFillParent();
  auto* grandchild = Place(&stretch->object(), "Grand", {0, 0}, {10, 10});
  grandchild->SetAnchors({1, 0}, {1, 0});
  // The parent is resized after its children are placed, so the checks below show them following.
  // The corner lands at 400 - 5 = 395 and 150 - 5 = 145, and the grandchild follows through the
  // stretched rect between them.
  panel->SetSizeDelta({800, 300});
  EXPECT_EQ(corner->anchoredPosition(), Vec2(-5, -5));
  ExpectNear(Vec2(corner->localPosition()), {395, 145}, 1e-3f);
  EXPECT_EQ(stretch->rect().size(), Vec2(800, 300));
  ExpectNear(Vec2(grandchild->localPosition()), {400, -150}, 1e-3f);
  // Screen changes re-fit the canvas and everything anchored to it.
  Screen::SetResolution(1024, 768);
  // The new resolution reaches the canvas during the step. The panel keeps its world position
  // although the canvas shrinks, because its place is measured from the lower-left corner.
  world.Step();
  EXPECT_EQ(canvas->rectTransform().rect().size(), Vec2(1024, 768));
  ExpectNear(Vec2(panel->position()), {960, 540}, 1e-3f);
}

TEST(RectTransform, TemplateValuesApplyUnderTheCanvasTheyAreInstantiatedInto) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  SceneObject* page = world.FromJson(R"({
    "name": "Page",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [{"name": "TopRight", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-10, -20], "sizeDelta": [100, 50]},
      {"type": "Image"}]}]
  })", &canvas->object());
  auto* rt = dynamic_cast<RectTransform*>(&page->FindChild("TopRight")->transform());
  ASSERT_NE(rt, nullptr);
  const auto corners = rt->GetWorldCorners();
  // The pivot is the upper-right corner, so corner 2 is at 1920 - 10 and 1080 - 20. Corner 0, the
  // lower left, is 100 x 50 away from it.
  ExpectNear(Vec2(corners[2]), {1910, 1060}, 1e-3f);
  ExpectNear(Vec2(corners[0]), {1810, 1010}, 1e-3f);
}

// The parameter chooses the projection: true makes the camera orthographic, false perspective.
class ScreenSpaceCamera : public ::testing::TestWithParam<bool> {};

TEST_P(ScreenSpaceCamera, ScreenPointsRoundTripThroughARectPlane) {
  engine::testing::TestWorld world;
  auto* cam = world.CreateWith<Camera>("Main Camera");
  cam->object().SetTag("MainCamera");
  cam->orthographic = GetParam();
  // A camera away from the origin exposes any conversion that leaves out the camera's own
  // position.
  cam->transform().SetPosition({3, 2, -10});
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 50;
  auto* scaler = canvas->object().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 0.5f;
  auto* panel = Place(&canvas->object(), "Panel", {0, 0}, {300, 200});
  panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel->SetAnchoredPosition({120, -80});
  panel->SetLocalEulerAngles({0, 20, 15});  // tilted out of the canvas plane
  auto* corner = Place(&canvas->object(), "Corner", {0, 0}, {10, 10});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});

  // The second size changes the aspect ratio from 16:9 to 4:3, so width and height no longer scale
  // by the same factor.
  for (Vec2 screen : {Vec2(1920, 1080), Vec2(1024, 768)}) {
    Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Canvas::ForceUpdateCanvases();
    // The canvas fills the view: its top-right corner child sits at the screen's top-right.
    const Vec3 topRight = corner->GetWorldCorners()[2];
    ExpectNear(RectTransformUtility::WorldToScreenPoint(cam, topRight), screen, 0.01f);
    // Several of these points fall outside the 300 x 200 panel. They must still succeed, since the
    // conversion meets the rect's plane and not just the area within its edges.
    for (Vec2 p : {screen * 0.5f, Vec2(100, 50), screen - Vec2(1, 1), Vec2(screen.x * 0.7f, screen.y * 0.2f)}) {
      Vec3 worldPoint;
      ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*panel, p, cam, worldPoint));
      // The point lies on the rect's plane.
      EXPECT_NEAR(panel->InverseTransformPoint(worldPoint).z, 0.0f, 1e-3f);
      ExpectNear(RectTransformUtility::WorldToScreenPoint(cam, worldPoint), p, 0.01f);
      Vec2 local;
      // The local result has to agree with the world point above when that is carried into the
      // panel's space.
      ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, p, cam, local));
      ExpectNear(Vec2(panel->InverseTransformPoint(worldPoint)), local, 1e-2f);
    }
    // A match of 0.5 gives the geometric mean of both ratios. For 1024 x 768 these are 0.533 and
    // 0.711, and the factor is about 0.616.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(screen.x / 1920 * screen.y / 1080), 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(OrthographicAndPerspective, ScreenSpaceCamera, ::testing::Values(true, false));

TEST(ScreenSpaceCamera, HitsAndContainsGoThroughTheCanvasCamera) {
  engine::testing::TestWorld world;
  auto* cam = world.CreateWith<Camera>("cam");
  cam->transform().SetPosition({0, 0, -10});
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  Canvas::ForceUpdateCanvases();
  Image* img = AddImage(&canvas->object(), "Img", {200, 300}, {100, 100});
  // The image is centred on x = 200 and 100 wide, so it ends at 250: 240 is inside and 260 is not.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(img->rectTransform(), {240, 340}, cam));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(img->rectTransform(), {260, 340}, cam));
  RaycastResult hit = UISystem::Current()->RaycastUI({240, 340});
  ASSERT_TRUE(hit.isValid());
  EXPECT_EQ(hit.gameObject->name(), "Img");
  EXPECT_EQ(hit.eventCamera.get(), cam);
}

}  // namespace
