/*
 * Checks how a LevelSystem built from a short list finds a level by ID, steps to the one after it
 * and recognises the last, with no scene or world loaded.
 */
#include <gtest/gtest.h>

#include "subgames/pestcontrol/scene/PestData.h"

namespace orvo::pestcontrol {
namespace {

LevelDataConfig ThreeLevels() {
  LevelDataConfig config;
  config.All = {{1, "Level01", "Level01"}, {2, "Level02", "Level02"}, {3, "Level03", "Level03"}};
  return config;
}

TEST(PestLevelList, LooksUpByIDAndStopsAfterTheLast) {
  const LevelSystem levels(ThreeLevels());
  EXPECT_EQ(levels.GetLevelByID(2)->Data.Name, "Level02");
  EXPECT_EQ(levels.GetLevelByID(4), nullptr);
  EXPECT_EQ(levels.GetNextLevelItem(levels.GetLevelByID(1).get())->Data.ID, 2);
  EXPECT_EQ(levels.GetNextLevelItem(levels.GetLevelByID(3).get()), nullptr) << "only the control page wraps";
  EXPECT_TRUE(levels.IsLastLevel(levels.GetLevelByID(3).get()));
  EXPECT_FALSE(levels.IsLastLevel(levels.GetLevelByID(2).get()));
  // Its ID and strings equal those of the real last level, so the check below fails if IsLastLevel
  // compares contents instead of identity.
  const LevelItem stranger({3, "Level03", "Level03"});
  EXPECT_FALSE(levels.IsLastLevel(&stranger)) << "an item not in the list is not the last";
  EXPECT_EQ(levels.GetLevelByID(1)->GetLevelLocation(),
            "Assets/ProjectSpace/PestControlPlan/BundlePacks/Levels/Level01.template");
}

}  // namespace
}  // namespace orvo::pestcontrol
