/*
 * Plays the book page on a stepped clock, with a page built from JSON and placeholder clips of
 * known length, and checks when narrations start, which paper is up and what opens, closes or ends
 * the book. SetUp puts the page templates into the fake shell and loads the scene, after which a
 * test fills the store's clips and then opens the page. Sample steps the world frame by frame and
 * records changes on the single sound channel; Started and StartOf read that record. Times count
 * from start_, so a test that begins a second reading must reset both the record and start_.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/BookView.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/tests/KitFramework.h"
#include "subgames/picturebook/HGSBook.h"
#include "subgames/picturebook/HGSBookDataStore.h"
#include "subgames/picturebook/HGSHome.h"
#include "subgames/picturebook/HGSSlideDetection.h"
#include "framework/testing/SceneJson.h"

namespace orvo::picturebook {
namespace {

using OrvoFramework::Testing::TemplateFrom;

// `components` is pasted straight after the RectTransform entry, so it must be empty or begin with
// a comma. The node gets no children; parents are written out by hand in BookJson.
std::string Node(const std::string& name, const std::string& components, bool active = true) {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform"})" + components + "]}";
}

// A book view of 4 papers turning in 0.5 s, four page images (the first with its detector).
std::string BookJson() {
  std::string vars, pages;
  for (const char* n : {"mBookCover", "mBookView", "mHand", "mBookPanel", "mBookBackground", "mBookButtom",
                        "mBtnClose", "mCloseUI", "mBtnGoCN", "mBtnGoEN", "mEndWindow"}) {
    // The refs are paths below the page's root, so nested nodes need their parent in front:
    // "mBtnGoCN" becomes "mEndWindow/mBtnGoCN", while "mHand" stays as it is. Moving a node in the
    // tree below means changing its path here too.
    vars += std::string(vars.empty() ? "" : ",") + R"({"Name": ")" + n + R"(", "Node": {"ref": ")" +
            (std::string(n) == "mBookView" ? std::string("mBookPanel/mBookView")
             : std::string(n) == "mBtnGoCN" || std::string(n) == "mBtnGoEN" ? "mEndWindow/" + std::string(n)
                                                                            : std::string(n)) +
            R"("}})";
  }
  std::string bears;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Page" + std::to_string(i);
    pages += std::string(pages.empty() ? "" : ",") +
             Node(name, std::string(R"(, {"type": "Image"})") +
                            (i == 0 ? R"(, {"type": "HGSSlideDetection"})" : ""));
    // PageBears points at the Image of the page nodes built just above, in paper order; a renamed
    // page node would leave its ref dangling.
    bears += std::string(bears.empty() ? "" : ",") + R"({"ref": "mBookPanel/mBookView/)" + name +
             R"(", "component": "Image"})";
  }
  const std::string button = R"(, {"type": "Image"}, {"type": "Button"})";
  return R"({"name": "HGSBook", "components": [{"type": "RectTransform"}, {"type": "HGSBook", "PageBears": [)" +
         bears + R"(]}, {"type": "OrvoFramework.KvTemplate", "Variables": [)" + vars +
         R"(]}], "children": [)" +
         Node("mBookCover", R"(, {"type": "Image"}, {"type": "HGSSlideDetection"})") + "," +
         R"({"name": "mBookPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
            {"name": "mBookView", "components": [{"type": "RectTransform"}, {"type": "BookView", "paperCount": 4,
             "turnDuration": 0.5}], "children": [)" +
         pages + "]}]}," + Node("mHand", "", false) + "," +
         Node("mBookBackground", R"(, {"type": "Image"})") + "," +
         Node("mBookButtom", R"(, {"type": "Image"})") + "," + Node("mBtnClose", button) + "," +
         Node("mCloseUI", button) + "," +
         R"({"name": "mEndWindow", "active": false, "components": [{"type": "RectTransform"},
             {"type": "EndWindow", "GoCn": {"ref": "mEndWindow/mBtnGoCN"}, "GoEn": {"ref": "mEndWindow/mBtnGoEN"}}],
           "children": [)" +
         Node("mBtnGoCN", button) + "," + Node("mBtnGoEN", button) + "]}]}";
}

class BookPageTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The language choice is static and outlives the scene, so a test that ends in English would
    // otherwise hand that language to the next one.
    HGSBookDataStore::ResetChoice();
    OrvoFramework::GameUtility::ClearAudioClips();
    shell->assets[HGSBook::kAddress] = TemplateFrom(HGSBook::kAddress, BookJson());
    // ClosePage opens a new home page, which needs a template of its own; a bare one is enough
    // because these tests only ask whether it exists.
    shell->assets[HGSHome::kAddress] =
        TemplateFrom(HGSHome::kAddress,
                     R"({"name": "HGSHome", "components": [{"type": "RectTransform"}, {"type": "HGSHome"},
                               {"type": "OrvoFramework.KvTemplate"}]})");
    const std::string json = kit::tests::KitFrameworkJson();
    // The builder runs when the scene is loaded, so it holds its own copy of the JSON. An ASSERT
    // inside it leaves only the lambda, not SetUp.
    world.runtime().scenes().RegisterBuilder("Reader", [json](engine::Scene&) {
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
    });
    world.runtime().scenes().LoadScene("Reader");
    world.Step(2);
  }
  void TearDown() override {
    HGSBookDataStore::ResetChoice();
    OrvoFramework::GameUtility::ClearAudioClips();
  }

  // Clips named "<language><paper>" of 1, 1.5, 2 and 2.5 s (fewer when `count` says so).
  void GiveBusClips(size_t count = 4) {
    auto* store = HGSBookDataStore::Instance();
    // Both languages are filled so that the switch in the end window finds narrations as well.
    // Clearing first lets a second call replace the clips instead of adding to them.
    for (HGSLanguage l : {HGSLanguage::CN, HGSLanguage::EN}) {
      auto& entry = store->Entry(HGSBookName::Bus, l);
      entry.Clips.clear();
      for (size_t i = 0; i < count; ++i) {
        entry.Clips.push_back(engine::audio::AudioClip::Placeholder(
            std::string(LanguageText(l)) + std::to_string(i), 1.0 + 0.5 * static_cast<double>(i)));
      }
    }
    // The page-turn sound has its own name, so it would show up in Started() if it ever took over
    // the single channel.
    store->FanShuClip = engine::audio::AudioClip::Placeholder("fanshu", 0.3);
  }

  HGSBook* Open() {
    OrvoFramework::GameMain::UI()->OpenUI<HGSBook>({});
    // A function that returns a value can't use ASSERT, so callers check the returned pointer
    // themselves before using it.
    EXPECT_TRUE(world.RunUntil([] { return Book() != nullptr; }, 2.0));
    // Taken once the page exists, so the 3-s opening timer and the recorded times share nearly the
    // same zero, within the tests' tolerance of 0.1 s.
    start_ = engine::Time::timeAsDouble();
    return Book();
  }
  static HGSBook* Book() { return OrvoFramework::GameMain::UI()->GetUI<HGSBook>(); }

  // The single channel's clip while it plays, "" while silent; each change with its time since opening.
  struct Change {
    std::string clip;
    double at;
  };
  void Sample(double seconds) {
    // Adding 0.5 rounds to the nearest frame. Plain truncation could lose one: in doubles 0.3 /
    // 0.1 is just under 3 and would give 2 frames.
    const int frames = static_cast<int>(seconds / world.dt() + 0.5);
    for (int i = 0; i < frames; ++i) {
      world.Step();
      auto* single = OrvoFramework::GameMain::Audio()->Manager()->SingleSource();
      // A source that has stopped but still holds its clip counts as silent, as does a missing
      // source.
      const std::string now = single && single->isPlaying() && single->clip() ? single->clip()->name() : "";
      // Only a change of name is recorded. A clip restarted without a silent frame in between
      // leaves no entry, so a restart has to be detected from the source's play time.
      if (changes_.empty() || changes_.back().clip != now)
        changes_.push_back({now, engine::Time::timeAsDouble() - start_});
    }
  }
  std::vector<std::string> Started() const {
    std::vector<std::string> out;
    for (const auto& c : changes_) {
      if (!c.clip.empty()) out.push_back(c.clip);
    }
    return out;
  }
  // Gives the first start only; -1 for a clip that was not heard, which fails any check against a
  // real time.
  double StartOf(const std::string& clip) const {
    for (const auto& c : changes_) {
      if (c.clip == clip) return c.at;
    }
    return -1.0;
  }

  kit::testing::FakeShell shell;
  std::vector<Change> changes_;
  double start_ = 0.0;
};

using Names = std::vector<std::string>;

// The schedule: CN0 starts at 3.0 and the 0.5-s turn ends at 3.5, where CN1 replaces it on the
// channel. CN1 ends at 5.0, CN2 starts at 5.5 and ends at 7.5, CN3 starts at 8.0 and ends at 10.5.
// The two samples add up to 10.9 s, just past that end.
TEST_F(BookPageTest, ReadsEveryPaperTurningAtEachClipsEndThenOffersTheOtherLanguage) {
  GiveBusClips();
  HGSBook* book = Open();
  ASSERT_NE(book, nullptr);
  Sample(2.9);
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(book->GetNodeActive("mBookCover"));
  Sample(8.0);
  // Opened at 3 s (CN0 as the first turn starts), each later clip as its turn completes.
  EXPECT_EQ(Started(), (Names{"CN0", "CN1", "CN2", "CN3"}));
  EXPECT_NEAR(StartOf("CN0"), 3.0, 0.1);
  EXPECT_NEAR(StartOf("CN1"), 3.5, 0.1);
  EXPECT_NEAR(StartOf("CN2"), 5.5, 0.1);  // CN1's 1.5 s, then a 0.5-s turn
  EXPECT_NEAR(StartOf("CN3"), 8.0, 0.1);
  EXPECT_EQ(book->book().CurrentPaper(), 4);
  EXPECT_TRUE(book->GetNodeActive("mEndWindow")) << "CN3 ended at 10.5 s";
  auto* end = book->GetVariable("mEndWindow")->GetComponent<EndWindow>();
  EXPECT_FALSE(end->GoCn->activeSelf());
  EXPECT_TRUE(end->GoEn->activeSelf());
  EXPECT_TRUE(book->mIsOpenEndPanel);

  book->BtnGoENClicked();
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::EN);
  EXPECT_FALSE(book->GetNodeActive("mEndWindow"));
  EXPECT_EQ(book->book().CurrentPaper(), 1);
  EXPECT_TRUE(book->GetNodeActive("mBookCover"));
  // Without a new record and a new zero, EN0 would be measured from the first opening, at about
  // 13.9 s instead of 3.0.
  changes_.clear();
  start_ = engine::Time::timeAsDouble();
  // Stops before 3.5 s, when the turn would end and EN1 would start.
  Sample(3.2);
  EXPECT_EQ(Started(), (Names{"EN0"}));
  EXPECT_NEAR(StartOf("EN0"), 3.0, 0.1);
}

TEST_F(BookPageTest, ASwipeJustBeforeTheTimerOpensTheBookOnce) {
  GiveBusClips();
  HGSBook* book = Open();
  ASSERT_NE(book, nullptr);
  Sample(2.9);
  auto* cover = book->GetVariableComponent<HGSSlideDetection>("mBookCover");
  ASSERT_NE(cover, nullptr);
  // Invoke below calls the listeners without any touch input, so it would work on a disabled
  // detector too; this makes sure a real swipe could get through.
  ASSERT_TRUE(cover->enabled());
  cover->OnSlideLeft.Invoke();
  // Runs from 2.9 to 3.2 s, across the timer. A second opening at 3.0 would leave the clip at
  // about 0.2 s, outside the 0.05 tolerance.
  Sample(0.3);
  // The 3-s timer did not open the book again: the first narration was not restarted.
  auto* single = OrvoFramework::GameMain::Audio()->Manager()->SingleSource();
  ASSERT_NE(single, nullptr);
  EXPECT_NEAR(single->time(), 0.3, 0.05);
  // Now 0.9 s after the swipe: the turn ended at 0.5 s, and CN1 plays until 2.0 s.
  Sample(0.6);
  EXPECT_EQ(Started(), (Names{"CN0", "CN1"}));
  EXPECT_EQ(book->book().CurrentPaper(), 2);
  // A second swipe on an open book does nothing either.
  book->OpenBook();
  Sample(0.1);
  EXPECT_EQ(Started(), (Names{"CN0", "CN1"}));
}

// CloseBook is called directly, first on paper 2 and then on paper 1, so the paper is the only
// thing that differs between the refused and the accepted call.
TEST_F(BookPageTest, ARightSwipeClosesTheBookOnlyFromTheFirstPaper) {
  GiveBusClips();
  HGSBook* book = Open();
  ASSERT_NE(book, nullptr);
  book->book().SetPaperSilently(1);
  Sample(0.1);
  book->OpenBook();  // opens; the turn is under way
  EXPECT_FALSE(book->GetNodeActive("mBookCover"));
  Sample(0.7);  // paper 2 now
  book->CloseBook();
  EXPECT_FALSE(book->GetNodeActive("mBookCover")) << "paper 2 stays open";
  // Puts the view back on paper 1 while the book is still open, the state in which closing is
  // accepted.
  book->book().SetPaperSilently(1);
  book->CloseBook();
  EXPECT_TRUE(book->GetNodeActive("mBookCover"));
  EXPECT_FALSE(book->GetNodeActive("mBookPanel"));
}

// Papers count from 1 and clips from 0, so two clips leave papers 3 and 4 silent. Paper 3 comes up
// at 5.5 s and turns at once, paper 4 follows at 6.0 s and the end window opens, well within the 8
// s sampled.
TEST_F(BookPageTest, APaperWithoutAClipIsLoggedAndTurnsAtOnce) {
  GiveBusClips(2);
  HGSBook* book = Open();
  ASSERT_NE(book, nullptr);
  Sample(8.0);
  EXPECT_EQ(Started(), (Names{"CN0", "CN1"}));
  EXPECT_TRUE(world.log().Contains("paper 3 has no narration clip")) << world.log().Joined();
  EXPECT_EQ(book->book().CurrentPaper(), 4);
  EXPECT_TRUE(book->GetNodeActive("mEndWindow"));
}

TEST_F(BookPageTest, ClosingMidNarrationStopsItAndOpensANewHomePage) {
  GiveBusClips();
  HGSBook* book = Open();
  ASSERT_NE(book, nullptr);
  // CN1 plays from 3.5 to 5.0 s, so the page is closed in the middle of a clip.
  Sample(4.0);
  ASSERT_EQ(Started(), (Names{"CN0", "CN1"}));
  book->ClosePage();
  Sample(0.2);
  EXPECT_EQ(changes_.back().clip, "");
  EXPECT_EQ(Book(), nullptr);
  EXPECT_TRUE(world.RunUntil([] { return OrvoFramework::GameMain::UI()->GetUI<HGSHome>() != nullptr; }, 2.0));
  // CN2 would have started at 5.5 s and CN3 at 8.0 s, so ten more seconds cover whatever the
  // closed page still had scheduled.
  Sample(10.0);
  EXPECT_EQ(Started(), (Names{"CN0", "CN1"})) << "no timer of the closed page fires";
}

}  // namespace
}  // namespace orvo::picturebook
