// A polygon collider as the camera rig's confiner.
#include <gtest/gtest.h>

#include "engine/camera/CameraRig2D.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using namespace engine::physics;

namespace {

TEST(CameraConfiner, APolygonColliderKeepsTheViewInsideItsWorldOutline) {
  engine::testing::TestWorld world;
  SceneObject* bounds = world.Create("Bounds");
  bounds->transform().SetPosition({100, 0, 0});
  bounds->transform().SetLocalScale({2, 1, 1});
  auto* outline = bounds->AddComponent<PolygonCollider2D>();
  outline->SetIsTrigger(true);
  outline->SetOffset({1, 0});
  // Local x -6..4 plus the offset: -5..5, doubled by the scale and moved by 100: world x 90..110, y -5..5.
  outline->SetPoints({{-6, -5}, {4, -5}, {4, 5}, {-6, 5}});

  SceneObject* hero = world.Create("Hero");
  auto* rig = world.CreateWith<CameraRig2D>("Rig");
  rig->follow = hero;
  rig->aspect = 2.0f;
  rig->lens.orthographicSize = 2.0f;  // a view of 8 x 4
  rig->confinerShape = outline;

  struct Case {
    Vec2 hero;
    Vec2 centre;
  };
  // Half the view is 4 by 2, so inside x 90..110 and y -5..5 its centre can range over 94..106 and
  // -3..3. The far corners are clamped to those limits, while a hero at (100, 1) is followed
  // exactly.
  const Case cases[] = {
      {{1000, 1000}, {106, 3}},
      {{-1000, -1000}, {94, -3}},
      {{100, 1}, {100, 1}},
  };
  // Captures from before the first step, so a confiner warning in any of the cases fails the test.
  LogCapture log;
  for (const Case& c : cases) {
    // Moved before the step, as the rig has to reach its final place within that one step, with no
    // smoothing left over.
    hero->transform().SetPosition(Vec3(c.hero, 0));
    world.Step();
    EXPECT_NEAR(rig->transform().position().x, c.centre.x, 1e-4f) << c.hero.x;
    EXPECT_NEAR(rig->transform().position().y, c.centre.y, 1e-4f) << c.hero.y;
  }
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "confiner"));
}

}  // namespace
