/*
 * Checks, by the settings backend's save count, that pausing and shutting down each save once and
 * that SetPaused(false) saves nothing.
 */
#include "engine/testing/TestWorld.h"
#include "engine/storage/StoredSettings.h"

TEST(StoreSaver, PauseAndQuitSaveTheStores) {
  engine::testing::TestWorld world;
  engine::storage::StoredSettings::SetInt("k", 1);
  world.runtime().SetPaused(false);
  EXPECT_EQ(world.settings().saveCount, 0);
  world.runtime().SetPaused(true);
  EXPECT_EQ(world.settings().saveCount, 1);
  world.runtime().Shutdown();
  EXPECT_EQ(world.settings().saveCount, 2);
}
