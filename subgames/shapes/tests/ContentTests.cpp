// The content check of the sub-game's package: every template and the scene load, the pages carry the
// nodes their classes use, every address named by code or content is in the package, the chapters have
// what they need to end, clips are placeholders of 0.5 to 2 s and pictures are PNGs at native size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "subgames/shapes/chapter1/GChapter1Play.h"
#include "subgames/shapes/chapter2/GChapter2Play.h"
#include "subgames/shapes/chapter3/GChapter3Play.h"
#include "subgames/shapes/tests/ShapesWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;
using nlohmann::json;
using testing::kPackageDir;

const std::string kTemplates = "Assets/ProjectSpace/Graph/BundlePacks/Templates/";

// Every file of the package by address, with the package's own folder as the root.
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
  return std::filesystem::exists(path) || std::filesystem::exists(path.string() + ".clip");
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

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::string& address) {
  const std::string bytes = testing::ReadFile(std::filesystem::path(kPackageDir) / address);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be(16), be(20)};
}

TEST(GraphPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  const json package = json::parse(testing::ReadFile(std::filesystem::path(kPackageDir) / "package.json"));
  EXPECT_EQ(package.at("name"), "GraphPackage");
  // Pictures of chapters whose page this package does not carry yet are left to that page's content.
  auto pageShipped = [](int chapter) {
    return InPackage(kTemplates + "GChapterUI" + std::to_string(chapter) + ".template");
  };
  for (int i = 0; i < C::kAddressCount; ++i) {
    const std::string address = C::kAllAddresses[i];
    const bool picture = address.find("/Artworks/Texture/GChapter") != std::string::npos;
    if (picture && !pageShipped(address.find("GChapter4") != std::string::npos ? 4 : 5)) continue;
    EXPECT_TRUE(InPackage(address)) << address;
  }
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine", ".controller", ".anim"}) {
    for (const auto& file : Addresses(suffix)) CollectAddresses(Parse(file), named);
  }
  EXPECT_GT(named.size(), 50u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
  for (int page = 1; page <= 6; ++page) {
    if (page == 4 || page == 5) continue;  // the grid and strip chapters ship their own pages
    EXPECT_TRUE(pageShipped(page)) << page;
  }
  EXPECT_TRUE(InPackage(kTemplates + "GraphMainTaskHelperPage.template"));
  EXPECT_TRUE(InPackage(testing::kEntrance));
}

TEST(GraphPackageContent, ClipsArePlaceholdersOfHalfASecondToTwo) {
  const auto clips = Addresses(".mp3.clip");
  EXPECT_GE(clips.size(), 50u);
  for (const auto& clip : clips) {
    const double length = Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 0.5) << clip;
    EXPECT_LE(length, 2.0) << clip;
  }
}

// Every picture is a PNG, and every image that shows one unstretched shows it at its own size.
TEST(GraphPackageContent, PicturesArePngsShownAtTheirNativeSize) {
  std::map<std::string, std::pair<int, int>> sizes;
  for (const auto& png : Addresses(".png")) {
    sizes[png] = PngSize(png);
    EXPECT_GT(sizes[png].first, 0) << png;
  }
  size_t checked = 0;
  std::function<void(const json&, const std::string&)> walk = [&](const json& node, const std::string& path) {
    const json* rect = nullptr;
    const json* image = nullptr;
    static const json kNone = json::array();
    for (const auto& c : node.contains("components") ? node.at("components") : kNone) {
      if (c.value("type", "") == "RectTransform") rect = &c;
      if (c.value("type", "") == "Image" && c.contains("sprite")) image = &c;
    }
    if (rect != nullptr && image != nullptr && rect->contains("sizeDelta") &&
        rect->value("anchorMin", json::array({0.5, 0.5})) ==
            rect->value("anchorMax", json::array({0.5, 0.5}))) {
      const auto it = sizes.find(image->at("sprite").get<std::string>());
      ASSERT_NE(it, sizes.end()) << path;
      EXPECT_EQ(rect->at("sizeDelta")[0].get<int>(), it->second.first) << path;
      EXPECT_EQ(rect->at("sizeDelta")[1].get<int>(), it->second.second) << path;
      ++checked;
    }
    for (const auto& child : node.contains("children") ? node.at("children") : kNone)
      walk(child, path + "/" + child.value("name", ""));
  };
  for (const auto& file : Addresses(".template")) walk(Parse(file), file);
  EXPECT_GT(checked, 40u);
}

class GraphPackageLoad : public testing::ShapesVisit {
 protected:
  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error;
    }));
  }
};

TEST_F(GraphPackageLoad, EveryTemplateLoadsAndEveryPageCarriesItsNodes) {
  struct Page {
    const char* file;
    const char* component;
    std::vector<std::string> nodes;
  };
  const std::vector<Page> pages = {
      {"GraphMainTaskHelperPage", "GraphMainTaskHelperPage", {"mBtnPre", "mBtnNext", "mBtnEnglishTime"}},
      {"GChapterUI1", "GChapter1MainUI", {"mMainPlay", "mMask", "mAIBtn", "mGuideClick"}},
      {"GChapterUI2", "GChapter2MainUI", {"mMainPlay", "mMask"}},
      {"GChapterUI3", "GChapter3MainUI", {"mMainPlay", "mMask", "mGuideDrag"}},
      {"GChapterUI6", "GChapter6MainUI", {"mMainPlay", "mMask"}}};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.file);
    const std::string address = kTemplates + page.file + ".template";
    std::string error;
    auto asset = world.runtime().assets().LoadAs<engine::TemplateAsset>(address, &error);
    ASSERT_NE(asset, nullptr) << error;
    const size_t errors = Errors();
    engine::SceneObject* root = engine::Instantiate(*asset, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(engine::TypeNameOf(typeid(*logic)), page.component);
    logic->SetVariables();
    for (const auto& name : page.nodes) EXPECT_NE(logic->GetVariable(name), nullptr) << name;
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(GraphPackageLoad, EachChapterHasTheKindsAndCountsItNeedsToEnd) {
  auto load = [&](const char* file) {
    auto asset =
        world.runtime().assets().LoadAs<engine::TemplateAsset>(kTemplates + file + ".template", nullptr);
    return asset ? engine::Instantiate(*asset, nullptr) : nullptr;
  };
  {
    auto* page = load("GChapterUI1");
    ASSERT_NE(page, nullptr);
    auto* play = page->GetComponentInChildren<GChapter1Play>(true);
    auto kinds = [](const std::vector<engine::Ref<GChapter1ResponseItem>>& items) {
      std::set<EGraphType> set;
      for (const auto& item : items) set.insert(item->graphType);
      return set.size();
    };
    EXPECT_GE(kinds(play->level1Graphs), 4u);
    EXPECT_GE(kinds(play->level2Graphs), 5u);
    EXPECT_EQ(play->talkImgs.size(), 5u) << "one bubble picture per assistant clip";
    EXPECT_TRUE(play->stopAIBtn && play->aiTalk && play->effNode && play->succImg && play->yellowStar);
    for (const char* state : {"mMainPlay_in", "mMainPlay_Move", "mMainPlay_Empty"}) {
      EXPECT_TRUE(play->sceneObject()->GetComponent<engine::anim::Animator>()->HasState(
          0, engine::anim::Animator::StringToHash(state)))
          << state;
    }
  }
  {
    auto* page = load("GChapterUI2");
    ASSERT_NE(page, nullptr);
    auto* play = page->GetComponentInChildren<GChapter2Play>(true);
    ASSERT_EQ(play->levels.size(), 3u);
    for (int stage = 0; stage < 3; ++stage) {
      for (int question = 0; question < 2; ++question) {
        const auto& items = play->levels[static_cast<size_t>(stage)]->items;
        EXPECT_TRUE(
            std::any_of(items.begin(), items.end(),
                        [&](const auto& item) { return item->graphType == AskedKindOf(stage, question); }))
            << "stage " << stage << " question " << question;
      }
    }
    EXPECT_TRUE(play->Star && play->NodeEff && play->stage2Img);
  }
  {
    auto* page = load("GChapterUI3");
    ASSERT_NE(page, nullptr);
    auto* play = page->GetComponentInChildren<GChapter3Play>(true);
    std::map<const GChapter3ResponseItem*, int> icons;
    for (const auto& slot : play->uiItems)
      icons[slot->GetComponentInChildren<GChapter3DragItem>(true)->Posobj.get()]++;
    for (const auto& outline : play->targetItems)
      EXPECT_EQ(icons[outline.get()], 1) << "one icon per outline";
    EXPECT_EQ(icons.size(), play->targetItems.size());
    const float viewport = play->scrollRect->viewport->rect().height;
    const float slot = play->uiItems.front()->GetComponent<engine::ui::RectTransform>()->rect().height;
    EXPECT_GT(static_cast<float>(play->uiItems.size()) * slot, viewport) << "more icons than the list shows";
  }
}

TEST_F(GraphPackageLoad, TheEntranceSceneStartsTheFrameworkAndItsLayers) {
  Enter();
  for (const char* path : {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/TopUINode", "MapNode"}) {
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  }
  EXPECT_LT(
      engine::SceneObject::Find("GameFramework/UIRoot")->GetComponent<engine::ui::Canvas>()->sortingOrder, 0)
      << "below the hub's overlay";
  EXPECT_TRUE(world.log().Contains("[page] open GraphMainTaskHelperPage"));
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::shapes

namespace orvo::shapes {
namespace {

// The package as the build packs it for offline mode lists every file of its folder under its address.
TEST(GraphPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  const std::filesystem::path packed = std::filesystem::path(ORVO_BINARY_DIR) / "app/content/packages/GraphPackage";
  std::string version = testing::ReadFile(packed / "GraphPackage.version");
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
  ASSERT_FALSE(version.empty()) << packed;
  const json manifest = json::parse(testing::ReadFile(packed / ("GraphPackage_" + version + ".manifest")), nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  std::set<std::string> listed;
  for (const auto& asset : manifest.at("assets")) listed.insert(asset.at("address").get<std::string>());
  for (const char* suffix : {".template", ".engine", ".clip", ".png", ".controller", ".anim", ".skeleton"}) {
    for (const auto& address : Addresses(suffix)) EXPECT_TRUE(listed.count(address)) << address;
  }
  EXPECT_TRUE(listed.count(testing::kEntrance));
}

}  // namespace
}  // namespace orvo::shapes
