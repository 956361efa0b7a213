// The shipped garden content: every item template loads as a complete item of its kind with a picture of
// its own, every address the scene and the templates name is built in, and the scene keeps the layout
// rules under the hub's overlay with the menu closed, open and on each strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/excavator/sidemodes/garden/EnterRubishCheck.h"
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"
#include "subgames/excavator/sidemodes/tests/BuiltinAddresses.h"
#include "subgames/excavator/sidemodes/tests/GardenWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
using testing::GardenWorld;

// Compares the shipped garden content with one list of tags: `Kinds()` produces it, and the tests
// turn each tag into a template address, a picture file, an item in a strip and a lookup in the
// save. The template test builds and destroys one item at a time and does not call `LoadGarden()`;
// the scene and layout tests call it first, because they read nodes and components of the open
// scene. The address test uses no fixture and works on the files on disk. The layout test keeps
// one scene through all its states, so its steps depend on their order.
const fs::path kBuiltin = testing::kGardenContent / "builtin";

// Tags are the kind's name followed by a number from 1 without padding, so the list runs from
// "tree1" to "home6". The counts add up as 8 + 8 + 14 + 8 + 6 = 44, the figure the tests below
// repeat; a new kind must change both.
std::vector<std::string> Kinds() {
  std::vector<std::string> out;
  for (const auto& [kind, count] : std::vector<std::pair<std::string, int>>{
           {"tree", 8}, {"car", 8}, {"creature", 14}, {"equipment", 8}, {"home", 6}})
    for (int i = 1; i <= count; ++i) out.push_back(kind + std::to_string(i));
  return out;
}

// A missing or malformed file makes `parse` throw, which fails the calling test instead of
// yielding an empty object.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

class GardenContent : public GardenWorld {};

TEST_F(GardenContent, EachOfThe44KindsIsACompleteItemWithItsTagAndAPictureOfItsOwn) {
  const auto kinds = Kinds();
  ASSERT_EQ(kinds.size(), 44u);
  std::set<std::string> labels;
  for (const std::string& tag : kinds) {
    SCOPED_TRACE(tag);
    // The tag is the only link between template, item and picture: "tree3" must name the template
    // here, be the item's own tag below and name the picture's sprite file at the end.
    const std::string address = "ResGarden/Items/" + tag + ".template";
    std::string error;
    engine::SceneObject* item = engine::InstantiateAddress(address, nullptr, &error);
    ASSERT_NE(item, nullptr) << error;
    EXPECT_EQ(item->tag(), tag);
    auto* control = item->GetComponent<ItemMoveControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->itemState, ItemState::None);
    for (const auto* image : {control->MainImage.get(), control->smallImage.get(), control->accept.get(),
                              control->reject.get(), control->deleteMark.get()})
      EXPECT_NE(image, nullptr);
    // An `ASSERT` rather than an `EXPECT`, since the next two lines go through this pointer.
    ASSERT_NE(control->rawImage.get(), nullptr);
    EXPECT_NE(control->rawImage->texture(), nullptr);
    EXPECT_FALSE(control->rawImage->enabled()) << "the garden picture shows once the item leaves the strip";
    EXPECT_NE(control->outline.get(), nullptr);
    EXPECT_NE(control->dragGesture.get(), nullptr);
    EXPECT_NE(control->pressureGesture.get(), nullptr);
    auto* sensor = item->GetComponent<EnterRubishCheck>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->itemMoveControl.get(), control);
    auto* collider = item->GetComponent<engine::physics::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_NE(item->GetComponent<engine::physics::Rigidbody2D>(), nullptr);
    // The picture's label tells the kind apart.
    const auto sprite = ReadJson(kBuiltin / ("ResGarden/Art/" + tag + ".png.sprite"));
    labels.insert(sprite.at("label").get<std::string>());
    // Each item is gone before the next is built, so the 44 are never alive together.
    engine::Object::DestroyImmediate(item);
  }
  // The set drops repeats, so two kinds sharing one label would leave 43 here.
  EXPECT_EQ(labels.size(), 44u);
}

TEST_F(GardenContent, TheSceneHoldsEveryKindInItsStripAndTheSaveKnowsEveryTemplate) {
  LoadGarden();
  auto* save = GardenCreateSave::Instance();
  ASSERT_NE(save, nullptr);
  std::set<std::string> inStrips;
  for (auto* item : engine::SceneObject::FindObjectsOfType<ItemMoveControl>(true)) {
    EXPECT_TRUE(item->HasSceneReferences()) << item->Describe();
    EXPECT_NE(item->ItemGroup.get(), nullptr);
    EXPECT_NE(item->ItemStartTrans.get(), nullptr);
    EXPECT_NE(item->scrollRect.get(), nullptr);
    EXPECT_NE(item->home4Image.get(), nullptr);
    EXPECT_NE(item->RubishRigh.get(), nullptr);
    inStrips.insert(item->Describe());
  }
  // With 44 distinct descriptions here and each of the 44 tags found among them below, the strips
  // hold exactly the kinds of `Kinds()` and no stranger.
  EXPECT_EQ(inStrips.size(), 44u);
  for (const std::string& tag : Kinds()) {
    EXPECT_TRUE(inStrips.count(tag)) << tag;
    EXPECT_NE(save->TemplateForTag(tag), nullptr) << tag;
  }
  for (const char* area : {"GreenArea", "homePos1", "homePos2", "homePos3", "homePos4"}) {
    auto* node = Node(std::string("Canvas/Garden/BG/") + area);
    ASSERT_NE(node, nullptr) << area;
    EXPECT_EQ(node->tag(), area);
    EXPECT_NE(node->GetComponent<engine::physics::BoxCollider2D>(), nullptr) << area;
  }
  ASSERT_NE(control->RubishObj.get(), nullptr);
  EXPECT_EQ(control->RubishObj->tag(), EnterRubishCheck::kBinTag);
  EXPECT_EQ(background->transform().localScale(), engine::Vec3(1, 1, 1)) << "saved positions need scale 1 at the start";
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

TEST(GardenAddresses, EveryAddressTheGardenNamesIsBuiltIn) {
  std::vector<fs::path> files{kBuiltin / "Resources/ResScenes/garden.engine"};
  for (const auto& entry : fs::recursive_directory_iterator(kBuiltin / "ResGarden"))
    if (entry.path().extension() == ".template") files.push_back(entry.path());
  const size_t checked = testing::ExpectBuiltInAddresses(files, "ResGarden/", kBuiltin);
  // More than 132 addresses must have been looked at, so a search that finds few files or names
  // cannot pass by having nothing to check.
  EXPECT_GT(checked, 44u * 3);
}

TEST_F(GardenContent, TheGardenKeepsTheLayoutRulesUnderTheHubOverlayWithTheMenuClosedOpenAndOnEachStrip) {
  LoadGarden();
  auto* canvas = Node("Canvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *canvas), nullptr);
  // The step comes before the measuring so that the layout is judged a frame after the menu
  // changed. `ADD_FAILURE` does not stop the test, so one run reports every finding together with
  // its state.
  const auto check = [&](const std::string& state) {
    world.Step();
    for (const std::string& finding : engine::ui::testing::CheckLayout(*canvas)) ADD_FAILURE() << state << ": " << finding;
  };
  check("menu closed");
  menu->ClickStart();
  check("menu open");
  // Strips are numbered from 1, so the last one is `kPanels` itself. Each opens from the state the
  // previous one left.
  for (int n = 1; n <= MenuControl::kPanels; ++n) {
    OpenStrip(n);
    check("strip " + std::to_string(n));
  }
}

}  // namespace
}  // namespace orvo::excavator
