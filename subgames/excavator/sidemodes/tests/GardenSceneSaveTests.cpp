// The shipped garden kept between visits: items planted by hand through the strips, saved by their own
// releases and once more while the picture is scrolled and zoomed, come back where they stood on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"
#include "subgames/excavator/sidemodes/tests/GardenWorld.h"

namespace orvo::excavator {
namespace {

using testing::GardenWorld;

class GardenSceneSave : public GardenWorld {
 protected:
  struct Placed {
    std::string tag;
    engine::Vec3 onPicture;
  };
  std::vector<Placed> Garden() const {
    std::vector<Placed> out;
    for (size_t i = 0; i < itemGroup->transform().childCount(); ++i) {
      const engine::Transform* child = itemGroup->transform().GetChild(i);
      out.push_back({child->sceneObject()->tag(), child->localPosition()});
    }
    return out;
  }
  void LeaveAndComeBack() {
    auto& scenes = world.runtime().scenes();
    engine::Scene* garden = scenes.GetSceneByName("garden");
    ASSERT_NE(garden, nullptr);
    scenes.UnloadNow(garden);
    world.Step(2);
    ASSERT_EQ(GardenCreateSave::Instance(), nullptr);
    LoadGarden();
    world.RunFor(0.3);
  }
};

TEST_F(GardenSceneSave, ThreeTreesAndAHouseOnPlot2PlantedByHandComeBackAlsoSavedScrolledAndZoomed) {
  LoadGarden();
  world.RunFor(0.2);
  OpenStrip(1);
  DragTo(At(StripItem("Bottom1bar", "tree1")), {700, 420});
  DragTo(At(StripItem("Bottom1bar", "tree2")), {1000, 470});
  DragTo(At(StripItem("Bottom1bar", "tree3")), {1250, 400});
  OpenStrip(5);
  DragTo(At(StripItem("Bottom5bar", "home2")), At("Canvas/Garden/BG/homePos2"));
  ASSERT_EQ(Planted("tree1").size() + Planted("tree2").size() + Planted("tree3").size(), 3u) << world.log().Joined();
  ASSERT_EQ(Planted("home2").size(), 1u) << world.log().Joined();
  ASSERT_EQ(control->PlotHouse(2)->get(), Planted("home2").front());
  world.RunFor(0.2);
  EXPECT_TRUE(world.log().Contains("GardenSave saved: 4 items"));
  const std::vector<Placed> planted = Garden();

  // Saved as the releases left it.
  LeaveAndComeBack();
  std::vector<Placed> back = Garden();
  ASSERT_EQ(back.size(), planted.size()) << world.log().Joined();
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].tag, planted[i].tag);
    EXPECT_NEAR(back[i].onPicture.x, planted[i].onPicture.x, 0.01f) << back[i].tag;
    EXPECT_NEAR(back[i].onPicture.y, planted[i].onPicture.y, 0.01f) << back[i].tag;
  }
  EXPECT_EQ(control->PlotHouse(2)->get(), Planted("home2").front());
  EXPECT_TRUE(Planted("home2").front()->home2CanBePlanted);

  // Saved while the picture stands scrolled and zoomed: still in place on it.
  auto& picture = Node("Canvas/Garden/BG")->transform();
  picture.SetPosition(picture.position() + engine::Vec3{-140, 0, 0});
  picture.SetLocalScale({1.4f, 1.4f, 1});
  GardenCreateSave::Instance()->SaveGame();
  LeaveAndComeBack();
  back = Garden();
  ASSERT_EQ(back.size(), planted.size()) << world.log().Joined();
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].tag, planted[i].tag);
    EXPECT_NEAR(back[i].onPicture.x, planted[i].onPicture.x, 0.01f) << back[i].tag;
    EXPECT_NEAR(back[i].onPicture.y, planted[i].onPicture.y, 0.01f) << back[i].tag;
  }
  EXPECT_EQ(control->PlotHouse(2)->get(), Planted("home2").front());
  EXPECT_EQ(GardenCreateSave::Instance()->loadText->text, "loadCount4");
}

}  // namespace
}  // namespace orvo::excavator
