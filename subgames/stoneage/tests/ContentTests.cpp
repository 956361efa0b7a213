// The content check of the sub-game's package: the scene and every page template load, the pages carry
// the nodes their classes use and keep the layout rules, every address named by code or content is in
// the package, pictures are descriptors that say what they show, and the packed package lists every file;
// then the visit through the real package: the start page, each button's flow and back.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/pages/TemplateLogicBase.h"
#include "framework/sound/Sound.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/kit/testing/PackageContent.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/play/AnimalItem.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

using nlohmann::json;
using testing::kEntrance;
using testing::kPackageDir;

// Checks the package in two ways. The plain tests read its files through kFolder, without a
// running world, and compare addresses, picture descriptors and the packed list. The StoneEraVisit
// tests enter the sub-game on the package's own content, instantiate each page template or click
// through the flows, and use the count of logged errors to catch failures that do not surface as a
// null result. AllPages drives both halves, while NodesOf and PlainNodesOf say which node names a
// page must supply.
const kit::testing::PackageFolder kFolder(kPackageDir);
json Parse(const std::string& address) { return kFolder.Parse(address); }

// The nodes each page class uses by name.
std::vector<std::string> NodesOf(const std::string& type) {
  // These names are looked up as Button components, so a node that exists but carries no Button
  // fails too. A type without a row falls through to the empty list and passes with nothing
  // checked, so a new page with buttons needs a row here.
  if (type == "StartPage") return {"mHomelandBtn", "mPvpBtn"};
  if (type == "HomelandPage") {
    return {"mHomePageBtn", "mGMBtn",       "mDogBtn",     "mTaskBtn",        "mBagBtn",
            "mHuntBtn",     "mExchangeBtn", "mToolHuntBtn", "mToolExchangeBtn"};
  }
  if (type == "HLTaskPage") return {"mCloseBtn", "mCloseXBtn", "mChangeBtn"};
  if (type == "HLWinPage") return {"mCloseBtn"};
  if (type == "HLToolsPage") return {"mCloseBtn", "mGetBtn"};
  if (type == "FeedDogPage" || type == "GetBonePage") return {"mCloseBtn"};
  if (type == "ExchangePage") return {"mRuleBtn", "mBackBtn", "mTaskBtn", "mExchangeBtn"};
  if (type == "ExchangeRulePage") return {"mCloseBtn", "mCloseBgBtn"};
  if (type == "HuntingPage") return {"mBackBtn", "mToolBtn", "mTaskBtn", "mBoneBtn", "mHuntPerson", "mHuntingBtn"};
  if (type == "PVPSelectPage") return {"mBackBtn", "mGoBtn"};
  if (type == "PVPExchangePage") return {"mBackBtn", "mRuleBtn"};
  return {};
}
// The other nodes each page class uses by name.
std::vector<std::string> PlainNodesOf(const std::string& type) {
  // These nodes need just to exist; no component is asked of them. The strings must match the
  // template's variable names letter by letter, so a rename has to be made in both places.
  if (type == "HomelandPage") return {"mBg", "mDog", "mChickenNode", "mSheepNode", "mPigNode", "mRowNode"};
  if (type == "HLTaskPage") return {"mContent", "mRewardImg", "mID3NumLabel", "mID4NumLabel", "mID5NumLabel"};
  if (type == "HLWinPage") return {"mRewardImg", "mID3NumLabel", "mID4NumLabel", "mID5NumLabel"};
  if (type == "HLToolsPage") return {"mID3Num", "mID4Num", "mID5Num"};
  if (type == "FeedDogPage") return {"mBone", "mNum"};
  if (type == "GetBonePage") return {"mNum"};
  if (type == "ExchangePage") return {"mDiaphragm"};
  if (type == "HuntingPage") return {"mHuntLine", "mFlyImage", "mAnimalRet", "mNormalAnimal", "mAttackAnimal", "mDog"};
  if (type == "PVPExchangePage") {
    return {"mChickenItem", "mSheepItem", "mPigtem",      "mRowItem",   "mItemObj",
            "mPaoComp",     "mFlyAnimal", "mRoot",        "mPlayerIcon", "mRolePanel"};
  }
  return {};
}

TEST(StoneEraPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "StoneEraPackage");
  EXPECT_TRUE(kFolder.Holds(kEntrance));
  EXPECT_TRUE(kFolder.Holds(kStartBgm));
  EXPECT_TRUE(kFolder.Holds(kAnimalItemTemplate));
  for (const auto& page : AllPages()) EXPECT_TRUE(kFolder.Holds(page.address)) << page.address;
  // The two-player avatars, which code names by folder and file name.
  for (const auto& avatar : AvatarNames()) {
    for (const char* folder : {kPVPSelectTextures, kPVPPlayTextures}) {
      EXPECT_TRUE(kFolder.Holds(folder + avatar)) << folder << avatar;
    }
  }
  // Gathers the addresses written inside templates and scenes. A set keeps an address used by many
  // pages to a single check, and so to a single failure when it is absent.
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine"}) {
    for (const auto& file : kFolder.Addresses(suffix)) kit::testing::CollectAddresses(Parse(file), named);
  }
  // Without this, a collector that found nothing would let the loop below pass without checking
  // one address.
  EXPECT_FALSE(named.empty());
  for (const auto& address : named) EXPECT_TRUE(kFolder.Holds(address)) << address;
}

TEST(StoneEraPackageContent, PicturesAreDescriptorsThatSayWhatTheyShow) {
  const auto pictures = kFolder.Addresses(".png.sprite");
  EXPECT_FALSE(pictures.empty());
  // The suffix is matched at the end of the address, so a picture "x.png.sprite" does not count
  // here, whereas a bare "x.png" does.
  EXPECT_TRUE(kFolder.Addresses(".png").empty()) << "no flat picture stands in for art";
  std::set<std::string> labels;
  for (const auto& picture : pictures) {
    const json descriptor = Parse(picture);
    ASSERT_TRUE(descriptor.contains("label")) << picture;
    const std::string label = descriptor["label"];
    // A button's picture names where it leads, and no two say the same.
    if (picture.find("_btn") != std::string::npos) {
      EXPECT_FALSE(label.empty()) << picture;
      // The insert reports false when the label is already in the set, which is how two buttons
      // with the same wording are found. Labels of other pictures are not added, so those may
      // repeat.
      EXPECT_TRUE(labels.insert(label).second) << picture;
      EXPECT_TRUE(descriptor.contains("shape")) << picture;
    }
  }
}

TEST(StoneEraPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  kit::testing::ExpectPackedPackageListsEveryFile(kFolder, "StoneEraPackage",
                                                  {".template", ".engine", ".clip", ".sprite", ".skeleton"});
}

using StoneEraVisit = testing::StoneEraPackageWorld;

TEST_F(StoneEraVisit, EveryTemplateLoadsCarriesItsNodesAndKeepsTheLayoutRules) {
  Enter();
  for (const auto& page : AllPages()) {
    SCOPED_TRACE(page.type);
    engine::SceneObject* layer = engine::SceneObject::Find(std::string("GameFramework/UIRoot/") +
                                                          std::string(OrvoFramework::LayerNodeName(page.layer)));
    ASSERT_NE(layer, nullptr);
    std::string error;
    auto asset = world.runtime().assets().LoadAs<engine::TemplateAsset>(page.address, &error);
    ASSERT_NE(asset, nullptr) << error;
    // Taken after the asset has loaded and before it is instantiated, so a difference below
    // belongs to building this page's objects and not to an earlier page.
    const size_t errors = Errors();
    engine::SceneObject* root = engine::Instantiate(*asset, layer, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
    ASSERT_NE(logic, nullptr);
    // The lookup goes by the object's dynamic type, so it finds the page class that the template
    // really attached and not the common base through which it was fetched.
    EXPECT_EQ(engine::TypeCatalogue::Instance().Find(typeid(*logic))->fullName, page.type);
    // The page is instantiated directly here and not opened through a procedure, so the test has
    // its named variables filled in itself before it looks them up.
    logic->SetVariables();
    for (const auto& name : NodesOf(page.type)) EXPECT_NE(logic->GetVariableComponent<engine::ui::Button>(name), nullptr) << name;
    for (const auto& name : PlainNodesOf(page.type)) EXPECT_NE(logic->GetVariable(name), nullptr) << name;
    world.Step(1);
    for (const auto* image : root->GetComponentsInChildren<engine::ui::Image>(true)) {
      EXPECT_NE(image->activeSprite(), nullptr) << image->sceneObject()->name() << ": its picture loads";
    }
    // As a child sees it on a visit from the hub: the overlay's corner buttons above the page.
    ASSERT_NE(shell::testing::ShowInGameOverlay(world, *root), nullptr);
    // Runs after the overlay has been shown, so the corner buttons take part in the layout check.
    // Each finding is reported as a failure of its own and the loop goes on, so one run lists the
    // problems of all pages.
    for (const auto& finding : engine::ui::testing::CheckLayout(*root)) ADD_FAILURE() << finding;
    // The trade page turns to face either side.
    if (auto* turned = logic->GetVariable("mRoot"); turned != nullptr && page.type == std::string("PVPExchangePage")) {
      turned->transform().SetLocalEulerAngles({0, 0, -90});
      world.Step();
      for (const auto& finding : engine::ui::testing::CheckLayout(*root)) ADD_FAILURE() << "side 2: " << finding;
    }
    // Destroyed at once and not at the end of a frame, so that this page is gone before the next
    // one is built, perhaps on the same layer.
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(StoneEraVisit, TheEntranceSceneStartsTheFrameworkItsModelsLayersAndTheUICamera) {
  Enter();
  for (const char* path : {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/PopupUINode",
                           "GameFramework/UIRoot/WatchUINode", "GameFramework/UIRoot/TopUINode", "MapNode"}) {
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  }
  auto* canvas = engine::SceneObject::Find("GameFramework/UIRoot")->GetComponent<engine::ui::Canvas>();
  // A negative order keeps the sub-game's canvas under one with order 0 or higher; raising it to
  // zero or more would fail here.
  EXPECT_LT(canvas->sortingOrder, 0) << "below the hub's overlay";
  auto* camera = engine::SceneObject::Find("Main Camera")->GetComponent<kit::UICamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->Camera.get(), nullptr);
  EXPECT_EQ(canvas->renderMode, engine::ui::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.get(), camera->Camera.get()) << "drawn through the UI camera";
  auto* models = OrvoFramework::GameMain::DataModel();
  ASSERT_NE(models, nullptr);
  EXPECT_NE(models->GetGlobalControl<SAStaticConfigGlobalControl>(), nullptr);
  // The table has one row per item, twelve in all. The picture test below counts fewer icons than
  // this, because rows may share one.
  EXPECT_EQ(models->GetGlobalControl<SAStaticConfigGlobalControl>()->GetAllItemTableData().size(), 12u);
  EXPECT_NE(models->GetGlobalControl<HLDogDataModel>(), nullptr);
  EXPECT_NE(models->GetGlobalControl<HLTaskDataModel>(), nullptr);
  EXPECT_NE(models->GetGlobalControl<HLToolDataModel>(), nullptr);
  EXPECT_NE(models->GetGlobalControl<PVPDataModel>(), nullptr);
  EXPECT_TRUE(world.log().Contains("[page] open StartPage"));
  EXPECT_TRUE(world.log().Contains("[clip] loaded " + std::string(kStartBgm))) << world.log().Joined();
  EXPECT_TRUE(OrvoFramework::Sound::IsBackgroundPlaying());
  // Checked last, after the page, the models and the music have been asserted, so an error logged
  // on the way in fails the test even when the result looks right.
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(StoneEraVisit, EachStartButtonOpensItsFlowFromThePackage) {
  Enter();
  Click("mHomelandBtn");
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_NE(Page<HLTaskPage>(), nullptr);
  // Opening the homeland leaves the start page, so the start procedure is entered again before the
  // second button can be clicked. The two steps give the switch time to bring the page back.
  // Errors are counted once at the end and so cover both flows and the switch between them.
  OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>()->SwitchProcedure<StoneAgeStartProcedure>();
  world.Step(2);
  Click("mPvpBtn");
  EXPECT_NE(Page<PVPSelectPage>(), nullptr);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(StoneEraVisit, TheAnimalViewCarriesItsSkeletonsAndCallsAndEveryItemPictureLoads) {
  Enter();
  const auto* table = OrvoFramework::GameMain::DataModel()->GetGlobalControl<SAStaticConfigGlobalControl>();
  std::set<std::string> icons, labels;
  for (const auto& row : table->GetAllItemTableData()) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(kFolder.Holds(row.icon)) << row.icon;
    std::string error;
    EXPECT_NE(world.runtime().assets().LoadAs<engine::ui::Sprite>(row.icon, &error), nullptr) << error;
    // The table names a picture without its descriptor suffix, so ".sprite" is added to read the
    // label. Labels are collected just for icons seen for the first time; a shared icon would
    // otherwise be parsed again for nothing.
    if (icons.insert(row.icon).second) labels.insert(Parse(row.icon + ".sprite").at("label").get<std::string>());
  }
  // Twelve table rows give eleven different icons, so exactly one icon is used by two rows. Adding
  // an item with its own picture changes both this number and the table size checked above.
  EXPECT_EQ(icons.size(), 11u);
  // The sets can be equal in size only if no two icons have the same label, since a repeated label
  // is stored once.
  EXPECT_EQ(labels.size(), icons.size()) << "each picture says what it shows";

  const size_t errors = Errors();
  std::string error;
  auto asset = world.runtime().assets().LoadAs<engine::TemplateAsset>(kAnimalItemTemplate, &error);
  ASSERT_NE(asset, nullptr) << error;
  engine::SceneObject* view = engine::Instantiate(*asset, engine::SceneObject::Find("GameFramework/UIRoot/RootUINode"));
  ASSERT_NE(view, nullptr);
  auto* item = view->GetComponent<AnimalItem>();
  ASSERT_NE(item, nullptr);
  // These four items are shown by a skeleton, and each needs both animations by these exact names:
  // "walk" for a view that moves and "idle" for one that stands. The asset and the data inside it
  // are checked first, because the lookups below go through both.
  for (ItemID id : {ItemID::Chicken, ItemID::Sheep, ItemID::Pig, ItemID::Row}) {
    AnimalItem::SkeletonData data;
    ASSERT_TRUE(item->GetAnimalSkeleton(static_cast<int>(id), data)) << ItemName(id);
    ASSERT_TRUE(data && data->data) << ItemName(id);
    EXPECT_NE(data->data->FindAnimation("walk"), nullptr) << ItemName(id);
    EXPECT_NE(data->data->FindAnimation("idle"), nullptr) << ItemName(id);
  }
  // The dog has no skeleton and so is not in the loop above, but it does have a call, which makes
  // five clips for four skeletons.
  for (ItemID id : {ItemID::Dog, ItemID::Chicken, ItemID::Sheep, ItemID::Pig, ItemID::Row}) {
    EXPECT_NE(item->ClipOf(id), nullptr) << ItemName(id);
  }
  ASSERT_TRUE(item->skeleton);
  item->SetData(ItemID::Sheep, true);
  world.Step(2);
  EXPECT_TRUE(item->skeleton->object().activeSelf());
  ASSERT_NE(item->skeleton->state(), nullptr);
  EXPECT_EQ(item->skeleton->state()->GetCurrent(0)->animationName(), "walk");
  item->SetData(ItemID::Dog, false);
  auto* image = view->GetComponent<engine::ui::Image>();
  // The picture comes from the package and may take some frames to arrive, so the test waits up to
  // 2 s and does not count on a fixed number of steps. Both conditions are needed: the sprite must
  // be set and the view must have taken the picture's width of 200.
  ASSERT_TRUE(world.RunUntil([&] { return image->sprite != nullptr && image->rectTransform().sizeDelta().x == 200; }, 2.0));
  EXPECT_FALSE(item->skeleton->object().activeSelf());
  EXPECT_EQ(Errors(), errors) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::stoneage
