// Pointer events on objects with 2D colliders through the camera's physics raycaster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine::physics {
namespace {

using Events = std::vector<std::string>;

class PointerLog : public Behaviour,
                   public ui::IPointerDownHandler,
                   public ui::IPointerClickHandler,
                   public ui::IDragHandler {
 public:
  Events* log = nullptr;
  void OnPointerDown(ui::PointerEventData&) override { Write("down"); }
  void OnPointerClick(ui::PointerEventData&) override { Write("click"); }
  void OnDrag(ui::PointerEventData&) override { Write("drag"); }

 private:
  // Repeats of one event collapse, so a drag logs "drag" once whatever its frame count.
  void Write(const char* kind) {
    if (log && (log->empty() || log->back() != std::string(kind) + ":" + objectName()))
      log->push_back(std::string(kind) + ":" + objectName());
  }
};

// An orthographic main camera at z = -10 looking at the z = 0 plane, with the raycaster on it.
class Physics2DRaycasterTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    SceneObject* o = world.Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition({0, 0, -10});
    camera = o->AddComponent<Camera>();
    raycaster = o->AddComponent<Physics2DRaycaster>();
  }

  SceneObject* Box(const std::string& name, Vec2 at, int layer = 0) {
    SceneObject* o = world.Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(Vec3(at, 0));
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<PointerLog>()->log = &log;
    return o;
  }
  Vec2 ScreenOf(Vec2 world) const {
    const Vec3 s = Camera::main()->WorldToScreenPoint(Vec3(world, 0));
    return {s.x, s.y};
  }
  void Run() {
    while (!in.Idle()) world.Step();
    world.Step();
  }
  void Tap(Vec2 screen) {
    in.Tap(screen);
    Run();
  }

  Camera* camera = nullptr;
  Physics2DRaycaster* raycaster = nullptr;
  Events log;
  // One for the whole test: the input system keeps calling the injector it was given.
  InputInjector in;
};

TEST_F(Physics2DRaycasterTest, PointerEventsReachTheColliderUnderThePointer) {
  Box("Ball", {2, 1});
  Box("Hidden", {-3, -1}, 4);
  raycaster->eventMask = ~(1 << 4);
  world.Step();
  ASSERT_EQ(Camera::main(), camera);

  Tap(ScreenOf({2.3f, 0.8f}));
  EXPECT_EQ(log, (Events{"down:Ball", "click:Ball"}));

  log.clear();
  in.Drag({ScreenOf({2, 1}), ScreenOf({4, 1})}, 4);
  Run();
  EXPECT_EQ(log, (Events{"down:Ball", "drag:Ball"}));

  const struct {
    const char* what;
    Vec2 at;
  } misses[] = {{"empty ground", {0, 0}}, {"layer left out of eventMask", {-3, -1}}};
  for (const auto& m : misses) {
    log.clear();
    Tap(ScreenOf(m.at));
    EXPECT_EQ(log, Events{}) << m.what;
  }

  // Without the raycaster (disabled, then destroyed) the world takes no pointer events.
  raycaster->SetEnabled(false);
  log.clear();
  Tap(ScreenOf({2, 1}));
  EXPECT_EQ(log, Events{});
  raycaster->SetEnabled(true);
  Object::DestroyImmediate(raycaster);
  Tap(ScreenOf({2, 1}));
  EXPECT_EQ(log, Events{});
}

TEST_F(Physics2DRaycasterTest, UiOverTheColliderTakesThePointer) {
  Box("Ball", {2, 1});
  SceneObject* canvas = world.Create("Canvas");
  canvas->AddComponent<ui::RectTransform>();
  canvas->AddComponent<ui::Canvas>();
  SceneObject* b = SceneObject::Create("Btn", canvas);
  auto* rt = b->AddComponent<ui::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta({60, 60});  // inside the box (108 px wide)
  rt->SetAnchoredPosition(ScreenOf({2, 1}));
  b->AddComponent<ui::Image>();
  int clicks = 0;
  b->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
  world.Step();

  Tap(ScreenOf({2, 1}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, Events{});
  // Beside the button the collider still gets it.
  Tap(ScreenOf({2.4f, 1}));
  EXPECT_EQ(log, (Events{"down:Ball", "click:Ball"}));
}

// Two overlapping sprites; "Late" comes later in the hierarchy, so it wins on equal keys.
TEST_F(Physics2DRaycasterTest, TheSpriteDrawnOnTopGetsTheClick) {
  ui::SortingLayers::SetLayers({"Back", "Default", "Front"});
  struct Case {
    const char* what;
    int earlyOrder, lateOrder;
    const char* earlyLayer;
    int groupOrder;  // > 0: "Late" sits inside an outer group of that order and an inner one of 0
    const char* winner;
  };
  const Case cases[] = {
      {"higher order wins", 5, 1, "Default", 0, "Early"},
      {"equal keys: hierarchy order", 2, 2, "Default", 0, "Late"},
      {"later layer beats order", -3, 9, "Front", 0, "Early"},
      {"outermost group sets the key", 5, 1, "Default", 10, "Late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* early = Box("Early", {0, 0});
    auto* er = early->AddComponent<ui::SpriteRenderer>();
    er->sortingOrder = c.earlyOrder;
    er->sortingLayerName = c.earlyLayer;
    SceneObject* outer = world.Create("Outer");
    SceneObject* inner = SceneObject::Create("Inner", outer);
    SceneObject* late = Box("Late", {0.4f, 0});
    late->SetParent(inner, true);
    late->AddComponent<ui::SpriteRenderer>()->sortingOrder = c.lateOrder;
    if (c.groupOrder > 0) {
      outer->AddComponent<ui::SortingGroup>()->sortingOrder = c.groupOrder;
      inner->AddComponent<ui::SortingGroup>()->sortingOrder = 0;
    }
    world.Step();

    log.clear();
    Tap(ScreenOf({0.2f, 0}));
    EXPECT_EQ(log, (Events{std::string("down:") + c.winner, std::string("click:") + c.winner}));
    const Collider2D* top = Physics2D::OverlapPoint({0.2f, 0});
    EXPECT_EQ(top ? top->objectName() : "", c.winner);

    Object::DestroyImmediate(early);
    Object::DestroyImmediate(outer);
  }
  ui::SortingLayers::SetLayers({"Default"});
}

}  // namespace
}  // namespace engine::physics
