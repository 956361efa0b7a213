// Transform recorders put a snapshot back on their object or copy it onto another one.
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "framework/scene/TransformRecorder.h"

namespace OrvoFramework::Tests {
namespace {

using engine::SceneObject;
using engine::Vec3;

// The tolerance absorbs float rounding, for instance in angles that pass through a rotation. A
// failure is reported at these lines, not at the caller's.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformRecorderTest : public engine::testing::WorldTest {
 protected:
  // Position, angles and scale all differ from the values Disturb writes, and Away sits apart from
  // Home, so a value that was not restored shows up.
  void SetUp() override {
    home = world.Create("Home");
    away = world.Create("Away");
    away->transform().SetPosition({50, 0, 0});
    item = world.Create("Item", home);
    item->transform().SetLocalPosition({1, 2, 3});
    item->transform().SetLocalEulerAngles({0, 45, 0});
    item->transform().SetLocalScale({2, 2, 2});
  }
  void Disturb() {
    item->transform().SetLocalPosition({9, 9, 9});
    item->transform().SetLocalEulerAngles({10, 0, 0});
    item->transform().SetLocalScale({1, 1, 1});
  }
  SceneObject* home = nullptr;
  SceneObject* away = nullptr;
  SceneObject* item = nullptr;
};

TEST_F(TransformRecorderTest, RecoveryRestoresTheLocalValuesAndTheParentOnlyWhenRecorded) {
  // Both snapshots are taken before anything moves, so they hold the same local values and differ
  // only in whether the parent was recorded.
  TransformRecorder keepParent(&item->transform(), false);
  TransformRecorder withParent(&item->transform(), true);
  EXPECT_EQ(keepParent.Parent(), nullptr);
  EXPECT_EQ(withParent.Parent(), &home->transform());

  Disturb();
  item->transform().SetParent(&away->transform(), true);
  // Without a recorded parent, Recovery leaves Item under Away and writes the recorded values as
  // local ones there.
  keepParent.Recovery();
  EXPECT_EQ(item->parent(), away);
  ExpectNear(item->transform().localPosition(), {1, 2, 3});
  ExpectNear(item->transform().localScale(), {2, 2, 2});
  ExpectNear(item->transform().localEulerAngles(), {0, 45, 0});

  // The first Recovery already put the values back, so they must be changed again for the second
  // one to prove anything.
  Disturb();
  withParent.Recovery();
  EXPECT_EQ(item->parent(), home);
  ExpectNear(item->transform().localPosition(), {1, 2, 3});
  ExpectNear(item->transform().localScale(), {2, 2, 2});
}

TEST_F(TransformRecorderTest, AttachToCopiesAndDisposeEndsTheRecorder) {
  TransformRecorder recorder(&item->transform(), false);
  SceneObject* copy = world.Create("Copy");
  recorder.AttachTo(&copy->transform());
  ExpectNear(copy->transform().localPosition(), {1, 2, 3});
  // A null destination is accepted, and Item still reads its recorded position afterwards.
  recorder.AttachTo(nullptr);
  ExpectNear(item->transform().localPosition(), {1, 2, 3});

  item->transform().SetLocalPosition({4, 4, 4});
  // Without an argument the same target is recorded again: (4, 4, 4) replaces (1, 2, 3), so the
  // Recovery after Disturb brings back the fours.
  recorder.Rerecord();
  Disturb();
  recorder.Recovery();
  ExpectNear(item->transform().localPosition(), {4, 4, 4});

  // With an argument the recorder changes its target as well, so from here on Recovery would write
  // to Copy and no longer to Item.
  recorder.Rerecord(&copy->transform());
  EXPECT_EQ(recorder.Target(), &copy->transform());
  recorder.Dispose();
  EXPECT_FALSE(recorder.IsValid());
  // Copy was recorded at (1, 2, 3); staying at the origin after Recovery shows that a disposed
  // recorder writes nothing.
  copy->transform().SetLocalPosition({0, 0, 0});
  recorder.Recovery();
  ExpectNear(copy->transform().localPosition(), {0, 0, 0});
}

TEST_F(TransformRecorderTest, ATargetTheEngineDestroyedMakesTheRecorderInvalid) {
  SceneObject* doomed = world.Create("Doomed");
  TransformRecorder recorder(&doomed->transform(), true);
  engine::Object::Destroy(doomed);
  // The step lets the requested destruction take place before the recorder is asked. Nobody calls
  // Dispose here, so the recorder has to notice the loss of its target by itself.
  world.Step(1);
  EXPECT_FALSE(recorder.IsValid());
  recorder.Recovery();  // nothing to write to, and no crash
}

TEST_F(TransformRecorderTest, RectRecorderRestoresTheRectangle) {
  SceneObject* canvas = world.Create("Canvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  SceneObject* panelObject = world.Create("Panel", canvas);
  auto* panel = panelObject->AddComponent<engine::ui::RectTransform>();
  panel->SetAnchors({0.25f, 0.5f}, {0.75f, 1.0f});
  panel->SetPivot({0, 1});
  panel->SetSizeDelta({-40, 20});
  panel->SetAnchoredPosition({10, -5});
  // Taken after all four setters, with the parent included, so the snapshot holds the finished
  // rectangle under Canvas.
  RectTransformRecorder recorder(panel, true);
  // The offsets are never set directly; comparing them later checks that the restored anchors,
  // pivot, size and position fit together again.
  const auto offsetMin = panel->offsetMin(), offsetMax = panel->offsetMax();

  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetPivot({0.5f, 0.5f});
  panel->SetSizeDelta({300, 300});
  panel->SetAnchoredPosition({77, 77});
  // Detaching the panel as well means Recovery has to restore both the parent and the layout
  // values that depend on it.
  panelObject->SetParent(nullptr);
  recorder.Recovery();
  EXPECT_EQ(panelObject->parent(), canvas);
  // Anchors and pivot must come back exactly, whereas size, position and offsets are allowed a
  // small rounding error.
  EXPECT_EQ(panel->anchorMin(), engine::Vec2(0.25f, 0.5f));
  EXPECT_EQ(panel->anchorMax(), engine::Vec2(0.75f, 1.0f));
  EXPECT_EQ(panel->pivot(), engine::Vec2(0, 1));
  EXPECT_NEAR(panel->sizeDelta().x, -40, 1e-3f);
  EXPECT_NEAR(panel->anchoredPosition().y, -5, 1e-3f);
  EXPECT_NEAR(panel->offsetMin().x, offsetMin.x, 1e-3f);
  EXPECT_NEAR(panel->offsetMax().y, offsetMax.y, 1e-3f);
}

}  // namespace
}  // namespace OrvoFramework::Tests
