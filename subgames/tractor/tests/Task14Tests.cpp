// Task 14 on the shipped page, reached through the navigator, on the test
// clock (every line 2 s, the success and failure sounds 1 s): the clothes blink after the opening and are
// back before the prompt; a washable piece dropped in the machine counts, another is refused with its own
// line, a drop elsewhere is silent; the fourth washable piece starts the ending once, which waits for the
// green button without limit, then the dog's spotlight, the night and the closing end the sub-game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/tractor/task14/Task14WashClothesPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

constexpr double kLine = 2.0;
constexpr double kSound = 1.0;
// Total blinking time: the length of one fade times the number of fades. The fade that brings the
// clothes back is not included.
constexpr double kBlink = Task14WashClothesPage::kBlinkSeconds * Task14WashClothesPage::kBlinkLoops;

class Task14Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    for (const char* clip : {Constants::Task14Opening, Constants::Task14Prompt, Constants::Task14PressTheButton,
                             Constants::Task14WashingMachine, Constants::Task14GoodNightToTheDog, Constants::Task14DogReply,
                             Constants::Task14Closing, Constants::CommonBuLing})
      ClipLasts(clip, kLine);
    for (const char* clip : {Constants::CommonSucc, Constants::CommonError}) ClipLasts(clip, kSound);
  }
  // The names of the pieces' own clips are known only once the page exists, so their lengths are
  // set here and not in SetUp. None of them has played by then.
  void Open14() {
    GoTo(14);
    ASSERT_NE(Page14(), nullptr);
    opened = Now();
    for (auto* piece : Pieces()) ClipLasts(piece->Clip, kLine);
  }
  void OpenSorting() {
    // The first piece stands for all of them, since they are locked and opened together. The limit
    // covers the opening, the blinking, the prompt and the hand, with slack.
    Open14();
    ASSERT_TRUE(world.RunUntil([&] { return Pieces()[0]->isDrag; }, kLine + kBlink + 0.5 + kLine + 1.0 + 0.5));
  }
  Task14WashClothesPage* Page14() const { return Page<Task14WashClothesPage>(); }
  std::vector<Task14WashDragItem*> Pieces() const {
    return Page14()->GetVariable("mItems")->GetComponentsInChildren<Task14WashDragItem>(true);
  }
  std::vector<Task14WashDragItem*> Washable(bool washable) const {
    std::vector<Task14WashDragItem*> out;
    // IsHide is the flag that decides here: pieces that have it set are accepted by the machine,
    // the others are refused.
    for (auto* p : Pieces())
      if (p->IsHide == washable) out.push_back(p);
    return out;
  }
  // The drop point comes from the target object the first piece refers to, and the tests use it
  // for the other pieces too.
  engine::Vec2 Machine() const { return CentreOf(Pieces()[0]->Posobj.get()); }
  // Drops the piece in the machine and waits for the pieces to open again.
  void Wash(Task14WashDragItem* piece) {
    DragTo(CentreOf(piece->sceneObject()), Machine());
    // The lock has to be awaited first. The pieces are still open just after the drop, so waiting
    // for them to open would succeed at once and skip the whole answer.
    ASSERT_TRUE(world.RunUntil([&] { return !Pieces()[0]->isDrag; }, kSound + 0.5));
    ASSERT_TRUE(world.RunUntil([&] { return Pieces()[0]->isDrag; }, kLine + 0.5));
  }
  // Log lines that are exactly `line`.
  size_t Lines(const std::string& line) {
    const auto entries = world.log().Entries();
    // Compares the whole text. A search for a part would also count longer lines that merely
    // contain a short word such as "End".
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) { return e.text == line; }));
  }

  double opened = 0;
};

TEST_F(Task14Test, TheClothesBlinkAfterTheOpeningAndAreBackBeforeThePrompt) {
  Open14();
  auto* items = Page14()->ItemsGroup;
  ASSERT_NE(items, nullptr);
  // The first drop of the alpha below 1 marks the start of the blinking, and the later times are
  // measured from it.
  ASSERT_TRUE(world.RunUntil([&] { return items->alpha < 1.0f; }, kLine + 0.3));
  const double blinking = Now();
  EXPECT_NEAR(blinking - opened, kLine, 0.15);
  // Stops just short of the last fade's end. Fades alternate between out and in, so the first,
  // third and fifth go out, and an odd number leaves the clothes invisible.
  world.RunFor(kBlink - 0.05);
  EXPECT_NEAR(items->alpha, 0.0f, 0.1f) << "five fades end clear";
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task14Prompt) == 1; }, 1.0), 0.0);
  // One more fade comes after the counted ones. It brings the clothes back to full alpha before
  // the prompt may start.
  EXPECT_NEAR(Now() - blinking, kBlink + Task14WashClothesPage::kBlinkSeconds, 0.15);
  EXPECT_EQ(items->alpha, 1.0f) << "fully back before the prompt";
  EXPECT_FALSE(Pieces()[0]->isDrag) << "locked through the prompt and the hand";
  ASSERT_TRUE(world.RunUntil([&] { return Page14()->GetNodeActive("mHandAni"); }, kLine + 0.2));
  ASSERT_TRUE(world.RunUntil([&] { return Pieces()[0]->isDrag; }, Task14WashClothesPage::kHandSeconds + 0.2));
  EXPECT_FALSE(Page14()->GetNodeActive("mHandAni"));
}

TEST_F(Task14Test, OnlyWashableClothesCountAndTheFourthStartsTheEndingWhichWaitsForTheGreenButton) {
  OpenSorting();
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *engine::SceneObject::Find("GameFramework/UIRoot")), nullptr);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*engine::SceneObject::Find("GameFramework/UIRoot")))
    ADD_FAILURE() << finding;
  // Sorted once at the start, so the loop below goes on with the same pieces whatever their state
  // becomes.
  const auto washable = Washable(true), others = Washable(false);
  ASSERT_EQ(washable.size(), 4u);
  ASSERT_FALSE(others.empty());

  // Off the machine: silent.
  const size_t sounds = Started(Constants::CommonSucc) + Started(Constants::CommonError);
  const engine::Vec2 home = CentreOf(washable[0]->sceneObject());
  DragTo(home, home + engine::Vec2(0, -300));
  world.RunFor(kSound + 0.2);
  EXPECT_EQ(Started(Constants::CommonSucc) + Started(Constants::CommonError), sounds);
  EXPECT_EQ(CentreOf(washable[0]->sceneObject()), home);
  EXPECT_TRUE(washable[0]->isDrag) << "no answer, no lock";

  // Refused: the failure sound, then its own line; it never counts.
  Wash(others[0]);
  EXPECT_EQ(Started(Constants::CommonError), 1u);
  EXPECT_EQ(Started(others[0]->Clip), 1u);
  EXPECT_EQ(others[0]->Group->alpha, 1.0f);
  EXPECT_FALSE(others[0]->IsSucc);
  EXPECT_EQ(Page14()->CurrentCount, 0);

  for (size_t i = 0; i < washable.size(); ++i) {
    SCOPED_TRACE(i);
    // Dropped by hand instead of through Wash, because the state right after the drop and the
    // start of the piece's own line are checked in between.
    DragTo(CentreOf(washable[i]->sceneObject()), Machine());
    EXPECT_TRUE(washable[i]->IsSucc);
    EXPECT_EQ(washable[i]->Group->alpha, 0.0f);
    ASSERT_TRUE(world.RunUntil([&] { return Started(washable[i]->Clip) == 1; }, kSound + 0.3));
    EXPECT_EQ(Started(Constants::CommonSucc), i + 1);
    // The last piece leaves this check out: after it the test follows the ending, which is looked
    // for just below.
    if (i + 1 < washable.size()) {
      ASSERT_TRUE(world.RunUntil([&] { return Pieces()[0]->isDrag; }, kLine + 0.5));
      EXPECT_EQ(Page14()->CurrentCount, static_cast<int>(i) + 1);
      EXPECT_EQ(Lines("End"), 0u);
    }
  }
  ASSERT_TRUE(world.RunUntil([&] { return Lines("End") == 1; }, kLine + 0.5));
  EXPECT_TRUE(Page14()->GetNodeActive("mParSys"));
  // Tapped while the sparkle is still on. A tap this early must not be kept and start the machine
  // later.
  Tap(Page14()->GetVariable("mBtnStartWash"));
  EXPECT_FALSE(world.log().Contains("点击洗衣机")) << "inert until the ending asks";
  ASSERT_TRUE(world.RunUntil([&] { return Page14()->GetNodeActive("mTipHand"); }, Task14WashClothesPage::kSparkleSeconds + 0.3));
  EXPECT_FALSE(Page14()->GetNodeActive("mParSys"));
  // Thirty seconds beyond the spoken line: the hand has gone, the request is not repeated, and the
  // machine stays off until the button is tapped.
  world.RunFor(kLine + 30.0);
  EXPECT_FALSE(Page14()->GetNodeActive("mTipHand"));
  EXPECT_EQ(Started(Constants::Task14WashingMachine), 0u) << "it waits for the button";
  EXPECT_EQ(Started(Constants::Task14PressTheButton), 1u) << "no hint meanwhile";

  Tap(Page14()->GetVariable("mBtnStartWash"));
  EXPECT_TRUE(world.log().Contains("点击洗衣机"));
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task14WashingMachine) == 1; }, 0.3));
  EXPECT_FALSE(Page14()->GetNodeActive("mWashMachine"));
  const double washing = Now();
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task14GoodNightToTheDog) == 1; }, kLine + 3.5));
  // The machine's sound plays to its end, and kAfterWash passes before the good night begins.
  EXPECT_NEAR(Now() - washing, kLine + Task14WashClothesPage::kAfterWash, 0.15);
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task14DogReply) == 1; }, kLine + 0.3));
  // Read as the dog's reply starts. A radius below 1 shows that the spotlight has begun to narrow.
  EXPECT_LT(Page14()->DogControl->myR, 1.0f) << "the spotlight closed on the dog";
  ASSERT_TRUE(world.RunUntil([&] { return Page14()->GetNodeActive("mNight"); }, kLine + 0.3));
  // The dog's mask must give way to the full one when the night appears, so the two are checked
  // together.
  EXPECT_FALSE(Page14()->GetNodeActive("mDogMask"));
  EXPECT_TRUE(Page14()->GetNodeActive("mFullMask"));
  const double night = Now();
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task14Closing) == 1; }, Task14WashClothesPage::kNightSeconds + 0.3));
  EXPECT_NEAR(Now() - night, Task14WashClothesPage::kNightSeconds, 0.15);
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls == 1; }, kLine + 0.5)) << "the last task ends the sub-game";
  EXPECT_NE(RecordFile().find("\"SceneID\":14,\"Finished\":true"), std::string::npos);
}

// A fifth washable piece: the ending starts once, and the sub-game ends once.
TEST_F(Task14Test, AFifthWashablePieceDoesNotStartTheEndingAgain) {
  OpenSorting();
  // Turning one refused piece into a washable one gives five pieces that count, one more than the
  // ending needs.
  Washable(false)[0]->IsHide = true;
  const auto washable = Washable(true);
  ASSERT_EQ(washable.size(), 5u);
  // Wash waits for the pieces to open again each time, the fourth included, so the fifth drop
  // really is accepted and counted.
  for (auto* piece : washable) Wash(piece);
  // The count goes on past four, so the ending must be tied to reaching four and not to every
  // count from there on.
  EXPECT_EQ(Page14()->CurrentCount, 5);
  ASSERT_TRUE(world.RunUntil([&] { return Page14()->GetNodeActive("mTipHand"); }, 5.0));
  // The request is allowed to finish before the tap, because the button does nothing until the
  // ending has asked for it.
  world.RunFor(kLine + 0.5);
  Tap(Page14()->GetVariable("mBtnStartWash"));
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls > 0; }, 30.0));
  // Extra time after the first end call, so that a second ending running behind the first could
  // still show itself in the counts below.
  world.RunFor(3.0);
  EXPECT_EQ(Lines("End"), 1u);
  EXPECT_EQ(Started(Constants::Task14PressTheButton), 1u);
  EXPECT_EQ(Started(Constants::Task14Closing), 1u);
  EXPECT_EQ(shell->subTaskOverCalls, 1);
}

}  // namespace
}  // namespace orvo::tractor
