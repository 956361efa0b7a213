// The content check of the sub-game's package: every template and the scene load, the pages carry the
// nodes their classes use, every address named by code or content is in the package, the chapters have
// what they need to end, clips are placeholders of 0.5 to 2 s, pictures are descriptors drawn as what they
// show (no flat PNG stands in for art) and are shown at their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "subgames/kit/testing/PackageContent.h"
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

const kit::testing::PackageFolder kPackage(kPackageDir);

TEST(GraphPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  const json package = json::parse(testing::ReadFile(std::filesystem::path(kPackageDir) / "package.json"));
  EXPECT_EQ(package.at("name"), "GraphPackage");
  // Pictures of chapters whose page this package does not carry yet are left to that page's content.
  auto pageShipped = [](int chapter) {
    return kPackage.Holds(kTemplates + "GChapterUI" + std::to_string(chapter) + ".template");
  };
  for (int i = 0; i < C::kAddressCount; ++i) {
    const std::string address = C::kAllAddresses[i];
    const bool picture = address.find("/Artworks/Texture/GChapter") != std::string::npos;
    if (picture && !pageShipped(address.find("GChapter4") != std::string::npos ? 4 : 5)) continue;
    EXPECT_TRUE(kPackage.Holds(address)) << address;
  }
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine", ".controller", ".anim"}) {
    for (const auto& file : kPackage.Addresses(suffix))
      kit::testing::CollectAddresses(kPackage.Parse(file), named);
  }
  EXPECT_GT(named.size(), 50u);
  for (const auto& address : named) EXPECT_TRUE(kPackage.Holds(address)) << address;
  for (int page = 1; page <= 6; ++page) {
    if (page == 4 || page == 5) continue;  // the grid and strip chapters ship their own pages
    EXPECT_TRUE(pageShipped(page)) << page;
  }
  EXPECT_TRUE(kPackage.Holds(kTemplates + "GraphMainTaskHelperPage.template"));
  EXPECT_TRUE(kPackage.Holds(testing::kEntrance));
}

TEST(GraphPackageContent, ClipsArePlaceholdersOfHalfASecondToTwo) {
  const auto clips = kPackage.Addresses(".mp3.clip");
  EXPECT_GE(clips.size(), 50u);
  for (const auto& clip : clips) {
    const double length = kPackage.Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 0.5) << clip;
    EXPECT_LE(length, 2.0) << clip;
  }
}

// The size a picture descriptor shows at: its rect's where it gives one, else the whole picture.
std::pair<int, int> ShownSize(const json& descriptor) {
  if (descriptor.contains("rect"))
    return {descriptor["rect"][2].get<int>(), descriptor["rect"][3].get<int>()};
  return {descriptor.at("size")[0].get<int>(), descriptor.at("size")[1].get<int>()};
}

std::string PictureAddress(const std::string& descriptor) {
  return descriptor.substr(0, descriptor.size() - std::string(".sprite").size());
}

// Every image that shows a picture unstretched shows it at its own size.
TEST(GraphPackageContent, PicturesAreShownAtTheirSize) {
  std::map<std::string, std::pair<int, int>> sizes;
  for (const auto& descriptor : kPackage.Addresses(".png.sprite"))
    sizes[PictureAddress(descriptor)] = ShownSize(kPackage.Parse(descriptor));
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
  for (const auto& file : kPackage.Addresses(".template")) walk(kPackage.Parse(file), file);
  EXPECT_GT(checked, 40u);
}

// No art ships yet, so a PNG in the package would be a flat block standing in for it: every picture is a
// descriptor that draws what it shows, and a PNG that does ship carries more than one colour.
TEST(GraphPackageContent, NoShippedPictureIsAPngWithoutArt) {
  for (const auto& png : kPackage.Addresses(".png")) {
    const std::string bytes = testing::ReadFile(std::filesystem::path(kPackageDir) / png);
    const auto decoded = engine::ui::Texture2D::DecodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), png);
    ASSERT_TRUE(decoded) << png;
    std::set<uint32_t> colours;
    for (int y = 0; y < decoded->height() && colours.size() < 2; ++y)
      for (int x = 0; x < decoded->width() && colours.size() < 2; ++x) {
        const engine::ui::Color32 c = decoded->GetPixel32(x, y);
        colours.insert(static_cast<uint32_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a);
      }
    EXPECT_GT(colours.size(), 1u) << png << " is one flat colour";
  }
  for (int i = 0; i < C::kAddressCount; ++i) {
    const std::string address = C::kAllAddresses[i];
    if (address.size() < 4 || address.compare(address.size() - 4, 4, ".png") != 0) continue;
    const std::filesystem::path path = std::filesystem::path(kPackageDir) / address;
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".sprite") || std::filesystem::exists(path))
        << address;
  }
  EXPECT_GT(kPackage.Addresses(".png.sprite").size(), 140u);
}

// A child tells the pictures apart by what they show: each shape is drawn as the shape its name says, in
// its plain and lit colours, with outlines where the outline is the picture; the strips of one picture
// show parts of one shape, other pictures another shape or colour; the robot, the rocks, the slots and
// each level's parts differ in shape.
TEST(GraphPackageContent, PicturesAreDrawnAsTheShapesTheyShow) {
  const std::string art = "Assets/ProjectSpace/Graph/Artworks/Texture/";
  auto descriptor = [&](const std::string& picture) { return kPackage.Parse(art + picture + ".png.sprite"); };
  const std::pair<const char*, const char*> kinds[] = {
      {"YuanXing", "circle"},         {"SanJiaoXing", "triangle"},   {"ZhengFangXing", "square"},
      {"ChangFangXing", "rectangle"}, {"LingXing", "rhombus"},       {"PingXingSiBian", "parallelogram"},
      {"TiXing", "trapezoid"},        {"BanYuanXing", "semicircle"}, {"HuXing", "arc"},
      {"ShanXing", "sector"}};
  size_t shapes = 0;
  for (const char* chapter : {"GChapter1", "GChapter2", "GChapter3"}) {
    for (const auto& [kind, shape] : kinds) {
      const std::string stem = std::string(chapter) + "/" + kind;
      const std::vector<std::string> variants = std::string(chapter) == "GChapter3"
                                                    ? std::vector<std::string>{"_filled", "_icon", "_outline"}
                                                    : std::vector<std::string>{"_plain", "_lit"};
      if (!kPackage.Holds(art + stem + variants[0] + ".png")) continue;
      std::set<std::string> colours;
      for (const auto& variant : variants) {
        SCOPED_TRACE(stem + variant);
        const json d = descriptor(stem + variant);
        EXPECT_EQ(d.value("shape", "rectangle"), shape);
        EXPECT_EQ(d.contains("outline"), variant == "_outline");
        colours.insert(d.at("color").get<std::string>());
        ++shapes;
      }
      EXPECT_EQ(colours.size(), 2u) << stem << ": plain and lit, or filled and outline";
    }
  }
  EXPECT_GE(shapes, 45u);
  // A rectangle is drawn in a box that is not square, or it would read as a square.
  for (const char* chapter : {"GChapter1", "GChapter2"}) {
    const auto size = ShownSize(descriptor(std::string(chapter) + "/ChangFangXing_plain"));
    EXPECT_GT(size.first, size.second * 3 / 2) << chapter;
  }

  std::set<std::pair<std::string, std::string>> pictures;
  for (int n = 1; n <= 12; ++n) {
    std::set<std::string> looks;
    int x = 0;
    for (const char* side : {"左", "中", "右"}) {
      SCOPED_TRACE(std::to_string(n) + side);
      const json d = descriptor("GChapter4/" + std::to_string(n) + side);
      ASSERT_TRUE(d.contains("shape") && d.contains("rect"));
      looks.insert(d.at("shape").get<std::string>() + d.at("color").get<std::string>() + d.at("size").dump());
      EXPECT_EQ(d["rect"][0].get<int>(), x) << "the strips side by side make the picture";
      x += d["rect"][2].get<int>();
      EXPECT_LE(x, d["size"][0].get<int>());
      if (std::string(side) == "右") {
        EXPECT_EQ(x, d["size"][0].get<int>());
      }
      pictures.insert({d.at("shape").get<std::string>(), d.at("color").get<std::string>()});
    }
    EXPECT_EQ(looks.size(), 1u) << n << ": one picture's strips";
  }
  EXPECT_EQ(pictures.size(), 12u) << "every picture looks different";

  std::set<std::string> scene;
  for (const char* thing : {"robot", "rock", "slot"})
    scene.insert(descriptor(std::string("GChapter5/Scene/") + thing).at("shape"));
  EXPECT_EQ(scene.size(), 3u) << "robot, rock and slot differ in shape";
  EXPECT_TRUE(descriptor("GChapter5/Scene/slot").contains("outline")) << "an empty slot is a frame";
  for (int level = 1; level <= 5; ++level) {
    std::set<std::string> partShapes, partColours;
    int parts = 0;
    for (int part = 1; part <= 4; ++part) {
      const std::string picture = "GChapter5/Lv" + std::to_string(level) + "/lv" + std::to_string(level) +
                                  "Part" + std::to_string(part);
      if (!kPackage.Holds(art + picture + ".png")) continue;
      const json d = descriptor(picture);
      partShapes.insert(d.value("shape", "rectangle"));
      partColours.insert(d.at("color").get<std::string>());
      ++parts;
    }
    EXPECT_GE(parts, 3) << level;
    EXPECT_EQ(partShapes.size(), static_cast<size_t>(parts))
        << "level " << level << ": parts differ in shape";
    EXPECT_EQ(partColours.size(), static_cast<size_t>(parts)) << "level " << level << ": and in colour";
  }
  EXPECT_NE(descriptor("GChapter6/hall").value("label", ""), "") << "the page's picture says what it is";
}

using GraphPackageLoad = testing::ShapesVisit;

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
  for (const Page& page : pages)
    ExpectPageCarriesItsNodes(kTemplates + page.file + ".template", page.component, page.nodes);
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

// Every picture loads from its descriptor as a sprite of its size, drawn without a load error.
TEST_F(GraphPackageLoad, EveryPictureLoadsFromItsDescriptor) {
  for (const auto& descriptor : kPackage.Addresses(".png.sprite")) {
    const std::string address = PictureAddress(descriptor);
    std::string error;
    auto sprite = world.runtime().assets().LoadAs<engine::ui::Sprite>(address, &error);
    ASSERT_NE(sprite, nullptr) << address << ": " << error;
    ASSERT_NE(sprite->texture, nullptr) << address;
    const auto shown = ShownSize(kPackage.Parse(descriptor));
    EXPECT_EQ(sprite->rect.size(), engine::Vec2(shown.first, shown.second)) << address;
  }
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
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
  kit::testing::ExpectPackedPackageListsEveryFile(
      kPackage, "GraphPackage",
      {".template", ".engine", ".clip", ".png", ".sprite", ".controller", ".anim", ".skeleton"});
}

}  // namespace
}  // namespace orvo::shapes

#include "engine/camera/Camera.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/shapes/chapter4/GChapter4Items.h"
#include "subgames/shapes/chapter4/GChapter4LevelPlay.h"
#include "subgames/shapes/chapter5/GChapter5Scene.h"

namespace orvo::shapes {
namespace {

namespace layout = engine::ui::testing;

// Each chapter as a child who has played them all sees it once its narration is over, with both of the
// navigator's buttons shown and the hub's in-game overlay above it.
class ChapterLayout : public GraphPackageLoad {
 protected:
  void SetUp() override {
    GraphPackageLoad::SetUp();
    testing::WriteFile(RecordPath(), R"([{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true},)"
                                     R"({"SceneID":3,"Finished":true},{"SceneID":4,"Finished":true},)"
                                     R"({"SceneID":5,"Finished":true}])");
  }
  // Opens `chapter` straight from the navigator and waits until its narration is over.
  const GChapterPage* Open(int chapter) {
    Nav()->CloseCurPage();
    Nav()->CurrentProcedure = chapter;
    Nav()->OpenCurPage();
    Nav()->RefreshLeftAndRightBtnActive();
    if (!world.RunUntil([&] { return OpenChapter() == chapter; }, 3.0)) return nullptr;
    const GChapterPage* page = nullptr;
    for (const auto& [type, ref] : OrvoFramework::GameMain::UI()->Manager()->OpendUIs())
      if (auto* open = dynamic_cast<GChapterPage*>(ref.get())) page = open;
    if (!UntilMaskHidden(page)) return nullptr;
    world.Step(2);
    return page;
  }
  void EnterWithOverlay() {
    Enter();
    engine::SceneObject* root = engine::SceneObject::Find("GameFramework/UIRoot");
    ASSERT_NE(root, nullptr);
    overlay = shell::testing::ShowInGameOverlay(world, *root);
    ASSERT_NE(overlay, nullptr);
  }
  engine::SceneObject* overlay = nullptr;
  static layout::ScreenBox BoxOf(const engine::SceneObject& node) {
    const auto& rect = dynamic_cast<const engine::ui::RectTransform&>(node.transform());
    return layout::layout_detail::BoxOf(rect, rect.rect());
  }
};

// The chapter's page and the navigator over it keep the layout rules together on the framework's page
// root, as the navigator's controls lie over every chapter.
TEST_F(ChapterLayout, EveryChapterWithTheNavigatorKeepsTheLayoutRulesAtFullHd) {
  EnterWithOverlay();
  for (int chapter = 1; chapter <= 6; ++chapter) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    ASSERT_NE(Open(chapter), nullptr);
    engine::SceneObject* root = engine::SceneObject::Find("GameFramework/UIRoot");
    ASSERT_NE(root, nullptr);
    for (const std::string& finding : layout::CheckLayout(*root)) ADD_FAILURE() << finding;
  }
}

// The navigator's buttons, its English-time badge and the overlay's buttons lie over none of the things a
// chapter is played with (the pictures of its page and, in the robot chapter, every level's pictures on
// the map, seen through the map's camera) nor over one another. Pictures of a quarter of the screen or
// more are grounds that the controls may stand on.
TEST_F(ChapterLayout, TheNavigatorAndTheOverlayCoverNothingAChapterIsPlayedWith) {
  EnterWithOverlay();
  const float ground = 0.25f * static_cast<float>(engine::Screen::width() * engine::Screen::height());
  size_t checked = 0;
  for (int chapter = 1; chapter <= 6; ++chapter) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    const GChapterPage* page = Open(chapter);
    ASSERT_NE(page, nullptr);
    std::vector<std::pair<std::string, layout::ScreenBox>> things;
    for (const engine::ui::Graphic* picture : layout::layout_detail::Pictures(page->object())) {
      const layout::ScreenBox box = BoxOf(picture->object());
      if (box.Area() < ground) things.emplace_back(picture->object().PathFrom(&page->object()), box);
    }
    if (const auto* map = engine::SceneObject::FindObjectOfType<GChapter5Scene>()) {
      ASSERT_TRUE(map->camera);
      for (const auto* sprite : map->object().GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) {
        if (!sprite->sprite) continue;
        const engine::ui::Bounds bounds = sprite->bounds();
        const engine::Vec3 a = map->camera->WorldToScreenPoint(bounds.min());
        const engine::Vec3 b = map->camera->WorldToScreenPoint(bounds.max());
        const layout::ScreenBox box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (box.Area() < ground) things.emplace_back(sprite->object().PathFrom(&map->object()), box);
      }
    }
    checked += things.size();
    std::vector<std::pair<std::string, layout::ScreenBox>> controls;
    for (const char* name : {"mBtnPre", "mBtnNext", "mBtnEnglishTime"}) {
      const engine::SceneObject* node = Nav()->GetVariable(name);
      ASSERT_NE(node, nullptr) << name;
      if (node->activeInHierarchy()) controls.emplace_back(name, BoxOf(*node));
    }
    for (const char* name : {"BackHomeBtn", "TaskInfoBtn"})
      controls.emplace_back(name, BoxOf(overlay->transform().Find(name)->object()));
    for (size_t i = 0; i < controls.size(); ++i) {
      const auto& [control, box] = controls[i];
      for (const auto& [name, thing] : things)
        EXPECT_FALSE(box.Overlaps(thing, 0.5f))
            << control << " at " << box.Describe() << " lies over " << name << " at " << thing.Describe();
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(box.Overlaps(controls[j].second, 0.5f))
            << control << " at " << box.Describe() << " and " << controls[j].first << " at "
            << controls[j].second.Describe() << " overlap";
    }
  }
  EXPECT_GT(checked, 100u) << "the chapters' things were not found";
}

// The strips' board stands in the middle of the screen, between the navigator's buttons.
TEST_F(ChapterLayout, TheStripBoardIsCentredOnTheScreen) {
  Enter();
  const GChapterPage* page = Open(4);
  ASSERT_NE(page, nullptr);
  float left = 1e9f, right = -1e9f;
  size_t strips = 0;
  for (const auto* strip : page->object().GetComponentsInChildren<GChapter4DragItem>()) {
    const layout::ScreenBox box = BoxOf(strip->object());
    left = std::min(left, box.xMin);
    right = std::max(right, box.xMax);
    ++strips;
  }
  ASSERT_GT(strips, 0u);
  EXPECT_NEAR((left + right) / 2.0f, engine::Screen::width() / 2.0f, 1.0f) << "from " << left << " to " << right;
}

}  // namespace
}  // namespace orvo::shapes
