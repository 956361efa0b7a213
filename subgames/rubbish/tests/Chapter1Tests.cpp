// Chapter 1 on its shipped page: things dragged to their places in the bedroom, the clean effect, the
// guide to the bathroom, the bathroom, and the chapter's end.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter1/RChapter1MainPlay.h"
#include "subgames/rubbish/chapter1/RChapter1MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// Tidies the bedroom and the bathroom by dragging things onto their places, and checks the effects
// that follow. Node, Item and Place find objects by their path on the page, and Tidy drags one
// thing and waits out the correct sound. When a room's last target is full the chapter logs the
// room as clean, and the tests take that moment as zero for the timeline. The bathroom opens only
// through the guide button, so the bedroom has to be finished before it.
class Chapter1Test : public testing::RubbishChapter {
 protected:
  void Open() {
    page = OpenChapter<RChapter1MainUI>(1);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(UntilMaskHidden(page));
  }
  // Paths are relative to mMainPlay. An unknown path gives null, which Place passes on but Tidy
  // does not expect.
  engine::SceneObject* Node(const std::string& path) const {
    auto* found = page->transform().Find("mMainPlay/" + path);
    return found == nullptr ? nullptr : &found->object();
  }
  engine::SceneObject* Item(const std::string& room, const std::string& name) const {
    return Node(room + "/Items/" + name);
  }
  RChapter1ResponseItem* Place(const std::string& room, const std::string& name) const {
    auto* node = Node(room + "/Places/" + name);
    return node == nullptr ? nullptr : node->GetComponent<RChapter1ResponseItem>();
  }
  // Drags the thing onto its place and lets the correct sound end.
  void Tidy(const std::string& room, const std::string& item, const std::string& place) {
    Drag(Item(room, item), Place(room, place)->sceneObject());
    // The thing is hidden and the place updated only after the sound, so checks made earlier would
    // see the old state.
    world.RunFor(1.1);
  }
  void TidyBedroom() {
    Tidy("BedRoom", "Pillow", "BedPlace");
    Tidy("BedRoom", "Blanket", "BedPlace");
    Tidy("BedRoom", "Book", "ShelfPlace");
    // The last thing is dragged without the wait of Tidy, so that the caller can catch the moment
    // the room is reported clean and time the effect from it.
    Drag(Item("BedRoom", "Toy"), Place("BedRoom", "ToyBoxPlace")->sceneObject());
  }
  // A guide button that does not exist counts as hidden.
  bool GuideShown() const { return play->guideBtn && play->guideBtn->sceneObject()->activeSelf(); }
  bool Playing(engine::anim::Animator* animator, const char* state) {
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }

  RChapter1MainUI* page = nullptr;
  RChapter1MainPlay* play = nullptr;
};

TEST_F(Chapter1Test, TheBedroomOpensFirstAndTheMusicStartsWithThePage) {
  Open();
  EXPECT_TRUE(play->bedRoomObj->activeSelf());
  EXPECT_FALSE(play->bathRoomObj->activeSelf());
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(world.log().Count("[sound] background 1"), 1u);
  EXPECT_EQ(Started(C::Chapter1KCB1), 1u);
  EXPECT_EQ(Started(C::Chapter1KCB2), 1u);
}

// The clean effect of each room and the chapter's end, step by step on the manual clock: the mask and
// the room's animation 1 s after the clean sound has loaded, the sound 1.5 s later, the guide 3.5 s after
// that (bedroom), and the completion 3 s later (bathroom).
TEST_F(Chapter1Test, TheCleanEffectsFollowTheirTimelineAndTheGuideComesOnlyAfterTheBedroom) {
  Open();
  TidyBedroom();
  ASSERT_TRUE(world.RunUntil([&] { return Logged("[rubbish] chapter 1 bedroom clean"); }, 1.0));
  const double t0 = engine::Time::time();
  // Only the increase matters, so clips of this name that started earlier do not disturb the
  // check.
  const size_t cleanBefore = Started(C::Chapter1AllCleanVoice);
  // Each moment is looked at 0.2 s before and after. The effect's times add up to 1 s for the mask
  // and animation, 1 + 1.5 = 2.5 s for the sound and 2.5 + 3.5 = 6 s for the guide.
  RunTo(t0 + 0.8);
  EXPECT_FALSE(MaskShown(page));
  EXPECT_FALSE(Playing(play->bedRoomAnim.get(), "mBedRoom_in"));
  RunTo(t0 + 1.2);
  EXPECT_TRUE(MaskShown(page));
  EXPECT_TRUE(Playing(play->bedRoomAnim.get(), "mBedRoom_in"));
  RunTo(t0 + 2.3);
  EXPECT_EQ(Started(C::Chapter1AllCleanVoice), cleanBefore);
  RunTo(t0 + 2.7);
  EXPECT_EQ(Started(C::Chapter1AllCleanVoice), cleanBefore + 1);
  RunTo(t0 + 5.8);
  EXPECT_FALSE(GuideShown()) << "the bathroom is not reachable before the clean effect's end";
  EXPECT_TRUE(MaskShown(page));
  RunTo(t0 + 6.2);
  EXPECT_TRUE(GuideShown());
  EXPECT_FALSE(MaskShown(page));
  EXPECT_EQ(Started(C::Chapter1ClickDoorVoice), 1u);

  Tap(play->guideBtn->sceneObject());
  EXPECT_FALSE(GuideShown());
  EXPECT_FALSE(play->bedRoomObj->activeSelf());
  EXPECT_TRUE(play->bathRoomObj->activeSelf());

  Tidy("BathRoom", "Towel", "TowelPlace");
  Tidy("BathRoom", "Toothbrush", "CupPlace");
  Drag(Item("BathRoom", "Soap"), Place("BathRoom", "SoapPlace")->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return Logged("[rubbish] chapter 1 bathroom clean"); }, 1.0));
  const double t1 = engine::Time::time();
  RunTo(t1 + 1.2);
  EXPECT_TRUE(Playing(play->bathRoomAnim.get(), "mBathRoom_in"));
  // The bathroom follows the same 6 s and then 3 s more, so the chapter ends at 9 s.
  RunTo(t1 + 8.8);
  ASSERT_EQ(Nav()->CurrentProcedure, 2) << "the page is still open";
  EXPECT_TRUE(MaskShown(page)) << "the mask stays up until the chapter ends";
  EXPECT_FALSE(GuideShown()) << "the guide is the bedroom's only";
  RunTo(t1 + 9.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 3);
  // The whole file is compared here, so the chapter must have been recorded exactly once and
  // nothing else with it.
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"rChapter1","Finished":true}])");
}

TEST_F(Chapter1Test, ATargetTakesOneDropPerTidiedThingThenHidesItself) {
  Open();
  // The bed as a place of three things: the book goes on it as well.
  RChapter1ResponseItem* bed = Place("BedRoom", "BedPlace");
  // The number of entries in correctObj decides how many drops the place takes, so this raises the
  // bed from two to three.
  bed->correctObj.push_back(engine::Ref<engine::SceneObject>(Node("BedRoom/Tidied/BookTidied")));
  // A drop is judged by the thing's own Posobj, so without this the bed would refuse the book.
  Item("BedRoom", "Book")->GetComponent<RChapter1DragItem>()->Posobj = engine::Ref<RResponseItem>(bed);
  const std::vector<std::string> items = {"Pillow", "Blanket", "Book"};
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i]);
    Tidy("BedRoom", items[i], "BedPlace");
    EXPECT_EQ(bed->completeCounts, static_cast<int>(i + 1));
    EXPECT_TRUE(bed->correctObj[i]->activeSelf()) << "one more tidied thing shows";
    // The added entry has no star of its own to match, so stars are checked only as far as the
    // list goes.
    if (i < bed->starSkeleton.size()) {
      EXPECT_TRUE(bed->starSkeleton[i]->activeSelf());
    }
    if (i + 1 < bed->correctObj.size()) {
      EXPECT_FALSE(bed->correctObj[i + 1]->activeSelf());
    }
    // True only for the last thing: at i = 2 the place has 3 of 3. The same drop hides the place
    // itself.
    EXPECT_EQ(bed->IsComplete(), i + 1 == items.size());
    EXPECT_EQ(bed->sceneObject()->activeSelf(), i + 1 < items.size());
    EXPECT_FALSE(Item("BedRoom", items[i])->activeSelf()) << "the dragged thing is hidden after its sound";
  }
  EXPECT_EQ(Started(C::CorrectVoice), 3u);
}

TEST_F(Chapter1Test, AWrongDropKeepsTheThingDraggableWithTheWrongSound) {
  Open();
  auto* pillow = Item("BedRoom", "Pillow");
  auto* drag = pillow->GetComponent<RChapter1DragItem>();
  const engine::Vec2 start = drag->StartPos;
  Drag(pillow, Place("BedRoom", "ShelfPlace")->sceneObject());
  world.RunFor(0.5);
  EXPECT_EQ(Started(C::ErrorVoice), 1u);
  EXPECT_TRUE(drag->isDrag);
  EXPECT_TRUE(pillow->activeSelf());
  // A refused thing goes back to the position it had before the drag.
  EXPECT_EQ(pillow->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), start);
  EXPECT_EQ(Place("BedRoom", "ShelfPlace")->completeCounts, 0);
}

TEST_F(Chapter1Test, ARoomWithoutTargetsIsCleanAtTheFirstCheck) {
  Open();
  // With no targets left there is nothing unfinished in the room, so the check finds it complete.
  play->bathRoomResponse.clear();
  // A correct drop in one room checks both, so this bedroom drop reports the bathroom. The bedroom
  // itself still lacks its other things.
  Tidy("BedRoom", "Book", "ShelfPlace");
  EXPECT_TRUE(play->_isCompleteBathRoom);
  EXPECT_FALSE(play->_isCompleteBedRoom);
  EXPECT_TRUE(Logged("[rubbish] chapter 1 bathroom clean"));
}

TEST_F(Chapter1Test, ClosingStopsTheNarrationAndReopeningStartsAgainInTheBedroom) {
  Open();
  Drag(Item("BedRoom", "Book"), Place("BedRoom", "ShelfPlace")->sceneObject());
  // The sound must be running when the page closes, so that there is something to stop.
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::CorrectVoice) == 1; }, 1.0));
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Page<RubbishCarMainTaskStart>() != nullptr; }, 3.0));
  EXPECT_TRUE(Logged("[sound] single stopped"));
  RecordAndPressNext("start");
  ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter1MainUI>() != nullptr; }, 3.0));
  // The old pointers belong to the closed page and must be fetched again before the helpers are
  // used.
  page = Page<RChapter1MainUI>();
  play = page->play();
  EXPECT_TRUE(play->bedRoomObj->activeSelf());
  EXPECT_EQ(Place("BedRoom", "ShelfPlace")->completeCounts, 0);
  EXPECT_TRUE(Item("BedRoom", "Book")->GetComponent<RChapter1DragItem>()->isDrag);
  // The log covers both openings, one start of the music for each.
  EXPECT_EQ(world.log().Count("[sound] background 1"), 2u) << "the music starts over";
}

}  // namespace
}  // namespace orvo::rubbish
