// Task 13 on the shipped page and its graph of seven points, on the test clock (every line 2 s, every
// running, tussle and pen sound 1 s): the lamb is cornered exactly when none of its neighbours is free of
// the dog; seeded chases end on free points only, one lamb turn per accepted tap, until the catch;
// refused taps change nothing; a cornered start is caught at once, and the ending runs its timings to the
// record and task 14.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/tractor/task13/Task13GamePage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

constexpr double kLine = 2.0;
constexpr double kSound = 1.0;
constexpr double kRun = Task13GameController::kRunSeconds;

class Task13Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    for (const char* clip : {Constants::Task13Opening, Constants::Task13Prompt, Constants::Task13GateClosing,
                             Constants::Task13Praise, Constants::Task13Bark})
      ClipLasts(clip, kLine);
    for (const char* clip : {Constants::Task13DogRunning, Constants::Task13LambRunning, Constants::Task13Tussle,
                             Constants::Task13IntoThePen})
      ClipLasts(clip, kSound);
  }
  // The random state is set before the page opens, so the start points and the lamb's draws repeat
  // from run to run for the same seed.
  void Open13(uint64_t seed = 1) {
    engine::Random::InitState(seed);
    GoTo(13);
    ASSERT_NE(Game(), nullptr);
    opened = Now();
  }
  Task13GamePage* Page13() const { return Page<Task13GamePage>(); }
  // Null while page 13 is not open, which lets Open13 assert on the controller. The other helpers
  // dereference it and need the page to be open.
  Task13GameController* Game() const { return Page13() == nullptr ? nullptr : Page13()->GameControl; }
  Dog* TheDog() const { return Game()->Dog.get(); }
  Sheep* TheLamb() const { return Game()->Sheep.get(); }
  // An unknown name is reported as a test failure along with the null result, so a renamed point
  // shows up by name in the output.
  Task13GamePoint* Point(const std::string& name) const {
    for (const auto& button : Game()->PointBtns) {
      auto* point = button->GetComponent<Task13GamePoint>();
      if (point->PointName == name) return point;
    }
    ADD_FAILURE() << "no point " << name;
    return nullptr;
  }
  // One letter per point: "ABF" gives the points A, B and F in that order, and an empty string
  // gives an empty list.
  Task13Points Points(const std::string& names) const {
    Task13Points out;
    for (char c : names) out.emplace_back(Point(std::string(1, c)));
    return out;
  }
  static std::string Name(const Task13GamePoint* point) { return point == nullptr ? "-" : point->PointName; }
  // Taps the point and returns whether it was taken.
  bool TapPoint(const Task13GamePoint* point) {
    // The refusal text contains the text logged for a move, so a refused tap raises both counts
    // and leaves their difference unchanged. Only an accepted tap raises the difference.
    const size_t taken = world.log().Count("移动") - world.log().Count("此时不能移动");
    Tap(point->sceneObject());
    return world.log().Count("移动") - world.log().Count("此时不能移动") > taken;
  }
  size_t Refused() { return world.log().Count("此时不能移动"); }
  // The running sound stands in for the lamb's turns: a rise of one means that one turn has begun.
  size_t LambRuns() { return world.log().Count("[sound] multiple " + testing::ClipName(Constants::Task13LambRunning)); }
  bool Near(const engine::SceneObject* object, const Task13GamePoint* point) const {
    const auto a = object->transform().position(), b = point->Position();
    // Half a unit of slack on each axis absorbs the rounding left at the end of a run, while
    // staying too small to confuse two points of the graph.
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
  }
  // Waits for the dog's turn (the end of the prompt, or of a lamb turn).
  void AwaitDogTurn(double timeout) {
    ASSERT_TRUE(world.RunUntil([&] { return TheDog()->CanMove; }, timeout)) << world.log().Joined();
  }
  // Upper bound from opening the page to the dog's first turn: the opening, both animals'
  // appearance, the lamb's first run and the prompt, with pauses and half a second of slack. The
  // fixed parts come to 7.5 s; two kShowSeconds and one kRunSeconds are added.
  double FirstDogTurn() const { return kLine + 1 + Task13Animal::kShowSeconds + 1 + Task13Animal::kShowSeconds + kRun + 1 + kLine + 0.5; }

  double opened = 0;
};

// Steps between two points over the neighbour lists.
int Distance(const Task13GamePoint* from, const Task13GamePoint* to) {
  std::map<const Task13GamePoint*, int> seen{{from, 0}};
  std::deque<const Task13GamePoint*> queue{from};
  while (!queue.empty()) {
    const auto* p = queue.front();
    queue.pop_front();
    if (p == to) return seen[p];
    for (const auto& next : p->CanMovePoint) {
      if (seen.emplace(next.get(), seen[p] + 1).second) queue.push_back(next.get());
    }
  }
  // No way through. The value is larger than any path among seven points, yet below the chase's
  // starting best of 1000, so such a step could still be picked if there were nothing better.
  return 100;
}

TEST_F(Task13Test, TheLambIsCaughtExactlyWhenNoNeighbourIsFreeOfTheDog) {
  Open13();
  struct Case {
    const char* lamb;
    const char* dog;
    // No value keeps the shipped list, while an empty string means a point with no neighbours at
    // all. The list replaced is that of point A, so this is of use only in rows where the lamb
    // stands on A.
    std::optional<std::string> lambNeighbours;  // replaces the lamb point's list
    bool cornered;
    std::string free;  // the lamb's free neighbours
  };
  const Case cases[] = {
      {"A", "B", std::nullopt, true, ""},    // the dog's point and one in its reach
      {"A", "C", std::nullopt, false, "E"},  // one neighbour free
      {"E", "D", std::nullopt, false, "ABF"},
      {"B", "B", std::nullopt, true, ""},  // the dog on the lamb's point: its neighbours are the dog's reach
      {"A", "D", "D", true, ""},           // only the dog's point
      {"A", "D", "", true, ""},            // no neighbours: caught where it stands
  };
  auto* dog = TheDog();
  auto* lamb = TheLamb();
  // A copy, since the loop overwrites the list. Each row starts again from this copy unless it
  // brings its own neighbours.
  const Task13Points original = Point("A")->CanMovePoint;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lamb) + " " + c.dog);
    Point("A")->CanMovePoint = c.lambNeighbours ? Points(*c.lambNeighbours) : original;
    // Both animals are put on their points directly, without a run, so the rule is tested apart
    // from animation and turn order.
    lamb->CurrentPoint = engine::Ref<Task13GamePoint>(Point(c.lamb));
    dog->CurrentPoint = engine::Ref<Task13GamePoint>(Point(c.dog));
    // Worked out after the dog is placed, because it depends on the dog's point. The same list
    // then goes to the end check and to the draw, which must agree: cornered exactly when there is
    // nothing to draw.
    const Task13Points reach = Game()->GetDogCanMovePoint();
    EXPECT_EQ(lamb->IsGameEnd(reach), c.cornered);
    std::set<std::string> drawn;
    const size_t errors = world.log().Count("drawn from an empty list");
    // Enough draws to see each free neighbour. With three of them drawn evenly, the chance of
    // missing one in 40 tries is below one in a million, and the fixed seed makes the result
    // repeat.
    for (int i = 0; i < 40; ++i) drawn.insert(Name(lamb->RandomNotDogPath(reach)));
    if (c.free.empty()) {
      // Name turns a null point into "-", so forty empty draws collapse into this single entry.
      EXPECT_EQ(drawn, std::set<std::string>{"-"}) << "nothing to draw";
      EXPECT_GT(world.log().Count("drawn from an empty list"), errors) << "logged";
    } else {
      std::set<std::string> expected;
      for (char p : c.free) expected.insert(std::string(1, p));
      EXPECT_EQ(drawn, expected) << "every free neighbour is drawn, nothing else";
    }
  }
  Point("A")->CanMovePoint = original;
}

// Joins the page fixture with a seed parameter, so the same chase runs from several starts.
class Task13ChaseTest : public Task13Test, public ::testing::WithParamInterface<uint64_t> {};

// The dog closes in: a step that corners the lamb when there is one, else one toward it.
TEST_P(Task13ChaseTest, EveryLambTurnEndsOnAFreePointAndTheCatchLeadsToTheRecordAndTask14) {
  Open13(GetParam());
  AwaitDogTurn(FirstDogTurn());
  auto* dog = TheDog();
  auto* lamb = TheLamb();
  EXPECT_EQ(Started(Constants::Task13Prompt), 1u);
  // The lamb has already made its first escape before the dog may move, so the count starts from
  // one and not from zero.
  EXPECT_EQ(LambRuns(), 1u);
  const Task13GamePoint* lambBefore = nullptr;
  int moves = 0;
  // The bound keeps a chase that never ends from hanging the test; the assertion after the loop
  // then reports it.
  for (int round = 0; round < 20 && !Game()->GetGameEnd(); ++round, ++moves) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(dog->CanMove);
    // Held by value, so moving the dog about in the search below does not change the list being
    // walked.
    const Task13Points reach = Game()->GetDogCanMovePoint();
    // Where the lamb stands after its turn: free of the dog, a step from where it was.
    EXPECT_NE(lamb->CurrentPoint.get(), dog->CurrentPoint.get());
    for (const auto& p : reach) EXPECT_NE(p.get(), lamb->CurrentPoint.get()) << Name(p.get()) << " is in the dog's reach";
    // In the first round there is no earlier point to compare with. From then on the lamb must
    // have moved along one edge of the graph.
    if (lambBefore != nullptr) {
      EXPECT_TRUE(lambBefore->Reaches(lamb->CurrentPoint.get()));
    }
    EXPECT_TRUE(Near(lamb->sceneObject(), lamb->CurrentPoint.get()));
    lambBefore = lamb->CurrentPoint.get();

    Task13GamePoint* step = nullptr;
    int best = 1000;
    for (const auto& p : reach) {
      auto* keep = dog->CurrentPoint.get();
      // Tries the step by placing the dog on it for a moment, asking whether the lamb would be
      // cornered, and putting the dog back. Without the restore the later taps would be judged
      // from the wrong point.
      dog->CurrentPoint = p;
      const bool corners = lamb->IsGameEnd(Game()->GetDogCanMovePoint());
      dog->CurrentPoint = engine::Ref<Task13GamePoint>(keep);
      // A cornering step scores -1 and so beats any distance. Otherwise the step nearest the lamb
      // wins: a point two edges away scores 2 and loses to one at 1. Equal scores keep the first
      // found.
      const int score = corners ? -1 : Distance(p.get(), lamb->CurrentPoint.get());
      if (score < best) {
        best = score;
        step = p.get();
      }
    }
    ASSERT_NE(step, nullptr);
    const size_t runs = LambRuns();
    ASSERT_TRUE(TapPoint(step));
    EXPECT_FALSE(dog->CanMove) << "locked from the accepted tap";
    // Stops as soon as the lamb's answer begins, when the dog must have finished its own run and
    // stand on the tapped point.
    ASSERT_TRUE(world.RunUntil([&] { return LambRuns() > runs || Game()->GetGameEnd(); }, kRun + 2 + 1.5));
    EXPECT_EQ(dog->CurrentPoint.get(), step);
    EXPECT_TRUE(Near(dog->sceneObject(), step));
    ASSERT_TRUE(world.RunUntil([&] { return dog->CanMove || Game()->GetGameEnd(); }, kRun + 2 + 0.5));
    // This holds for the catching turn as well: the cornered lamb still makes its run before the
    // end.
    EXPECT_EQ(LambRuns(), runs + 1) << "one lamb turn per accepted tap";
  }
  ASSERT_TRUE(Game()->GetGameEnd()) << "caught within 20 steps";
  EXPECT_GE(moves, 1) << "no start corners the lamb";
  EXPECT_EQ(dog->CurrentPoint.get(), lamb->CurrentPoint.get()) << "the dog follows the lamb onto its point";
  // The last run may end within the dog's reach, so only the single step is checked here. Staying
  // put is allowed too, for a lamb with nowhere to go.
  EXPECT_TRUE(lambBefore == nullptr || lambBefore->Reaches(lamb->CurrentPoint.get()) || lambBefore == lamb->CurrentPoint.get());
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Count("结束,播放打斗动画") == 1; }, 0.5));
  const size_t saves = Saves();
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 14; }, 3 + 2 + 1 + 3 * kLine + 0.2 + 1.0)) << world.log().Joined();
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_EQ(world.log().Count("开始游戏"), 1u);
}

// Each seed runs the whole chase on a page of its own.
INSTANTIATE_TEST_SUITE_P(Seeds, Task13ChaseTest, ::testing::Values(1u, 2u, 3u));

TEST_F(Task13Test, TapsOutOfTurnOnTheDogsPointOrOutOfReachAreRefusedAndATapDuringTheRunIsToo) {
  Open13(4);
  auto* dog = TheDog();
  // During the opening, before anyone stands on the graph.
  world.RunFor(1.0);
  size_t refused = Refused();
  EXPECT_FALSE(TapPoint(Point("F")));
  EXPECT_EQ(Refused(), refused + 1);
  // During the prompt after the lamb's first escape.
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task13Prompt) == 1; }, FirstDogTurn()));
  // The tapped point is a neighbour of the dog's, so the only ground for refusal is that the
  // prompt is still playing.
  EXPECT_FALSE(TapPoint(dog->CurrentPoint->CanMovePoint.front().get()));
  AwaitDogTurn(kLine + 0.5);
  // The layout is checked here because both animals stand on the graph and the in-game overlay
  // lies over it. Each finding becomes a failure of its own.
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *engine::SceneObject::Find("GameFramework/UIRoot")), nullptr);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*engine::SceneObject::Find("GameFramework/UIRoot")))
    ADD_FAILURE() << finding;

  auto* start = dog->CurrentPoint.get();
  EXPECT_FALSE(TapPoint(start)) << "the dog's own point";
  // Any point that is neither the dog's own nor next to it will do; the loop keeps the last one
  // found.
  Task13GamePoint* far = nullptr;
  for (const auto& button : Game()->PointBtns) {
    auto* p = button->GetComponent<Task13GamePoint>();
    if (p != start && !start->Reaches(p)) far = p;
  }
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(TapPoint(far)) << "out of reach";
  EXPECT_EQ(dog->CurrentPoint.get(), start);
  EXPECT_TRUE(dog->CanMove) << "a refused tap changes nothing";
  EXPECT_TRUE(Near(dog->sceneObject(), start));

  const size_t runs = LambRuns();
  // The two ends of the neighbour list give different targets when the dog's point has more than
  // one neighbour, so the final position shows which tap was obeyed.
  auto* first = start->CanMovePoint.front().get();
  auto* second = start->CanMovePoint.back().get();
  ASSERT_TRUE(TapPoint(first));
  world.RunFor(0.5);
  EXPECT_FALSE(TapPoint(second)) << "a tap during the run";
  ASSERT_TRUE(world.RunUntil([&] { return LambRuns() > runs; }, kRun + 2 + 0.5));
  EXPECT_EQ(dog->CurrentPoint.get(), first);
  EXPECT_TRUE(Near(dog->sceneObject(), first)) << "the first tap's run, not the second's";
  // The lamb's turn.
  EXPECT_FALSE(TapPoint(dog->CurrentPoint->CanMovePoint.front().get()));
  // Long enough for the lamb's turn to finish and for further runs to begin, so a second turn set
  // off by the refused taps would show in the count.
  world.RunFor(kRun + 1 + 3 * kRun);
  EXPECT_EQ(LambRuns(), runs + 1) << "one turn of the lamb";
}

TEST_F(Task13Test, ACorneredStartIsCaughtAtOnceAndTheEndingTussleRunsHomeAndClosesTheGate) {
  Open13();
  auto* dog = TheDog();
  auto* lamb = TheLamb();
  // With one entry in each list the random start can fall only on B for the dog and A for the
  // lamb, a pair the rule test above shows to be cornered. The lists must be replaced before the
  // start points are drawn.
  dog->DogRandomPoint = Points("B");
  lamb->SheepRandomPoint = Points("A");
  auto* dadou = Game()->DaDouSkeleton->sceneObject();
  // The tussle figure becoming active marks the catch. Its time is the starting point for the
  // length checked below.
  ASSERT_TRUE(world.RunUntil([&] { return dadou->activeSelf(); }, FirstDogTurn() + 2 * kRun));
  const double tussle = Now();
  EXPECT_EQ(Started(Constants::Task13Prompt), 0u) << "the first turn was the catch";
  EXPECT_FALSE(dog->CanMove);
  EXPECT_EQ(dog->CurrentPoint.get(), lamb->CurrentPoint.get());
  // Even a cornered lamb runs: each neighbour of A is within the dog's reach, so it goes to one of
  // them and the dog follows it there.
  EXPECT_TRUE(Point("A")->Reaches(lamb->CurrentPoint.get())) << "the lamb ran to a neighbour";
  // Both animals are made fully transparent while the tussle figure plays in their place, and come
  // back when it ends.
  EXPECT_EQ(dog->Group->alpha, 0.0f);
  EXPECT_EQ(lamb->Group->alpha, 0.0f);
  EXPECT_TRUE(Near(dadou, dog->CurrentPoint.get()));
  EXPECT_FALSE(TapPoint(dog->CurrentPoint->CanMovePoint.front().get())) << "after the catch";

  ASSERT_TRUE(world.RunUntil([&] { return !dadou->activeSelf(); }, Task13GamePage::kTussleSeconds + 0.5));
  EXPECT_NEAR(Now() - tussle, Task13GamePage::kTussleSeconds, 0.1);
  EXPECT_EQ(dog->Group->alpha, 1.0f);
  EXPECT_EQ(lamb->Group->alpha, 1.0f);
  // Starting point for the run home: the lamb is due after kRun, the dog half a second later, and
  // the gate closes one second after the dog.
  const double home = Now();
  auto* dogEnd = Game()->DogEndPoint.get();
  auto* lambEnd = Game()->SheepEndPoint.get();
  // Like Near, but between two scene objects, since the end points are not points of the graph.
  auto at = [](const engine::SceneObject* a, const engine::SceneObject* b) {
    const auto p = a->transform().position(), q = b->transform().position();
    return std::abs(p.x - q.x) < 0.5f && std::abs(p.y - q.y) < 0.5f;
  };
  ASSERT_TRUE(world.RunUntil([&] { return at(lamb->sceneObject(), lambEnd); }, 2.5));
  EXPECT_NEAR(Now() - home, kRun, 0.1);
  ASSERT_TRUE(world.RunUntil([&] { return at(dog->sceneObject(), dogEnd); }, 1.0));
  EXPECT_NEAR(Now() - home, 0.5 + kRun, 0.1) << "the dog half a second behind";
  // The gate must still be open when the dog arrives; the open and closed pictures change over a
  // second later.
  EXPECT_TRUE(Page13()->GetNodeActive("mOpen"));
  ASSERT_TRUE(world.RunUntil([&] { return Page13()->GetNodeActive("mClose"); }, 1.5));
  EXPECT_NEAR(Now() - home, 0.5 + kRun + 1.0, 0.1);
  EXPECT_FALSE(Page13()->GetNodeActive("mOpen"));
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task13GateClosing) == 1; }, 0.1));
  // The sounds are timed from the gate's own line: the praise is due after 2 s, and the bark after
  // two lines and a 0.2 s gap, at 4.2 s.
  const double gate = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task13Praise) == 1; }, kLine + 0.5), 0.0);
  EXPECT_NEAR(Now() - gate, kLine, 0.1);
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task13Bark) == 1; }, kLine + 0.5), 0.0);
  EXPECT_NEAR(Now() - gate, 2 * kLine + 0.2, 0.1);
  const size_t saves = Saves();
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 14; }, kLine + 0.5));
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_NE(RecordFile().find("13"), std::string::npos);
}

}  // namespace
}  // namespace orvo::tractor
