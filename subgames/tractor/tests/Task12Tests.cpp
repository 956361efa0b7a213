// Task 12 on the shipped page, on the test clock (opening, rule, praise, correction and closing 2 s; the
// success, failure and surprise sounds 1 s): a bale is placed only in its turn on its own place; any
// other drop is refused with the failure sound, the correction and the surprise, and the bales open again
// after the correction; the fourth bale leads straight to the closing; the guide lines show at a drag's
// start except on filled places; the hand comes 10 s after the last press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "subgames/tractor/task12/Task12HayStackPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// The test clock gives each spoken line and each sound a fixed length, so the waits below are sums
// of these two constants and the page's own timing constants.
constexpr double kLine = 2.0;
constexpr double kSound = 1.0;
// Upper bound for reaching the first turn: two lines and two one-second allowances come to 6 s,
// and the hand's showing is added on top. Open12 allows one more second.
constexpr double kOpen = kLine + 1.0 + kLine + 1.0 + Task12HayStackPage::kHandSeconds;

class Task12Test : public testing::TractorVisit {
 protected:
  // The base set-up runs first, then the clip lengths are fixed before any page opens, so no test
  // depends on the real length of a recording.
  void SetUp() override {
    TractorVisit::SetUp();
    for (const char* clip : {Constants::Task12Opening, Constants::Task12TheRule, Constants::CommonSuccLiHai,
                             Constants::Task12CorrectionAfterARefusedDrop, Constants::Task12Closing})
      ClipLasts(clip, kLine);
    for (const char* clip : {Constants::CommonSucc, Constants::CommonError, Constants::CommonJingYa}) ClipLasts(clip, kSound);
  }
  // CurrentID turning 1 marks the start of the first bale's turn, so a test that calls this can
  // drag at once. The helper returns void because gtest's ASSERT macros need that.
  void Open12() {
    GoTo(12);
    ASSERT_TRUE(world.RunUntil([&] { return Page12()->CurrentID == 1; }, kOpen + 1.0));
  }
  Task12HayStackPage* Page12() const { return Page<Task12HayStackPage>(); }
  // Matches on ThisID rather than on position in the hierarchy, and returns null when no bale has
  // that id. It dereferences the page, so it may only be called while page 12 is open.
  Task12StackDragItem* Bale(int id) const {
    for (auto* b : Page12()->sceneObject()->GetComponentsInChildren<Task12StackDragItem>(true))
      if (b->ThisID == id) return b;
    return nullptr;
  }
  // Ids start at 1 and the vector at 0, so place 1 is ResponseItems[0]. Id 0 would wrap round in
  // the unsigned index, so the drop table's 0 must be handled before this is called.
  Task12ResponseItem* Place(int id) const { return Page12()->ResponseItems[static_cast<size_t>(id - 1)].get(); }
  bool HandShown() const { return Page12()->GetNodeActive("mHandAni"); }
  // The count covers the whole log so far, so a test compares it with an earlier reading rather
  // than with a fixed number.
  size_t Multiple(const char* clip) { return world.log().Count("[sound] multiple " + testing::ClipName(clip)); }
};

TEST_F(Task12Test, ABaleIsPlacedOnlyInItsTurnOnItsOwnPlaceAndTheFourthEndsTheTask) {
  Open12();
  struct Drop {
    const char* what;
    int bale;
    int place;  // 0: empty space
    bool placed;
  };
  // In order on one page: each drop sees what the ones before placed.
  const std::vector<Drop> drops = {
      {"a bale out of turn on its own place", 2, 2, false},
      {"the bale in turn on another's place", 1, 2, false},
      {"the bale in turn on no place", 1, 0, false},
      {"the bale in turn on its own place", 1, 1, true},
      {"the next out of turn", 3, 3, false},
      {"the second", 2, 2, true},
      {"the third", 3, 3, true},
      {"the fourth", 4, 4, true},
  };
  // The test's own copy of CurrentID. It goes up only after a placed drop: the three refusals at
  // the start leave it at 1, and the first placed bale makes it 2.
  int expected = 1;
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.what);
    Task12StackDragItem* bale = Bale(d.bale);
    ASSERT_NE(bale, nullptr);
    ASSERT_TRUE(bale->isDrag) << "open";
    // Read before the drag, because a placed bale returns to its start just as a refused one does.
    // Position alone cannot tell the two outcomes apart; IsSucc and the alpha do.
    const engine::Vec2 from = CentreOf(bale->sceneObject());
    const engine::Vec2 to = d.place == 0 ? engine::Vec2(960, 900) : CentreOf(Place(d.place)->sceneObject());
    // The counters run on through all eight drops, so each drop is judged by its increase over
    // these readings.
    const size_t succ = Started(Constants::CommonSucc), fail = Started(Constants::CommonError);
    const size_t praise = Started(Constants::CommonSuccLiHai), correction = Started(Constants::Task12CorrectionAfterARefusedDrop);
    const size_t surprise = Multiple(Constants::CommonJingYa);
    DragTo(from, to);
    world.Step();
    EXPECT_EQ(CentreOf(bale->sceneObject()), from) << "back where it started";
    EXPECT_EQ(bale->IsSucc, d.placed);
    EXPECT_EQ(bale->Group->alpha, d.placed ? 0.0f : 1.0f);
    // Empty space has no place to inspect. For a refused drop the icon must match what the place
    // already held, so a refusal neither fills an empty place nor clears a filled one.
    if (d.place != 0) {
      EXPECT_EQ(Place(d.place)->Icon->activeSelf(), d.placed || Place(d.place)->Succ);
    }
    EXPECT_EQ(Started(Constants::CommonSucc), succ + (d.placed ? 1 : 0));
    EXPECT_EQ(Started(Constants::CommonError), fail + (d.placed ? 0 : 1));
    // A refused bale must still be draggable right after the drop, since the lock comes later. For
    // a placed bale either state passes here.
    EXPECT_TRUE(bale->isDrag || d.placed) << "not locked before the first sound's end";
    // Just past the 1 s sound: the 2 s praise or correction has begun but is far from over, so the
    // lock can be seen below.
    world.RunFor(kSound + 0.1);
    EXPECT_EQ(Started(Constants::CommonSuccLiHai), praise + (d.placed ? 1 : 0));
    EXPECT_EQ(Started(Constants::Task12CorrectionAfterARefusedDrop), correction + (d.placed ? 0 : 1));
    EXPECT_EQ(Multiple(Constants::CommonJingYa), surprise + (d.placed ? 0 : 1)) << "the surprise over the correction";
    // Bale 4 stands for the whole set because it is the last to be placed. Bales 1 to 3 could be
    // undraggable merely because they are already in place.
    EXPECT_FALSE(Bale(4)->isDrag) << "locked through the answer";
    // The turn has not moved on yet, even after a placed drop. That is why expected is raised only
    // after this check and compared again once the bales open.
    EXPECT_EQ(Page12()->CurrentID, expected);
    if (d.placed) ++expected;
    // After the fourth bale expected is 5, and no unlocking follows, so waiting for one below
    // would time out.
    if (expected > Task12HayStackPage::kBales) break;
    ASSERT_TRUE(world.RunUntil([&] { return Bale(4)->isDrag; }, kLine + 0.2));
    EXPECT_EQ(Page12()->CurrentID, expected);
    EXPECT_EQ(Bale(4)->CurrentID, expected) << "announced to the bales";
  }
  // The fourth: the closing at once, the bales never unlocked again.
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task12Closing) == 1; }, kLine + 0.2));
  EXPECT_EQ(Page12()->CurrentID, 5);
  const size_t saves = Saves();
  bool unlocked = false;
  // The last callback watches the bales during the wait, so even a brief unlock is caught. The
  // page may already be gone when the save arrives, hence the null check before Bale looks into
  // it.
  ASSERT_TRUE(world.RunUntil([&] { return Saves() > saves; }, kLine + 0.3, [&] {
    if (Page12() != nullptr) unlocked |= Bale(4) != nullptr && Bale(4)->isDrag;
  }));
  EXPECT_FALSE(unlocked);
  EXPECT_NE(RecordFile().find("\"SceneID\":12,\"Finished\":true"), std::string::npos);
}

TEST_F(Task12Test, GuideLinesShowAtADragsStartExceptOnFilledPlacesAndAPlacedBaleTakesNoDrag) {
  Open12();
  // Filling place 1 first gives the test one filled place and three empty ones, and makes bale 2
  // the next in turn.
  DragTo(CentreOf(Bale(1)->sceneObject()), CentreOf(Place(1)->sceneObject()));
  ASSERT_TRUE(Bale(1)->IsSucc);
  world.RunFor(kSound + 0.1);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Place(i)->Line->activeSelf()) << "hidden with the answer " << i;
  ASSERT_TRUE(world.RunUntil([&] { return Bale(2)->isDrag; }, kLine + 0.5));
  // A placed bale does not move.
  const engine::Vec2 placedAt = CentreOf(Bale(1)->sceneObject());
  input.Press(placedAt);
  world.Step();
  // A short move, then a long one, each in its own step, so that the gesture would start a drag on
  // a bale that accepts one.
  input.Move(placedAt + engine::Vec2(12, 0));
  world.Step();
  input.Move(placedAt + engine::Vec2(120, 0));
  world.Step(2);
  EXPECT_EQ(CentreOf(Bale(1)->sceneObject()), placedAt);
  input.Release(placedAt + engine::Vec2(120, 0));
  world.Step(2);
  // The guide lines act as a second witness: they appear when a drag starts, so a hidden line on
  // an empty place shows that the gesture was ignored.
  EXPECT_FALSE(Place(2)->Line->activeSelf()) << "no drag started";
  // The next bale's drag: every empty place shows its line, the filled one none.
  const engine::Vec2 from = CentreOf(Bale(2)->sceneObject());
  input.Press(from);
  world.Step();
  input.Move(from + engine::Vec2(12, 0));
  world.Step();
  input.Move(from + engine::Vec2(40, 0));
  world.Step();
  EXPECT_FALSE(Place(1)->Line->activeSelf());
  for (int i = 2; i <= 4; ++i) EXPECT_TRUE(Place(i)->Line->activeSelf()) << i;
  // The bale is let go close to where it started, and the lines must still be gone once the answer
  // has played.
  input.Release(from + engine::Vec2(40, 0));
  world.RunFor(kSound + 0.1);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Place(i)->Line->activeSelf()) << "hidden with the answer " << i;
}

TEST_F(Task12Test, TheHandShowsForASecondTenSecondsAfterTheLastPress) {
  Open12();
  const double open = Now();
  // SecondsUntil gives a negative number when the time runs out, so a result of zero or more means
  // the hand did appear.
  ASSERT_GE(world.SecondsUntil([&] { return HandShown(); }, 11.0), 0.0);
  EXPECT_NEAR(Now() - open, Task12HayStackPage::kHintWait, 0.1);
  ASSERT_GE(world.SecondsUntil([&] { return !HandShown(); }, 2.0), 0.0);
  EXPECT_NEAR(Now() - open, Task12HayStackPage::kHintWait + Task12HayStackPage::kHandSeconds, 0.1);
  // Without a new press the hand must stay away after its first showing.
  world.RunFor(5.0);
  EXPECT_FALSE(HandShown()) << "once per start";
  input.Tap({960, 1000});
  world.Step();
  const double pressed = Now();
  world.RunFor(6.0);
  // A second press about 6 s into the wait has to restart it, not leave the first countdown
  // running.
  input.Tap({1500, 1000});
  world.Step();
  const double again = Now();
  // The window ends 4.5 s after the second press, about 10.5 s after the first. A countdown still
  // tied to the first press would show the hand in it, so the negative result is the wanted one.
  EXPECT_LT(world.SecondsUntil([&] { return HandShown(); }, Task12HayStackPage::kHintWait - 6.0 + 0.5), 0.0)
      << "not 10 s after the first press";
  ASSERT_GE(world.SecondsUntil([&] { return HandShown(); }, 6.0), 0.0);
  EXPECT_NEAR(Now() - again, Task12HayStackPage::kHintWait, 0.15);
  // The hand is due about 16 s after the first press, so the 15 s bound holds only if the second
  // press restarted the wait.
  EXPECT_GT(Now() - pressed, Task12HayStackPage::kHintWait + 5.0);
}

}  // namespace
}  // namespace orvo::tractor
