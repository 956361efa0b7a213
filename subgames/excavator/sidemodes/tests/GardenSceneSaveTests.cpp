// The shipped garden kept between visits: items planted by hand through the strips, saved by their own
// releases and once more while the picture is scrolled and zoomed, come back where they stood on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioClip.h"
#include "subgames/excavator/sidemodes/garden/GardenAudioSvc.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"
#include "subgames/excavator/sidemodes/garden/GardenResSvc.h"
#include "subgames/excavator/sidemodes/tests/GardenPlanted.h"
#include "subgames/excavator/sidemodes/tests/GardenWorld.h"

namespace orvo::excavator {
namespace {

using testing::GardenWorld;

// The item group, control and scene nodes come from GardenWorld and are looked at again after each
// reload, so a list taken with Garden() holds plain values that stay good when the scene goes.
class GardenSceneSave : public GardenWorld {
 protected:
  using Placed = testing::Placed;
  std::vector<Placed> Garden() const { return testing::PlacedOn(*itemGroup); }
  // The same kinds in the same order, each where it stood on the picture.
  void ExpectGarden(const std::vector<Placed>& planted) {
    const std::vector<Placed> back = Garden();
    // The ASSERT guards the indexing below; the joined log is printed with it, as it tells which
    // load or save went wrong.
    ASSERT_EQ(back.size(), planted.size()) << world.log().Joined();
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].tag, planted[i].tag);
      EXPECT_NEAR(back[i].onPicture.x, planted[i].onPicture.x, 0.01f) << back[i].tag;
      EXPECT_NEAR(back[i].onPicture.y, planted[i].onPicture.y, 0.01f) << back[i].tag;
    }
  }
  void LeaveAndComeBack() {
    auto& scenes = world.runtime().scenes();
    engine::Scene* garden = scenes.GetSceneByName("garden");
    ASSERT_NE(garden, nullptr);
    // Unloading the whole scene stands for leaving the garden. The check that Instance is null
    // proves the old save component is gone, so what is read after LoadGarden comes from the file
    // and not from surviving objects.
    scenes.UnloadNow(garden);
    world.Step(2);
    ASSERT_EQ(GardenCreateSave::Instance(), nullptr);
    LoadGarden();
    // Gives the load at the scene's start time to place the items before a test compares them.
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
  // Checked before saving is looked at, so that a drag that missed its strip item or target fails
  // here rather than as a wrong garden later.
  ASSERT_EQ(Planted("tree1").size() + Planted("tree2").size() + Planted("tree3").size(), 3u) << world.log().Joined();
  ASSERT_EQ(Planted("home2").size(), 1u) << world.log().Joined();
  ASSERT_EQ(control->PlotHouse(2)->get(), Planted("home2").front());
  world.RunFor(0.2);
  // No test code has called SaveGame yet; the releases of the drags did the saving.
  EXPECT_TRUE(world.log().Contains("GardenSave saved: 4 items"));
  // Taken once and used for both comparisons, since offsets on the picture must be the same
  // however the picture stood when saved.
  const std::vector<Placed> planted = Garden();

  // Saved as the releases left it.
  LeaveAndComeBack();
  ExpectGarden(planted);
  EXPECT_EQ(control->PlotHouse(2)->get(), Planted("home2").front());
  EXPECT_TRUE(Planted("home2").front()->home2CanBePlanted);

  // Saved while the picture stands scrolled and zoomed: still in place on it.
  auto& picture = Node("Canvas/Garden/BG")->transform();
  // Scroll and zoom are set directly on the transform and saved at once, with no step between, so
  // the picture's own limits cannot change them first.
  picture.SetPosition(picture.position() + engine::Vec3{-140, 0, 0});
  picture.SetLocalScale({1.4f, 1.4f, 1});
  GardenCreateSave::Instance()->SaveGame();
  LeaveAndComeBack();
  ExpectGarden(planted);
  EXPECT_EQ(control->PlotHouse(2)->get(), Planted("home2").front());
  EXPECT_EQ(GardenCreateSave::Instance()->loadText->text, "loadCount4");
}

TEST_F(GardenSceneSave, TheShippedGardenLoopsItsMusicAndEveryClipItsCodeNamesIsBuiltIn) {
  LoadGarden();
  world.RunFor(0.2);
  auto* audio = GardenAudioSvc::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(audio->bgAudio.get(), nullptr);
  EXPECT_TRUE(audio->bgAudio->isPlaying());
  EXPECT_TRUE(audio->bgAudio->loop());
  EXPECT_EQ(audio->bgAudio->clip()->name(), GardenConstants::BG);
  EXPECT_EQ(audio->OverlapAudioArr.size(), 3u);
  for (std::string_view name : {GardenConstants::BG, GardenConstants::StartMusic, GardenConstants::deleteSound,
                                GardenConstants::clickSecMenu, GardenConstants::start_garden,
                                GardenConstants::garden_huanying}) {
    // Asks for every clip by the name the garden's code uses, so a clip left out of the built
    // assets fails here under its own name.
    EXPECT_NE(GardenResSvc::Instance()->LoadAudio("ResAudio/" + std::string(name), true), nullptr) << name;
  }
  // Checked after the loop, so it covers both the clips loaded at the start and those just asked
  // for.
  EXPECT_FALSE(world.log().Contains("load Audio failed")) << world.log().Joined();
  // The test begins with no save file, and the start's load reports that.
  EXPECT_TRUE(world.log().Contains("No game saved!"));
}

}  // namespace
}  // namespace orvo::excavator
