// The garden's items on the shipped scene, moved by injected pointer input: taken from a strip, planted on
// the lawn or refused, houses on their plots, picked up by a long press, deleted in the bin; the depth
// order of the planted items.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "subgames/excavator/sidemodes/tests/GardenWorld.h"

namespace orvo::excavator {
namespace {

using testing::GardenWorld;

class GardenItems : public GardenWorld {
 protected:
  void SetUp() override {
    GardenWorld::SetUp();
    LoadGarden();
  }
};

TEST_F(GardenItems, Smoke) {
  OpenStrip(1);
  const std::string icon = StripItem("Bottom1bar", "tree1");
  DragTo(At(icon), {900, 400});
  EXPECT_EQ(Planted("tree1").size(), 1u) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::excavator
