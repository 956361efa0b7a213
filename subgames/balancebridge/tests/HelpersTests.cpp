/*
 * Checks the small helpers that the levels share, in an empty world without the shipped scene.
 * Sprite height is compared with numbers worked out by hand, the smoke effect is followed through
 * time, and a stage map is watched as it registers its elements and removes them again. The
 * element registry is one instance shared by the whole process, so the test that fills it also
 * clears it.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/SpriteRenderer.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/level/BalanceBridgeLevelHelpers.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"

namespace orvo::balancebridge {
namespace {

class LevelHelpers : public engine::testing::WorldTest {};

TEST_F(LevelHelpers, SpriteHeightIsTheDrawingSizeUnderTheLocalScale) {
  auto* o = world.Create("Animal");
  auto* renderer = o->AddComponent<engine::ui::SpriteRenderer>();
  renderer->drawMode = engine::ui::SpriteDrawMode::Sliced;
  renderer->SetSize({3, 2});
  // Height 2 under the vertical scale 0.5 gives 1. The width of 3 plays no part, and an object
  // without a renderer gives 0.
  o->transform().SetLocalScale({1, 0.5f, 1});
  EXPECT_FLOAT_EQ(BalanceBridgeCommonFunc::GetSpriteRendererHeight(o->transform()), 1.0f);
  EXPECT_FLOAT_EQ(BalanceBridgeCommonFunc::GetSpriteRendererHeight(*renderer), 1.0f);
  EXPECT_FLOAT_EQ(BalanceBridgeCommonFunc::GetSpriteRendererHeight(world.Create("Empty")->transform()), 0.0f);
}

// Each call shows and moves the smoke and sets its own hide one second later, without cancelling
// an earlier one. With calls at 0 and 0.5 seconds, the hides come at 1.0 and 1.5.
TEST_F(LevelHelpers, SmokesHalfASecondApartHideAtTheFirstsSecond) {
  auto* effects = world.CreateWith<GlobalEffects>("Effects");
  auto* smoke = world.Create("Smoke");
  smoke->SetActive(false);
  effects->smoke = smoke;
  effects->PlaySmoke({1, 2, 0});
  EXPECT_TRUE(smoke->activeSelf());
  world.RunFor(0.5);
  effects->PlaySmoke({3, 4, 0});
  EXPECT_FLOAT_EQ(smoke->transform().position().x, 3.0f);
  world.RunFor(0.45);
  EXPECT_TRUE(smoke->activeSelf());
  world.RunFor(0.1);
  EXPECT_FALSE(smoke->activeSelf()) << "the first call's hide comes at its own second";
  // Switched on again by hand at about 1.05 seconds, so that the second hide has something to do.
  smoke->SetActive(true);
  world.RunFor(0.5);
  EXPECT_FALSE(smoke->activeSelf()) << "the second call's hide comes a second after it";
  effects->PlaySmoke({0, 0, 0});
  engine::Object::Destroy(smoke);
  world.RunFor(1.5);  // the hide finds the smoke gone and does nothing
  effects->PlaySmoke({0, 0, 0});
  EXPECT_TRUE(world.log().Contains("GlobalEffects has no smoke"));
}

// Counts how often it is set up, which tells a single registration from a repeated one.
struct ProbeElement : Dox44::SElement::SceneElement {
  int inits = 0;
  void Init(std::any) override { ++inits; }
};

TEST_F(LevelHelpers, AStageMapRegistersItsElementsWhileItLives) {
  auto& registry = Dox44::SElement::SceneElementManager::Instance();
  auto* level = world.Create("Level");
  // The level stays inactive while it is put together. Otherwise the map would come to life before
  // its element list is filled.
  level->SetActive(false);
  auto* probe = world.Create("Probe", level)->AddComponent<ProbeElement>();
  probe->ID = "Probe";
  level->AddComponent<BalanceBridgeStageMap>()->SceneElements = {probe};
  EXPECT_EQ(registry.Resolve<ProbeElement>(), nullptr);
  level->SetActive(true);  // as the template's instance comes to life
  EXPECT_EQ(registry.Resolve<ProbeElement>(), probe);
  EXPECT_EQ(probe->inits, 1);
  engine::Object::Destroy(level);
  // Destroy takes effect with the frame, so the registry is asked only after a step.
  world.Step();
  EXPECT_EQ(registry.Resolve<ProbeElement>(), nullptr);
  registry.ClearElements();
}

}  // namespace
}  // namespace orvo::balancebridge
