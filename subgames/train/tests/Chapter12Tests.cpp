// Chapter 12 on its shipped page: a pile dropped on its own carriage loads it and opens the number pad
// for its material (the first pad with the instruction and the tapping hint), a pile dropped elsewhere
// goes back; the pad's two digits, its right and wrong counts, the star and the praise before it
// closes and its keys doing nothing meanwhile; the end 1.5 s after the last count; the sideways scroll
// within its bounds; a pile that names no material.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "subgames/train/chapter12/Chapter12.h"
#include "subgames/train/shell/TdScrollLimit.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Plays the chapter as a child would: scroll to a pile, drag it to a carriage, count on the number
// pad. Open caches the page, the play with its four carriages and the pad. Frame and DropOn do the
// dragging, Load adds the wait for the pad, and CountRight answers it and waits until it closes,
// so it needs a pad that is already open. A material number from 0 to 3 names the pile, its
// carriage and its count alike.
class Chapter12Test : public testing::TrainVisit {
 protected:
  // The waits rest on these lengths: the thank-you's 1 s and a further 1 s put the pad 2 s after a
  // right drop, and the 2 s instruction sets how long the second mask and the hint stay.
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter12KCB1, 1.0);
    Clip(C::Chapter12KCB2, 1.0);
    Clip(C::Chapter12Thankyou, 1.0);
    Clip(C::Chapter12Put, 0.5);
    Clip(C::Chapter12NumberGuide, 2.0);
    Clip(C::Chapter12NumberError, 1.0);
    Clip(C::ErrorSound, 0.5);
    for (auto* praise : {C::Chapter12Number1, C::Chapter12Number2, C::Chapter12Number3, C::Chapter12Number4}) Clip(praise, 1.0);
  }
  // The carriage count is asserted because Carriage indexes the items directly and the tests use 0
  // to 3.
  void Open() {
    page = OpenChapter<Chapter12MainUI>(13, 5.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    pad = page->inputPlay.get();
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(play->items.size(), 4u);
  }
  Chapter12DragItem* Pile(int material) const {
    return Node(page, "TrainView/mMainPlay/Pile" + std::to_string(material))->GetComponent<Chapter12DragItem>();
  }
  Chapter12ResponseItem* Carriage(int i) const { return play->items[static_cast<size_t>(i)].get(); }
  engine::ui::RectTransform* Content() const { return play->sceneObject()->GetComponent<engine::ui::RectTransform>(); }
  // Scrolls the view so that both nodes are seen, as a child would, by setting the content between its bounds.
  void Frame(const engine::SceneObject* a, const engine::SceneObject* b) {
    const float mid = (a->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x +
                       b->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x) / 2;
    // The content moves against the spot to be seen: nodes at 100 and 300 have their middle at
    // 200, so the content goes to -200. Nodes at 500 and 700 would ask for -600 and are held at
    // -540.
    Content()->SetAnchoredPosition({std::clamp(-mid, -540.0f, 540.0f), 0.0f});
    world.Step(2);
  }
  // The view is scrolled first because both screen points depend on it; points taken before Frame
  // would miss the pile and the target.
  void DropOn(Chapter12DragItem* pile, const engine::SceneObject* target) {
    Frame(pile->sceneObject(), target);
    DragTo(ScreenOf(pile->sceneObject()), ScreenOf(target));
  }
  bool PadOpen() const { return pad->sceneObject()->activeSelf(); }
  bool Shown(const char* node) const { return Node(page, node)->activeSelf(); }
  std::string Input() const { return pad->text->text; }
  void Press(const std::string& key) { Tap(Node(page, "play2/" + key)); }
  // One tap per character, so "09" presses btn0 and then btn9.
  void Type(const std::string& digits) {
    for (char d : digits) Press(std::string("btn") + d);
  }
  // Loads the pile of `material` on its carriage and waits for its pad.
  void Load(int material) {
    DropOn(Pile(material), Carriage(material)->sceneObject());
    // The pad is due about 2 s after the drop, the thank-you and 1 s; 2.5 s leaves slack.
    ASSERT_TRUE(world.RunUntil([&] { return PadOpen(); }, 2.5));
  }
  // Counts right on the open pad and waits until it has closed.
  void CountRight(int material) {
    // Asks the pad's class for the count, so this helper follows a change of the counts. The
    // literal numbers are held by the table of cases further down.
    Type(std::to_string(Chapter12LevelPlay2::CountOf(material)));
    Press("btnSure");
    ASSERT_TRUE(world.RunUntil([&] { return !PadOpen(); }, 3.0));
  }

  Chapter12MainUI* page = nullptr;
  Chapter12LevelPlay* play = nullptr;
  Chapter12LevelPlay2* pad = nullptr;
};

TEST_F(Chapter12Test, APileOnItsOwnCarriageLoadsItAndOpensThePadForItsMaterialTheFirstWithTheInstruction) {
  Open();
  EXPECT_FALSE(PadOpen());
  Chapter12DragItem* logs = Pile(0);
  Chapter12ResponseItem* carriage = Carriage(0);
  DropOn(logs, carriage->sceneObject());
  EXPECT_EQ(Single(C::Chapter12Thankyou), 1u);
  EXPECT_TRUE(carriage->isComplete);
  EXPECT_TRUE(carriage->State2->activeSelf()) << "loaded at once";
  EXPECT_FALSE(carriage->State1->activeSelf());
  // The pile is made invisible at the drop but its node stays active until the pad opens, which is
  // checked after the wait.
  EXPECT_EQ(logs->canvasGroup->alpha, 0.0f);
  EXPECT_TRUE(carriage->EffNode->activeSelf());
  EXPECT_TRUE(page->MaskActive()) << "no other pile while this one loads";
  // Brackets the 2 s: closed at 1.7 s, and open no later than 0.5 s after that.
  world.RunFor(1.7);
  EXPECT_FALSE(PadOpen()) << "the thank-you and 1 s";
  ASSERT_TRUE(world.RunUntil([&] { return PadOpen(); }, 0.5));
  EXPECT_FALSE(carriage->EffNode->activeSelf());
  EXPECT_FALSE(logs->sceneObject()->activeSelf());
  EXPECT_TRUE(pad->item0->activeSelf());
  EXPECT_FALSE(pad->item1->activeSelf() || pad->item2->activeSelf() || pad->item3->activeSelf());
  EXPECT_EQ(Input(), "");
  // The first pad: the instruction under the second mask, the hint from 1.5 s to its end.
  world.Step(2);
  EXPECT_EQ(Single(C::Chapter12NumberGuide), 1u);
  EXPECT_TRUE(page->mask2->activeSelf());
  // Counted from the pad's opening, the checks fall at about 1.3, 1.7, 3.4 and 3.8 s. The hint
  // comes at 1.5 s and stays for the instruction's 2 s, so hint and second mask end at 3.5 s,
  // between the last two checks.
  world.RunFor(1.3);
  EXPECT_FALSE(Shown("guideClick"));
  world.RunFor(0.4);
  EXPECT_TRUE(Shown("guideClick"));
  world.RunFor(1.7);
  EXPECT_TRUE(page->mask2->activeSelf()) << "the instruction's full length after the hint came";
  world.RunFor(0.4);
  EXPECT_FALSE(Shown("guideClick"));
  EXPECT_FALSE(page->mask2->activeSelf());
  CountRight(0);
  EXPECT_FALSE(page->MaskActive());
  // The second pad comes without the instruction.
  Load(1);
  EXPECT_TRUE(pad->item1->activeSelf());
  // Past the 1.5 s at which the hint came on the first pad, so a repeated hint would show by now.
  world.RunFor(2.0);
  EXPECT_EQ(Single(C::Chapter12NumberGuide), 1u);
  EXPECT_FALSE(page->mask2->activeSelf());
  EXPECT_FALSE(Shown("guideClick"));
}

TEST_F(Chapter12Test, APileOffItsOwnCarriagePlaysThePutDownSoundAndGoesBack) {
  Open();
  Chapter12DragItem* logs = Pile(0);
  const engine::Vec2 start = logs->m_rt->anchoredPosition();
  // One target is a carriage for another material, the other is no carriage at all; both must be
  // refused in the same way.
  const engine::SceneObject* targets[] = {Carriage(1)->sceneObject(), Node(page, "TrainView/mMainPlay/Rails")};
  size_t puts = 0;
  for (const engine::SceneObject* target : targets) {
    SCOPED_TRACE(target->name());
    DropOn(logs, target);
    // The total rises by one per drop, so a second put-down sound for the same drop would fail
    // here. The same pile serves for both targets, since it has to return exactly to its start.
    EXPECT_EQ(Single(C::Chapter12Put), ++puts);
    EXPECT_EQ(Single(C::Chapter12Thankyou), 0u);
    EXPECT_EQ(logs->m_rt->anchoredPosition(), start);
    EXPECT_EQ(logs->canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(page->MaskActive());
    world.RunFor(2.0);
    EXPECT_FALSE(PadOpen());
    EXPECT_TRUE(logs->sceneObject()->activeSelf());
  }
  EXPECT_EQ(play->GetCompleteCount(), 0);
}

TEST_F(Chapter12Test, ThePadTakesTwoDigitsAtMostAndOnlyTheRightCountEarnsThePraise) {
  Open();
  struct Case {
    int material;
    const char* keys;
    const char* shown;
    bool right;
  };
  // The counts are 9, 6, 7 and 8 for materials 0 to 3. "09" is right because the input is taken as
  // a number; the third 9 of "999" is dropped and 99 is wrong; "80" shows that a right first digit
  // is not enough; and confirming an empty input counts as wrong.
  const Case cases[] = {{0, "09", "09", true}, {0, "9", "9", true},    {1, "6", "6", true},   {2, "7", "7", true},
                        {3, "8", "8", true},   {0, "999", "99", false}, {0, "", "", false},   {1, "9", "9", false},
                        {3, "80", "80", false}};
  const char* praises[] = {C::Chapter12Number1, C::Chapter12Number2, C::Chapter12Number3, C::Chapter12Number4};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " for " + std::to_string(c.material));
    // Opens the pad directly, without a drag, so one material can be asked several times in the
    // table.
    page->StartNumberPlay(c.material);
    world.Step(2);
    Press("btnCancel");
    Type(c.keys);
    EXPECT_EQ(Input(), c.shown);
    // The totals carry over from earlier cases, and material 0 is praised twice, so each case
    // compares with the numbers just before its own confirmation.
    const size_t praise = Single(praises[c.material]);
    const size_t errors = Single(C::ErrorSound);
    const size_t again = Single(C::Chapter12NumberError);
    Press("btnSure");
    if (c.right) {
      EXPECT_EQ(Single(praises[c.material]), praise + 1);
      EXPECT_TRUE(pad->star->activeSelf());
      ASSERT_TRUE(world.RunUntil([&] { return !PadOpen(); }, 3.0));
    } else {
      EXPECT_EQ(Single(C::ErrorSound), errors + 1);
      EXPECT_EQ(Input(), "") << "cleared";
      EXPECT_EQ(Single(C::Chapter12NumberError), again);
      // The error sound lasts 0.5 s, so 0.6 s is just past its end, when the second voice is due.
      world.RunFor(0.6);
      EXPECT_EQ(Single(C::Chapter12NumberError), again + 1) << "after the error sound";
      EXPECT_TRUE(PadOpen()) << "another try";
      EXPECT_FALSE(pad->star->activeSelf());
    }
  }
}

TEST_F(Chapter12Test, ARightCountClosesThePadAfterTheStarAndThePraiseAndTheKeysWaitMeanwhile) {
  Open();
  Load(0);
  world.RunFor(4.0);  // the instruction is over
  Type("9");
  Press("btnSure");
  const double confirmed = engine::Time::timeAsDouble();
  EXPECT_TRUE(pad->star->activeSelf());
  // Each key would leave its own trace if it still worked: the 5 would change the input, the
  // confirmation would sound an error or a second praise, and the cancel would empty the input.
  Type("5");
  Press("btnSure");
  Press("btnCancel");
  EXPECT_EQ(Input(), "9") << "the keys wait for the pad to close";
  EXPECT_EQ(Single(C::ErrorSound), 0u);
  EXPECT_EQ(Single(C::Chapter12Number1), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return !pad->star->activeSelf(); }, 2.0));
  EXPECT_NEAR(engine::Time::timeAsDouble() - confirmed, 1.333, 0.05) << "the star for 1.333 s";
  EXPECT_TRUE(PadOpen());
  ASSERT_TRUE(world.RunUntil([&] { return !PadOpen(); }, 2.0));
  // The star's 1.333 s and the 1 s of the praise clip add up to 2.333 s. The tolerance of 0.05 s
  // allows for whole frames.
  EXPECT_NEAR(engine::Time::timeAsDouble() - confirmed, 2.333, 0.05) << "1.333 s and the praise";
  EXPECT_EQ(Single(C::Chapter12Number1), 1u) << "one praise";
  EXPECT_FALSE(page->MaskActive());
  // The next pad answers again.
  Load(2);
  Type("7");
  EXPECT_EQ(Input(), "7");
}

TEST_F(Chapter12Test, TheLastCountCompletesTheChapterOneAndAHalfSecondsLaterAndRecordsPageThirteen) {
  Open();
  for (int material = 0; material < 4; ++material) {
    SCOPED_TRACE(material);
    Load(material);
    // The first pad's instruction holds the second mask for about 3.5 s, so the first material
    // waits 4 s before typing; the later pads have no instruction and need a moment only.
    world.RunFor(material == 0 ? 4.0 : 0.2);
    CountRight(material);
    if (material < 3) {
      EXPECT_EQ(RecordFile(), "");
    }
  }
  // CountRight returns when the pad has closed, so the 1.5 s run from here: nothing is recorded at
  // 1.3 s, and the record is there at 1.7 s.
  world.RunFor(1.3);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.4);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":13,"Finished":true}])");
}

TEST_F(Chapter12Test, TheTrainScrollsSidewaysOnlyAndStopsAtItsBounds) {
  Open();
  auto* limit = Node(page, "TrainView")->GetComponent<Chapter12ScrollLimit>();
  ASSERT_NE(limit, nullptr);
  const engine::Vec2 at = Content()->anchoredPosition();
  EXPECT_EQ(at.x, limit->maxX) << "the engine first";
  // The drags must begin on no pile, or they would pick one up instead of scrolling.
  const engine::Vec2 empty{960, 1000};  // sky between the piles
  DragTo(empty, empty + engine::Vec2{-800, -300});
  EXPECT_NEAR(Content()->anchoredPosition().x, at.x - 800, 40) << "sideways";
  EXPECT_EQ(Content()->anchoredPosition().y, at.y) << "never up or down";
  // With the bounds Frame uses, 540 and -540, the first drag ends near -260 and this one asks for
  // about -1160, so the content has to stop exactly at minX. The 1500 back likewise exceeds the
  // whole range of 1080.
  DragTo(empty, empty + engine::Vec2{-900, 0});
  EXPECT_EQ(Content()->anchoredPosition().x, limit->minX);
  DragTo(empty, empty + engine::Vec2{1500, 200});
  EXPECT_EQ(Content()->anchoredPosition().x, limit->maxX);
  EXPECT_EQ(Content()->anchoredPosition().y, at.y);
}

TEST_F(Chapter12Test, APileThatNamesNoMaterialIsLoggedAndItsCarriageStillCounts) {
  Open();
  // Only the pile's index is spoiled. The drop is still accepted by its carriage, so the failure
  // shows later, when the pad for the material is looked up.
  Pile(1)->index = 7;
  DropOn(Pile(1), Carriage(1)->sceneObject());
  world.RunFor(2.2);
  EXPECT_TRUE(world.log().Contains("chapter 12: no pad for material 7"));
  EXPECT_FALSE(PadOpen());
  EXPECT_FALSE(page->MaskActive()) << "the other piles can still be loaded";
  EXPECT_EQ(play->GetCompleteCount(), 1);
  // Material 0 is the second pile loaded but the first to open a pad, so it still gets the long
  // wait for the instruction.
  for (int material : {0, 2, 3}) {
    Load(material);
    world.RunFor(material == 0 ? 4.0 : 0.2);
    CountRight(material);
  }
  world.RunFor(1.7);
  // Three pads were answered, yet the chapter ends: the carriage without a pad has to count as
  // done.
  EXPECT_EQ(RecordFile(), R"([{"SceneID":13,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
