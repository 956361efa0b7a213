// Act 8 on the shipped content: the queue counted from left to right, people dragged into the queue's
// place and confirmed (three is right), then three of the four sums completed with number cards.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act8/Task8Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// Plays act 8 in its fixed order: UntilGameOne waits out the counted queue, AddPeople and Confirm
// answer the first game, and UntilGameTwo builds on them to reach the sums. From there Shown,
// UntilCards, DropCard and Complete work on the sum that is on screen. A failed ASSERT inside a
// helper ends that helper alone, and the calling test goes on with its next line.
class Act8Test : public testing::BusVisit {
 protected:
  Task8Page* Act() const { return Page<Task8Page>(); }
  Task8Game1ResponseItem* Place() const {
    return Node(Act(), "mGScene/mGameScene/mPlayerAre")->GetComponent<Task8Game1ResponseItem>();
  }
  Task8Game1DragItem* Walker(int i) const {
    return Node(Act(), "mGScene/mGameScene/mDragPlayer/Walker" + std::to_string(i))->GetComponent<Task8Game1DragItem>();
  }
  int MarksShown() const {
    int n = 0;
    for (const auto& mark : Act()->PlayerCtrl->SortObj) n += mark->activeSelf() ? 1 : 0;
    return n;
  }
  int FiguresShown() const {
    int n = 0;
    for (const auto& figure : Place()->Players) n += figure->activeSelf() ? 1 : 0;
    return n;
  }
  bool CountShown() const { return Place()->PlayerCount->sceneObject()->activeSelf(); }

  void UntilGameOne() {
    EnterAndOpen(8, 7);
    // A walker that can be dragged marks the start of the first game. The long limit has to cover
    // the counting and the narration before it.
    ASSERT_TRUE(world.RunUntil([&] { return Walker(1)->Draggable(); }, 60.0)) << world.log().Joined();
  }
  void AddPeople(int n) {
    // Goes round the four walkers: the fifth person is 1 + 4 % 4 = 1, so Walker1 is dragged again.
    // This needs a walker to be back in the row and free after each drop.
    for (int i = 0; i < n; ++i) DragAlong(ScreenOf(*Walker(1 + i % 4)->sceneObject()), {ScreenOf(*Place()->sceneObject())});
  }
  void Confirm() { Tap(Place()->ConfirmBtn->sceneObject()); }
  // Game 1 won; game 2 shows its first sum and takes cards.
  void UntilGameTwo() {
    UntilGameOne();
    // Three is the number that wins; with another number Confirm would give a hint, empty the
    // place, and the sums would not come.
    AddPeople(3);
    Confirm();
    ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mSuanShu"); }, 10.0));
  }
  // Searches the sums drawn for this play, not the whole pool in ShuControls. Returns null when
  // none of them is active, as after the last one.
  Task8SuanShuControl* Shown() const {
    for (const auto& sum : Act()->Game2Panel->RandomShuControls)
      if (sum && sum->sceneObject()->activeSelf()) return sum.get();
    return nullptr;
  }
  void UntilCards(Task8SuanShuControl* sum) {
    // Waits for the cards as well as the sum, since a card dropped before it accepts drags would
    // be lost and the test would fail later, far from the cause.
    ASSERT_TRUE(world.RunUntil([&] { return Shown() == sum && sum->Game2DragItems.front()->Draggable(); }, 10.0));
  }
  void DropCard(Task8Game2DragItem* card, Task8Game2ResponseItem* gap) {
    DragAlong(ScreenOf(*card->sceneObject()), {ScreenOf(*gap->sceneObject())});
  }
  // Each card onto the first gap it fits that is still empty, waiting for it to go.
  void Complete(Task8SuanShuControl* sum) {
    for (const auto& card : sum->Game2DragItems) {
      // Skipping placed cards lets this finish a sum that a test has already begun.
      if (card->IsSucc) continue;
      Task8Game2ResponseItem* gap = nullptr;
      // Cards with equal numbers share their gaps, so a filled gap must be passed over. With the
      // numbers 2, 2 and 4, the first 2 takes one gap, and the second 2 finds it filled and gets
      // the other.
      for (const auto& fit : card->Posobjs)
        if (!fit->isShow && gap == nullptr) gap = fit.get();
      ASSERT_NE(gap, nullptr);
      DropCard(card.get(), gap);
      // The gap counts as filled at the drop, the card itself only later. After this wait on the
      // last card, the whole sum is done when the method returns.
      ASSERT_TRUE(world.RunUntil([&] { return card->IsSucc; }, 2.0));
    }
  }
};

TEST_F(Act8Test, TheQueueIsCountedFromLeftToRightWithAMarkForEachNumberSpoken) {
  EnterAndOpen(8, 7);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(world.RunUntil([&] { return Single(Task8Page::CountingClip(i)) == 1; }, 20.0)) << world.log().Joined();
    // Checked at the moment the number is first heard: for i = 2 the third number has been spoken
    // and two marks are up. The third must follow within 1.5 s, so a mark that comes early fails
    // here and a late one below.
    EXPECT_EQ(MarksShown(), i) << "the mark comes after its number";
    ASSERT_TRUE(world.RunUntil([&] { return MarksShown() == i + 1; }, 1.5));
  }
  EXPECT_EQ(Single(C::Task8FromLeft), 1u);
  EXPECT_TRUE(Act()->GetNodeActive("mDir"));
  ASSERT_TRUE(world.RunUntil([&] { return Walker(1)->Draggable(); }, 20.0));
  EXPECT_EQ(MarksShown(), 0);
  for (const char* gone : {"mBG", "mDir", "mDefaultCab"}) EXPECT_FALSE(Act()->GetNodeActive(gone)) << gone;
  EXPECT_EQ(Single(C::Task8Fifth), 1u);
  EXPECT_EQ(Single(C::Task8ThreeMore), 1u);
}

TEST_F(Act8Test, ConfirmingWithOtherThanThreePeopleHintsAndEmptiesThePlaceAndThreeEndsTheGame) {
  UntilGameOne();
  size_t hints = 0;
  // Zero is among them because confirming an empty place is a wrong answer too. Four and five
  // cover both ways of showing the people, as four figures or as one figure with a count.
  for (int people : {0, 1, 2, 4, 5}) {
    SCOPED_TRACE(people);
    AddPeople(people);
    ASSERT_EQ(Place()->ShowCount, people);
    // Read anew in each pass, after the people have joined, because the count grows over the whole
    // visit and only the difference made by Confirm matters.
    hints = Single(C::CommonZaiXCiangXiangBa);
    Confirm();
    EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
    EXPECT_EQ(Place()->ShowCount, 0);
    EXPECT_EQ(FiguresShown(), 0);
    EXPECT_FALSE(CountShown());
    EXPECT_FALSE(Act()->Game1Panel->IsSucc());
    EXPECT_TRUE(Place()->ConfirmBtn->sceneObject()->activeSelf());
  }
  AddPeople(3);
  EXPECT_EQ(FiguresShown(), 3);
  const size_t praised = Single(C::CommonTaiBangLa);
  Confirm();
  EXPECT_EQ(Single(C::CommonTaiBangLa), praised + 1);
  EXPECT_TRUE(Act()->Game1Panel->IsSucc());
  EXPECT_FALSE(Place()->ConfirmBtn->sceneObject()->activeSelf());
  // Nobody can be dragged any more.
  const engine::Vec2 home = Walker(2)->m_rt->anchoredPosition();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Walker(i)->Draggable()) << i;
  // Sent by hand instead of with DragAlong, so that the position can be read while the finger is
  // still down. A walker that followed the finger and jumped back on release would pass a check
  // made after the drag.
  input.Press(ScreenOf(*Walker(2)->sceneObject()));
  for (int f = 1; f <= 3; ++f) input.Move(ScreenOf(*Walker(2)->sceneObject()) + engine::Vec2(0, 100.0f * f));
  world.Step(4);
  EXPECT_EQ(Walker(2)->m_rt->anchoredPosition(), home);
  // Let go over the place itself: had the drag begun after all, this would add a fourth person.
  input.Release(ScreenOf(*Place()->sceneObject()));
  world.Step(2);
  EXPECT_EQ(Place()->ShowCount, 3);
  // 1.2 s after the confirmation the people go and the sums come.
  world.RunFor(0.6);
  EXPECT_TRUE(Act()->GetNodeActive("mDragPlayer"));
  // The steps run since Confirm count towards the delay as well, so adding or removing steps above
  // moves both of these checks.
  world.RunFor(0.4);
  EXPECT_FALSE(Act()->GetNodeActive("mDragPlayer"));
  EXPECT_TRUE(Act()->GetNodeActive("mSuanShu"));
}

TEST_F(Act8Test, MorePeopleThanFiguresShowOneFigureAndTheCountAndADropOffThePlaceAddsNone) {
  UntilGameOne();
  for (int people = 1; people <= 5; ++people) {
    SCOPED_TRACE(people);
    // AddPeople(1) starts at Walker1 in each pass, so one walker joins five times. Nobody confirms
    // in between, and the place adds up from 1 to 5.
    AddPeople(1);
    // Figures run 1, 2, 3, 4 and fall back to 1 with the fifth person, when the label "x5" takes
    // over the counting.
    EXPECT_EQ(FiguresShown(), people <= 4 ? people : 1);
    EXPECT_EQ(CountShown(), people > 4);
    EXPECT_EQ(Single(C::CommonSucc), static_cast<size_t>(people)) << "each joining person is praised";
  }
  EXPECT_EQ(Place()->PlayerCount->text, "x5");
  const engine::Vec2 home = Walker(3)->m_rt->anchoredPosition();
  const size_t hints = Single(C::CommonZaiXCiangXiangBa);
  // Ends 180 above its start, outside the place. Unlike a stray drop in act 6, this one is
  // answered with a hint.
  DragAlong(ScreenOf(*Walker(3)->sceneObject()), {ScreenOf(*Walker(3)->sceneObject()) + engine::Vec2(0, 180)});
  EXPECT_EQ(Place()->ShowCount, 5);
  EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
  EXPECT_EQ(Walker(3)->m_rt->anchoredPosition(), home) << "back in the row";
}

// Plays the whole second game once per seed, because the sums and their order are drawn at random;
// a fixed seed makes a failing draw repeatable.
class Act8Seeds : public Act8Test, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(Act8Seeds, GameTwoAsksThreeDifferentSumsEachEndingOnlyWhenEveryCardIsPlaced) {
  // Has to come before UntilGameTwo, since the draw takes place when the panel of sums first
  // shows.
  engine::Random::InitState(GetParam());
  UntilGameTwo();
  const auto drawn = Act()->Game2Panel->RandomShuControls;
  ASSERT_EQ(drawn.size(), 3u);
  // Holds addresses, so a sum drawn twice would be counted once and the size would drop below 3.
  std::set<const void*> distinct;
  for (const auto& sum : drawn) distinct.insert(sum.get());
  EXPECT_EQ(distinct.size(), 3u);
  for (const auto& held : drawn) {
    Task8SuanShuControl* sum = held.get();
    SCOPED_TRACE(sum->sceneObject()->name());
    UntilCards(sum);
    EXPECT_EQ(FiguresShown(), sum->ShowPlayerCount) << "the queue shows the sum's people";
    // A card on a gap it does not fit: the hint, back into its row, the gap still empty.
    Task8Game2DragItem* first = sum->Game2DragItems.front().get();
    // The step below needs a first card that does not fit the last gap, and new sums must keep to
    // this. With 2, 2 and 4, the first card is a 2 and the last gap takes the 4.
    Task8Game2ResponseItem* result = sum->ResponseItem.back().get();
    const engine::Vec2 row = first->m_rt->anchoredPosition();
    const size_t hints = Single(C::CommonZaiXCiangXiangBa);
    DropCard(first, result);
    EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
    EXPECT_FALSE(result->isShow);
    EXPECT_EQ(first->m_rt->anchoredPosition(), row);
    // A fitting card fills its gap and goes half a second later.
    Task8Game2ResponseItem* gap = first->Posobjs.front().get();
    DropCard(first, gap);
    EXPECT_TRUE(gap->isShow);
    EXPECT_TRUE(gap->NumTxt->activeSelf());
    // 0.35 s and then 0.55 s after the drop lie on either side of the half second that the card
    // stays.
    world.RunFor(0.35);
    EXPECT_TRUE(first->sceneObject()->activeSelf());
    world.RunFor(0.2);
    EXPECT_FALSE(first->sceneObject()->activeSelf());
    EXPECT_TRUE(first->IsSucc);
    // Gives the sum time to close by mistake after one card. Complete then places the others and
    // skips this one.
    world.RunFor(1.0);
    EXPECT_EQ(Shown(), sum) << "the sum waits for its other cards";
    Complete(sum);
  }
  ASSERT_TRUE(world.RunUntil([&] { return Act()->Game2Panel->IsSucc(); }, 3.0));
  EXPECT_EQ(Shown(), nullptr);
  // The praise (3 s), then act 8 is recorded and act 9 is next.
  world.RunFor(2.8);
  // At 2.8 s the praise of 3 s is still running, and at 3.2 s it is over, so the step to act 9
  // must fall between the two checks.
  EXPECT_EQ(Nav()->CurrentProcedure, 8);
  world.RunFor(0.4);
  EXPECT_EQ(Nav()->CurrentProcedure, 9);
  EXPECT_NE(RecordFile().find(R"({"SceneID":8,"Finished":true})"), std::string::npos);
}
INSTANTIATE_TEST_SUITE_P(Seeds, Act8Seeds, ::testing::Values(1u, 7u, 2024u));

TEST_F(Act8Test, TwoEqualNumbersFillTheirTwoGapsOneCardEach) {
  UntilGameTwo();
  auto* panel = Act()->Game2Panel;
  Task8SuanShuControl* twoAndTwo = panel->ShuControls.at(1).get();
  // The test depends on this entry holding the same number twice, so it stops here if the content
  // is rearranged.
  ASSERT_EQ(twoAndTwo->CorrectList, (std::vector<int>{2, 2, 4}));
  // This play asks that sum first.
  panel->RandomShuControls = {panel->ShuControls.at(1), panel->ShuControls.at(0), panel->ShuControls.at(2)};
  // Also shows that the panel follows the replaced list, since it waits until this very sum is on
  // screen.
  UntilCards(twoAndTwo);
  Task8Game2DragItem* a = twoAndTwo->Game2DragItems.at(0).get();
  Task8Game2DragItem* b = twoAndTwo->Game2DragItems.at(1).get();
  Task8Game2ResponseItem* left = twoAndTwo->ResponseItem.at(0).get();
  Task8Game2ResponseItem* centre = twoAndTwo->ResponseItem.at(1).get();
  DropCard(a, left);
  ASSERT_TRUE(left->isShow);
  // Quickly, before it goes, the same card onto the other gap of its number: it is placed already.
  ASSERT_TRUE(a->sceneObject()->activeSelf());
  const engine::Vec2 from = ScreenOf(*a->sceneObject());
  const engine::Vec2 to = ScreenOf(*centre->sceneObject());
  input.Press(from);
  // Each move covers a quarter of the way, so f = 4 is already on the gap. The drag is kept short
  // because the placed card stays for just half a second.
  for (int f = 1; f <= 4; ++f) input.Move(from + (to - from) * (static_cast<float>(f) / 4.0f));
  input.Move(to);
  input.Release(to);
  world.Step(8);
  EXPECT_FALSE(centre->isShow) << "one card fills one gap";
  const size_t hints = Single(C::CommonZaiXCiangXiangBa);
  DropCard(b, left);
  EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1) << "a gap already filled takes no second card";
  EXPECT_FALSE(b->IsSucc);
  // Longer than the half second after which a placed card counts as done, so a refused card that
  // was completed late would show up here.
  world.RunFor(0.6);
  EXPECT_FALSE(b->IsSucc);
  DropCard(b, centre);
  EXPECT_TRUE(centre->isShow);
}

TEST_F(Act8Test, PlayEffPlaysThePartWhereTheNumberStands) {
  UntilGameOne();
  const auto& sums = Act()->Game2Panel->ShuControls;
  // Gives one digit each for left, centre and right, so "010" means that the centre alone is
  // playing. The first animator of each group stands for its group.
  auto playing = [](Task8SuanShuControl* sum) {
    std::string parts;
    for (auto* group : {&sum->Lefts, &sum->Centers, &sum->Rights}) parts += group->front()->GetBool("Play") ? "1" : "0";
    return parts;
  };
  struct Row {
    size_t sum;
    int value;
    std::vector<size_t> shown;  // gaps already showing their numbers
    const char* parts;          // left, centre, right playing
  };
  // In sum 0 the 1 stands on the left and the 3 in the centre, while 4 and 9 play none of the
  // three. Sum 1 has 2 on both sides: with no gap filled the left plays, with gap 0 filled the
  // centre does, and with both filled it is the left again.
  const Row rows[] = {{0, 1, {}, "100"}, {0, 3, {}, "010"}, {0, 4, {}, "000"}, {0, 9, {}, "000"},
                      {1, 2, {}, "100"}, {1, 2, {0}, "010"}, {1, 2, {0, 1}, "100"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.sum) + " " + std::to_string(row.value));
    Task8SuanShuControl* sum = sums.at(row.sum).get();
    // Gaps and animations are reset before each row; otherwise a gap filled or a part left playing
    // by the row before would change the result.
    for (const auto& gap : sum->ResponseItem) gap->isShow = false;
    for (size_t shown : row.shown) sum->ResponseItem.at(shown)->isShow = true;
    sum->StopAnim();
    sum->PlayEff(row.value);
    EXPECT_EQ(playing(sum), row.parts);
  }
}

TEST_F(Act8Test, FewerThanThreeSumsAreLoggedAndEndTheSecondGameSoTheActGoesOn) {
  UntilGameOne();
  // The sums are drawn when their panel first shows, after the first game.
  Act()->Game2Panel->ShuControls.resize(2);
  AddPeople(3);
  Confirm();
  // The second game reports success without a sum having been played. The act waits for that
  // report before it goes on, so a failed draw must not leave it unset.
  ASSERT_TRUE(world.RunUntil([&] { return Act()->Game2Panel->IsSucc(); }, 10.0)) << world.log().Joined();
  EXPECT_TRUE(world.log().Contains("List中至少需要有3个元素"));
  EXPECT_TRUE(Act()->Game2Panel->RandomShuControls.empty());
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 9; }, 5.0));
}

}  // namespace
}  // namespace orvo::bus
