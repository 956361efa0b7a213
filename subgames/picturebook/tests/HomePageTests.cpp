/*
 * Checks the home page's pen draws, cover taps, timed hints and language switch, on a page built
 * from JSON and a stepped clock. Enter loads the scene and waits for it to bring up the home page,
 * which spins the pen once as it opens, so a test starts with one draw already made. Draws are
 * counted from the log, while the chosen book and language are read from the store's static
 * fields. Those fields outlive page and scene, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Template.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/tests/KitFramework.h"
#include "subgames/picturebook/HGSBookDataStore.h"
#include "subgames/picturebook/HGSHome.h"
#include "framework/testing/SceneJson.h"

namespace orvo::picturebook {
namespace {

using OrvoFramework::Testing::TemplateFrom;

// Six covers around the pen, each 300 units away in its own direction.
std::string HomeJson() {
  // Three lists grow side by side in one loop: the cover nodes, the refs to their
  // BookIdentification and the refs to their Button.
  std::string covers, objects, buttons;
  for (int b = 0; b < kBookCount; ++b) {
    const std::string name(kBookNames[static_cast<size_t>(b)]);
    // Three covers to a row: book 0 lies at (-300, 300), book 4 at (0, -300) and book 5 at (300,
    // -300).
    const int x = (b % 3 - 1) * 300;
    const int y = b < 3 ? 300 : -300;
    if (b > 0) covers += ",", objects += ",", buttons += ",";
    covers += R"({"name": ")" + name +
              R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) +
              "," + std::to_string(y) + R"(]}, {"type": "Image"}, {"type": "Button"},
                {"type": "BookIdentification", "BookName": )" +
              std::to_string(b) + "}]}";
    // Both ref lists follow the book numbers, so index i means book i in either. The tests rely on
    // this when they pass a book's number to CoverClicked as an index.
    objects += R"({"ref": "Covers/)" + name + R"(", "component": "BookIdentification"})";
    buttons += R"({"ref": "Covers/)" + name + R"(", "component": "Button"})";
  }
  return R"({"name": "HGSHome", "components": [{"type": "RectTransform"},
     {"type": "HGSHome", "targetObjects": [)" +
         objects + R"(], "targetButtons": [)" + buttons + R"(]},
     {"type": "OrvoFramework.KvTemplate", "Variables": [
       {"Name": "mPen", "Node": {"ref": "mPen"}}, {"Name": "mHand", "Node": {"ref": "mHand"}},
       {"Name": "mBtnCH", "Node": {"ref": "mBtnCH"}}, {"Name": "mBtnEN", "Node": {"ref": "mBtnEN"}},
       {"Name": "mLanguage", "Node": {"ref": "mLanguage"}}]}],
   "children": [
     {"name": "Covers", "components": [{"type": "RectTransform"}], "children": [)" +
         covers + R"(]},
     {"name": "mPen", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "mHand", "active": false, "components": [{"type": "RectTransform"}]},
     {"name": "mBtnCH", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "mBtnEN", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "mLanguage", "components": [{"type": "RectTransform"}, {"type": "LanguageLogic"}]}]})";
}

class HomePageTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    HGSBookDataStore::ResetChoice();
    OrvoFramework::GameUtility::ClearAudioClips();
    shell->assets[HGSHome::kAddress] = TemplateFrom(HGSHome::kAddress, HomeJson());
  }
  void TearDown() override {
    HGSBookDataStore::ResetChoice();
    OrvoFramework::GameUtility::ClearAudioClips();
  }

  // Loads the reader's scene and waits for the home page.
  HGSHome* Enter() {
    // No test opens the page itself: it comes up from the scene, which is set up with these two
    // procedures and starts in the empty one.
    const std::string json =
        kit::tests::KitFrameworkJson({R"(["HGSEmptyProcedure", "HGSBookProcedure"])", "HGSEmptyProcedure"});
    // A test may enter twice, which registers the builder again under the same name. The JSON is
    // captured by value because the builder runs after this statement.
    world.runtime().scenes().RegisterBuilder("Reader", [json](engine::Scene&) {
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
    });
    world.runtime().scenes().LoadScene("Reader");
    EXPECT_TRUE(world.RunUntil([] { return Home() != nullptr; }, 5.0));
    return Home();
  }
  static HGSHome* Home() {
    // Polled from the first frame of loading, when there may be no UI yet, hence the null check.
    auto* ui = OrvoFramework::GameMain::UI();
    return ui ? ui->GetUI<HGSHome>() : nullptr;
  }
  // Counts from the start of the test and includes the opening spin, hints and spins set off by
  // the language button, so tests either know the total or compare with an earlier count.
  size_t Spins() { return world.log().Count("选择书籍："); }
  // The mascots: a skeleton graphic with the six animations under the page's mascot node.
  struct Mascots {
    // Not owned: the world's scene tree holds both controls, and the pointers are valid only while
    // the page lives.
    kit::SkeletonControl* cn = nullptr;
    kit::SkeletonControl* en = nullptr;
    std::vector<std::string> cnStarted, enStarted;
  };
  std::unique_ptr<Mascots> AddMascots(HGSHome& home) {
    // The Start handlers keep references to the vectors in this object. On the heap they stay at
    // one address when the pointer is returned, and the caller must hold it for as long as
    // animations run.
    auto m = std::make_unique<Mascots>();
    auto data = std::make_shared<engine::anim::SkeletonData>();
    data->name = "mascot";
    for (const char* name : {"zhongwenchuxian", "zhongwendaiji", "zhongwendianji", "yinwenchuxian",
                             "yinwendaiji", "yinwendianji"}) {
      // One second for each animation; the mascot test's waits are worked out from this length.
      data->AddAnimation({name, 1.0f, {}});
    }
    auto asset = engine::anim::MakeSkeletonAsset(data);
    auto* node = home.GetVariable("mLanguage");
    auto make = [&](const char* name, std::vector<std::string>& started) {
      auto* object = world.Create(name, node);
      auto* graphic = object->AddComponent<engine::anim::SkeletonGraphic>();
      graphic->skeletonData = asset;
      auto* control = object->AddComponent<kit::SkeletonControl>();
      // Records names in the order the animations begin, which shows both what was played and when
      // it was still missing.
      graphic->state()->Start.Add(
          [&started](engine::anim::TrackEntry& e) { started.push_back(e.animationName()); });
      return control;
    };
    m->cn = make("CN", m->cnStarted);
    m->en = make("EN", m->enStarted);
    auto* logic = node->GetComponent<LanguageLogic>();
    // The JSON page has a LanguageLogic without mascots, so the controls are connected here, after
    // the page has opened; animations started before that are not recorded.
    logic->CNSkeletonControl = engine::Ref<kit::SkeletonControl>(m->cn);
    logic->ENSkeletonControl = engine::Ref<kit::SkeletonControl>(m->en);
    return m;
  }

  kit::testing::FakeShell shell;
};

// The opening spin takes one of six books, leaving five. Five more spins empty the list, and the
// seventh refills it and takes one again, leaving five. The set ignores repeats, so a size of six
// proves that no book was drawn twice.
TEST_F(HomePageTest, SixSpinsDrawSixBooksAndTheSeventhStartsANewCycle) {
  HGSHome* home = Enter();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Spins(), 1u) << "the pen spins as the page opens";
  std::set<HGSBookName> drawn{HGSBookDataStore::BookName};
  home->FristClickPen = true;  // no hints in between
  // Starts at 1 because the opening spin already drew a book; before spin 1 the list holds 6 - 1 =
  // 5.
  for (int spin = 1; spin < kBookCount; ++spin) {
    EXPECT_EQ(home->availableObjects().size(), static_cast<size_t>(kBookCount - spin));
    home->MoveTarget(nullptr);
    drawn.insert(HGSBookDataStore::BookName);  // chosen as the spin starts
    world.RunFor(1.1);
  }
  EXPECT_EQ(drawn.size(), static_cast<size_t>(kBookCount));
  EXPECT_TRUE(home->availableObjects().empty());
  home->MoveTarget(nullptr);
  EXPECT_EQ(home->availableObjects().size(), static_cast<size_t>(kBookCount - 1))
      << "refilled for a new cycle";
  EXPECT_EQ(Spins(), 7u);
  EXPECT_TRUE(world.log().Contains("选择书籍：" + std::string(BookNameText(HGSBookDataStore::BookName))));
}

TEST_F(HomePageTest, AnotherCoverOnlyLogsAndTheChosenOneLeavesTheHomePage) {
  HGSHome* home = Enter();
  ASSERT_NE(home, nullptr);
  const auto chosen = static_cast<size_t>(HGSBookDataStore::BookName);
  // The remainder keeps the neighbour in range: with book 5 chosen, book 0 is tapped.
  home->CoverClicked((chosen + 1) % kBookCount);
  EXPECT_EQ(world.log().Count("选择不正确"), 1u);
  EXPECT_EQ(Home(), home);
  home->CoverClicked(chosen);
  // Gives the page two frames to go away after the tap.
  world.Step(2);
  EXPECT_EQ(Home(), nullptr);
}

TEST_F(HomePageTest, HintsSpinThePenEveryTenSecondsUntilTheFirstTap) {
  HGSHome* home = Enter();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Spins(), 1u);
  // Stops 0.2 s short of the first hint. Each round then steps over a hint and halts just before
  // the next: 9.8 to 10.2, then 19.8 to 20.2, then 29.8 to 30.2 s.
  world.RunFor(9.8);
  for (size_t hint = 1; hint <= 3; ++hint) {
    EXPECT_EQ(Spins(), hint) << "just before hint " << hint;
    world.RunFor(0.4);
    EXPECT_EQ(Spins(), hint + 1) << "just after hint " << hint;
    world.RunFor(9.6);
  }
  // The tap comes at 39.8 s, 0.2 s before a fourth hint would be due. It adds its own spin, one
  // opening plus three hints plus this, and the count must then stay at five.
  home->PenClicked();
  EXPECT_EQ(Spins(), 5u);
  world.RunFor(1.2);
  EXPECT_TRUE(home->GetNodeActive("mHand")) << "after a tap the hand points at the chosen book";
  world.RunFor(30.0);
  EXPECT_EQ(Spins(), 5u);
  EXPECT_FALSE(home->GetNodeActive("mHand"));
}

TEST_F(HomePageTest, TheChineseButtonSwapsToTheEnglishMascotHalfASecondLater) {
  // Set before entering, so the page opens in English and the Chinese button has something to
  // change.
  HGSBookDataStore::Language = HGSLanguage::EN;
  HGSHome* home = Enter();
  ASSERT_NE(home, nullptr);
  auto mascots = AddMascots(*home);
  const size_t spins = Spins();
  home->BtnCNClicked();
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::CN);
  EXPECT_EQ(Spins(), spins + 1);
  // The click animation's start is seen after one frame; the waits below then reach 0.4 and 0.6 s,
  // either side of the half second.
  world.Step();
  EXPECT_EQ(mascots->cnStarted, (std::vector<std::string>{"zhongwendianji"}));
  EXPECT_TRUE(mascots->enStarted.empty());
  world.RunFor(0.4);
  EXPECT_TRUE(mascots->enStarted.empty()) << "the click animation has half a second";
  world.RunFor(0.2);
  EXPECT_EQ(mascots->enStarted, (std::vector<std::string>{"yinwenchuxian"}));
  EXPECT_TRUE(mascots->en->sceneObject()->activeSelf());
  EXPECT_FALSE(mascots->cn->sceneObject()->activeSelf());
  // The entrance began at about 0.5 s and lasts 1 s, so the idle animation is due at about 1.6 s;
  // this wait ends near 1.8 s.
  world.RunFor(1.2);  // the entrance's length + 0.1 s
  EXPECT_EQ(mascots->enStarted, (std::vector<std::string>{"yinwenchuxian", "yinwendaiji"}));
}

TEST_F(HomePageTest, TheLanguageOutlivesThePageAndTheScene) {
  HGSHome* home = Enter();
  ASSERT_NE(home, nullptr);
  home->BtnEnClicked();
  // An empty scene takes the place of the reader's, so the language is read once with no home page
  // around and once more after a fresh one has opened.
  world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
  world.runtime().scenes().LoadScene("Hub");
  world.Step(2);
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::EN);
  ASSERT_NE(Enter(), nullptr);
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::EN);
}

}  // namespace
}  // namespace orvo::picturebook
