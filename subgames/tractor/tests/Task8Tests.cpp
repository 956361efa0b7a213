// Task 8 on the shipped page, on the test clock (opening and prompt 2 s, each card's line 2 s, chime 1 s,
// end 2 s), strokes put straight on the cards' surfaces: the churns answer only after the prompt and only
// once; the cards run strictly in turn, each to the centre at four times its size in 1 s; a card counts
// as traced once at most 30 % of it is still clear; untouched, its demonstration and line return every
// 10 s plus the line, and the first stroke cuts both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/tractor/task8/Task8MilkChurnPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

class Task8Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    ClipLasts(Constants::Task8Opening, 2.0);
    ClipLasts(Constants::Task8Prompt, 2.0);
    ClipLasts(Constants::CommonBuLing, 1.0);
    ClipLasts(Constants::Task8End, 2.0);
  }
  void Open8() {
    GoTo(8);
    opened = Now();
    for (const auto& card : Page8()->CardCtls) ClipLasts(card->Clip, 2.0);
  }
  // Opens the page and taps a churn once they answer.
  void OpenAndStart() {
    Open8();
    world.RunFor(4.2);
    TapChurn(3);
    ASSERT_TRUE(Page8()->IsStart);
  }
  Task8MilkChurnPage* Page8() const { return Page<Task8MilkChurnPage>(); }
  CardController* Card(size_t i) const { return Page8()->CardCtls[i].get(); }
  void TapChurn(int n) { Tap(Page8()->GetVariable("mBtn" + std::to_string(n) + "Milk")); }
  // Brings back `rows` whole rows of the card's 100 x 100 cover, from the bottom up.
  static void Trace(CardController* card, int rows) {
    auto& model = card->cardManager->model();
    model.SetBrushRadius(0.5f);
    for (int y = 0; y < rows; ++y) {
      const std::vector<engine::Vec2> row = {{0.0f, y + 0.5f}, {100.0f, y + 0.5f}};
      model.EraseStroke(row);
    }
  }
  void WaitStarted(CardController* card) { ASSERT_TRUE(world.RunUntil([&] { return card->IsStart; }, 6.0)); }
  size_t Lines(const CardController* card) { return Started(card->Clip); }
  bool Recorded() { return RecordFile().find("\"SceneID\":8,\"Finished\":true") != std::string::npos; }

  double opened = 0;
};

TEST_F(Task8Test, AChurnAnswersOnlyAfterThePromptAndOnlyTheFirstTapCounts) {
  Open8();
  world.RunFor(2.5);  // the prompt plays
  TapChurn(1);
  world.RunFor(1.0);
  EXPECT_FALSE(Page8()->IsStart);
  EXPECT_FALSE(Page8()->GetNodeActive("mMask"));
  world.RunFor(1.0);
  TapChurn(4);
  EXPECT_TRUE(Page8()->IsStart);
  EXPECT_TRUE(Page8()->GetNodeActive("mMask"));
  TapChurn(2);  // the mask is over the churns now
  world.RunFor(4.0);
  EXPECT_EQ(Lines(Card(0)), 1u) << "one run of the cards";
  EXPECT_EQ(Started(Constants::Task8Prompt), 1u) << "no hint after the tap";
}

TEST_F(Task8Test, TheChurnPromptComesBackEveryTenSecondsAndItsLength) {
  Open8();
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task8Prompt) == 1; }, 5.0));
  const double first = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task8Prompt) == 2; }, 15.0), 0.0);
  EXPECT_NEAR(Now() - first, 12.0, 0.15) << "its 2 s, then 10 s";
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task8Prompt) == 3; }, 15.0), 0.0);
  EXPECT_NEAR(Now() - first, 24.0, 0.25);
}

TEST_F(Task8Test, CardsRunStrictlyInTurnEachToTheCentreAtFourTimesItsSizeInASecond) {
  OpenAndStart();
  auto* first = Card(0);
  auto* second = Card(1);
  const engine::Vec2 secondStart = second->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  world.RunFor(1.05);
  EXPECT_EQ(first->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), CardController::kCentre);
  EXPECT_NEAR(first->transform().localScale().x, 4.0f, 1e-4f);
  EXPECT_EQ(first->transform().GetSiblingIndex(), static_cast<int>(first->transform().parent()->childCount()) - 1)
      << "drawn on top";
  EXPECT_EQ(first->Progress(), 1.0f) << "filled: all clear";
  ASSERT_NE(kit::UICamera::Instance(), nullptr);
  EXPECT_EQ(first->camera.get(), kit::UICamera::Instance()->Camera.get()) << "strokes are mapped with the UI camera";
  EXPECT_NE(first->camera.get(), nullptr);
  WaitStarted(first);
  Trace(first, 100);
  bool secondMoved = false;
  ASSERT_TRUE(world.RunUntil([&] { return !first->sceneObject()->activeSelf(); }, 5.0, [&] {
    if (first->sceneObject()->activeSelf())
      secondMoved |= second->GetComponent<engine::ui::RectTransform>()->anchoredPosition() != secondStart;
  }));
  EXPECT_FALSE(secondMoved) << "the next card waits until the one before has sparkled and gone";
  EXPECT_TRUE(first->IsEnd);
  EXPECT_EQ(Started(Constants::CommonBuLing), 1u);
  world.Step(2);
  EXPECT_NE(second->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), secondStart) << "then goes";
  for (size_t i = 1; i < Page8()->CardCtls.size(); ++i) {
    WaitStarted(Card(i));
    Trace(Card(i), 100);
  }
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task8End) > 0; }, 20.0));
  EXPECT_FALSE(Page8()->GetNodeActive("mMask"));
  ASSERT_TRUE(world.RunUntil([&] { return Recorded(); }, 5.0));
}

TEST_F(Task8Test, ACardCountsAsTracedAtThirtyPercentClearNotAtThirtyOne) {
  struct Case {
    int rows;  // of 100 brought back
    bool traced;
  };
  for (const Case& c : {Case{70, true}, Case{69, false}}) {
    SCOPED_TRACE(c.rows);
    OpenAndStart();
    auto* card = Card(0);
    WaitStarted(card);
    Trace(card, c.rows);
    world.RunFor(0.2);
    EXPECT_EQ(card->IsEnd, c.traced) << card->Progress();
    Leave();
  }
}

TEST_F(Task8Test, AnUntouchedCardDemonstratesAgainEveryTenSecondsAndItsLineTheFirstStrokeCutsBoth) {
  OpenAndStart();
  auto* card = Card(0);
  WaitStarted(card);
  const double started = Now();
  EXPECT_EQ(Lines(card), 1u);
  ASSERT_GE(world.SecondsUntil([&] { return Lines(card) == 2; }, 12.0), 0.0);
  EXPECT_NEAR(Now() - started, 10.0, 0.15);
  EXPECT_TRUE(card->Ani->isPlaying()) << "the demonstration with it";
  ASSERT_GE(world.SecondsUntil([&] { return Lines(card) == 3; }, 14.0), 0.0);
  EXPECT_NEAR(Now() - started, 22.0, 0.25) << "10 s + its 2 s later";
  world.RunFor(0.5);
  Trace(card, 1);
  EXPECT_FALSE(card->Ani->isPlaying());
  EXPECT_FALSE(card->Hand->activeSelf());
  EXPECT_EQ(world.log().Count("[sound] single stopped " + testing::ClipName(card->Clip)), 1u);
  world.RunFor(25.0);
  EXPECT_EQ(Lines(card), 3u) << "no more hints once touched";
}

// The centred card takes a finger's stroke: its cover comes back where the finger passes (a card flattened
// to no depth could not map the touch back onto its surface).
TEST_F(Task8Test, AFingerDraggedOverTheCentredCardBringsItsCoverBack) {
  OpenAndStart();
  auto* card = Card(0);
  WaitStarted(card);
  const engine::Vec2 centre = CentreOf(card->sceneObject());
  std::vector<engine::Vec2> path;
  for (int i = 0; i <= 10; ++i) path.push_back(centre + engine::Vec2(-150.0f + 30.0f * i, 0.0f));
  input.Drag(path, 10);
  world.Step(12);
  EXPECT_LT(card->Progress(), 0.95f);
  EXPECT_GT(card->Progress(), 0.3f) << "one stroke is not the whole number";
  EXPECT_FALSE(card->Hand->activeSelf()) << "the stroke cut the demonstration";
}

TEST_F(Task8Test, AnEmptyCardListGoesStraightToTheEndLine) {
  Open8();
  Page8()->CardCtls.clear();
  world.RunFor(4.2);
  TapChurn(5);
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task8End) > 0; }, 1.0), 0.0);
  ASSERT_TRUE(world.RunUntil([&] { return Recorded(); }, 5.0));
}

}  // namespace
}  // namespace orvo::tractor
