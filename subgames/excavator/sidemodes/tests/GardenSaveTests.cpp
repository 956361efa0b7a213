// The garden kept between visits, on a small world of the test's own: a picture away from the origin with
// the planted layer on it, item templates with the item behaviour, and the save component. A visit ends
// by destroying the scene's objects and the next one builds them again on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/FileLayer.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/sidemodes/garden/GameControl.h"
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"
#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"
#include "subgames/excavator/sidemodes/tests/GardenPlanted.h"
#include "subgames/excavator/sidemodes/tests/HalfWrites.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;

// Off the origin on all three axes, so a position saved or loaded without taking the picture's own
// position into account shows up as a shift of 120, -40 or 5.
const engine::Vec3 kPictureStart{120, -40, 5};

std::string ReadAll(const fs::path& path) { return engine::storage::FileLayer::Default().Read(path).bytes; }
// The ASSERT ends only this helper when the write fails; the calling test goes on and fails later
// on the missing or old file.
void WriteAll(const fs::path& path, std::string_view bytes) {
  ASSERT_TRUE(engine::storage::FileLayer::Default().WriteAtomically(path, bytes));
}

// Tests alternate Visit and Leave within one world, so only the data folder carries a garden from
// one visit to the next. The raw pointers below belong to the latest Visit and must not be used
// between a Leave and the next Visit.
class GardenSaveTest : public testing::ExcavatorWorld {
 protected:
  // One visit's scene: the picture at its start, scale 1, with the planted layer as its child.
  void Visit() {
    // At 0.02 s a step, the usual RunFor(0.15) covers about seven or eight steps, in which the
    // start's load takes place.
    world.SetDt(0.02);
    root = world.Create("GardenRoot");
    picture = world.Create("BG");
    picture->transform().SetPosition(kPictureStart);
    group = world.Create("ItemGroup", picture);
    control = root->AddComponent<GameControl>();
    save = root->AddComponent<GardenCreateSave>();
    save->BG = &picture->transform();
    save->ItemGroup = &group->transform();
    save->saveText = world.CreateWith<engine::ui::Text>("SaveText", root);
    save->loadText = world.CreateWith<engine::ui::Text>("LoadText", root);
    for (int i = 0; i < 5; ++i) save->shownull.push_back(world.CreateWith<engine::ui::Text>("Line" + std::to_string(i), root));
    // Only these five kinds have a template in this world, so another tag in a save file, such as
    // rocket9, counts as unknown.
    for (const char* kind : {"tree1", "tree2", "tree3", "car2", "home3"}) {
      auto item = std::make_shared<engine::TemplateAsset>();
      item->root = {{"name", kind}, {"tag", kind}, {"components", {{{"type", "ItemMoveControl"}}}}};
      // The conditional chain below selects the save component's own field and assigns to it. Its
      // last arm is the fallback, so a kind added to the list without an arm of its own would
      // overwrite home3.
      item->file = std::string(kind) + ".template";
      (std::string_view(kind) == "tree1"   ? save->tree1
       : std::string_view(kind) == "tree2" ? save->tree2
       : std::string_view(kind) == "tree3" ? save->tree3
       : std::string_view(kind) == "car2"  ? save->car2
                                           : save->home3) = item;
    }
  }
  void Leave() {
    // The item group is a child of the picture and the two texts and diagnostic lines are children
    // of the root, so two calls cover the scene. The steps after them let the destruction take
    // effect before another Visit builds the same names.
    engine::Object::Destroy(picture);
    engine::Object::Destroy(root);
    world.Step(2);
  }

  // An item of that kind planted at a point of the picture (its offset from the picture's position).
  ItemMoveControl* Plant(const std::string& tag, engine::Vec3 onPicture, int plot = 0) {
    std::string error;
    auto* made = engine::Instantiate(*save->TemplateForTag(tag), group, &error);
    EXPECT_NE(made, nullptr) << error;
    // The group keeps its default place on the picture, so a local position under it is the offset
    // from the picture's position, whatever the picture's scroll or zoom.
    made->transform().SetLocalPosition(onPicture);
    made->transform().SetLocalScale({0.7f, 0.7f, 1});
    auto* item = made->GetComponent<ItemMoveControl>();
    // The state a drag and release would leave is set by hand here, as no input is played in these
    // tests.
    item->itemState = ItemState::PlantedInTheScene;
    // Plot 0 stands for an item on no plot; PlotFlag hands back the item's own flag for plots
    // numbered from 1.
    if (plot > 0) item->PlotFlag(plot) = true;
    return item;
  }

  using Placed = testing::Placed;
  std::vector<Placed> Garden() const { return testing::PlacedOn(*group); }

  engine::SceneObject* root = nullptr;
  engine::SceneObject* picture = nullptr;
  engine::SceneObject* group = nullptr;
  GameControl* control = nullptr;
  GardenCreateSave* save = nullptr;
};

// A saved item of that kind standing that far from the picture's start position.
GardenSaveItem Saved(const std::string& tag, engine::Vec3 offset = {0, 0, 0}) {
  GardenSaveItem item;
  // The file holds positions in world units with the picture at its start and scale 1. An offset
  // of {10, 20, 0} is stored as {130, -20, 5} and must load as {10, 20, 0} on the picture.
  item.position.Fill(kPictureStart + offset);
  item.scale = {1, 1, 1};
  item.tag = tag;
  return item;
}

// The tolerance covers float rounding from the way through world units and back, with zooms up to
// 2.25.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Each case plants at scale 1, moves or zooms the picture, saves, and comes back to a picture at
// its start again. Zoomed to 1.6, tree1 at {-200, 150} stands at world {-200, 200}; saved as that
// raw point it would come back at {-320, 240}, so the save has to undo scroll and zoom.
TEST_F(GardenSaveTest, ThreeTreesAndAHouseOnPlot2ComeBackWhereTheyStoodOnThePictureAlsoSavedScrolledOrZoomed) {
  const struct {
    const char* what;
    engine::Vec3 moveBy;
    float zoom;
  } cases[] = {
      {"at the start", {0, 0, 0}, 1.0f},
      {"scrolled", {-300, 0, 0}, 1.0f},
      {"zoomed", {0, 0, 0}, 1.6f},
      {"scrolled and zoomed", {-450, 12, 0}, 2.25f},
  };
  const std::vector<Placed> planted = {{"tree1", {-200, 150, 0}},
                                       {"tree2", {35.5f, -60, 0}},
                                       {"home3", {400, 220, -2}},
                                       {"tree3", {-10, -10, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the garden of the case before would load first, and the save would count eight
    // items instead of four.
    fs::remove(GardenCreateSave::SavePath());
    Visit();
    world.RunFor(0.2);  // the start's load finds no file
    // Only the house gets a plot. The planting order is also the order expected after loading,
    // since the comparison goes by index.
    for (const Placed& p : planted) Plant(p.tag, p.onPicture, p.tag == "home3" ? 2 : 0);
    picture->transform().SetPosition(kPictureStart + c.moveBy);
    picture->transform().SetLocalScale({c.zoom, c.zoom, 1});
    save->saveAndLoadGame();
    world.RunFor(0.15);
    EXPECT_EQ(save->saveText->text, "saveCount4");
    Leave();

    // Visit puts the picture back at its start with scale 1, so the scroll and zoom of the save
    // must not be needed to place the items.
    Visit();
    world.RunFor(0.15);
    EXPECT_EQ(save->loadText->text, "loadCount4");
    const std::vector<Placed> back = Garden();
    ASSERT_EQ(back.size(), planted.size());
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].tag, planted[i].tag);
      ExpectNear(back[i].onPicture, planted[i].onPicture);
    }
    // The house is planted on plot 2 and the plot holds it; the trees are planted.
    auto* house = group->transform().GetChild(2)->sceneObject()->GetComponent<ItemMoveControl>();
    EXPECT_TRUE(house->home2CanBePlanted);
    // Exactly one plot flag may be set, or the house would claim a second plot as well.
    EXPECT_FALSE(house->home1CanBePlanted || house->home3CanBePlanted || house->home4CanBePlanted);
    // The flag on the item is not enough: the control's slot must point to the newly built house,
    // as the one from the last visit is destroyed.
    EXPECT_EQ(control->PlotHouse(2)->get(), house);
    for (size_t i = 0; i < back.size(); ++i) {
      auto* item = group->transform().GetChild(i)->sceneObject()->GetComponent<ItemMoveControl>();
      EXPECT_EQ(item->itemState, ItemState::PlantedInTheScene);
      EXPECT_TRUE(item->LoadFromDb);
      EXPECT_TRUE(item->oncePlanted);
    }
    Leave();
  }
}

TEST_F(GardenSaveTest, AnUnknownTagIsSkippedAnEmptyEntryNotedAndTheOtherItemsArePlaced) {
  GardenSave saved;
  // Four entries of which two can be placed: an unknown tag and an empty entry stand between the
  // good ones, so stopping at either would lose the car.
  saved.GardenSaveItemList = {Saved("tree1", {10, 20, 0}), Saved("rocket9"), std::nullopt, Saved("car2", {-5, 0, 0})};
  WriteAll(GardenCreateSave::SavePath(), EncodeGardenSave(saved));

  Visit();
  world.RunFor(0.15);
  // The count shown is that of the entries in the file, not of the two items placed.
  EXPECT_EQ(save->loadText->text, "loadCount4");
  const std::vector<Placed> back = Garden();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].tag, "tree1");
  ExpectNear(back[0].onPicture, {10, 20, 0});
  EXPECT_EQ(back[1].tag, "car2");
  ExpectNear(back[1].onPicture, {-5, 0, 0});
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "no item kind \"rocket9\""));
  // The empty entry goes to the diagnostic line numbered by the items placed before it.
  EXPECT_EQ(save->shownull[1]->text, "11item = null,i= 2");
  // The file is the garden's: it stays as it was.
  EXPECT_EQ(ReadAll(GardenCreateSave::SavePath()), EncodeGardenSave(saved));
}

TEST_F(GardenSaveTest, ADamagedOrForeignFileIsSetAsideTheGardenStartsEmptyAndTheNextSaveKeepsItAside) {
  GardenSave two;
  two.GardenSaveItemList = {Saved("tree2"), Saved("tree2")};
  const std::string good = EncodeGardenSave(two);
  std::string foreign = good;
  // The search includes the byte after the name to find the right occurrence, but only the 14
  // letters are replaced, by 14 others. The stream's length and offsets stay the same, so the
  // class name is the only thing wrong with it.
  foreign.replace(foreign.find("GardenSaveItem\x08"), 14, "GardenSaveIten");
  // Each case fails in its own way: the last 40 bytes missing, an intact stream with a wrong class
  // name, plain text, and a file one byte over 1 MiB (1,048,577 bytes).
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut off", good.substr(0, good.size() - 40)},
      {"naming another class", foreign},
      {"not a stream", "{\"items\": []}"},
      {"too large", std::string((1 << 20) + 1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(GardenCreateSave::SavePath());
    // The copy set aside by the case before goes too, so the one compared below can only come from
    // this case.
    fs::remove(fs::path(GardenCreateSave::SavePath()).concat(".corrupt"));
    WriteAll(GardenCreateSave::SavePath(), c.bytes);
    world.log().Clear();
    Visit();
    world.RunFor(0.15);
    EXPECT_TRUE(Garden().empty());
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "GardenSave: the save file cannot be used"));
    EXPECT_FALSE(fs::exists(GardenCreateSave::SavePath()));
    // The bytes are kept exactly as they were found, including those that could not be decoded.
    EXPECT_EQ(ReadAll(fs::path(GardenCreateSave::SavePath()).concat(".corrupt")), c.bytes);
    Plant("tree1", {1, 2, 0});
    save->saveAndLoadGame();
    world.RunFor(0.15);
    // The new save holds just the tree planted now, and the copy set aside must outlast it
    // unchanged.
    const auto written = DecodeGardenSave(ReadAll(GardenCreateSave::SavePath()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GardenSaveItemList.size(), 1u);
    EXPECT_EQ(ReadAll(fs::path(GardenCreateSave::SavePath()).concat(".corrupt")), c.bytes);
    Leave();
  }
}

TEST_F(GardenSaveTest, ASaveIsAtomicAndOneBeforeTheStartsLoadPlacesTheSavedGardenFirst) {
  GardenSave two;
  // The two entries are equal in kind and place, and both have to survive: equal items are not
  // merged.
  two.GardenSaveItemList = {Saved("tree2", {50, 0, 0}), Saved("tree2", {50, 0, 0})};
  WriteAll(GardenCreateSave::SavePath(), EncodeGardenSave(two));

  // A write that fails half-way leaves the old file whole.
  testing::HalfWrites failing;
  Visit();
  // Set before the first step, so the start's load has not yet run when the failing layer takes
  // over. The layer is declared before Visit and stays alive past Leave.
  save->UseFiles(failing);
  world.RunFor(0.15);
  Plant("tree1", {0, 0, 0});
  save->SaveGame();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "GardenSave: the save failed (no space left)"));
  EXPECT_EQ(ReadAll(GardenCreateSave::SavePath()), EncodeGardenSave(two));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(GardenCreateSave::SavePath().parent_path())) ++files;
  // One file in the folder means the broken write left no partial file beside the save.
  EXPECT_EQ(files, 1u);
  Leave();

  // An item planted and saved before the start's load: the saved two come first and nothing doubles.
  Visit();
  // One step starts the scene without reaching the start's load, which is the gap this part tests.
  world.Step();
  Plant("tree3", {-30, 0, 0});
  // One on its way into the bin is not kept.
  Plant("tree1", {0, 0, 0})->itemState = ItemState::ToBeDestroy;
  // SaveGame has to place the two saved trees before it writes; writing only what stands in the
  // group would lose them.
  save->SaveGame();
  // Long enough for the start's load to come due as well; a second placing would bring the garden
  // to six items.
  world.RunFor(0.3);
  const std::vector<Placed> garden = Garden();
  // The list follows the group's child order: tree3 and the tree bound for the bin were there
  // first, the two saved trees joined behind them. The binned one still stands in the group, so
  // there are four here but three in the file.
  ASSERT_EQ(garden.size(), 4u);
  EXPECT_EQ(garden[0].tag, "tree3");
  EXPECT_EQ(garden[2].tag, "tree2");
  EXPECT_EQ(garden[3].tag, "tree2");
  const auto written = DecodeGardenSave(ReadAll(GardenCreateSave::SavePath()));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->GardenSaveItemList.size(), 3u);
  Leave();
}

TEST_F(GardenSaveTest, TheCountAndItemFilesRoundTripAndAMissingItemFileEndsTheirLoad) {
  Visit();
  world.RunFor(0.15);
  Plant("tree1", {-20, 30, 0});
  Plant("home3", {300, 100, 0}, 4);
  Plant("car2", {0, -70, 0});
  // Scrolled before saving, so the item files too must store places free of the scroll.
  picture->transform().SetPosition(kPictureStart + engine::Vec3{-100, 0, 0});
  save->CreateSaveSceneObject();
  EXPECT_EQ(DecodeGardenItemCount(ReadAll(GardenCreateSave::CountPath())), 3);
  Leave();

  Visit();
  world.RunFor(0.15);
  // This loads from the count and item files, apart from the load at the start.
  save->LoadGame();
  std::vector<Placed> back = Garden();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].tag, "home3");
  ExpectNear(back[0].onPicture, {-20, 30, 0});
  ExpectNear(back[1].onPicture, {300, 100, 0});
  EXPECT_TRUE(group->transform().GetChild(1)->sceneObject()->GetComponent<ItemMoveControl>()->home4CanBePlanted);
  EXPECT_EQ(control->PlotHouse(4)->get(), group->transform().GetChild(1)->sceneObject()->GetComponent<ItemMoveControl>());
  EXPECT_EQ(save->loadText->text, "loadCount3");
  EXPECT_EQ(save->shownull[2]->text, "22 ,i =  2tag=car2");
  EXPECT_TRUE(world.log().Contains("Game Loaded GardenItemCount = 3"));
  EXPECT_TRUE(world.log().Contains(" dataTemp GardenSaveItemList tag = : home3"));
  Leave();

  // Item files are numbered from 0, so this removes the house. The car's file 2 is still there but
  // must not be read: the load ends at the gap with only tree1 placed.
  fs::remove(GardenCreateSave::ItemPath(1));
  Visit();
  world.RunFor(0.15);
  save->LoadGame();
  back = Garden();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].tag, "tree1");
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "GardenItem1.sav is missing"));
  Leave();
}

TEST_F(GardenSaveTest, TheOldestFileIsReadUpToItsFirstEmptyEntry) {
  Visit();
  world.RunFor(0.15);
  // Cleared so that the message checked next can only come from LoadGame_old and not from the load
  // at the start.
  world.log().Clear();
  save->LoadGame_old();
  EXPECT_TRUE(world.log().Contains("No game saved!"));
  GardenSave oldest;
  // The tree after the empty entry must not appear: here the gap ends the reading, whereas the
  // current save file is read on past it.
  oldest.GardenSaveItemList = {Saved("tree1"), Saved("car2"), std::nullopt, Saved("tree1")};
  oldest.a = 3;
  WriteAll(GardenCreateSave::OldestPath(), EncodeGardenSave(oldest));
  save->LoadGame_old();
  const std::vector<Placed> back = Garden();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].tag, "car2");
  EXPECT_TRUE(world.log().Contains("save.a = 3"));
  // One line is logged for each entry read, so a count of two shows that the reading itself
  // stopped, not just the placing.
  EXPECT_EQ(world.log().Count(" dataTemp GardenSaveItemList tag = : "), 2u);
  Leave();
}

}  // namespace
}  // namespace orvo::excavator
