// The content check of the sub-game's package: every template and the scene load, the pages carry the
// nodes and lists their classes use, every address named by code or content is in the package, clips are
// placeholders of 1 to 3 s and pictures are placeholder descriptors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "subgames/bus/act1/Task1DragItem.h"
#include "subgames/bus/act1/Task1Page.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/act2/Task2Items.h"
#include "subgames/bus/act2/Task2Page.h"
#include "subgames/bus/shell/CabControl.h"
#include "subgames/bus/tests/BusWorld.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/widgets/IDIdentification.h"

namespace orvo::bus {
namespace {

using nlohmann::json;
using testing::kPackageDir;

const std::string kTemplates = "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/";

std::vector<std::string> Addresses(const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kPackageDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string address = std::filesystem::relative(entry.path(), kPackageDir).string();
    if (address.size() >= suffix.size() &&
        address.compare(address.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(address);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool InPackage(const std::string& address) {
  const std::filesystem::path path = std::filesystem::path(kPackageDir) / address;
  for (const char* side : {"", ".clip", ".sprite"}) {
    if (std::filesystem::exists(path.string() + side)) return true;
  }
  return false;
}

json Parse(const std::string& address) {
  return json::parse(testing::ReadFile(std::filesystem::path(kPackageDir) / address));
}

void CollectAddresses(const json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text.rfind("Assets/", 0) == 0) out.insert(text);
  } else if (node.is_array() || node.is_object()) {
    for (const auto& child : node) CollectAddresses(child, out);
  }
}

TEST(BusPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "BusPackage");
  for (int i = 0; i < Constants::kAddressCount; ++i)
    EXPECT_TRUE(InPackage(Constants::kAllAddresses[i])) << Constants::kAllAddresses[i];
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine"}) {
    for (const auto& file : Addresses(suffix)) CollectAddresses(Parse(file), named);
  }
  EXPECT_GT(named.size(), 40u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
  for (const char* page :
       {"MainTask/MainTaskHelperPage", "MainTask/Task1Page", "MainTask/Task2Page", "Page/BusMessageBoxPage"})
    EXPECT_TRUE(InPackage(kTemplates + page + ".template")) << page;
  EXPECT_TRUE(InPackage(testing::kEntrance));
}

TEST(BusPackageContent, ClipsArePlaceholdersOfOneToThreeSecondsAndPicturesAreDescriptors) {
  std::vector<std::string> clips = Addresses(".mp3.clip");
  const auto wav = Addresses(".wav.clip");
  clips.insert(clips.end(), wav.begin(), wav.end());
  EXPECT_EQ(clips.size(), static_cast<size_t>(Constants::kAddressCount));
  for (const auto& clip : clips) {
    const double length = Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 1.0) << clip;
    EXPECT_LE(length, 3.0) << clip;
  }
  EXPECT_TRUE(Addresses(".png").empty()) << "pictures without art are descriptors only";
  for (const auto& sprite : Addresses(".png.sprite")) {
    const json d = Parse(sprite);
    EXPECT_TRUE(d.contains("size") && d.contains("color")) << sprite;
  }
}

class BusPackageLoad : public testing::BusVisit {
 protected:
  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error;
    }));
  }
  engine::SceneObject* Load(const std::string& page) {
    std::string error;
    auto asset =
        world.runtime().assets().LoadAs<engine::TemplateAsset>(kTemplates + page + ".template", &error);
    EXPECT_NE(asset, nullptr) << error;
    if (asset == nullptr) return nullptr;
    engine::SceneObject* root = engine::Instantiate(*asset, nullptr, &error);
    EXPECT_NE(root, nullptr) << error;
    return root;
  }
  static bool HasAnimations(const engine::Component* owner, std::initializer_list<const char*> names) {
    auto* skeleton =
        owner == nullptr ? nullptr : owner->sceneObject()->GetComponent<engine::anim::SkeletonComponent>();
    if (skeleton == nullptr || !skeleton->skeletonData || !skeleton->skeletonData->data) return false;
    return std::all_of(names.begin(), names.end(), [&](const char* n) {
      return skeleton->skeletonData->data->FindAnimation(n) != nullptr;
    });
  }
  static bool HasCollider(const engine::Component* c) {
    auto* collider = c->sceneObject()->GetComponent<engine::physics::Collider2D>();
    return collider != nullptr && collider->isTrigger();
  }
};

TEST_F(BusPackageLoad, EveryTemplateLoadsAndEveryPageCarriesItsNodes) {
  struct Page {
    const char* file;
    const char* component;
    std::vector<std::string> nodes;
  };
  std::vector<std::string> task2 = {
      "mPot",          "mSkeleton1Control", "mSkeleton2Control", "mSkeletonBG", "mBtnStart",
      "mBtnStartHand", "mBtnRestartGame",   "mInputFrame",       "mBtnInput",   "mTextInput",
      "mInputLight",   "mNumericKeypad",    "mErrorTextInput"};
  for (int p = 1; p <= 3; ++p)
    for (int m = 1; m <= 3; ++m)
      task2.push_back("mFlatbread" + std::to_string(p) + "Time" + std::to_string(m));
  const std::vector<Page> pages = {
      {"MainTask/MainTaskHelperPage", "MainTaskHelperPage", {"mBtnPre", "mBtnNext"}},
      {"Page/BusMessageBoxPage",
       "BusMessageBoxPage",
       {"mTitle", "mMessage", "mSureBtnTxt", "mCancelBtnTxt", "mBtnSure", "mBtnCancel", "mBtnClose"}},
      {"MainTask/Task1Page", "Task1Page", {"mBoySkeleton", "mHintClickBoyHand", "mOperationPanel"}},
      {"MainTask/Task2Page", "Task2Page", task2}};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.file);
    const size_t errors = Errors();
    engine::SceneObject* root = Load(page.file);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(engine::TypeNameOf(typeid(*logic)), page.component);
    logic->SetVariables();
    for (const auto& name : page.nodes) EXPECT_NE(logic->GetVariable(name), nullptr) << name;
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(BusPackageLoad, ActOneHasItsTwelveNumbersTwoHandsAndSevenPieces) {
  engine::SceneObject* root = Load("MainTask/Task1Page");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task1Page>();
  ASSERT_EQ(page->NumResponseItems.size(), 12u);
  for (int id = 1; id <= 12; ++id) {
    SCOPED_TRACE(id);
    const auto& place = page->NumResponseItems[static_cast<size_t>(id - 1)];
    ASSERT_TRUE(place);
    EXPECT_EQ(place->ID, id);
    EXPECT_EQ(page->AllResponseItems[static_cast<size_t>(id - 1)].get(), place.get())
        << "the closing names 1 to 12 first";
  }
  ASSERT_EQ(page->AllResponseItems.size(), 14u);
  for (const auto& place : page->AllResponseItems) {
    ASSERT_TRUE(place);
    EXPECT_TRUE(HasCollider(place.get()));
    for (const char* child : {"DefaultState", "Icon", "HighlightState", "SmallBoomStarSkeletonControl"})
      EXPECT_NE(place->transform().Find(child), nullptr) << child;
    const auto* star = place->transform().Find("SmallBoomStarSkeletonControl");
    EXPECT_TRUE(HasAnimations(star->object().GetComponent<kit::SkeletonControl>(), {"animation"}));
  }
  ASSERT_EQ(page->NumDragItems.size(), 5u);
  ASSERT_EQ(page->AllDragItems.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto& piece = page->AllDragItems[i];
    ASSERT_TRUE(piece);
    EXPECT_TRUE(HasCollider(piece.get()));
    if (i < 5) {
      EXPECT_EQ(piece.get(), page->NumDragItems[i].get());
      for (int n = 1; n <= 12; ++n)
        EXPECT_NE(piece->transform().Find("Num" + std::to_string(n) + "/HighlightState"), nullptr) << n;
    } else {
      EXPECT_EQ(piece->CorrectItem.get(), page->AllResponseItems[i + 7].get()) << "the hands' own places";
      EXPECT_TRUE(piece->HighlightObj);
    }
  }
  page->SetVariables();
  EXPECT_TRUE(HasAnimations(page->GetVariableComponent<kit::SkeletonControl>("mBoySkeleton"),
                            {"shuijiao", "dianji", "xianbeizi"}));
  engine::Object::DestroyImmediate(root);
}

TEST_F(BusPackageLoad, ActTwoHasThreePancakesAPanAndATenKeyPad) {
  engine::SceneObject* root = Load("MainTask/Task2Page");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task2Page>();
  page->SetVariables();
  auto* pan = page->GetVariableComponent<Task2ResponseItem>("mPot");
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(HasCollider(pan));
  EXPECT_TRUE(pan->Point1 && pan->Point2 && pan->point1Obj && pan->point2Obj && pan->BtnStart);
  EXPECT_TRUE(HasAnimations(pan->FrieSkeleton.get(), {"jiaocheng"}));
  ASSERT_EQ(page->Flatbreads.size(), 3u);
  std::set<int> ids;
  for (const auto& pancake : page->Flatbreads) {
    ASSERT_TRUE(pancake);
    ids.insert(pancake->FlatbreadID);
    EXPECT_EQ(pancake->CorrectItem.get(), pan);
    EXPECT_TRUE(HasCollider(pancake.get()));
    EXPECT_TRUE(pancake->AlphaObj && pancake->LightObj);
    EXPECT_TRUE(HasAnimations(pancake->FlatSpint.get(), {"default", "shengdaobanshu", "banshudaoshu"}));
  }
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(page->TanbleGroup.size(), 9u);
  EXPECT_TRUE(
      HasAnimations(page->GetVariableComponent<kit::SkeletonControl>("mSkeleton1Control"), {"mmdazhaohu"}));
  EXPECT_TRUE(
      HasAnimations(page->GetVariableComponent<kit::SkeletonControl>("mSkeleton2Control"), {"jiaocheng"}));
  auto* keypad = page->GetVariableComponent<Task2NumericKeypad>("mNumericKeypad");
  ASSERT_NE(keypad, nullptr);
  std::set<std::string> keys;
  for (const auto& key : keypad->Nums) keys.insert(key->ID);
  EXPECT_EQ(keys, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  engine::Object::DestroyImmediate(root);
}

TEST_F(BusPackageLoad, TheEntranceSceneStartsTheFrameworkBelowTheHubsOverlay) {
  Enter();
  for (const char* path :
       {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/TopUINode", "GameFramework/UIRoot/GmUINode"})
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  EXPECT_LT(
      engine::SceneObject::Find("GameFramework/UIRoot")->GetComponent<engine::ui::Canvas>()->sortingOrder, 0);
  EXPECT_TRUE(world.log().Contains("[page] open MainTaskHelperPage"));
  EXPECT_NE(OrvoFramework::GameMain::DataModel()->GetGlobalControl<CabDataModel>(), nullptr);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST(BusPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  const std::filesystem::path packed =
      std::filesystem::path(ORVO_BINARY_DIR) / "app/content/packages/BusPackage";
  std::string version = testing::ReadFile(packed / "BusPackage.version");
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
  ASSERT_FALSE(version.empty()) << packed;
  const json manifest =
      json::parse(testing::ReadFile(packed / ("BusPackage_" + version + ".manifest")), nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  std::set<std::string> listed;
  for (const auto& asset : manifest.at("assets")) listed.insert(asset.at("address").get<std::string>());
  for (const char* suffix : {".template", ".engine", ".clip", ".sprite", ".skeleton"}) {
    for (const auto& address : Addresses(suffix)) EXPECT_TRUE(listed.count(address)) << address;
  }
}

}  // namespace
}  // namespace orvo::bus
