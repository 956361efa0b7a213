// The reader's shipped package: packed by the build, started offline, its entrance scene loaded through
// the hub's middleware as a visit does, and played with taps on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonComponents.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/BookView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/KvTemplate.h"
#include "framework/pages/UIComponent.h"
#include "shell/middleware/OrvolandMiddleWare.h"
#include "shell/middleware/OrvolandMiddleWareSceneObject.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/picturebook/HGSBook.h"
#include "subgames/picturebook/HGSBookDataStore.h"
#include "subgames/picturebook/HGSHome.h"
#include "subgames/picturebook/HGSSlideDetection.h"
#include "shell/tests/InGameOverlay.h"

namespace orvo::picturebook {
namespace {

namespace fs = std::filesystem;
using Dox44::PMiddleWare::OrvolandMiddleWare;
using Dox44::PMiddleWare::OrvolandMiddleWareSceneObject;

constexpr const char* kPackage = "HarwickGoodStoryPackage";
constexpr const char* kEntrance =
    "Assets/ProjectSpace/HarwickGoodStory/Scenes/HarwickGoodStoryEntrance.engine";
constexpr int kPapers = 4;

// The node names each page resolves, and what it needs on them.
const std::vector<std::string> kHomeNodes = {"mPen", "mLanguage", "mBtnCH", "mBtnEN", "mHand"};
const std::vector<std::string> kBookNodes = {"mBookCover",      "mBookView",   "mHand",     "mBookPanel",
                                             "mBookBackground", "mBookButtom", "mBtnClose", "mCloseUI",
                                             "mBtnGoCN",        "mBtnGoEN",    "mEndWindow"};

fs::path SourcePackage() { return fs::path(ORVO_SOURCE_DIR) / "content" / kPackage; }

std::string PathOf(const engine::SceneObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
  return path;
}

// Every text in the JSON tree that names an asset of this project.
void CollectAddresses(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.rfind("Assets/", 0) == 0) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& item : j) CollectAddresses(item, out);
  }
}

class ShippedReaderTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    HGSBookDataStore::ResetChoice();
    OrvoFramework::GameUtility::ClearAudioClips();
    OrvolandMiddleWareSceneObject::ResetForTests();
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path() / "data");
    auto& assets = engine::assets::AssetSystem::Current();
    assets.SetContentRoot(fs::path(ORVO_BINARY_DIR) / "app" / "content");
    // The hub's permanent service object: sub-game loads reach the default package through it.
    world.CreateWith<OrvolandMiddleWareSceneObject>("AfterHotfixBasicComponent");
    package_ = assets.CreatePackage(kPackage);
    ASSERT_NE(package_, nullptr);
    auto init = package_->Initialize({});
    ASSERT_TRUE(world.RunUntil([&] { return init->isDone(); }, 5.0));
    ASSERT_TRUE(package_->isInitialized()) << "pack the content first (target orvoland_content)";
    assets.SetDefaultPackage(package_);
  }
  void TearDown() override {
    HGSBookDataStore::ResetChoice();
    OrvoFramework::GameUtility::ClearAudioClips();
    OrvolandMiddleWareSceneObject::ResetForTests();
    engine::storage::DataFolders::Reset();
  }

  void Enter() {
    OrvolandMiddleWare::LoadSceneAsync(kEntrance, engine::LoadSceneMode::Single);
    ASSERT_TRUE(world.RunUntil([] { return Home() != nullptr; }, 5.0)) << world.log().Joined();
  }
  static HGSHome* Home() {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui ? ui->GetUI<HGSHome>() : nullptr;
  }
  static HGSBook* Book() {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui ? ui->GetUI<HGSBook>() : nullptr;
  }
  // A tap at the node's centre, as a finger gives it, and the frames it takes.
  void Tap(const engine::SceneObject* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(input_.TapNode(PathOf(node))) << PathOf(node);
    world.Step(3);
  }
  // Taps the cover of the book the pen chose and waits for the book; false when it does not open.
  bool OpenChosenBook() {
    engine::SceneObject* right = nullptr;
    for (const auto& cover : Home()->targetObjects)
      if (cover->BookName == HGSBookDataStore::BookName) right = cover->sceneObject();
    if (right == nullptr) return false;
    Tap(right);
    return world.RunUntil([] { return Book() != nullptr; }, 2.0);
  }
  // Log lines from `from` on that contain `text`, in order.
  std::vector<std::string> Lines(const std::string& text, size_t from = 0) {
    std::vector<std::string> out;
    const auto entries = world.log().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].text.find(text) != std::string::npos) out.push_back(entries[i].text);
    return out;
  }
  size_t LogSize() { return world.log().Entries().size(); }
  // Calls `f(book, language, who, data)` for every book and language the store holds ("BusCN" ...).
  template <class F>
  static void ForEachBookAndLanguage(HGSBookDataStore& store, F&& f) {
    for (int b = 0; b < kBookCount; ++b) {
      for (int l = 0; l < kLanguageCount; ++l) {
        const auto book = static_cast<HGSBookName>(b);
        const auto language = static_cast<HGSLanguage>(l);
        const std::string who = std::string(BookNameText(book)) + std::string(LanguageText(language));
        f(book, language, who, store.GetData(book, language));
      }
    }
  }

  std::shared_ptr<engine::assets::ResourcePackage> package_;
  engine::InputInjector input_;
};

TEST_F(ShippedReaderTest, EveryAddressTheContentNamesIsInThePackage) {
  std::set<std::string> named;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SourcePackage())) {
    const auto ext = entry.path().extension();
    if (ext != ".template" && ext != ".engine") continue;
    std::ifstream in(entry.path());
    CollectAddresses(nlohmann::json::parse(in), named);
    ++files;
  }
  EXPECT_EQ(files, 3u) << "the two page templates and the entrance scene";
  // A placeholder descriptor ("x.mp3.clip") stands for its address.
  for (const auto& address : named)
    EXPECT_TRUE(package_->Contains(address) || package_->Contains(address + ".clip")) << address;
  EXPECT_TRUE(package_->Contains(HGSHome::kAddress));
  EXPECT_TRUE(package_->Contains(HGSBook::kAddress));
  EXPECT_TRUE(package_->Contains(kEntrance));
}

TEST_F(ShippedReaderTest, TemplatesLoadWithEveryNodeTheirPageUses) {
  struct Case {
    const char* address;
    const std::vector<std::string>* nodes;
  };
  for (const Case& c : {Case{HGSHome::kAddress, &kHomeNodes}, Case{HGSBook::kAddress, &kBookNodes}}) {
    SCOPED_TRACE(c.address);
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(c.address);
    ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
    ASSERT_TRUE(handle->succeeded()) << handle->error();
    engine::SceneObject* page = engine::Instantiate(*handle->GetAsset<engine::TemplateAsset>());
    ASSERT_NE(page, nullptr);
    auto* kv = page->GetComponent<OrvoFramework::KvTemplate>();
    ASSERT_NE(kv, nullptr);
    for (const auto& name : *c.nodes) {
      bool found = false;
      for (const auto& v : kv->Variables) found = found || (v.Name == name && v.Node);
      EXPECT_TRUE(found) << name;
    }
  }
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Warning, "")) << world.log().Joined();
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

TEST_F(ShippedReaderTest, TheSceneFillsTheStoreForEveryBookAndLanguage) {
  Enter();
  auto* store = HGSBookDataStore::Instance();
  ASSERT_NE(store, nullptr);
  for (const auto& shared : {store->FanShuClip, store->HGSBMG, store->ZhuanBi, store->EnterGameClip}) {
    ASSERT_NE(shared, nullptr);
    EXPECT_GE(shared->length(), 1.0);
    EXPECT_LE(shared->length(), 3.0);
  }
  std::set<std::string> clipNames;
  ForEachBookAndLanguage(
      *store, [&](HGSBookName book, HGSLanguage language, const std::string& who, const HGSBookData& data) {
        EXPECT_NE(data.BookCover, nullptr) << who;
        EXPECT_NE(data.BookBackground, nullptr) << who;
        EXPECT_NE(data.BookButtom, nullptr) << who;
        ASSERT_EQ(data.Pages.size(), static_cast<size_t>(kPapers)) << who;
        ASSERT_EQ(data.Clips.size(), static_cast<size_t>(kPapers)) << who;
        for (int p = 0; p < kPapers; ++p) {
          const auto& clip = data.Clips[static_cast<size_t>(p)];
          ASSERT_NE(clip, nullptr) << who << p;
          EXPECT_NE(data.Pages[static_cast<size_t>(p)], nullptr) << who << p;
          EXPECT_GE(clip->length(), 1.0) << clip->name();
          EXPECT_LE(clip->length(), 3.0) << clip->name();
          // Named by the book, the language and the paper.
          EXPECT_EQ(clip->name(), std::string(BookNameText(book)) + "_" +
                                      std::string(LanguageText(language)) + "_" + std::to_string(p + 1));
          clipNames.insert(clip->name());
        }
      });
  EXPECT_EQ(clipNames.size(), static_cast<size_t>(kBookCount * kLanguageCount * kPapers));
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Warning, "")) << world.log().Joined();
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

// Covers and pages are pictures at the size the book page draws them, so nothing is stretched, and each
// one reads differently: its label names its book (and page), in the cover's language.
TEST_F(ShippedReaderTest, CoversAndPagesAreDrawnAtTheirShownSizeEachWithItsOwnLabel) {
  auto handle =
      engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(HGSBook::kAddress);
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
  ASSERT_TRUE(handle->succeeded()) << handle->error();
  engine::SceneObject* page = engine::Instantiate(*handle->GetAsset<engine::TemplateAsset>());
  ASSERT_NE(page, nullptr);
  auto shownSize = [&](const char* name) {
    auto* node = page->FindChild(name);
    return node ? node->GetComponent<engine::ui::RectTransform>()->rect().size() : engine::Vec2(0);
  };
  const engine::Vec2 coverSize = shownSize("mBookCover"), pageSize = shownSize("mBookPanel/mBookView");
  ASSERT_GT(coverSize.x * pageSize.x, 0);
  engine::Object::DestroyImmediate(page);

  Enter();
  auto* store = HGSBookDataStore::Instance();
  ASSERT_NE(store, nullptr);
  std::set<std::vector<uint8_t>> looks;
  size_t pictures = 0;
  auto check = [&](const std::shared_ptr<engine::ui::Sprite>& sprite, engine::Vec2 size,
                   const std::string& who) {
    ASSERT_NE(sprite, nullptr) << who;
    ASSERT_NE(sprite->texture, nullptr) << who;
    EXPECT_EQ(sprite->rect.size(), size) << who;
    EXPECT_EQ(engine::Vec2(sprite->texture->width(), sprite->texture->height()), size) << who;
    looks.insert(sprite->texture->pixels());
    ++pictures;
  };
  ForEachBookAndLanguage(
      *store, [&](HGSBookName, HGSLanguage language, const std::string& who, const HGSBookData& data) {
        check(data.BookCover, coverSize, who + " cover");
        // Pages are shared by both languages.
        if (language == static_cast<HGSLanguage>(0))
          for (int p = 0; p < kPapers; ++p)
            check(data.Pages[static_cast<size_t>(p)], pageSize, who + " page " + std::to_string(p + 1));
      });
  EXPECT_EQ(looks.size(), pictures) << "every cover and page reads differently";
}

TEST_F(ShippedReaderTest, HomeLaysCoversPenAndMascotsOutForThePage) {
  Enter();
  HGSHome* home = Home();
  // Six covers, one per book, in the order of their buttons.
  ASSERT_EQ(home->targetObjects.size(), static_cast<size_t>(kBookCount));
  ASSERT_EQ(home->targetButtons.size(), static_cast<size_t>(kBookCount));
  std::set<HGSBookName> books;
  for (size_t i = 0; i < home->targetObjects.size(); ++i) {
    auto* cover = home->targetObjects[i].get();
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(home->targetButtons[i].get(), nullptr);
    EXPECT_EQ(home->targetButtons[i]->sceneObject(), cover->sceneObject());
    books.insert(cover->BookName);
    // Anchored at the page's bottom-left on a canvas at scale 1: the anchored position is the point
    // on the screen where the cover's centre is, the space the pen's world position is in.
    auto* rect = cover->sceneObject()->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Vec3 world = rect->position();
    EXPECT_NEAR(world.x, rect->anchoredPosition().x, 0.5f) << cover->sceneObject()->name();
    EXPECT_NEAR(world.y, rect->anchoredPosition().y, 0.5f) << cover->sceneObject()->name();
  }
  EXPECT_EQ(books.size(), static_cast<size_t>(kBookCount));
  // The page's canvas draws under the hub's page groups (sorting order 200 and up).
  auto* canvas = home->sceneObject()->GetComponentInParent<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_LT(canvas->rootCanvas()->sortingOrder, 200);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  // Each mascot has its three animations.
  auto* language = home->GetVariable("mLanguage")->GetComponent<LanguageLogic>();
  ASSERT_NE(language, nullptr);
  ASSERT_TRUE(language->CNSkeletonControl && language->ENSkeletonControl);
  for (const char* name : {"zhongwenchuxian", "zhongwendaiji", "zhongwendianji"})
    EXPECT_GT(language->CNSkeletonControl->GetSkeletonClipLength(name), 0.0f) << name;
  for (const char* name : {"yinwenchuxian", "yinwendaiji", "yinwendianji"})
    EXPECT_GT(language->ENSkeletonControl->GetSkeletonClipLength(name), 0.0f) << name;
  // Chinese first: the English mascot offers English.
  EXPECT_TRUE(language->ENSkeletonControl->sceneObject()->activeInHierarchy());
  EXPECT_FALSE(language->CNSkeletonControl->sceneObject()->activeInHierarchy());
}

// Home opens, the pen spins to a book, a wrong cover only logs, the chosen one opens the book, which
// opens by itself after 3 s, reads paper 1, turns and reads on; closing goes back to a new home page.
TEST_F(ShippedReaderTest, AVisitChoosesABookReadsItAndComesBackHome) {
  Enter();
  EXPECT_EQ(Lines("[page] open HGSHome").size(), 1u);
  EXPECT_EQ(Lines("[sound] multiple EnterGame").size(), 1u);
  EXPECT_EQ(Lines("[sound] background HGSBMG").size(), 1u);
  ASSERT_EQ(Lines("选择书籍：").size(), 1u);

  HGSHome* home = Home();
  size_t mark = LogSize();
  Tap(home->GetVariable("mPen"));
  ASSERT_EQ(Lines("选择书籍：", mark).size(), 1u);
  const HGSBookName chosen = HGSBookDataStore::BookName;
  const std::string name(BookNameText(chosen));
  EXPECT_TRUE(Lines("选择书籍：", mark).front().ends_with("选择书籍：" + name))
      << Lines("选择书籍：", mark).front();
  EXPECT_TRUE(home->FristClickPen);

  // Another cover only logs.
  engine::SceneObject* right = nullptr;
  engine::SceneObject* wrong = nullptr;
  for (const auto& cover : home->targetObjects) {
    (cover->BookName == chosen ? right : wrong) = cover->sceneObject();
  }
  // After the spin the pen points at the chosen cover on the screen.
  world.RunFor(1.2);
  {
    const engine::Vec3 pen = home->GetVariable("mPen")->transform().position();
    const engine::Vec3 cover = right->transform().position();
    const engine::Vec2 to = glm::normalize(engine::Vec2(cover.x - pen.x, cover.y - pen.y));
    const engine::Vec3 up = home->GetVariable("mPen")->transform().up();
    EXPECT_GT(glm::dot(engine::Vec2(up.x, up.y), to), 0.999f) << name;
  }
  mark = LogSize();
  Tap(wrong);
  EXPECT_EQ(Lines("选择不正确", mark).size(), 1u);
  EXPECT_EQ(Home(), home);

  Tap(right);
  ASSERT_TRUE(world.RunUntil([] { return Book() != nullptr; }, 2.0));
  EXPECT_EQ(Lines("[page] destroy HGSHome").size(), 1u);
  EXPECT_EQ(Lines("[page] open HGSBook").size(), 1u);
  HGSBook* book = Book();
  EXPECT_TRUE(book->GetNodeActive("mBookCover"));

  // Opens by itself 3 s on: the first paper's narration as the turn starts, the second's as it ends.
  mark = LogSize();
  world.RunFor(2.8);
  EXPECT_TRUE(Lines("[sound] single ", mark).empty());
  world.RunFor(0.3);
  ASSERT_EQ(Lines("[sound] single " + name + "_CN_1", mark).size(), 1u);
  EXPECT_TRUE(book->GetNodeActive("mBookPanel"));
  EXPECT_FALSE(book->GetNodeActive("mBookCover"));
  ASSERT_TRUE(world.RunUntil([&] { return book->book().CurrentPaper() == 2; }, 2.0));
  world.Step();
  EXPECT_EQ(Lines("[sound] single " + name + "_CN_2", mark).size(), 1u);
  // The first paper's narration fits in the opening turn: it is heard to its end, not cut.
  EXPECT_EQ(Lines("[audio] ended " + name + "_CN_1", mark).size(), 1u);
  EXPECT_TRUE(Lines("[audio] stopped " + name + "_CN_1", mark).empty());
  EXPECT_EQ(Lines("[sound] multiple fanshu", mark).size(), 1u);

  // The narration's end turns to paper 3.
  const double second = HGSBookDataStore::Instance()->GetData(chosen, HGSLanguage::CN).Clips[1]->length();
  world.RunFor(second + 1.4);  // the clip, then a 1.2-s turn
  EXPECT_EQ(book->book().CurrentPaper(), 3);
  EXPECT_EQ(Lines("[sound] single " + name + "_CN_3", mark).size(), 1u);

  // Close: the narration stops and a new home page spins.
  mark = LogSize();
  Tap(book->GetVariable("mBtnClose"));
  EXPECT_EQ(Lines("[page] destroy HGSBook", mark).size(), 1u);
  EXPECT_EQ(Lines("[sound] single stopped " + name + "_CN_3", mark).size(), 1u);
  ASSERT_TRUE(world.RunUntil([] { return Home() != nullptr; }, 2.0));
  EXPECT_EQ(Book(), nullptr);
  EXPECT_EQ(Lines("[page] open HGSHome", mark).size(), 1u);
  EXPECT_EQ(Lines("选择书籍：", mark).size(), 1u);
  EXPECT_FALSE(Home()->FristClickPen);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

// A left swipe on the cover opens the book at once; the finger is still down when the first page
// comes up under it, and that page must not take the rest of the swipe for a swipe of its own (a
// right swipe there would shut the book again during its opening turn).
TEST_F(ShippedReaderTest, ASwipeOnTheCoverOpensTheBookAndItReadsOn) {
  Enter();
  Tap(Home()->GetVariable("mPen"));
  const std::string name(BookNameText(HGSBookDataStore::BookName));
  ASSERT_TRUE(OpenChosenBook());
  HGSBook* book = Book();
  world.Step(3);
  const size_t mark = LogSize();
  input_.Drag({{1200.0f, 560.0f}, {700.0f, 560.0f}}, 10);
  world.RunFor(1.8);
  EXPECT_EQ(Lines("[sound] single " + name + "_CN_1", mark).size(), 1u);
  EXPECT_TRUE(Lines("[sound] single stopped", mark).empty());
  EXPECT_TRUE(book->GetNodeActive("mBookPanel"));
  EXPECT_EQ(book->book().CurrentPaper(), 2);
  EXPECT_EQ(Lines("[sound] single " + name + "_CN_2", mark).size(), 1u);
  // Nothing opens it a second time.
  world.RunFor(2.0);
  EXPECT_EQ(Lines("[sound] single " + name + "_CN_1", mark).size(), 1u);
}

// Read to the end in Chinese; the end window offers English only, which reads the same book 3 s on.
TEST_F(ShippedReaderTest, TheEndWindowOffersTheOtherLanguage) {
  Enter();
  Tap(Home()->GetVariable("mPen"));
  const HGSBookName chosen = HGSBookDataStore::BookName;
  const std::string name(BookNameText(chosen));
  engine::SceneObject* right = nullptr;
  for (const auto& cover : Home()->targetObjects)
    if (cover->BookName == chosen) right = cover->sceneObject();
  Tap(right);
  ASSERT_TRUE(world.RunUntil([] { return Book() != nullptr; }, 2.0));
  HGSBook* book = Book();
  ASSERT_TRUE(world.RunUntil([&] { return book->GetNodeActive("mEndWindow"); }, 20.0));
  EXPECT_EQ(book->book().CurrentPaper(), kPapers);
  for (int p = 1; p <= kPapers; ++p)
    EXPECT_EQ(Lines("[sound] single " + name + "_CN_" + std::to_string(p)).size(), 1u) << p;
  EXPECT_FALSE(book->GetNodeActive("mBtnGoCN"));
  ASSERT_TRUE(book->GetNodeActive("mBtnGoEN"));

  const size_t mark = LogSize();
  Tap(book->GetVariable("mBtnGoEN"));
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::EN);
  EXPECT_FALSE(book->GetNodeActive("mEndWindow"));
  EXPECT_TRUE(book->GetNodeActive("mBookCover"));
  world.RunFor(3.2);
  EXPECT_EQ(Lines("[sound] single " + name + "_EN_1", mark).size(), 1u);

  // Leaving the book keeps the language: the new home page shows the Chinese mascot.
  Tap(book->GetVariable("mBtnClose"));
  ASSERT_TRUE(world.RunUntil([] { return Home() != nullptr; }, 2.0));
  world.Step(2);
  auto* language = Home()->GetVariable("mLanguage")->GetComponent<LanguageLogic>();
  EXPECT_TRUE(language->CNSkeletonControl->sceneObject()->activeInHierarchy());
  EXPECT_FALSE(language->ENSkeletonControl->sceneObject()->activeInHierarchy());
}

// The hub's home button unloads the reader in the middle of a narration; the language chosen on the
// mascot outlives the scene, and the next visit starts with it.
TEST_F(ShippedReaderTest, LeavingMidBookUnloadsEverythingAndTheLanguageStays) {
  world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
  Enter();
  Tap(Home()->GetVariable("mBtnEN"));
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::EN);
  world.RunFor(2.0);
  const HGSBookName chosen = HGSBookDataStore::BookName;
  engine::SceneObject* right = nullptr;
  for (const auto& cover : Home()->targetObjects)
    if (cover->BookName == chosen) right = cover->sceneObject();
  Tap(right);
  ASSERT_TRUE(world.RunUntil([] { return Book() != nullptr; }, 2.0));
  world.RunFor(4.6);  // opened at 3 s, the first turn ended 1.2 s later
  const std::string name(BookNameText(chosen));
  ASSERT_EQ(Lines("[sound] single " + name + "_EN_").size(), 2u) << world.log().Joined();

  world.runtime().scenes().LoadScene("Hub");
  world.RunFor(5.0);
  EXPECT_EQ(engine::SceneObject::FindObjectOfType<HGSBook>(true), nullptr);
  EXPECT_EQ(engine::SceneObject::FindObjectOfType<HGSHome>(true), nullptr);
  EXPECT_EQ(engine::SceneObject::FindObjectOfType<HGSBookDataStore>(true), nullptr);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::EN);

  Enter();
  world.Step(2);
  auto* language = Home()->GetVariable("mLanguage")->GetComponent<LanguageLogic>();
  EXPECT_TRUE(language->CNSkeletonControl->sceneObject()->activeInHierarchy());
  EXPECT_FALSE(language->ENSkeletonControl->sceneObject()->activeInHierarchy());
}

// The home page, the book as it opens and as it reads, and its end window, each as the child sees it at
// the full screen under the hub's in-game overlay: checked on the canvas the pages are drawn on, so
// whatever else it shows counts too.
TEST_F(ShippedReaderTest, EveryPageKeepsTheLayoutRulesAtFullHdUnderTheHubsOverlay) {
  Enter();
  engine::SceneObject& root = Home()->sceneObject()->GetComponentInParent<engine::ui::Canvas>()->rootCanvas()->object();
  ASSERT_NE(orvo::shell::testing::ShowInGameOverlay(world, root), nullptr);
  auto check = [&](const engine::SceneObject* page, const std::string& what) {
    ASSERT_NE(page, nullptr) << what;
    ASSERT_EQ(&page->GetComponentInParent<engine::ui::Canvas>()->rootCanvas()->object(), &root) << what;
    for (const std::string& finding : engine::ui::testing::CheckLayout(root)) ADD_FAILURE() << what << ": " << finding;
  };
  world.Step(2);
  check(Home()->sceneObject(), "home");
  Tap(Home()->GetVariable("mPen"));
  world.RunFor(1.2);
  check(Home()->sceneObject(), "home, pen spun");
  ASSERT_TRUE(OpenChosenBook());
  HGSBook* book = Book();
  world.Step(2);
  check(book->sceneObject(), "book, cover");
  world.RunFor(4.6);
  check(book->sceneObject(), "book, reading");
  ASSERT_TRUE(world.RunUntil([&] { return book->GetNodeActive("mEndWindow"); }, 20.0));
  world.Step(2);
  check(book->sceneObject(), "book, end window");
}

// The mascot shows as its round picture alone on the home page's ground: nothing square is drawn with
// it, read back from a headless frame in the corners of its box and inside its circle.
TEST_F(ShippedReaderTest, TheMascotIsDrawnAsItsRoundPictureOnTheGround) {
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  auto* render = engine::render::RenderSystem::Current();
  render->SetBackend(renderer);
  const fs::path art = SourcePackage() / "Assets/ProjectSpace/HarwickGoodStory/BundlePacks/Art/Home";
  auto colourOf = [&](const char* picture) {
    std::ifstream in(art / picture);
    const auto colour = engine::Color::FromHex(nlohmann::json::parse(in).at("color").get<std::string>());
    EXPECT_TRUE(colour.has_value()) << picture;
    return engine::ui::ToColor32(colour.value_or(engine::Color()));
  };
  const engine::ui::Color32 ground = colourOf("HGSHomeBackground.png.sprite");
  const engine::ui::Color32 mascot = colourOf("HGSMascotEN.png.sprite");
  Enter();
  world.Step(2);
  const engine::SceneObject* button = Home()->GetVariable("mBtnEN");
  ASSERT_TRUE(button && button->activeInHierarchy());
  const auto& rect = dynamic_cast<const engine::ui::RectTransform&>(button->transform());
  const auto box = engine::ui::testing::layout_detail::BoxOf(rect, rect.rect());
  render->RenderNow();
  const auto frame = renderer->ReadScreen();
  render->SetBackend(nullptr);
  ASSERT_TRUE(frame.has_value());
  auto near = [](engine::ui::Color32 a, engine::ui::Color32 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
  };
  const int x0 = static_cast<int>(box.xMin) + 6, x1 = static_cast<int>(box.xMax) - 6;
  const int y0 = static_cast<int>(box.yMin) + 6, y1 = static_cast<int>(box.yMax) - 6;
  const int cx = static_cast<int>((box.xMin + box.xMax) / 2);
  for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
    EXPECT_TRUE(near(frame->GetPixel32(x, y), ground)) << "corner " << x << "," << y << " is not the ground";
  for (const int y : {y0 + 14, y1 - 14})
    EXPECT_TRUE(near(frame->GetPixel32(cx, y), mascot)) << cx << "," << y << " is not the mascot's colour";
}

// Each cover's title on the home page stands out from the colour its cover is drawn in, as the layout
// check asks of a text on a plain colour (the covers are pictures, which that check leaves alone).
TEST_F(ShippedReaderTest, EveryCoverTitleStandsOutFromItsCover) {
  std::ifstream in(SourcePackage() / "Assets/ProjectSpace/HarwickGoodStory/BundlePacks/Templates/HGSHome.template");
  const nlohmann::json home = nlohmann::json::parse(in);
  auto component = [](const nlohmann::json& node, const char* type) {
    for (const auto& c : node.at("components"))
      if (c.at("type") == type) return c;
    return nlohmann::json();
  };
  size_t covers = 0;
  for (const auto& group : home.at("children")) {
    if (group.at("name") != "Covers") continue;
    for (const auto& cover : group.at("children")) {
      SCOPED_TRACE(cover.at("name").get<std::string>());
      std::ifstream descriptor(SourcePackage() / (component(cover, "Image").at("sprite").get<std::string>() + ".sprite"));
      const auto under = engine::Color::FromHex(nlohmann::json::parse(descriptor).at("color").get<std::string>());
      const auto title = engine::Color::FromHex(component(cover.at("children").at(0), "Text").at("color").get<std::string>());
      ASSERT_TRUE(under && title);
      EXPECT_GE(engine::ui::testing::layout_detail::Contrast(*title, *under), 0.3f) << "the title is hard to read";
      ++covers;
    }
  }
  EXPECT_EQ(covers, static_cast<size_t>(kBookCount));
}

}  // namespace
}  // namespace orvo::picturebook
