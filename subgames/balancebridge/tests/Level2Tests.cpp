// The second level's balloon bridges on the shipped scene: taps that take balloons away, the warnings, a
// bridge that starts solved, the tap's layers; and the generator of the starting balloons on a scripted
// source, with its removal queries.
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/balancebridge/balloon/Level2Bridge.h"
#include "subgames/balancebridge/balloon/Level2BridgeGenAnimal.h"
#include "subgames/balancebridge/tests/ChainBridgeWorld.h"

namespace orvo::balancebridge {
namespace {

using testing::BalanceBridgeVisit;
using testing::Kind;
using State = BalanceBridgeElementState;

// Builds on the chain bridge fixture for its pointer, warning and sound helpers, and adds the same
// kind of handles for the balloon bridges, whose classes are different.
class BalloonBridges : public testing::ChainBridges {
 protected:
  // The first level is entered and then left through the scene's own level change. The extra
  // frames let the new bridges settle before a test replaces their balloons.
  void EnterLevel2() {
    Enter();
    Scene()->ChangeNextLevel();
    ASSERT_TRUE(WaitForMap(2));
    world.Step(3);
  }
  static Level2BridgeElement* Balloon(const std::string& id) {
    return Dox44::SElement::SceneElementManager::Instance().Resolve<Level2BridgeElement>(id);
  }
  static Level2BridgeIronChain& LeftOf(Level2BridgeElement& b) { return *b.ChainView()->LeftIronChain; }
  static Level2BridgeIronChain& RightOf(Level2BridgeElement& b) { return *b.ChainView()->RightIronChain; }
  // The order is that of the chain's children, which follows the list given to HangBalloons. The
  // tests rely on this when they pick a balloon by front or back.
  static std::vector<Level2AnimalOperation*> Pieces(Level2BridgeIronChain& chain) {
    std::vector<Level2AnimalOperation*> out;
    for (auto* child : chain.IronChain->object().children())
      if (auto* p = child->GetComponent<Level2AnimalOperation>()) out.push_back(p);
    return out;
  }
  // Replaces the randomly drawn balloons with known ones. The old ones go at once, so they are not
  // weighed with the new, and the time of 0 turns the beam without an animation.
  static void HangBalloons(Level2BridgeElement& b, const AnimalList& left, const AnimalList& right) {
    for (auto* chain : {&LeftOf(b), &RightOf(b)})
      for (auto* child : chain->IronChain->object().children()) engine::Object::DestroyImmediate(child);
    b.ChainView()->GenIronAnimal(left, right);
    b.UpdateBalanceBridge(0);
  }
  static float BeamAngle(Level2BridgeElement& b) {
    // Angles are read as 0 to 360, so a clockwise turn of 15 degrees arrives as 345 and is
    // returned as -15.
    float z = b.BeamView()->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  static bool StarsOn(Level2BridgeElement& b) {
    for (auto& control : b.BeamView()->SkeletonControls)
      if (!control || !control->object().activeSelf()) return false;
    return true;
  }
  // While this collider is active, the start point holds the car back.
  static bool PointUp(Level2BridgeElement& b) { return b.PointView()->mStartPointCollider->activeSelf(); }
  // The world position is turned into pixels once, at the call, so the balloon and the camera
  // should be still. The parameter hides the fixture's member of the same name, hence the use of
  // this.
  void TapAt(engine::Vec3 world) {
    injector.Tap(Screen(world));
    ASSERT_TRUE(this->world.RunUntil([&] { return injector.Idle(); }, 2.0));
    this->world.Step(2);
  }
};

// Pig and mouse against three chickens: a tap on a chicken, then on the mouse, solves the bridge while the
// car waits at the start point.
TEST_F(BalloonBridges, TwoTapsSolveTheBridgeTheCarWaitsAt) {
  EnterLevel2();
  auto* b = Balloon("Balloon1");
  ASSERT_NE(b, nullptr);
  HangBalloons(*b, {Kind::猪, Kind::老鼠}, {Kind::鸡, Kind::鸡, Kind::鸡});
  // Pig and mouse weigh 5, three chickens 6. Balloons lift, so the heavier side rises, and a
  // raised right end is a positive angle.
  EXPECT_FLOAT_EQ(BeamAngle(*b), 15.0f) << "the heavier right end is up, at once";
  auto* car = Car();
  car->MoveModel->SetInputEngine(-1);
  ASSERT_TRUE(world.RunUntil([&] { return car->MoveModel->IsBlocked && b->IsPlaying(); }, 15.0));
  car->MoveModel->SetInputEngine(0);
  world.RunFor(1.5);
  const size_t ok = Played("SucceedSound");
  // Leaves 5 against 4, so the beam has to swing from 15 to -15 degrees. The checks below find it
  // on its way after 0.2 seconds and arrived after 0.55.
  TapAt(Pieces(RightOf(*b)).front()->transform().position());
  EXPECT_EQ(b->PartModel->RightWeightList, (AnimalList{Kind::鸡, Kind::鸡}));
  EXPECT_EQ(Played("SucceedSound"), ok + 1);
  EXPECT_TRUE(b->GetController<Level2BridgeAnimalOperationController>()->mGlobalEffects->smoke->activeSelf());
  world.RunFor(0.2);
  EXPECT_GT(BeamAngle(*b), -14.9f) << "still turning";
  world.RunFor(0.35);
  EXPECT_NEAR(BeamAngle(*b), -15.0f, 0.01f) << "the heavier left end is up";
  // The last balloon on the left is the mouse. A pig against two chickens is 4 to 4 with different
  // sets, which solves the bridge.
  TapAt(Pieces(LeftOf(*b)).back()->transform().position());
  EXPECT_EQ(b->PartModel->LeftWeightList, AnimalList{Kind::猪});
  EXPECT_EQ(b->State(), State::Win);
  EXPECT_TRUE(StarsOn(*b));
  // Levelling takes about a second and the start point stays up for about another one. It is still
  // up after 1.85 seconds and gone after 2.15, and only then is the car free.
  world.RunFor(1.05);
  EXPECT_NEAR(BeamAngle(*b), 0.0f, 0.01f);
  EXPECT_TRUE(PointUp(*b));
  world.RunFor(0.8);
  EXPECT_TRUE(PointUp(*b)) << "a second of waiting after levelling";
  world.RunFor(0.3);
  EXPECT_FALSE(PointUp(*b));
  EXPECT_TRUE(b->PartModel->Complete);
  EXPECT_FALSE(car->MoveModel->IsBlocked);
}

// One tap on a known bridge and what follows from it. An empty warning means that none may be
// shown, and the angle is the one the beam comes to rest at.
struct TapCase {
  const char* name;
  AnimalList left, right;
  bool tapRight;  // the last balloon of that side
  std::string warning;
  float angle;
};
// GoogleTest finds this overload by its name and prints the case by its title instead of dumping
// its bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class BalloonTaps : public BalloonBridges, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BalloonTaps, ATapWeighsTheBridgeAgain) {
  const TapCase& c = GetParam();
  EnterLevel2();
  auto* b = Balloon("Balloon1");
  HangBalloons(*b, c.left, c.right);
  // Stands in for the car's arrival, as taps count only while the bridge is being played.
  b->SetPlayingState();
  auto& chain = c.tapRight ? RightOf(*b) : LeftOf(*b);
  TapAt(Pieces(chain).back()->transform().position());
  EXPECT_EQ(WarningShown(), c.warning);
  world.RunFor(1.2);
  EXPECT_NEAR(BeamAngle(*b), c.angle, 0.01f);
  // None of the cases solves the bridge, so it stays in play, the start point stays up and no
  // stars appear.
  EXPECT_EQ(b->State(), State::Playing);
  EXPECT_TRUE(PointUp(*b));
  EXPECT_FALSE(StarsOn(*b));
}

// The tap always takes the last balloon on the right here. A pig is left on each side, which
// balances but is the same set; then nothing on either side; then 3 against 4, which lifts the
// right end to 15; then 10 against 4, which lifts the left end to -15.
INSTANTIATE_TEST_SUITE_P(
    BalloonBridges, BalloonTaps,
    ::testing::Values(TapCase{"APigEachWarns", {Kind::猪}, {Kind::猪, Kind::鸡}, true, "桥的两边汽球要有区别哦。", 0},
                      TapCase{"NoneLeftWarns", {}, {Kind::鸡}, true, "汽球不能为空哦，请点刷新重新过桥。", 0},
                      TapCase{"TheLighterLeftGoesDown", {Kind::鸡, Kind::老鼠}, {Kind::猪, Kind::猪}, true, "", 15},
                      TapCase{"TheHeavierLeftGoesUp", {Kind::狮子, Kind::鸡}, {Kind::猪, Kind::鸡}, true, "", -15}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(BalloonBridges, TapsBeforeTheCarArrivesDoNothing) {
  EnterLevel2();
  auto* b = Balloon("Balloon1");
  HangBalloons(*b, {Kind::猪}, {Kind::鸡});
  // Without the car the bridge waits in Standby. The tap must neither remove the balloon nor play
  // the sound.
  ASSERT_EQ(b->State(), State::Standby);
  const size_t ok = Played("SucceedSound");
  TapAt(Pieces(LeftOf(*b)).front()->transform().position());
  EXPECT_EQ(Pieces(LeftOf(*b)).size(), 1u);
  EXPECT_EQ(Played("SucceedSound"), ok);
}

TEST_F(BalloonBridges, ABridgeThatStartsSolvedOpensByItselfWithoutStars) {
  EnterLevel2();
  auto* b = Balloon("Balloon3");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->StartEquality);
  EXPECT_EQ(b->State(), State::Win);
  // Equal weight alone is not enough for a solved bridge: the two sides must also hold different
  // sets, so both conditions are checked.
  EXPECT_EQ(b->PartModel->LeftWeight, b->PartModel->RightWeight);
  EXPECT_FALSE(b->PartModel->IsSame());
  EXPECT_FALSE(StarsOn(*b));
  // The same two seconds as after a solving tap: the start point is still up after 1.7 and gone
  // after 2.1. The stars stay off, since the child solved nothing.
  world.RunFor(1.7);
  EXPECT_TRUE(PointUp(*b));
  world.RunFor(0.4);
  EXPECT_FALSE(PointUp(*b));
  EXPECT_FALSE(StarsOn(*b));
  // The others start out of balance, their beams already turned.
  for (const char* id : {"Balloon1", "Balloon2"}) {
    auto* other = Balloon(id);
    EXPECT_NE(other->PartModel->LeftWeight, other->PartModel->RightWeight) << id;
    EXPECT_NEAR(std::abs(BeamAngle(*other)), 15.0f, 0.01f) << id;
    EXPECT_EQ(other->State(), State::Standby);
  }
}

// A tap goes through a cover on the "PlayerTrigger" layer; with that layer unknown it hits the cover.
TEST_F(BalloonBridges, ATapLooksThroughThePlayerTriggerLayer) {
  EnterLevel2();
  // The mask has one bit per layer. The "PlayerTrigger" layer and layer 2 must be missing from it,
  // and layer 0 must be present.
  const uint32_t player = 1u << engine::Layers::NameToLayer("PlayerTrigger");
  EXPECT_EQ(Level2AnimalOperation::TapMask() & player, 0u);
  EXPECT_EQ(Level2AnimalOperation::TapMask() & (1u << 2), 0u);
  EXPECT_NE(Level2AnimalOperation::TapMask() & 1u, 0u);
  auto* b = Balloon("Balloon1");
  HangBalloons(*b, {Kind::猪, Kind::鸡}, {Kind::鸡});
  b->SetPlayingState();
  auto* piece = Pieces(LeftOf(*b)).front();
  auto* cover = world.Create("Cover");
  cover->SetLayer(engine::Layers::NameToLayer("PlayerTrigger"));
  cover->transform().SetPosition(piece->transform().position());
  auto* box = cover->AddComponent<engine::physics::BoxCollider2D>();
  // The cover lies exactly over the balloon, larger than a point, with its own picture and a high
  // sorting order. Only its layer lets the tap through.
  box->SetSize({2, 2});
  box->SetIsTrigger(true);
  auto* drawn = cover->AddComponent<engine::ui::SpriteRenderer>();
  drawn->sprite = piece->GetComponent<engine::ui::SpriteRenderer>()->sprite;
  drawn->sortingOrder = 20;
  world.Step(2);
  TapAt(piece->transform().position());
  EXPECT_EQ(Pieces(LeftOf(*b)).size(), 1u) << "taken through the cover";

  // Takes the name away from layer 9. The lookup then fails, and the mask falls back to all layers
  // instead of shifting by an invalid number.
  engine::Layers::Define(9, "");
  EXPECT_EQ(Level2AnimalOperation::TapMask(), engine::physics::Physics2D::kAllLayers);
  auto* next = Pieces(LeftOf(*b)).front();
  cover->transform().SetPosition(next->transform().position());
  world.Step(2);
  TapAt(next->transform().position());
  // Layer names are shared by the whole process. The name is put back before the check, so the
  // following tests find it whether or not the check holds.
  engine::Layers::Define(9, "PlayerTrigger");
  EXPECT_EQ(Pieces(LeftOf(*b)).size(), 1u) << "the cover is hit first";
}

// The balloons to take away so that what stays balances: the fewest taps, sides left not the same.
std::vector<Level2AnimalOperation*> Solution(const std::vector<Level2AnimalOperation*>& left,
                                             const std::vector<Level2AnimalOperation*>& right) {
  // Tries each choice of balloons to keep, one bit per balloon with the left side first. For pig
  // and mouse against three chickens there are 32 choices, and the shortest answer takes the mouse
  // and one chicken, leaving 4 against 4.
  std::vector<Level2AnimalOperation*> all = left;
  all.insert(all.end(), right.begin(), right.end());
  std::vector<Level2AnimalOperation*> best;
  bool found = false;
  for (unsigned keep = 0; keep < (1u << all.size()); ++keep) {
    AnimalList l, r;
    std::vector<Level2AnimalOperation*> taps;
    for (size_t i = 0; i < all.size(); ++i) {
      if (keep & (1u << i)) {
        (i < left.size() ? l : r).push_back(all[i]->animalType);
      } else {
        taps.push_back(all[i]);
      }
    }
    // An empty left side is skipped, and equal weight rules out an empty right one with it.
    // Identical sets are skipped because they bring a warning instead of a win.
    if (l.empty() || WeightOf(l) != WeightOf(r) || AnimalCombinations::AreCombosIdentical(l, r)) continue;
    // A strictly smaller count keeps the first of several equally short answers. Being the
    // shortest also means that no earlier tap on the way already solves the bridge, so none of the
    // planned taps comes too late.
    if (!found || taps.size() < best.size()) best = taps, found = true;
  }
  EXPECT_TRUE(found);
  return best;
}

// The second level's road in the physics world: taps solve each bridge the car waits at, the car crosses
// them all and reaches the flag.
TEST_F(BalloonBridges, TheCarCrossesEveryBalloonBridgeTheChildSolves) {
  EnterLevel2();
  auto* car = Car();
  // Only the two bridges that start out of balance need taps. Balloon3 starts solved and opens by
  // itself, so the car drives on to the flag after the loop.
  for (const char* id : {"Balloon1", "Balloon2"}) {
    SCOPED_TRACE(id);
    auto* b = Balloon(id);
    // An input of -1 drives the car to the right, along the road. It stops by itself at the raised
    // start point, and the input is then set to 0 for the time of the taps.
    car->MoveModel->SetInputEngine(-1);
    ASSERT_TRUE(world.RunUntil([&] { return car->MoveModel->IsBlocked && b->IsPlaying(); }, 15.0));
    car->MoveModel->SetInputEngine(0);
    world.RunFor(1.5);
    // The list is worked out once, before the first tap. Its pointers stay usable because each tap
    // removes only the balloon it hits.
    for (auto* piece : Solution(Pieces(LeftOf(*b)), Pieces(RightOf(*b)))) {
      TapAt(piece->transform().position());
      world.RunFor(0.3);
    }
    ASSERT_EQ(b->State(), State::Win) << ToString(b->PartModel->LeftWeightList) << " "
                                      << ToString(b->PartModel->RightWeightList);
    ASSERT_TRUE(world.RunUntil([&] { return !PointUp(*b); }, 2.5));
    EXPECT_FALSE(car->MoveModel->IsBlocked);
    car->MoveModel->SetInputEngine(-1);
    ASSERT_TRUE(world.RunUntil([&] { return StarsOn(*b); }, 10.0)) << "stars while the car leaves the bridge";
    // The stars must be gone once the car is 2.5 units past the end trigger.
    const float endX = b->PointView()->mEndPointTrigger->transform().position().x;
    ASSERT_TRUE(world.RunUntil([&] { return car->transform().position().x > endX + 2.5f; }, 10.0));
    EXPECT_FALSE(StarsOn(*b));
  }
  ASSERT_TRUE(world.RunUntil([&] { return Shown(View<BalanceBridgeSettlementUI>()); }, 20.0))
      << "the car reaches the level's end";
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[balancebridge]")) << world.log().Joined();
}

// The generator on a scripted source: each draw is the next number of the script.
class BalloonStart : public BalanceBridgeVisit {
 protected:
  // Replaces the generator's random source. The minimum can be drawn, the maximum cannot, and a
  // scripted number outside that range fails the test. When the script runs out, the minimum is
  // returned so that the generator can still finish.
  void SetUp() override {
    BalanceBridgeVisit::SetUp();
    gen = world.CreateWith<Level2BridgeGenAnimalController>("Generator");
    gen->randomRange = [this](int min, int max) {
      EXPECT_FALSE(script.empty()) << "a draw beyond the script";
      if (script.empty()) return min;
      const int v = script.front();
      script.pop_front();
      EXPECT_GE(v, min);
      EXPECT_LT(v, max);
      return v;
    };
  }
  // The index of the balanced pair at maxima 3 with these sides.
  int PairIndex(const AnimalList& left, const AnimalList& right) {
    const auto pairs = gen->Combos().BalancedPairs(3, 3);
    for (size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i].first == left && pairs[i].second == right) return static_cast<int>(i);
    ADD_FAILURE() << "no pair " << ToString(left) << " " << ToString(right);
    return 0;
  }
  Level2BridgeGenAnimalController* gen = nullptr;
  std::deque<int> script;
};

// The starting pair, the draws that follow it, and the two sides and log lines expected at the
// end.
struct StartCase {
  const char* name;
  AnimalList pairLeft, pairRight;
  std::vector<int> passes;  // side, then the kinds (left first)
  AnimalList left, right;
  std::vector<std::string> logs;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class BalloonStarts : public BalloonStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BalloonStarts, PassesAddBalloonsUntilTheSidesDiffer) {
  const StartCase& c = GetParam();
  // The first draw picks the balanced pair, the others steer the passes. The check for an empty
  // script afterwards shows that the generator drew exactly as often as planned.
  script.push_back(PairIndex(c.pairLeft, c.pairRight));
  script.insert(script.end(), c.passes.begin(), c.passes.end());
  AnimalList left, right;
  gen->GetUnBalanceData(left, right);
  EXPECT_EQ(left, c.left) << ToString(left);
  EXPECT_EQ(right, c.right) << ToString(right);
  EXPECT_TRUE(script.empty()) << "every scripted draw taken";
  for (const auto& line : c.logs) EXPECT_TRUE(world.log().Contains(line)) << line;
}

// A side draw of 0 means left, 1 right and 2 both; the kinds count from 0 for the mouse to 4 for
// the elephant. In the second case both sides get a pig, 8 against 8, so another pass adds a lion
// on the left. In the third, two passes reach 22 against 22 with a full left side, three draws for
// the left add nothing, and the forced mouse goes right. In the last, both sides are full at 7, so
// no mouse fits.
INSTANTIATE_TEST_SUITE_P(
    BalloonBridges, BalloonStarts,
    ::testing::Values(
        StartCase{"AMouseOnTheRightMakesFourAgainstFive", {Kind::鸡, Kind::鸡}, {Kind::猪}, {1, 0},
                  {Kind::鸡, Kind::鸡}, {Kind::猪, Kind::老鼠}, {"添加动物到右边: 老鼠"}},
        StartCase{"TheSameKindOnBothSidesTakesAnotherPass", {Kind::鸡, Kind::鸡}, {Kind::猪}, {2, 2, 2, 0, 3},
                  {Kind::鸡, Kind::鸡, Kind::猪, Kind::狮子}, {Kind::猪, Kind::猪},
                  {"添加动物到左边: 猪", "添加动物到右边: 猪", "添加动物到左边: 狮子"}},
        StartCase{"FiveBalancedPassesForceAMouseWhereThereIsRoom", {Kind::鸡, Kind::鸡}, {Kind::猪},
                  {2, 1, 1, 2, 4, 4, 0, 0, 0},
                  {Kind::鸡, Kind::鸡, Kind::鸡, Kind::大象}, {Kind::猪, Kind::鸡, Kind::大象, Kind::老鼠},
                  {"强制添加老鼠到右边制造不平衡"}},
        StartCase{"FourAgainstFourOfOneWeightStaysBalanced", {Kind::老鼠, Kind::老鼠, Kind::猪},
                  {Kind::鸡, Kind::鸡, Kind::鸡}, {2, 0, 0, 0, 1, 2, 0},
                  {Kind::老鼠, Kind::老鼠, Kind::猪, Kind::老鼠}, {Kind::鸡, Kind::鸡, Kind::鸡, Kind::老鼠}, {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A left side with room after five balanced passes takes the mouse.
TEST_F(BalloonStart, TheForcedMouseGoesLeftWhenTheLeftHasRoom) {
  AnimalList left{Kind::猪}, right{Kind::鸡, Kind::鸡};
  // Two passes give both sides a chicken and lead to 8 against 8, with three on the left and four
  // on the right. The three remaining passes draw the full right side and add nothing, so the
  // mouse makes it 9 against 8.
  script = {2, 1, 1, 2, 1, 1, 1, 1, 1};
  gen->MakeUnbalanced(left, right);
  EXPECT_EQ(left, (AnimalList{Kind::猪, Kind::鸡, Kind::鸡, Kind::老鼠}));
  EXPECT_EQ(right, (AnimalList{Kind::鸡, Kind::鸡, Kind::鸡, Kind::鸡}));
  EXPECT_TRUE(world.log().Contains("强制添加老鼠到左边制造不平衡"));
  EXPECT_TRUE(script.empty());
}

TEST_F(BalloonStart, EnumerationAndRemovalQueries) {
  const auto& groups = gen->GetOrGenerateCombos(3);
  // One to three animals out of five kinds: 5 + 15 + 35 = 55.
  EXPECT_EQ(groups.Count(), 55u);
  EXPECT_EQ(groups.byWeight.size(), 31u);
  EXPECT_EQ(std::count_if(groups.byWeight.begin(), groups.byWeight.end(), [](auto& g) { return g.second.size() >= 2; }),
            15);
  EXPECT_EQ(gen->Combos().BalancedPairs(3, 3).size(), 33u);
  const std::vector<AnimalList> groupsOf3{{Kind::鸡, Kind::老鼠},
                                          {Kind::猪},
                                          {Kind::猪, Kind::老鼠},
                                          {Kind::猪, Kind::鸡},
                                          {Kind::猪, Kind::鸡, Kind::老鼠}};
  // Every selection weighing at least 3 is listed, from the lightest to the whole set. The mouse
  // alone with 1 and the chicken alone with 2 are too light.
  EXPECT_EQ(Level2BridgeGenAnimalController::FindRemovalGroups({Kind::猪, Kind::鸡, Kind::老鼠}, 3), groupsOf3);
  // Kinds of at least the given weight, each with its weight. The second pig adds no further
  // entry.
  EXPECT_EQ(Level2BridgeGenAnimalController::FindRemovalCandidates({Kind::猪, Kind::鸡, Kind::猪}, 2),
            (std::map<Kind, int>{{Kind::猪, 4}, {Kind::鸡, 2}}));
  // Here the weight must match exactly: no animal weighs 3, and only the lion weighs 8.
  EXPECT_TRUE(Level2BridgeGenAnimalController::FindPossibleAnimals(3).empty());
  EXPECT_EQ(Level2BridgeGenAnimalController::FindPossibleAnimals(8), AnimalList{Kind::狮子});
  // Choosing none gives one empty selection, while choosing two out of one gives no selection at
  // all.
  EXPECT_EQ(Level2BridgeGenAnimalController::GetCombinations({Kind::猪}, 0), std::vector<AnimalList>{AnimalList{}});
  EXPECT_TRUE(Level2BridgeGenAnimalController::GetCombinations({Kind::猪}, 2).empty());
  gen->ClearCache();
  EXPECT_EQ(gen->Combos().CachedMaxima(), 0u);
}

// Four against four of one weight after the passes: the bridge starts solved, and with stars.
TEST_F(BalloonBridges, FourAgainstFourStartsSolvedWithStars) {
  EnterLevel2();
  auto* source = Balloon("Balloon2");
  auto* copy = engine::Instantiate(source->object(), source->object().parent());
  copy->transform().SetPosition(source->transform().position() + engine::Vec3(60, 0, 0));
  // The copy brings along the balloons hung on its source. They are removed before setup, so that
  // only the newly drawn ones hang there.
  for (auto* chains : {copy->GetComponent<Level2BridgeIronChainView>()})
    for (auto* chain : {chains->LeftIronChain.get(), chains->RightIronChain.get()})
      for (auto* child : chain->IronChain->object().children()) engine::Object::DestroyImmediate(child);
  auto* element = copy->GetComponent<Level2BridgeElement>();
  element->ID = "Balloon9";
  auto* gen = copy->GetComponent<Level2BridgeGenAnimalController>();
  std::deque<int> draws;
  {
    const auto pairs = gen->Combos().BalancedPairs(3, 3);
    for (size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i].first == AnimalList{Kind::老鼠, Kind::老鼠, Kind::猪}) draws.push_back(static_cast<int>(i));
    ASSERT_FALSE(draws.empty());
    // Several pairs can share this left side. Only the first is kept, as the generator draws a
    // single pair index.
    draws.resize(1);
  }
  // Both sides get a mouse in the first pass. The four side draws that follow find no room, so the
  // sides stay at 7 against 7.
  draws.insert(draws.end(), {2, 0, 0, 0, 1, 2, 0});
  gen->randomRange = [&](int min, int) {
    if (draws.empty()) return min;
    const int v = draws.front();
    draws.pop_front();
    return v;
  };
  // Registering runs the bridge's setup at once, so its ID, its cleared chains and the scripted
  // source all have to be in place before this line.
  Dox44::SElement::SceneElementManager::Instance().RegisterElement(element);
  EXPECT_EQ(element->State(), State::Win);
  EXPECT_EQ(element->PartModel->LeftWeightList.size(), 4u);
  EXPECT_TRUE(StarsOn(*element)) << "not marked to start solved, so it celebrates";
}

}  // namespace
}  // namespace orvo::balancebridge
