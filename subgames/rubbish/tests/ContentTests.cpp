// The content check of the sub-game's package: every template and the scene load, the pages carry the
// nodes their classes use and keep the layout rules, every address named by code or content is in the
// package, clips are placeholders of 1 to 3 s and videos of 4 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "engine/video/VideoPlayer.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/kit/maps/MapData.h"
#include "subgames/rubbish/chapter3/RChapter3Board.h"
#include "subgames/rubbish/tests/RubbishWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using nlohmann::json;
using testing::kPackageDir;

// The package folder that the content tests share. They read its files directly, so most of them
// need no running world.
const kit::testing::PackageFolder kFolder(kPackageDir);
std::vector<std::string> Addresses(const std::string& suffix) { return kFolder.Addresses(suffix); }
bool InPackage(const std::string& address) { return kFolder.Holds(address); }
json Parse(const std::string& address) { return kFolder.Parse(address); }
using kit::testing::CollectAddresses;

TEST(RubbishCarPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "RubbishCarPackage");
  // Every address of the constants, the chapters' narration and pictures included.
  for (int i = 0; i < C::kAddressCount; ++i) EXPECT_TRUE(InPackage(C::kAllAddresses[i])) << C::kAllAddresses[i];
  // The hub's voices on its later visits.
  EXPECT_TRUE(InPackage(C::Chapter11KCB));
  EXPECT_TRUE(InPackage(C::Chapter16KCB));
  EXPECT_TRUE(InPackage(C::OpeningVideo));
  for (const char* page : {"RubbishCarMainTaskHelperPage", "InitWindow", "EndWindow", "RChapter1UI", "RChapter2UI", "RChapter3UI", "RChapter3Scene", "RChapter3SceneItem", "RChapter4UI", "RChapter5UI", "RChapter6UI", "RChapter7UI", "RChapter8UI", "RChapter9UI", "RChapter10UI", "RChapter13UI", "RChapter14UI", "RChapter15UI", "RChapter18UI", "RChapter19UI", "RChapter20UI"})
    EXPECT_TRUE(InPackage(C::TemplateOf(page))) << page;
  // A set, so an address named by several templates is checked once.
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine"}) {
    for (const auto& file : Addresses(suffix)) CollectAddresses(Parse(file), named);
  }
  // If the collector found nothing, the loop below would pass without checking a single address.
  // The lower bound rules that out.
  EXPECT_GE(named.size(), 7u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
  EXPECT_TRUE(InPackage(testing::kEntrance));
}

TEST(RubbishCarPackageContent, ClipsAreOneToThreeSecondsAndVideosFour) {
  const auto clips = Addresses(".mp3.clip");
  // Here too a minimum keeps the loop from passing on an empty list, as it would if the suffix no
  // longer matched the clips' files.
  EXPECT_GE(clips.size(), 4u);
  for (const auto& clip : clips) {
    const double length = Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 1.0) << clip;
    EXPECT_LE(length, 3.0) << clip;
  }
  const auto videos = Addresses(".mp4.video");
  EXPECT_EQ(videos.size(), 2u);
  for (const auto& video : videos) EXPECT_EQ(Parse(video).at("length").get<double>(), 4.0) << video;
}

// The board is 9 x 4 cells of 120 px, so that the pointer's fixed 1.2-unit cells match the items; every
// endpoint of both levels is a cell of the board.
TEST(RubbishCarPackageContent, TheBoardMapHasNineByFourCellsAndEveryEndpointOnIt) {
  using Board = RChapter3SceneManager;
  // Read with the map class itself and not as plain JSON, so the test also covers the parsing.
  const auto map = kit::MapData::Parse(testing::ReadFile(kPackageDir + "/" + Board::kMapAddress));
  ASSERT_NE(map, nullptr);
  // 9 cells x 120 px = 1080 and 4 cells x 120 px = 480.
  EXPECT_EQ(map->mapWidth, 1080.0f);
  EXPECT_EQ(map->mapHeight, 480.0f);
  // The product of 1.2 units and the pixels per unit may be off in its last digit, hence the
  // comparison that allows for float rounding.
  EXPECT_FLOAT_EQ(map->nodeWidth, Board::kCellSize * Board::kPixelsPerUnit);
  EXPECT_FLOAT_EQ(map->nodeHeight, Board::kCellSize * Board::kPixelsPerUnit);
  // The rows are optional in the map, so their presence has to be established before they are
  // read.
  ASSERT_TRUE(map->roadDataArr.has_value());
  ASSERT_EQ(map->roadDataArr->size(), 4u);
  for (const auto& row : *map->roadDataArr) EXPECT_EQ(row.size(), 9u);
  for (int level : {1, 2}) {
    ASSERT_EQ(Board::LevelEndpoints(level).size(), 6u);
    for (const auto& end : Board::LevelEndpoints(level)) {
      // Rows come first: y picks one of the 4 rows and x one of its 9 cells, so x = 8, y = 3 is
      // the last cell. The sizes checked above keep such an index in range.
      EXPECT_NE((*map->roadDataArr)[static_cast<size_t>(end.y)][static_cast<size_t>(end.x)], Board::kHole)
          << "level " << level << " endpoint " << end.x << "," << end.y;
    }
  }
}

// Every animator state a chapter plays by name is a state of the controller it plays it on; every
// skeleton animation it starts is in its skeleton.
TEST(RubbishCarPackageContent, TheStatesAndAnimationsTheChaptersPlayAreThere) {
  const std::string anim = "Assets/ProjectSpace/RubbishCar/BundlePacks/Animations/";
  const std::string spine = "Assets/ProjectSpace/RubbishCar/BundlePacks/Spine/";
  // One file and the names that must be in it. A controller keeps its states and a skeleton its
  // animations in a list of named entries, so one loop can check both.
  struct Named {
    std::string address;
    const char* list;  // "states" of a controller, "animations" of a skeleton
    std::vector<std::string> names;
  };
  // Kept by hand: a chapter that starts to play another state or animation by name needs it added
  // here, as nothing reads the names from the chapters' code.
  const std::vector<Named> table = {
      {anim + "Chapter6/Map.controller", "states", {"Map_in"}},
      {anim + "Chapter6/Go.controller", "states", {"go_in"}},
      {anim + "Chapter8/Box.controller", "states", {"RChapter8UI_in", "RChapter8UI_in1"}},
      {anim + "Chapter10/BulbEnter.controller", "states", {"Dengpao1_in1", "Dengpao1_in2"}},
      {anim + "Chapter10/Holder.controller", "states", {"BulbRoot1", "BulbRoot2"}},
      {anim + "Chapter10/Line.controller", "states", {"scrollMove1", "scrollMove2", "scrollMove3"}},
      {spine + "Chapter7/Star.skeleton", "animations", {"animation"}},
      {spine + "Chapter7/Target.skeleton", "animations", {"animation"}},
      {spine + "Chapter8/Star.skeleton", "animations", {"animation"}},
      {spine + "Chapter13/Star.skeleton", "animations", {"animation"}},
      {anim + "Chapter14/Pieces.controller", "states", {"Level2_1", "Level2_2", "Level2_3", "Level2_4", "Level2_5", "Level2_6", "Level2_7", "Level2_8", "Level2_9"}},
      {spine + "Chapter14/KitchenBin.skeleton", "animations", {"in", "xi", "idle"}},
      {spine + "Chapter14/OtherBin.skeleton", "animations", {"in", "xi", "idle"}},
      {anim + "Chapter15/Arrow.controller", "states", {"Chapter15ArrowAnim"}},
      {spine + "Chapter18/BinEffect.skeleton", "animations", {"animation"}},
      {spine + "Chapter19/Truck.skeleton", "animations", {"idle", "up1", "up2", "up3"}},
      {spine + "Chapter20/Star.skeleton", "animations", {"animation"}},
      {spine + "Chapter15/Compost.skeleton", "animations", {"empty", "LV1_a", "LV1_a1", "LV1_b", "LV1_b1", "LV1_c", "LV1_c1", "LV2", "LV3"}},
  };
  for (const Named& entry : table) {
    SCOPED_TRACE(entry.address);
    ASSERT_TRUE(InPackage(entry.address));
    std::set<std::string> present;
    // Held in a variable because the loop below walks through a list inside it; a temporary could
    // be gone before the loop began.
    const json file = Parse(entry.address);
    for (const auto& item : file.at(entry.list)) present.insert(item.at("name").get<std::string>());
    // Only missing names fail. A file may hold further states or animations that the table doesn't
    // mention.
    for (const auto& name : entry.names) EXPECT_TRUE(present.count(name)) << name;
  }
}

// Adds a count of errors to the running sub-game, for the tests that load templates and the
// entrance scene.
class RubbishCarPackageLoad : public testing::RubbishVisit {
 protected:
  // Counts the errors logged so far, not just new ones. To judge a single step, take the count
  // before and after it, as the layout check does with each page.
  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error;
    }));
  }
};

// Each page loads with its nodes; shown on the page layer with every node visible, no two buttons or
// texts overlap and every button is on the screen. A page of several levels is checked once per level:
// `shown` nodes are made visible and `hidden` ones hidden for that check.
struct PageCheck {
  // The file picks the template, and the component is the class name expected on its root.
  const char* file;
  const char* component;
  // These are names of variables that the page's logic looks up, while the two lists below hold
  // paths from the page's root.
  std::vector<std::string> nodes;
  std::vector<std::string> shown = {};
  std::vector<std::string> hidden = {};
};

class RubbishCarPageLayout : public RubbishCarPackageLoad {
 protected:
  // Loads each page in turn under the real page layer, brings it into the wanted state, lays the
  // overlay and the navigator's buttons over it and then checks the layout. A failed ASSERT leaves
  // the whole method, so the pages after it are not checked in that run.
  void Check(const std::vector<PageCheck>& pages) {
    // The layer looked up next belongs to the entrance scene, so the sub-game has to be entered
    // first.
    Enter();
    engine::SceneObject* layer = engine::SceneObject::Find("GameFramework/UIRoot/RootUINode");
    ASSERT_NE(layer, nullptr);
    for (const PageCheck& page : pages) {
      // The first shown path is added to the trace because one template may be checked several
      // times, once for each level.
      SCOPED_TRACE(page.file + std::string(page.shown.empty() ? "" : " " + page.shown.front()));
      std::string error;
      auto asset = world.runtime().assets().LoadAs<engine::TemplateAsset>(C::TemplateOf(page.file), &error);
      ASSERT_NE(asset, nullptr) << error;
      // Entering the sub-game and earlier pages may have logged errors of their own, so only the
      // difference is held against this page.
      const size_t errors = Errors();
      engine::SceneObject* root = engine::Instantiate(*asset, layer, &error);
      ASSERT_NE(root, nullptr) << error;
      EXPECT_EQ(Errors(), errors) << world.log().Joined();
      auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
      ASSERT_NE(logic, nullptr);
      // The logic is dereferenced to get the type of the actual object; the pointer's own type
      // would only name the base class.
      EXPECT_EQ(engine::TypeNameOf(typeid(*logic)), page.component);
      // Has to run before the lookups below, which read the variables it sets up.
      logic->SetVariables();
      for (const auto& name : page.nodes) {
        ASSERT_NE(logic->GetVariable(name), nullptr) << name;
        logic->GetVariable(name)->SetActive(true);
      }
      // Order matters: the nodes are switched on first, then the hidden paths off, and the shown
      // ones on last. A path in both lists therefore ends up visible.
      for (const auto& path : page.hidden) {
        ASSERT_NE(root->transform().Find(path), nullptr) << path;
        root->transform().Find(path)->sceneObject()->SetActive(false);
      }
      for (const auto& path : page.shown) {
        ASSERT_NE(root->transform().Find(path), nullptr) << path;
        root->transform().Find(path)->sceneObject()->SetActive(true);
      }
      if (std::string(page.file) == "InitWindow" || std::string(page.file) == "EndWindow") {
        EXPECT_NE(logic->GetVariableComponent<engine::video::VideoPlayer>("mVideo"), nullptr);
      }
      // One frame lets the nodes that were just switched on take effect before pictures and layout
      // are looked at.
      world.Step(1);
      // The argument includes inactive nodes, so a picture on a level hidden for this check has to
      // load as well.
      for (const auto* image : root->GetComponentsInChildren<engine::ui::Image>(true)) {
        EXPECT_NE(image->activeSprite(), nullptr) << image->sceneObject()->name() << ": its picture loads";
      }
      // The hub's overlay and the navigator's buttons lie over every page.
      ASSERT_NE(shell::testing::ShowInGameOverlay(world, *root), nullptr);
      // The navigator's page already carries these buttons; a second copy would lie exactly over
      // them and be reported as an overlap.
      if (std::string(page.file) != "RubbishCarMainTaskHelperPage") {
        auto navigator = world.runtime().assets().LoadAs<engine::TemplateAsset>(C::TemplateOf("RubbishCarMainTaskHelperPage"));
        ASSERT_NE(navigator, nullptr);
        // Placed under the page's root, so that the layout check sees the buttons and they are
        // destroyed together with the page.
        engine::SceneObject* buttons = engine::Instantiate(*navigator, root);
        ASSERT_NE(buttons, nullptr);
        for (const char* name : {"mBtnPre", "mBtnNext"}) {
          engine::Transform* button = buttons->transform().Find(name);
          ASSERT_NE(button, nullptr) << name;
          button->sceneObject()->SetActive(true);
        }
      }
      // Another frame, so that the overlay and buttons just added are laid out before they are
      // measured.
      world.Step(1);
      // Every finding becomes a failure of its own, so one run shows all the problems of a page.
      for (const auto& finding : engine::ui::testing::CheckLayout(*root)) ADD_FAILURE() << finding;
      // Removed at once rather than at the end of the frame, so that the next page doesn't share
      // the layer with this one.
      engine::Object::DestroyImmediate(root);
    }
  }
};

TEST_F(RubbishCarPageLayout, EveryTemplateOfTheStartAndTheHarmfulRouteLoadsCarriesItsNodesAndKeepsTheLayoutRules) {
  // Each row gives the template, the class on its root and the variables to look up. None of these
  // pages needs a second state, so the shown and hidden lists stay empty.
  Check({{"RubbishCarMainTaskHelperPage", "RubbishCarMainTaskHelperPage", {"mBtnPre", "mBtnNext", "mBtnEnglishTime"}},
         {"InitWindow", "RubbishCarMainTaskStart", {"mVideo"}},
         {"EndWindow", "RubbishCarMainTaskEnd", {"mVideo", "mWhiteStar"}},
         {"RChapter1UI", "RChapter1MainUI", {"mMainPlay", "mMask"}},
         {"RChapter2UI", "RChapter2MainUI", {"mMainPlay", "mMask", "mGuideFinger"}},
         {"RChapter3UI", "RChapter3MainUI", {"mMainPlay", "mMask"}},
         {"RChapter4UI", "RChapter4MainUI", {"mMainPlay", "mMask"}},
         {"RChapter5UI", "RChapter5MainUI", {"mMainPlay", "mMask"}},
         {"RChapter6UI", "RChapter6MainUI", {"mMainPlay", "mMask"}},
         {"RChapter7UI", "RChapter7MainUI", {"mMainPlay", "mMask", "mGuideClick1", "mGuideClick2", "mGuideClick3"}},
         {"RChapter8UI", "RChapter8MainUI", {"mMainPlay", "mMask"}},
         {"RChapter9UI", "RChapter9MainUI", {"mMainPlay", "mMask"}},
         {"RChapter10UI", "RChapter10MainUI", {"mMainPlay", "mMask"}}});
}

TEST_F(RubbishCarPageLayout, EveryTemplateOfTheRecyclablesRouteLoadsCarriesItsNodesAndKeepsTheLayoutRules) {
  // Nodes that the plain page may keep hidden are named as shown, so they count in the check too.
  // On the last page LightOk is shown and GrayOk hidden, so that only one of the two confirm
  // buttons is measured.
  Check({{"RChapter18UI", "RChapter18MainUI", {"mMainPlay", "mMask"}, {"mMainPlay/Reward"}},
         {"RChapter19UI", "RChapter19MainUI", {"mMainPlay", "mMask"}, {"Guide", "mMainPlay/Succ"}},
         {"RChapter20UI", "RChapter20MainUI", {"mMainPlay", "mMask"},
          {"mMainPlay/LightOk", "mMainPlay/Result", "mMainPlay/Succ"}, {"mMainPlay/GrayOk"}}});
}

TEST_F(RubbishCarPageLayout, EveryTemplateOfTheKitchenRouteLoadsCarriesItsNodesAndKeepsTheLayoutRulesOnEachLevel) {
  const std::vector<std::string> levels13 = {"mMainPlay/Level1", "mMainPlay/Level2", "mMainPlay/Level3", "mMainPlay/Level4"};
  std::vector<PageCheck> pages;
  // One check for each level with the three others hidden: for i = 1 Level2 is shown while Level1,
  // Level3 and Level4 are off. Levels left visible together would be reported as overlapping.
  for (size_t i = 0; i < levels13.size(); ++i) {
    std::vector<std::string> others;
    for (size_t j = 0; j < levels13.size(); ++j)
      if (j != i) others.push_back(levels13[j]);
    std::vector<std::string> shown = {levels13[i]};
    // The split levels with both confirm buttons lit.
    if (i % 2 == 1) {
      // Reached for i = 1 and i = 3, that is Level2 and Level4. The lit button is shown and the
      // gray one hidden on each side, so the two are not measured on top of each other.
      for (const char* side : {"/Left/Light", "/Right/Light"}) shown.push_back(levels13[i] + side);
      for (const char* side : {"/Left/Gray", "/Right/Gray"}) others.push_back(levels13[i] + side);
    }
    pages.push_back({"RChapter13UI", "RChapter13MainUI", {"mMainPlay", "mMask"}, shown, others});
  }
  // Chapter 14: the explanations, then the tapping level in its first stage.
  pages.push_back({"RChapter14UI", "RChapter14MainUI", {"mMainPlay", "mMask"}, {}, {"mMainPlay/Level2"}});
  // The same template a second time, now with the first level off and the reward visible over the
  // second.
  pages.push_back({"RChapter14UI", "RChapter14MainUI", {"mMainPlay", "mMask"}, {"mMainPlay/Level2", "mMainPlay/Reward"}, {"mMainPlay/Level1"}});
  // Chapter 15: every guide button above the mask over the composting scene, then the blackboard.
  const std::vector<std::string> guides = {"Guides/Rubbish", "Guides/Bottle", "Guides/Bucket", "Guides/Valve"};
  pages.push_back({"RChapter15UI", "RChapter15MainUI", {"mMainPlay", "mMask"}, guides});
  pages.push_back({"RChapter15UI", "RChapter15MainUI", {"mMainPlay", "mMask"}, {"mMainPlay/BlackBoard", "mMainPlay/Succ"}});
  Check(pages);
}

TEST_F(RubbishCarPackageLoad, TheEntranceSceneStartsTheFrameworkItsLayersAndTheUICamera) {
  Enter();
  for (const char* path : {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/TopUINode", "MapNode"}) {
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  }
  // The sub-game's canvas must sort below zero so that the hub's buttons stay on top of its pages.
  EXPECT_LT(engine::SceneObject::Find("GameFramework/UIRoot")->GetComponent<engine::ui::Canvas>()->sortingOrder, 0)
      << "below the hub's overlay";
  auto* camera = engine::SceneObject::Find("Main Camera")->GetComponent<kit::UICamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->Camera.get(), nullptr);
  // Entering opens the navigator's page and the start page; both must be in the log, and by the
  // end nothing may have been logged as an error.
  EXPECT_TRUE(world.log().Contains("[page] open RubbishCarMainTaskHelperPage"));
  EXPECT_TRUE(world.log().Contains("[page] open RubbishCarMainTaskStart"));
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// The buttons and pictures a child sees say what they are, never their file names.
TEST(RubbishCarPackageContent, EveryPictureCarriesItsOwnLabel) { kit::testing::ExpectEveryPictureHasItsOwnLabel(kFolder); }

// The package as the build packs it for offline mode lists every file of its folder under its address.
TEST(RubbishCarPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  // The suffixes name the kinds of file that the comparison is asked to cover.
  kit::testing::ExpectPackedPackageListsEveryFile(kFolder, "RubbishCarPackage",
                                                  {".template", ".engine", ".clip", ".video", ".sprite"});
}

}  // namespace
}  // namespace orvo::rubbish
