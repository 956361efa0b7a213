/*
 * Builds canvases whose images overlap on purpose and checks which object a ray at a given screen
 * point hits first. HitOrder covers order within a canvas, masks, groups, transforms and custom
 * hit tests; HitOrderAcrossCanvases covers camera depth, sorting layers and nested canvases. Both
 * turn a hit into the object's name through HitAt, so a table of points and names describes the
 * expected order. A separate test adds a world raycaster to show that UI is asked before world
 * objects. Several tests change the scene and query again without a step, since changes must count
 * at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// One scene for all the tests of this fixture. The positions matter: the points in the tests are
// picked to fall inside or just beyond these rectangles, so moving an image can change what a case
// proves.
class HitOrder : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // Created first, so it comes first in the hierarchy, but it sorts above the main canvas.
    Canvas* top = MakeCanvas("Top", 5);
    AddImage(&top->object(), "TopImg", {1500, 500}, {100, 100});

    Canvas* canvas = MakeCanvas("Canvas");
    SceneObject* root = &canvas->object();
    AddImage(root, "Under", {300, 900}, {100, 100});
    Image* mask = AddImage(root, "MaskPanel", {0, 0}, {0, 0});
    // Filling the parent replaces the zero size given above, so the panel lies under every point
    // of the canvas and catches whatever its children let through.
    mask->rectTransform().SetFillParent();
    mask->object().AddComponent<Mask>();
    SceneObject* panel = &mask->object();
    AddImage(panel, "Inside", {300, 200}, {100, 100});
    // The viewport covers x 950 to 1050 while Big, centred in it, covers 800 to 1200. A point at
    // 1120 is therefore inside Big but clipped away.
    auto* viewport = Place(panel, "Viewport", {1000, 900}, {100, 100});
    viewport->object().AddComponent<RectMask2D>();
    auto* big = AddImage(&viewport->object(), "Big", {0, 0}, {400, 400});
    big->rectTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    big->rectTransform().SetAnchoredPosition({0, 0});
    // A covers x 400 to 600 and B 450 to 650, so 520 lies in both and 420 in A alone.
    AddImage(panel, "A", {500, 500}, {200, 200});
    AddImage(panel, "B", {550, 500}, {200, 200});

    // Turned by 90 degrees, the 300 x 60 image covers x 770 to 830 and y 150 to 450. The point
    // (800, 420) is hit only because of the turn, and (920, 300) would be hit only without it.
    Image* rotated = AddImage(panel, "Rotated", {800, 300}, {300, 60});
    rotated->transform().SetLocalEulerAngles({0, 0, 90});
    Image* mirrored = AddImage(panel, "Mirrored", {1200, 400}, {200, 50});
    // With the pivot on the left edge at x = 1200, the scale of -1 flips the image over to x 1000
    // to 1200. The position is set again after the pivot so that the pivot itself sits at 1200.
    mirrored->rectTransform().SetPivot({0, 0.5f});
    mirrored->rectTransform().SetAnchoredPosition({1200, 400});
    mirrored->transform().SetLocalScale({-1, 1, 1});

    AddImage(panel, "NoTarget", {1600, 200}, {100, 100})->raycastTarget = false;
    Image* holey = AddImage(panel, "Holey", {600, 750}, {200, 200});
    // The point arrives relative to the image's centre: (600, 750) is at distance 0 and falls
    // through the hole, (680, 750) is at 80 and hits.
    holey->hitTest = [](Vec2 local, const Image&) { return glm::length(local) > 40.0f; };
    AddImage(panel, "GroupOff", {1300, 200}, {100, 100})->object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    AddImage(panel, "GroupAlpha0", {1300, 600}, {100, 100})->object().AddComponent<CanvasGroup>()->alpha = 0;
    AddImage(panel, "Clear", {1600, 900}, {100, 100})->color = Color::Clear();

    AddImage(root, "Above", {700, 900}, {100, 100});
  }
  // A miss becomes "-", so hits and misses can be compared in the same way and a null object is
  // never read.
  std::string HitAt(Vec2 p) {
    RaycastResult r = UISystem::Current()->RaycastUI(p);
    return r.isValid() ? r.gameObject->name() : "-";
  }
};

// Where "MaskPanel" is expected, the ray has passed through or beside the image the case is about
// and landed on the full-screen panel behind it.
TEST_F(HitOrder, FollowsSortingHierarchyMasksGroupsAndShapes) {
  struct Case {
    Vec2 point;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {{520, 500}, "B", "later sibling is hit first"},
      {{420, 500}, "A", "earlier sibling where the later one does not reach"},
      {{1500, 500}, "TopImg", "canvas with the higher sorting order wins over hierarchy"},
      {{300, 900}, "MaskPanel", "full-screen mask image drawn over an earlier button"},
      {{700, 900}, "Above", "button after the mask is above it"},
      {{300, 200}, "Inside", "child of the mask inside its area"},
      {{1000, 900}, "Big", "child inside its rect mask"},
      {{1120, 900}, "MaskPanel", "child clipped by its rect mask"},
      {{1300, 200}, "MaskPanel", "canvas group that does not block raycasts"},
      {{1300, 600}, "GroupAlpha0", "canvas group at alpha 0 still blocks"},
      {{1600, 900}, "Clear", "transparent colour still blocks"},
      {{800, 420}, "Rotated", "rotated button along its long side"},
      {{920, 300}, "MaskPanel", "outside the rotated button where the unrotated one would be"},
      {{1100, 400}, "Mirrored", "mirrored button extends to the left of its pivot"},
      {{1300, 400}, "MaskPanel", "right of a mirrored button's pivot"},
      {{1600, 200}, "MaskPanel", "raycastTarget off"},
      {{600, 750}, "MaskPanel", "hole of a custom hit test"},
      {{680, 750}, "Holey", "solid part of a custom hit test"},
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(c.point), c.expected) << c.why;
}

TEST_F(HitOrder, SiblingIndexAndSortingChangesTakeEffectAtOnce) {
  SceneObject* a = SceneObject::Find("Canvas/MaskPanel/A");
  a->SetAsLastSibling();
  EXPECT_EQ(HitAt({520, 500}), "A");
  // Below the main canvas, TopImg is covered by the full-screen panel; once the panel is switched
  // off further down, the same point reaches TopImg again.
  SceneObject::Find("Top")->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitAt({1500, 500}), "MaskPanel");
  SceneObject::Find("Canvas/MaskPanel")->SetActive(false);
  EXPECT_EQ(HitAt({300, 900}), "Under");
  EXPECT_EQ(HitAt({1500, 500}), "TopImg");
}

TEST_F(HitOrder, PointerOverUiCountsRaycastTargetsOnly) {
  // With the panel as a target every point would count as over UI. Its children are still hit,
  // since the switch concerns the panel's own image alone.
  SceneObject::Find("Canvas/MaskPanel")->GetComponent<Image>()->raycastTarget = false;
  UISystem* ui = UISystem::Current();
  EXPECT_TRUE(ui->IsPointerOverUIAt({300, 200}));
  EXPECT_FALSE(ui->IsPointerOverUIAt({1600, 200}));
  EXPECT_FALSE(ui->IsPointerOverUIAt({1300, 200}));
  // The list runs from the topmost hit down and leaves out the panel, which is no longer a target.
  const auto all = ui->RaycastAll({520, 500});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject->name(), "B");
  EXPECT_EQ(all[1].gameObject->name(), "A");
}

// A stand-in for the physics raycaster: one world object hit everywhere left of x = 100.
class FakeWorldRaycaster : public IRaycaster2D {
 public:
  SceneObject* object = nullptr;
  RaycastResult Raycast2D(Vec2 p) override {
    RaycastResult r;
    // From x = 100 on, the result keeps its default values, which the test below expects to count
    // as a miss.
    if (p.x < 100) r.gameObject = object;
    return r;
  }
};

TEST(HitOrderWorld, WorldObjectsAreHitWhereNoUiIs) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  AddImage(&canvas->object(), "Left", {50, 500}, {100, 100});
  FakeWorldRaycaster raycaster;
  raycaster.object = world.Create("Ball");
  UISystem* ui = UISystem::Current();
  ui->AddRaycaster2D(&raycaster);
  // Both the image and the ball are under this point, and the UI wins; at y = 100 the image is out
  // of reach and the ball is hit.
  EXPECT_EQ(ui->Raycast({50, 500}).gameObject->name(), "Left");
  EXPECT_EQ(ui->Raycast({50, 100}).gameObject->name(), "Ball");
  EXPECT_FALSE(ui->IsPointerOverUIAt({50, 100}));
  EXPECT_FALSE(ui->Raycast({500, 100}).isValid());
  // The system was given the address of a local object that is destroyed before the world, so it
  // has to be taken out first.
  ui->RemoveRaycaster2D(&raycaster);
}

// Canvases that differ in camera depth, sorting layer and canvas groups, all over the same screen points.
class HitOrderAcrossCanvases : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The names run from back to front. The list is shared by the whole process, so TearDown puts
    // the single default layer back for the tests that follow.
    SortingLayers::SetLayers({"Back", "Default", "Front"});
    // Camera depth decides before sorting order: the canvas of the deeper camera is hit although its
    // order is lower.
    CameraCanvas("Far", /*depth=*/0, /*order=*/10);
    CameraCanvas("Near", /*depth=*/1, /*order=*/0);

    // Sorting layers across root canvases: "Front" beats a higher order on "Default", and a nested
    // canvas that overrides sorting takes its own layer, below the canvas it sits in.
    Canvas* high = MakeCanvas("HighOrder", 50);
    AddImage(&high->object(), "HighOrderImg", {900, 500}, {100, 100});
    AddImage(&high->object(), "HighOrderImg2", {1100, 500}, {100, 100});
    Canvas* front = MakeCanvas("FrontLayer", 0);
    front->sortingLayerName = "Front";
    AddImage(&front->object(), "FrontImg", {900, 500}, {100, 100});
    RectTransform* holder = Place(&front->object(), "Nested", {1100, 500}, {100, 100});
    Canvas* nested = holder->object().AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingLayerName = "Back";
    nested->sortingOrder = 100;
    // The position counts from the holder's corner, so this image covers the same 100 x 100 area
    // as HighOrderImg2 and its order of 100 would win if the layer did not decide first.
    AddImage(&holder->object(), "NestedImg", {50, 50}, {100, 100});

    // Canvas groups: a group that ignores its parents' groups takes hits under a parent that blocks
    // none; its plain sibling does not.
    Canvas* groups = MakeCanvas("Groups", 60);
    RectTransform* outer = Place(&groups->object(), "Outer", {1500, 500}, {400, 200});
    outer->object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Own covers the left half of Outer, x 1300 to 1500, and PlainImg the right half, 1500 to
    // 1700; the points 1400 and 1600 test one each.
    RectTransform* own = Place(&outer->object(), "Own", {100, 100}, {200, 200});
    own->object().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    AddImage(&own->object(), "OwnImg", {100, 100}, {200, 200});
    AddImage(&outer->object(), "PlainImg", {300, 100}, {200, 200});
    world.Step();
    Canvas::ForceUpdateCanvases();
  }
  void TearDown() override { SortingLayers::SetLayers({"Default"}); }

  // Places every such image at the same spot, so that only depth and order can decide between
  // them. The camera object is named after the canvas, which lets a test find it and change its
  // depth.
  void CameraCanvas(const std::string& name, float depth, int order) {
    SceneObject* cameraObject = world.Create(name + "Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->depth = depth;
    Canvas* canvas = MakeCanvas(name, order);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    AddImage(&canvas->object(), name + "Img", {300, 500}, {100, 100});
  }
  std::string HitAt(Vec2 p) {
    RaycastResult r = UISystem::Current()->RaycastUI(p);
    return r.isValid() ? r.gameObject->name() : "-";
  }
};

TEST_F(HitOrderAcrossCanvases, CameraDepthSortingLayersAndGroupsThatIgnoreTheirParents) {
  struct Case {
    Vec2 point;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {{300, 500}, "NearImg", "the camera with the greater depth wins over a higher sorting order"},
      {{900, 500}, "FrontImg", "a later sorting layer wins over a higher order on an earlier one"},
      {{1100, 500}, "HighOrderImg2", "a nested override canvas on an earlier layer sorts below"},
      {{1400, 500}, "OwnImg", "a group that ignores parent groups is hit under a non-blocking parent"},
      {{1600, 500}, "-", "the non-blocking parent group still stops its other children"},
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(c.point), c.expected) << c.why;
  // Near drops from depth 1 to -1, below Far's 0, and no step is run before the next query.
  SceneObject::Find("NearCamera")->GetComponent<Camera>()->depth = -1;
  EXPECT_EQ(HitAt({300, 500}), "FarImg") << "depth changes take effect at once";
}

}  // namespace
