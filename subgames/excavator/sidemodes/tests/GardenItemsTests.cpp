// The garden's items on the shipped scene, moved by injected pointer input: taken from a strip, planted on
// the lawn or refused, houses on their plots, picked up by a long press, deleted in the bin; the depth
// order of the planted items.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/sidemodes/tests/GardenWorld.h"

namespace orvo::excavator {
namespace {

using testing::GardenWorld;

// Screen points of the shipped garden (the picture at its start position).
const engine::Vec2 kLawn{900, 400};
const engine::Vec2 kLawnRight{1400, 330};
const engine::Vec2 kSky{900, 800};

class GardenItems : public GardenWorld {
 protected:
  void SetUp() override {
    GardenWorld::SetUp();
    LoadGarden();
  }
  engine::SceneObject* Slot(const std::string& bar, const std::string& tag) {
    return Node("Canvas/Menu/Bottom/" + bar + "/Content/" + tag);
  }
  // Takes a kind from its strip and lets go of it at `to`.
  void Take(int strip, const std::string& tag, engine::Vec2 to) {
    OpenStrip(strip);
    const std::string bar = "Bottom" + std::to_string(strip) + "bar";
    DragTo(At(StripItem(bar, tag)), to);
  }
  static float Distance(engine::Vec2 a, const engine::Vec3& b) { return glm::length(a - engine::Vec2(b.x, b.y)); }
};

// Fresh trees: dropped on the lawn it stays, in the sky it goes, let go over the strip it goes. The strip's
// slot always keeps an icon of its own.
TEST_F(GardenItems, AFreshTreeStaysOnTheLawnAndGoesWhenDroppedInTheSkyOrBackOnTheStrip) {
  struct Case {
    const char* name;
    engine::Vec2 offset;  // from the icon; zero means the drop point below
    engine::Vec2 to;
    size_t planted;
    const char* logged;
  };
  const Case cases[] = {
      {"on the lawn", {0, 0}, kLawn, 1, "item planted: tree2"},
      {"in the sky", {0, 0}, kSky, 0, "item refused: tree2"},
      {"over the strip", {40, 10}, {0, 0}, 0, "item put back: tree2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* item : Planted("tree2")) engine::Object::DestroyImmediate(item->sceneObject());
    world.log().Clear();
    OpenStrip(1);
    const engine::Vec2 icon = At(StripItem("Bottom1bar", "tree2"));
    DragTo(icon, c.offset == engine::Vec2(0, 0) ? c.to : icon + c.offset);
    const auto planted = Planted("tree2");
    ASSERT_EQ(planted.size(), c.planted) << world.log().Joined();
    EXPECT_TRUE(world.log().Contains(c.logged)) << world.log().Joined();
    if (c.planted == 1) {
      EXPECT_EQ(planted[0]->itemState, ItemState::PlantedInTheScene);
      EXPECT_TRUE(planted[0]->oncePlanted);
      EXPECT_LT(Distance(c.to, planted[0]->transform().position()), 25.0f);
    }
    // One icon in the slot, waiting in the strip.
    auto* slot = Slot("Bottom1bar", "tree2");
    ASSERT_EQ(slot->transform().childCount(), 1u);
    auto* icon_item = slot->transform().GetChild(0)->sceneObject()->GetComponent<ItemMoveControl>();
    ASSERT_NE(icon_item, nullptr);
    EXPECT_EQ(icon_item->itemState, ItemState::None);
    EXPECT_EQ(icon_item->sceneObject()->name(), "Item");
  }
}

TEST_F(GardenItems, APlantedTreeMovedByALongPressAndDroppedInTheSkyGoesBackWhereItStood) {
  Take(1, "tree4", kLawn);
  auto planted = Planted("tree4");
  ASSERT_EQ(planted.size(), 1u);
  const engine::Vec3 stood = planted[0]->transform().position();
  HoldAndDragTo({stood.x, stood.y}, kSky);
  EXPECT_TRUE(world.log().Contains("item picked up: tree4")) << world.log().Joined();
  planted = Planted("tree4");
  ASSERT_EQ(planted.size(), 1u);
  EXPECT_LT(glm::length(planted[0]->transform().position() - stood), 0.5f);
  EXPECT_EQ(planted[0]->itemState, ItemState::PlantedInTheScene);
  EXPECT_TRUE(world.log().Contains("item refused, back in place: tree4"));

  // Moved onto another part of the lawn it stays there.
  HoldAndDragTo({stood.x, stood.y}, kLawnRight);
  planted = Planted("tree4");
  ASSERT_EQ(planted.size(), 1u);
  EXPECT_LT(Distance(kLawnRight, planted[0]->transform().position()), 25.0f);
  EXPECT_LT(Distance(kLawnRight, planted[0]->lastPos), 25.0f);
}

TEST_F(GardenItems, AHouseTakesItsPlotReplacesTheHouseThereAndEmptiesThePlotItLeaves) {
  const engine::Vec2 plot1 = At("Canvas/Garden/BG/homePos1");
  const engine::Vec2 plot2 = At("Canvas/Garden/BG/homePos2");
  const engine::Vec2 plot3 = At("Canvas/Garden/BG/homePos3");
  OpenStrip(5);
  world.RunFor(1.1);  // the strip's items have taken the scene's diagnostic lines
  Take(5, "home1", plot2 + engine::Vec2(20, 10));
  auto first = Planted("home1");
  ASSERT_EQ(first.size(), 1u) << world.log().Joined();
  EXPECT_LT(Distance(plot2, first[0]->transform().position()), 0.5f) << "stands exactly on its plot";
  EXPECT_EQ(control->home2PosItem.get(), first[0]);
  EXPECT_FLOAT_EQ(first[0]->transform().localScale().x, 0.5f);
  ASSERT_EQ(first[0]->shownull.size(), 5u);
  EXPECT_EQ(first[0]->shownull[0]->text, "66honme");

  // A second house on plot 2 replaces the first.
  Take(5, "home2", plot2);
  EXPECT_TRUE(Planted("home1").empty()) << world.log().Joined();
  auto second = Planted("home2");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(control->home2PosItem.get(), second[0]);
  EXPECT_TRUE(world.log().Contains("house replaced on plot 2: home1"));

  // A house on plot 1 moved to plot 3 leaves plot 1 empty.
  Take(5, "home3", plot1);
  auto third = Planted("home3");
  ASSERT_EQ(third.size(), 1u);
  ASSERT_EQ(control->home1PosItem.get(), third[0]);
  HoldAndDragTo(plot1, plot3);
  EXPECT_EQ(control->home1PosItem.get(), nullptr);
  EXPECT_EQ(control->home3PosItem.get(), third[0]);
  EXPECT_LT(Distance(plot3, third[0]->transform().position()), 0.5f);
  EXPECT_FLOAT_EQ(third[0]->transform().localScale().x, 0.23f);

  // A house over two plots goes to the lower-numbered one.
  third[0]->itemState = ItemState::MovingStateInTheScene;
  third[0]->enterHome2Cnt += 1;  // over plot 2 as well as plot 3
  world.Step();
  EXPECT_TRUE(third[0]->home2CanBePlanted) << third[0]->enterHome2Cnt << "/" << third[0]->exitHome2Cnt;
  EXPECT_TRUE(third[0]->home3CanBePlanted) << third[0]->enterHome3Cnt << "/" << third[0]->exitHome3Cnt;
  third[0]->SetNotisSelected();
  world.Step(2);
  EXPECT_EQ(control->home2PosItem.get(), third[0]);
  EXPECT_EQ(control->home3PosItem.get(), nullptr);
  EXPECT_TRUE(Planted("home2").empty()) << "the house standing on plot 2 made way";

  // A house let go off every plot never stood there: it goes.
  Take(5, "home4", kSky);
  EXPECT_TRUE(Planted("home4").empty());
}

// Without the scene's controller a house still goes onto its plot; nothing keeps the plots' houses then.
TEST_F(GardenItems, WithoutTheSceneControllerAHouseStillStandsOnItsPlot) {
  engine::Object::DestroyImmediate(control);
  control = nullptr;
  const engine::Vec2 plot2 = At("Canvas/Garden/BG/homePos2");
  Take(5, "home1", plot2 + engine::Vec2(15, 5));
  Take(5, "home2", plot2);
  ASSERT_EQ(Planted("home1").size(), 1u);
  ASSERT_EQ(Planted("home2").size(), 1u) << "no house is replaced";
  EXPECT_LT(Distance(plot2, Planted("home2")[0]->transform().position()), 0.5f);
}

TEST_F(GardenItems, TheBinDeletesOnlyAnItemThatStoodInTheGarden) {
  Take(1, "tree5", kLawn);
  ASSERT_EQ(Planted("tree5").size(), 1u);
  auto* bin = control->RubishObj.get();
  ASSERT_NE(bin, nullptr);
  EXPECT_FALSE(bin->activeSelf());

  // A fresh tree dropped where the bin stands is only dropped on the lawn.
  world.RunFor(0.5);  // the bin hidden after the last drop
  control->EnableRubishObj();
  world.Step(2);
  const engine::Vec2 binAt = At("Canvas/Garden/Bin");
  Take(1, "tree6", binAt);
  ASSERT_EQ(Planted("tree6").size(), 1u) << world.log().Joined();
  EXPECT_TRUE(Planted("tree6")[0]->IsInRubishContainer) << "it was let go over the bin";
  EXPECT_FALSE(world.log().Contains("item deleted: tree6"));

  // The planted tree, picked up (the bin shows) and dropped into the bin, is deleted 0.4 s later.
  const engine::Vec3 stood = Planted("tree5")[0]->transform().position();
  input.Press({stood.x, stood.y});
  input.Wait(static_cast<int>(1.0 / world.dt()));
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 10.0));
  EXPECT_TRUE(background->fingerSelection->enabled()) << "a planted item pressed turns the picture's selection on";
  EXPECT_FALSE(bin->activeSelf());
  input.Wait(static_cast<int>(1.2 / world.dt()));
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 10.0));
  EXPECT_FALSE(background->fingerSelection->enabled()) << "the long press turns it off";
  input.Move(binAt + engine::Vec2(0, 10));
  input.Move(binAt);
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 10.0));
  world.Step(3);
  EXPECT_TRUE(bin->activeSelf()) << "the bin shows while a planted item is moved";
  auto* moving = Planted("tree5").empty() ? nullptr : Planted("tree5")[0];
  if (moving == nullptr) {
    // While dragged the item stands on the drag layer.
    auto* layer = Node("Canvas/Garden/DragLayer");
    ASSERT_EQ(layer->transform().childCount(), 1u);
    moving = layer->transform().GetChild(0)->sceneObject()->GetComponent<ItemMoveControl>();
  }
  ASSERT_NE(moving, nullptr);
  EXPECT_TRUE(moving->IsInRubishContainer);
  EXPECT_TRUE(moving->deleteMark->enabled());
  EXPECT_FALSE(moving->accept->enabled());
  input.Release(binAt);
  engine::Ref<ItemMoveControl> deleted(moving);
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 10.0));
  world.Step();
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->itemState, ItemState::ToBeDestroy);
  EXPECT_TRUE(world.log().Contains("item deleted: tree5"));
  world.RunFor(0.5);
  EXPECT_FALSE(deleted) << "gone 0.4 s after the drop";
  EXPECT_FALSE(bin->activeSelf()) << "the bin hides again";
  EXPECT_EQ(Planted("tree6").size(), 1u);
}

// A dragged item held at the screen's right edge scrolls the picture left, as far as its limit, and is kept
// within the usable area itself.
TEST_F(GardenItems, AnItemDraggedToTheRightEdgeScrollsThePictureUpToItsLimit) {
  OpenStrip(1);
  const engine::Vec2 icon = At(StripItem("Bottom1bar", "tree8"));
  const float startX = background->transform().position().x;
  input.Press(icon);
  for (int i = 1; i <= 10; ++i) input.Move(icon + (engine::Vec2(1915, 400) - icon) * (i / 10.0f));
  input.Wait(static_cast<int>(1.5 / world.dt()));
  ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 10.0));
  auto* layer = Node("Canvas/Garden/DragLayer");
  ASSERT_EQ(layer->transform().childCount(), 1u);
  const float itemX = layer->transform().GetChild(0)->position().x;
  const float right = At("Canvas/Garden/UIRightHigh").x;
  EXPECT_LE(itemX, right + 1e-3f) << "kept within the usable area";
  const float limit = BGSceneControl::kHalfRange * background->constraintUnit;
  EXPECT_NEAR(background->transform().position().x, startX - limit, 1.0f) << "scrolled left to its limit";
  input.Release({1915, 400});
  Run();
  // Planted there, it moves with the picture.
  auto planted = Planted("tree8");
  ASSERT_EQ(planted.size(), 1u);
  const float plantedX = planted[0]->transform().position().x;
  background->SetToMoveLeft();
  world.Step();
  EXPECT_GT(planted[0]->transform().position().x, plantedX);
}

// Higher items are drawn first; of two at the same height the later child comes first.
TEST_F(GardenItems, ThePlantedItemsAreOrderedByHeightWithTiesToTheLaterChild) {
  OpenStrip(1);
  auto* sorter = Node(StripItem("Bottom1bar", "tree1"))->GetComponent<ItemMoveControl>();
  ASSERT_NE(sorter, nullptr);
  struct Placed {
    const char* name;
    float y;
  };
  const Placed placed[] = {{"a", 100}, {"b", 300}, {"c", 300}, {"d", 200}, {"e", 100}};
  for (const Placed& p : placed) {
    auto* child = world.Create(p.name, itemGroup);
    child->transform().SetPosition({500, p.y, 0});
  }
  sorter->SetTransform();
  std::string order;
  for (size_t i = 0; i < itemGroup->transform().childCount(); ++i)
    order += itemGroup->transform().GetChild(i)->sceneObject()->name();
  EXPECT_EQ(order, "cbdea");
}

// The garden kept between visits: what was planted stands again when the scene opens again, and a restored
// item is as movable as one just planted.
TEST_F(GardenItems, ATreeAndAHousePlantedStandAgainOnTheNextVisitAndRestoredTheyMoveAsBefore) {
  const engine::Vec2 plot2 = At("Canvas/Garden/BG/homePos2");
  Take(1, "tree7", kLawn);
  Take(5, "home6", plot2);
  ASSERT_EQ(Planted("tree7").size(), 1u);
  ASSERT_EQ(Planted("home6").size(), 1u);
  const engine::Vec3 treeAt = Planted("tree7")[0]->transform().position();
  const float treeScale = Planted("tree7")[0]->transform().localScale().x;
  world.RunFor(0.3);  // the save after the last release

  auto* scene = world.runtime().scenes().GetSceneByName(testing::kGardenScene);
  ASSERT_NE(scene, nullptr);
  auto unloading = world.runtime().scenes().UnloadSceneAsync(scene);
  ASSERT_TRUE(world.RunUntil([&] { return unloading->isDone(); }, 3.0));
  world.Step();
  LoadGarden();
  world.RunFor(0.3);  // the load 0.1 s after the start

  auto tree = Planted("tree7");
  auto house = Planted("home6");
  ASSERT_EQ(tree.size(), 1u) << world.log().Joined();
  ASSERT_EQ(house.size(), 1u);
  EXPECT_LT(glm::length(tree[0]->transform().position() - treeAt), 0.5f);
  EXPECT_LT(Distance(plot2, house[0]->transform().position()), 0.5f);
  EXPECT_EQ(control->home2PosItem.get(), house[0]) << "the restored house holds its plot";
  EXPECT_EQ(tree[0]->itemState, ItemState::PlantedInTheScene);
  EXPECT_NEAR(tree[0]->transform().localScale().x, treeScale, 1e-4f) << "its size for where it stands";
  EXPECT_FLOAT_EQ(house[0]->transform().localScale().x, 0.5f);
  world.Step();
  EXPECT_EQ(Node("Canvas/Info/Count")->GetComponent<engine::ui::Text>()->text, "ItemGroup count = 2");

  // Restored, the tree moves by a long press like any planted item, and the house gives way to another.
  HoldAndDragTo({treeAt.x, treeAt.y}, kLawnRight);
  tree = Planted("tree7");
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_LT(Distance(kLawnRight, tree[0]->transform().position()), 25.0f);
  Take(5, "home5", plot2);
  EXPECT_TRUE(Planted("home6").empty());
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::excavator
