/*
 * Checks world renderers, sorting groups, line and particle state, pointer gestures and the lookup
 * of nodes by name. Each test builds its own TestWorld, adds components to it and reads values
 * back, either right after a change or once the world has stepped. Pointer events are queued first
 * and show in the results after a step. The sorting layer list is static and lies outside the
 * world, so the tests that change it leave a one-layer list behind them.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Gestures.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/NodeLocator.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

std::shared_ptr<Sprite> Sprite200x100() {
  return Sprite::Create(std::make_shared<Texture2D>(200, 100, Color32{255, 255, 255, 255}));
}

TEST(WorldRenderers, SpriteBoundsFollowPivotScaleAndRotation) {
  engine::testing::TestWorld world;
  auto* sr = world.CreateWith<SpriteRenderer>("Car");
  sr->sprite = Sprite200x100();  // 2 x 1 units at 100 px per unit
  sr->transform().SetPosition({5, 1, 0});
  EXPECT_EQ(sr->size(), Vec2(2, 1));
  // The sprite is centred on its position: the left edge is 5 - 2/2 = 4 and the top edge 1 + 1/2 =
  // 1.5.
  EXPECT_NEAR(sr->bounds().min().x, 4, 1e-4);
  EXPECT_NEAR(sr->bounds().max().y, 1.5, 1e-4);
  sr->transform().SetLocalScale({2, 2, 1});
  // Scaling makes the sprite 4 x 2 units and the quarter turn swaps the sides, so the box around
  // it measures 2 x 4.
  sr->transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(sr->bounds().size().x, 2, 1e-4);
  EXPECT_NEAR(sr->bounds().size().y, 4, 1e-4);
  sr->drawMode = SpriteDrawMode::Sliced;
  // In sliced mode the size comes from here and not from the sprite's pixels. The scale is still
  // 2, yet size() gives 3 x 3, so it is measured before scaling.
  sr->SetSize({3, 3});
  EXPECT_EQ(sr->size(), Vec2(3, 3));
}

TEST(WorldRenderers, SortingLayersByNameAndSortingGroups) {
  engine::testing::TestWorld world;
  SortingLayers::SetLayers({"Background", "Default", "Front"});
  auto* back = world.CreateWith<SpriteRenderer>("Back");
  back->sortingLayerName = "Background";
  auto* front = world.CreateWith<SpriteRenderer>("Front");
  front->sortingLayerName = "Front";
  front->sortingOrder = -3;
  // Background stands before Default in the list, which gives it a negative value.
  EXPECT_LT(back->effectiveSortingLayer(), 0);
  EXPECT_GT(front->effectiveSortingLayer(), back->effectiveSortingLayer());
  auto* group = world.Create("Group")->AddComponent<SortingGroup>();
  group->sortingLayerName = "Background";
  group->sortingOrder = 7;
  // Once parented, the sprite sorts by its group: its own Front layer and order -3 give way to
  // Background and 7.
  front->object().SetParent(&group->object());
  EXPECT_EQ(front->effectiveSortingLayer(), back->effectiveSortingLayer());
  EXPECT_EQ(front->effectiveSortingOrder(), 7);
  // A name that is not in the list counts as layer 0 and is no error.
  EXPECT_EQ(SortingLayers::ValueOf("Unknown"), 0);
  // The list outlives this world, so without this the three layers would carry over into later
  // tests of the same run.
  SortingLayers::SetLayers({"Default"});
}

TEST(WorldRenderers, TheOutermostEnabledSortingGroupDecides) {
  engine::testing::TestWorld world;
  SortingLayers::SetLayers({"Background", "Default", "Front"});
  auto* outer = world.Create("Outer")->AddComponent<SortingGroup>();
  outer->sortingLayerName = "Front";
  outer->sortingOrder = 9;
  auto* inner = world.Create("Inner")->AddComponent<SortingGroup>();
  inner->sortingLayerName = "Background";
  inner->sortingOrder = 2;
  inner->object().SetParent(&outer->object());
  auto* sprite = world.CreateWith<SpriteRenderer>("Sprite");
  sprite->sortingOrder = -4;
  sprite->object().SetParent(&inner->object());
  // Reads layer and order through the combined call and checks it against the two separate
  // getters, so both ways are compared in every state below.
  auto sorting = [&] {
    int layer = 0, order = 0;
    sprite->EffectiveSorting(layer, order);
    EXPECT_EQ(layer, sprite->effectiveSortingLayer());
    EXPECT_EQ(order, sprite->effectiveSortingOrder());
    return std::pair{layer, order};
  };
  // The outer group's 9 wins over the nearer group's 2 and the sprite's own -4.
  EXPECT_EQ(sorting(), std::pair(SortingLayers::ValueOf("Front"), 9));
  // A disabled group is passed over: the next one inwards decides, then the renderer itself.
  outer->SetEnabled(false);
  EXPECT_EQ(sorting(), std::pair(SortingLayers::ValueOf("Background"), 2));
  inner->SetEnabled(false);
  EXPECT_EQ(sorting(), std::pair(SortingLayers::ValueOf("Default"), -4));
  // A second group on the same object does not stand in for a disabled first one.
  inner->object().AddComponent<SortingGroup>()->sortingOrder = 5;
  // An order of 5 here would mean the second group had been asked.
  EXPECT_EQ(sorting(), std::pair(SortingLayers::ValueOf("Default"), -4));
  SortingLayers::SetLayers({"Default"});
}

TEST(WorldRenderers, LineParticlesAndRenderTextureState) {
  engine::testing::TestWorld world;
  auto* line = world.CreateWith<LineRenderer>("Line");
  line->useWorldSpace = false;
  line->transform().SetPosition({10, 0, 0});
  line->SetPositions({{0, 0, 0}, {4, 2, 0}});
  line->startWidth = 1;
  line->endWidth = 0;
  // With useWorldSpace off, points are relative to the transform: (4, 2, 0) moved by (10, 0, 0) is
  // (14, 2, 0).
  EXPECT_EQ(line->WorldPosition(1), Vec3(14, 2, 0));
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.5f);
  // The bounds are padded by half the widest width, 14 + 1/2 = 14.5, although the line narrows to
  // 0 at this end.
  EXPECT_NEAR(line->bounds().max().x, 14.5f, 1e-4);

  auto* ps = world.CreateWith<ParticleSystem>("Sparks");
  ps->duration = 1;
  ps->loop = false;
  ps->startSpeed = MinMaxCurve(2, 4);
  world.Step();
  EXPECT_TRUE(ps->isPlaying());  // play on awake
  // 1.1 seconds runs past the duration of 1, and with looping off the system stops by itself.
  world.RunFor(1.1);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  // Passing true also removes the particles that are still alive, so the count drops to 0 at once.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);

  Canvas* canvas = MakeCanvas("Canvas");
  auto* raw = Place(&canvas->object(), "Screen", {100, 100}, {10, 10})->object().AddComponent<RawImage>();
  auto rt = RenderTexture::New(320, 180);
  raw->SetTexture(rt);
  // Replaces the 10 x 10 rectangle given above with the texture's own 320 x 180.
  raw->SetNativeSize();
  EXPECT_EQ(raw->rectTransform().rect().size(), Vec2(320, 180));
  // The raw image showing the texture counts as its one binding.
  EXPECT_EQ(rt->activeBindingCount(), 1);
}

TEST(Gestures, JoystickLongPressAndSwipe) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  Image* pad = AddImage(&canvas->object(), "Pad", {300, 300}, {300, 300});
  auto* stick = pad->object().AddComponent<Joystick>();
  stick->radius = 100;
  auto* knob = Place(&pad->object(), "Knob", {0, 0}, {40, 40});
  // Anchored to the pad's centre, the knob's anchoredPosition is its offset from that centre and
  // can be compared with the stick's offset directly.
  knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  stick->knob = knob;
  auto* input = Input::System();
  input->Queue({PointerEvent::Kind::Down, 0, {300, 300}});
  input->Queue({PointerEvent::Kind::Move, 0, {330, 340}});
  world.Step();
  // The pointer moved by (30, 40), a length of 50, which lies within the radius of 100 and is kept
  // as it is.
  EXPECT_EQ(stick->knobOffset(), Vec2(30, 40));
  // This is 300 units right of the centre, so the offset is cut to the radius: the knob stops at
  // (100, 0) while the direction has length 1.
  input->Queue({PointerEvent::Kind::Move, 0, {600, 300}});
  world.Step();
  EXPECT_NEAR(stick->direction().x, 1, 1e-4);
  EXPECT_EQ(knob->anchoredPosition(), Vec2(100, 0));
  input->Queue({PointerEvent::Kind::Up, 0, {600, 300}});
  world.Step();
  // Letting go brings the stick back to its centre.
  EXPECT_EQ(stick->knobOffset(), Vec2(0, 0));

  Image* item = AddImage(&canvas->object(), "Item", {1000, 500}, {200, 200});
  auto* longPress = item->object().AddComponent<LongPressGesture>();
  auto* swipe = item->object().AddComponent<SwipeGesture>();
  int longPresses = 0;
  std::vector<int> swipes;
  longPress->onLongPress.AddListener([&] { ++longPresses; });
  swipe->onSwipe.AddListener([&](int d) { swipes.push_back(d); });
  input->Queue({PointerEvent::Kind::Down, 0, {1000, 500}});
  // The press is held for 1.9 seconds, then 2.1, then 3.1. The gesture must fire between the first
  // two and not repeat during the last second.
  world.RunFor(1.9);
  EXPECT_EQ(longPresses, 0);
  world.RunFor(0.2);
  world.RunFor(1.0);
  EXPECT_EQ(longPresses, 1);
  input->Queue({PointerEvent::Kind::Up, 0, {1000, 500}});
  world.Step();
  InputInjector in;
  // The drag goes 10 units sideways and 140 up, so the larger, vertical part decides the
  // direction. The motionless press before it must not have added a swipe.
  in.Drag({{1000, 500}, {1010, 640}}, 4);
  while (!in.Idle()) world.Step();
  EXPECT_EQ(swipes, std::vector<int>{static_cast<int>(SwipeGesture::Direction::Up)});
  EXPECT_NEAR(swipe->lastVerticalMovement(), 140, 1e-3);
}

TEST(NodeLocator, FindsRectCentresAndWorldObjects) {
  engine::testing::TestWorld world;
  Canvas* canvas = MakeCanvas("Canvas");
  Place(&canvas->object(), "Btn", {250, 120}, {100, 50});
  auto at = InputInjector::LocateNode("Canvas/Btn");
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->x, 250, 1e-3);
  EXPECT_NEAR(at->y, 120, 1e-3);
  // A path that matches no node gives an empty result, not a default point.
  EXPECT_FALSE(InputInjector::LocateNode("Canvas/Missing"));
  auto* cam = world.CreateWith<Camera>("Main Camera");
  cam->object().SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  world.Create("Ball")->transform().SetPosition({0, 5, 0});
  auto ball = InputInjector::LocateNode("Ball");
  ASSERT_TRUE(ball);
  // The ball lies 5 units above the camera's axis and is expected at the middle of the width and
  // the top edge, which relies on the default view and a 1920 x 1080 screen.
  EXPECT_NEAR(ball->x, 960, 1e-3);
  EXPECT_NEAR(ball->y, 1080, 1e-3);
}

// A map or board with a camera of its own: a node it frames is found through that camera, one only the
// main camera frames through the main one, and one neither frames falls back to the main camera.
TEST(NodeLocator, WorldNodesAreFoundThroughTheCameraThatShowsThem) {
  engine::testing::TestWorld world;
  auto* main = world.CreateWith<Camera>("Main Camera");
  main->object().SetTag("MainCamera");
  main->transform().SetPosition({0, 0, -10});
  auto* map = world.CreateWith<Camera>("Map Camera");
  map->depth = 1;
  map->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
  map->transform().SetPosition({100, 0, -10});
  auto* hidden = world.CreateWith<Camera>("Offscreen Camera");
  hidden->depth = 2;
  // This camera stands where the map camera does and has a greater depth, but it draws to a
  // texture, so it must not be picked for Town.
  hidden->SetTargetTexture(std::make_shared<RenderTexture>(64, 64));
  hidden->transform().SetPosition({100, 0, -10});
  world.Create("Town")->transform().SetPosition({101, 1, 0});
  world.Create("Ball")->transform().SetPosition({0, 0, 0});
  // Far outside both views, this node exercises the fallback.
  world.Create("Far")->transform().SetPosition({500, 0, 0});
  struct Case {
    const char* node;
    Camera* through;
  };
  for (const Case& c : {Case{"Town", map}, Case{"Ball", main}, Case{"Far", main}}) {
    SCOPED_TRACE(c.node);
    auto at = InputInjector::LocateNode(c.node);
    ASSERT_TRUE(at);
    // The expected point comes from the camera itself, so each case tests which camera was chosen
    // and not the projection.
    const Vec3 expected = c.through->WorldToScreenPoint(SceneObject::Find(c.node)->transform().position());
    EXPECT_NEAR(at->x, expected.x, 1e-3);
    EXPECT_NEAR(at->y, expected.y, 1e-3);
  }
  auto town = InputInjector::LocateNode("Town");
  EXPECT_GT(town->x, 960);  // on the map's half
}

}  // namespace
