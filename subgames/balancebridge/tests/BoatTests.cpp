// The third level's dragon boats on the shipped scene: nine boats played on the manual clock with
// scripted drops and time-ups, the child's hands on the boat, the countdown page, and the parts a boat
// needs that the content might lack.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/balancebridge/boat/Level3Boat.h"
#include "subgames/balancebridge/boat/Level3Map.h"
#include "subgames/balancebridge/tests/ChainBridgeWorld.h"

namespace orvo::balancebridge {
namespace {

using testing::Kind;
using State = BalanceBridgeElementState;

// Kinds that bring `light` up to `heavy` without making the two sides the same set: the difference in
// its binary parts, heaviest first, with one part split in two when that would give the same set.
AnimalList Balancing(const AnimalList& heavy, const AnimalList& light) {
  int d = WeightOf(heavy) - WeightOf(light);
  AnimalList add;
  for (int part = 16; part >= 1; part /= 2)
    while (d >= part) {
      add.push_back(static_cast<Kind>(part));
      d -= part;
    }
  AnimalList result = light;
  result.insert(result.end(), add.begin(), add.end());
  if (AnimalCombinations::AreCombosIdentical(result, heavy)) {
    for (size_t i = add.size(); i-- > 0;) {
      const int w = WeightOf(add[i]);
      if (w < 2) continue;
      add[i] = static_cast<Kind>(w / 2);
      add.insert(add.begin() + static_cast<long>(i) + 1, static_cast<Kind>(w / 2));
      break;
    }
  }
  return add;
}

class DragonBoats : public testing::ChainBridges {
 protected:
  void EnterLevel3() {
    Enter();
    Scene()->ChangeNextLevel();
    ASSERT_TRUE(WaitForMap(2));
    Scene()->ChangeNextLevel();
    ASSERT_TRUE(WaitForMap(3));
    world.Step(2);
    ASSERT_NE(Map(), nullptr);
  }
  static Level3MapElement* Map() { return Dox44::SElement::SceneElementManager::Instance().Resolve<Level3MapElement>(); }
  static Level3LoongBoatView& Boat() { return *Map()->Part<Level3LoongBoatView>(); }
  static Level3MapModel& Model() { return *Map()->Level3MapModel; }
  static Level3BoatCollider& LeftSide() { return *Boat().LeftCollider; }
  static Level3BoatCollider& RightSide() { return *Boat().RightCollider; }
  static Level3LoongMovePointView& Points() { return *Map()->Part<Level3LoongMovePointView>(); }
  static Level3PlayingTimerController& Timer() { return *Map()->Part<Level3PlayingTimerController>(); }
  static std::vector<Level3Animal*> On(Level3BoatCollider& side) {
    std::vector<Level3Animal*> out;
    for (auto* child : side.AnimalParent->object().children())
      if (auto* a = child->GetComponent<Level3Animal>(); a && !child->IsDestroyPending()) out.push_back(a);
    return out;
  }
  static Level3DragAnimal& Icon(Kind kind) {
    for (auto* icon : Map()->GetComponentsInChildren<Level3DragAnimal>(true))
      if (icon->animalType == kind) return *icon;
    throw std::runtime_error("no icon");
  }
  static bool IsMove() { return Boat().NomalBoatAnimator->GetBool("IsMove"); }
  static float BoatX() { return Boat().transform().position().x; }
  static bool NearX(engine::Transform* point) { return std::fabs(BoatX() - point->position().x) < 0.01f; }
  static bool StarsOn() {
    for (auto& star : Boat().SkeletonControls)
      if (!star || !star->object().activeSelf()) return false;
    return true;
  }
  static bool SinkShown() { return Boat().SinkBoatAnimator->object().activeSelf(); }
  static bool SinkIn(const char* stateName) {
    return Boat().SinkBoatAnimator->GetCurrentAnimatorStateInfo(0).IsName(stateName);
  }

  // A new animal from the supply released over a side, or over the water for null, as the icon's and
  // the animal's pointer polls report it.
  void Drop(Kind kind, Level3BoatCollider* side) {
    auto* drag = Map()->Part<Level3AnimalDragController>();
    auto& icon = Icon(kind);
    drag->AnimalClickedDown(icon);
    if (side && drag->mAnimal) drag->TriggerEnterBoatCollider(*drag->mAnimal, *side);
    drag->AnimalClickedUp(icon);
    world.Step();
  }
  void DropAll(AnimalList kinds, Level3BoatCollider& side) {
    for (auto kind : kinds) Drop(kind, &side);
  }
  // Until the boat plays; false when it does not within a minute.
  bool UntilPlaying() { return world.RunUntil([] { return Map()->IsPlaying(); }, 60.0); }
  void TimeUp() {
    Timer().mCurrentTime = Timer().mTotalTime - 0.05f;
    world.Step(3);
  }
};

enum class Outcome { Balanced, SameAtTimeUp, LeftSinks, RightSinks };
struct BoatRow {
  int boat;
  Outcome outcome;
};

// Nine boats, each with its arrival, starting animals and end checked, then the level's win.
TEST_F(DragonBoats, NineBoatsComeGetTheirAnimalsAndEndAsTheChildLeftThem) {
  EnterLevel3();
  const std::vector<BoatRow> rows{{1, Outcome::Balanced},    {2, Outcome::SameAtTimeUp}, {3, Outcome::LeftSinks},
                                  {4, Outcome::Balanced},    {5, Outcome::RightSinks},   {6, Outcome::Balanced},
                                  {7, Outcome::LeftSinks},    {8, Outcome::Balanced},     {9, Outcome::RightSinks}};
  for (const auto& row : rows) {
    SCOPED_TRACE("boat " + std::to_string(row.boat));
    ASSERT_EQ(Model().CurrentLoongBoatLevel, row.boat);
    ASSERT_EQ(Map()->State(), State::Standby);
    // In from the start point over 5 s, rowing.
    EXPECT_TRUE(IsMove());
    EXPECT_FALSE(Shown(View<Level3TimerUI>())) << "no countdown while the boat comes in";
    const double in = world.SecondsUntil([] { return !IsMove(); }, 10.0);
    EXPECT_NEAR(in, 5.0, 0.15);
    EXPECT_TRUE(NearX(Points().PlayingPoint.get()));
    // Starting animals: 1 s apart, play 2 s after the last of each list.
    EXPECT_EQ(LeftSide().IsLock, row.boat < 4);
    const double sent = world.SecondsUntil([] { return Map()->IsPlaying(); }, 20.0);
    ASSERT_GT(sent, 0);
    const size_t left = On(LeftSide()).size(), right = On(RightSide()).size();
    EXPECT_GE(left, 1u);
    EXPECT_LE(left, 2u);
    if (row.boat < 4) {
      EXPECT_EQ(right, 0u) << "the first boats' right side is the child's";
    } else {
      EXPECT_GE(right, 1u);
    }
    const double expected = static_cast<double>(left - 1) + 2.0 + (right > 0 ? static_cast<double>(right - 1) + 2.0 : 0);
    EXPECT_NEAR(sent, expected, 0.1);
    EXPECT_NE(Model().LeftWeight, Model().RightWeight) << "a boat never starts level";
    for (auto* a : On(LeftSide())) EXPECT_TRUE(a->IsLock && a->mAffiliationCollider == &LeftSide());
    EXPECT_TRUE(Shown(View<Level3TimerUI>()));
    EXPECT_EQ(View<Level3TimerUI>()->TotalTimerText->text, "120");

    const size_t ok = Played("SucceedSound"), sailed = Played("BoatSucceedSound"), sank = Played("BoatFailedSound");
    const bool leftHeavier = Model().LeftWeight > Model().RightWeight;
    auto& light = leftHeavier ? RightSide() : LeftSide();
    switch (row.outcome) {
      case Outcome::Balanced:
        DropAll(Balancing(Model().LeftWeight > Model().RightWeight ? Model().LeftWeightList : Model().RightWeightList,
                          leftHeavier ? Model().RightWeightList : Model().LeftWeightList),
                light);
        EXPECT_EQ(Map()->State(), State::Win) << "the balancing drop ends the boat";
        EXPECT_GT(Played("SucceedSound"), ok);
        EXPECT_TRUE(StarsOn());
        EXPECT_EQ(Played("BoatSucceedSound"), sailed + 1);
        break;
      case Outcome::SameAtTimeUp:
        // The left list again on the right: level, but the same animals.
        ASSERT_TRUE(leftHeavier && Model().RightWeight == 0);
        DropAll(Model().LeftWeightList, RightSide());
        EXPECT_EQ(Map()->State(), State::Playing);
        EXPECT_EQ(WarningShown(), "船浆两边动物要有区别哦。");
        View<BalanceBridgeWarningHintUI>()->Deactivate();
        TimeUp();
        EXPECT_EQ(Map()->State(), State::Win);
        EXPECT_FALSE(StarsOn());
        EXPECT_EQ(Played("BoatSucceedSound"), sailed);
        break;
      case Outcome::LeftSinks:
      case Outcome::RightSinks: {
        const bool wantLeft = row.outcome == Outcome::LeftSinks;
        auto& grow = wantLeft ? LeftSide() : RightSide();
        if (grow.IsLock) {
          ASSERT_TRUE(wantLeft && leftHeavier);
        } else {
          auto& other = wantLeft ? RightSide() : LeftSide();
          // Heavier by an elephant or a lion at a time, never level on the way.
          while (WeightOf(grow.GetWeightList()) <= WeightOf(other.GetWeightList())) {
            const int gap = WeightOf(other.GetWeightList()) - WeightOf(grow.GetWeightList());
            Drop(gap == 16 ? Kind::狮子 : Kind::大象, &grow);
          }
        }
        const int weighed = Model().LeftWeight + Model().RightWeight;
        TimeUp();
        EXPECT_EQ(Map()->State(), State::Win);
        EXPECT_EQ(Model().LeftWeight + Model().RightWeight, weighed)
            << "weighed in the frame they were removed, the animals still count";
        world.Step();
        EXPECT_TRUE(SinkShown());
        EXPECT_TRUE(SinkIn(wantLeft ? "Forward" : "Back"));
        EXPECT_EQ(Played("BoatFailedSound"), sank + 1);
        EXPECT_TRUE(On(LeftSide()).empty() && On(RightSide()).empty()) << "the animals go with the boat";
        world.RunFor(2.0);
        EXPECT_TRUE(SinkIn("Idle")) << "reset 2 s later";
        break;
      }
    }
    EXPECT_FALSE(Shown(View<Level3TimerUI>())) << "the countdown goes with the boat";
    if (row.outcome == Outcome::Balanced || row.outcome == Outcome::SameAtTimeUp) {
      // Rowing off to the end point over 5 s with its animals, which go when it is there.
      world.Step();
      EXPECT_TRUE(IsMove());
      world.RunFor(4.85);
      EXPECT_GT(BoatX(), Points().EndPoint->position().x - 0.1f);
      EXPECT_EQ(Map()->State(), State::Win);
      EXPECT_FALSE(On(LeftSide()).empty() && On(RightSide()).empty());
    }
    if (row.boat < 9) {
      ASSERT_TRUE(world.RunUntil([] { return Map()->IsStandby(); }, 3.0));
      EXPECT_EQ(Model().CurrentLoongBoatLevel, row.boat + 1);
      EXPECT_LT(BoatX(), Points().StartPoint->position().x + 0.5f) << "the next boat comes in from the start point";
      world.Step();
      EXPECT_TRUE(On(LeftSide()).empty() && On(RightSide()).empty());
      EXPECT_FALSE(SinkShown());
      EXPECT_TRUE(Boat().NomalBoatAnimator->object().activeSelf() && IsMove());
    }
  }
  ASSERT_TRUE(world.RunUntil([&] { return Shown(View<BalanceBridgeSettlementUI>()); }, 2.0));
  EXPECT_TRUE(world.log().Contains("恭喜你，通过本关！"));
  world.RunFor(2.9);
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls == 1; }, 3.0)) << "the scene's win after 3 s";
}

}  // namespace
}  // namespace orvo::balancebridge

namespace orvo::balancebridge {
namespace {

// The child's pointer on boat 1: a supply drag onto the open side, one onto the locked side, a placed
// animal moved across and restacked heaviest first, one dragged into the water, and a drag the boat's
// time ends.
TEST_F(DragonBoats, TheChildsHandsOnTheBoat) {
  EnterLevel3();
  ASSERT_TRUE(UntilPlaying());
  auto top = [](Level3BoatCollider& side) { return side.AnimalParent->position() + engine::Vec3(0, 2.0f, 0); };
  auto icon = [](Kind kind) { return Icon(kind).transform().position(); };
  const size_t startLeft = On(LeftSide()).size();
  const size_t ok = Played("SucceedSound"), failed = Played("FailedSound");

  DragTo(icon(Kind::鸡), top(RightSide()));
  ASSERT_EQ(On(RightSide()).size(), 1u);
  auto* chicken = On(RightSide()).front();
  EXPECT_EQ(chicken->animalType, Kind::鸡);
  EXPECT_EQ(chicken->mAffiliationCollider, &RightSide());
  EXPECT_FALSE(chicken->IsLock);
  EXPECT_EQ(Played("SucceedSound"), ok + 1);
  EXPECT_EQ(Model().RightWeightList, AnimalList{Kind::鸡});

  DragTo(icon(Kind::猪), top(LeftSide()));
  EXPECT_EQ(On(LeftSide()).size(), startLeft) << "the locked side takes nothing";
  EXPECT_EQ(Played("FailedSound"), failed + 1);

  // A starting animal stays where it is.
  auto* starter = On(LeftSide()).front();
  const engine::Vec3 starterAt = starter->transform().position();
  DragTo(starterAt, top(RightSide()));
  EXPECT_EQ(starter->mAffiliationCollider, &LeftSide());
  EXPECT_EQ(On(RightSide()).size(), 1u);

  // With the left open: a pig put there, then moved across, lands under the chicken.
  Boat().SetLeftLock(false);
  DragTo(icon(Kind::猪), top(LeftSide()));
  ASSERT_EQ(On(LeftSide()).size(), startLeft + 1);
  Level3Animal* pig = nullptr;
  for (auto* a : On(LeftSide()))
    if (!a->IsLock) pig = a;
  ASSERT_TRUE(pig && pig->animalType == Kind::猪);
  DragTo(pig->transform().position(), top(RightSide()));
  ASSERT_EQ(On(RightSide()).size(), 2u);
  EXPECT_EQ(On(RightSide()).front(), pig) << "restacked heaviest first";
  EXPECT_LT(pig->transform().position().y, chicken->transform().position().y);
  EXPECT_EQ(Model().RightWeightList, (AnimalList{Kind::猪, Kind::鸡}));
  EXPECT_EQ(On(LeftSide()).size(), startLeft);

  // The chicken into the water: gone at once, the weights follow.
  const size_t failedBefore = Played("FailedSound");
  DragTo(chicken->transform().position(), engine::Vec3(7.5f, 1.5f, 0));
  EXPECT_EQ(On(RightSide()).size(), 1u);
  EXPECT_EQ(Model().RightWeightList, AnimalList{Kind::猪});
  EXPECT_EQ(Played("FailedSound"), failedBefore + 1);

  // Time up in the middle of a drag: the animal in the hand goes, the release does nothing.
  const engine::Vec2 from = Screen(icon(Kind::鸡)), to = Screen(top(RightSide()));
  injector.Press(from);
  for (int i = 1; i <= 6; ++i) injector.Move(from + (to - from) * (static_cast<float>(i) / 6.0f));
  ASSERT_TRUE(world.RunUntil([&] { return injector.Idle(); }, 2.0));
  auto* drag = Map()->Part<Level3AnimalDragController>();
  ASSERT_TRUE(drag->mAnimal);
  TimeUp();
  EXPECT_FALSE(drag->mAnimal);
  const size_t placed = On(RightSide()).size(), sounds = Played("SucceedSound") + Played("FailedSound");
  injector.Release(to);
  ASSERT_TRUE(world.RunUntil([&] { return injector.Idle(); }, 2.0));
  world.Step(2);
  EXPECT_EQ(On(RightSide()).size(), placed);
  EXPECT_EQ(Played("SucceedSound") + Played("FailedSound"), sounds);
}

// The countdown page is the scene's: a restart during a boat hides it with the level it belonged to.
TEST_F(DragonBoats, TheCountdownPageGoesWithItsLevel) {
  EnterLevel3();
  ASSERT_TRUE(UntilPlaying());
  world.RunFor(20.5);
  EXPECT_EQ(View<Level3TimerUI>()->TotalTimerText->text, "99.5");
  EXPECT_NEAR(View<Level3TimerUI>()->TimerImage->fillAmount(), 1.0f - 20.5f / 120.0f, 0.01f);
  ASSERT_TRUE(Shown(View<Level3TimerUI>()));
  Scene()->RestartCurrentLevel();
  world.Step(2);
  EXPECT_FALSE(Shown(View<Level3TimerUI>())) << "no countdown over the next boat's arrival";
  ASSERT_TRUE(world.RunUntil([] { return Map() && Map()->IsStandby(); }, 5.0));
  EXPECT_EQ(Model().CurrentLoongBoatLevel, 1) << "a new visit starts at boat 1";
  EXPECT_FALSE(Shown(View<Level3TimerUI>()));
}

}  // namespace
}  // namespace orvo::balancebridge

namespace orvo::balancebridge {
namespace {

// The shipped third level: the map element with its four controllers and four views, the supply of five
// kinds, the boat's sides, pictures, animators and stars, the way points, and five animals a child tells
// apart.
TEST_F(DragonBoats, TheThirdLevelCarriesEveryPartItsClassesUse) {
  EnterLevel3();
  auto* map = Map();
  EXPECT_TRUE(map->TemplateGenControl && map->GlobalEffects && map->GlobalEffects->smoke);
  EXPECT_TRUE(map->Part<Level3AnimalDragController>() && map->Part<Level3GenAnimalController>() &&
              map->Part<Level3AnimalController>() && map->Part<Level3PlayingTimerController>());
  EXPECT_TRUE(map->Part<Level3AnimalDragView>() && map->Part<Level3BridgeView>() && map->Part<Level3LoongBoatView>() &&
              map->Part<Level3LoongMovePointView>());
  EXPECT_FLOAT_EQ(Timer().mTotalTime, 120.0f);
  EXPECT_TRUE(Timer().mTimerUI);
  auto* bridge = map->Part<Level3BridgeView>();
  EXPECT_TRUE(bridge->StartPoint && bridge->EndPoint);
  EXPECT_TRUE(Points().StartPoint && Points().PlayingPoint && Points().EndPoint);
  std::set<int> supply;
  for (auto* icon : map->GetComponentsInChildren<Level3DragAnimal>(true)) {
    supply.insert(static_cast<int>(icon->animalType));
    EXPECT_TRUE(icon->GetComponent<engine::physics::Collider2D>()) << icon->objectName();
  }
  EXPECT_EQ(supply, (std::set<int>{1, 2, 4, 8, 16}));
  for (auto* side : {&LeftSide(), &RightSide()}) {
    ASSERT_TRUE(side->AnimalParent);
    auto* area = side->GetComponent<engine::physics::Collider2D>();
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->isTrigger());
  }
  auto& boat = Boat();
  EXPECT_EQ(boat.SkeletonControls.size(), 3u);
  ASSERT_TRUE(boat.MoveBoatStateChange);
  auto& tilt = *boat.MoveBoatStateChange;
  ASSERT_TRUE(tilt.BoatSpriteRenderer && tilt.BoatOarObj && tilt.MiddleBoatSprite && tilt.LeftBoatSprite &&
              tilt.RightBoatSprite);
  EXPECT_EQ((std::set<engine::ui::Sprite*>{tilt.MiddleBoatSprite.get(), tilt.LeftBoatSprite.get(), tilt.RightBoatSprite.get()}).size(), 3u);
  // The tilt pictures: oars only while level.
  tilt.SetLeftState();
  EXPECT_EQ(tilt.BoatSpriteRenderer->sprite, tilt.LeftBoatSprite);
  EXPECT_FALSE(tilt.BoatOarObj->activeSelf());
  tilt.SetRightState();
  EXPECT_EQ(tilt.BoatSpriteRenderer->sprite, tilt.RightBoatSprite);
  tilt.SetMiddleState();
  EXPECT_EQ(tilt.BoatSpriteRenderer->sprite, tilt.MiddleBoatSprite);
  EXPECT_TRUE(tilt.BoatOarObj->activeSelf());
  // Both animators answer their parameters with their clips.
  ASSERT_TRUE(boat.NomalBoatAnimator && boat.NomalBoatAnimator->hasController());
  ASSERT_TRUE(boat.SinkBoatAnimator && boat.SinkBoatAnimator->hasController());
  auto& normal = *boat.NomalBoatAnimator;
  normal.SetBool("IsMove", true);
  world.Step(2);
  EXPECT_TRUE(normal.GetCurrentAnimatorStateInfo(0).IsName("Row"));
  boat.SetSinkBoatActive();
  auto& sink = *boat.SinkBoatAnimator;
  for (const char* trigger : {"Forward", "Back"}) {
    SCOPED_TRACE(trigger);
    sink.SetTrigger(trigger);
    world.Step(2);
    EXPECT_TRUE(sink.GetCurrentAnimatorStateInfo(0).IsName(trigger));
    sink.SetTrigger("Reset");
    world.Step(2);
    EXPECT_TRUE(sink.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  }
  boat.SetNomalBoatActive();
  std::set<std::string> pictures;
  for (int kind : {1, 2, 4, 8, 16}) {
    SCOPED_TRACE(kind);
    auto* made = map->TemplateGenControl->GenAnimal(static_cast<BalanceBridgeLevel1AnimalType>(kind));
    ASSERT_NE(made, nullptr);
    auto* animal = made->GetComponent<Level3Animal>();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(static_cast<int>(animal->animalType), kind);
    EXPECT_EQ(made->layer(), engine::Layers::NameToLayer("Enemy"));
    EXPECT_FALSE(made->activeSelf());
    EXPECT_TRUE(made->GetComponent<engine::physics::Collider2D>());
    auto* sprite = made->GetComponent<engine::ui::SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    pictures.insert(sprite->sprite->address);
    engine::Object::DestroyImmediate(made);
  }
  EXPECT_EQ(pictures.size(), 5u);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[balancebridge]")) << world.log().Joined();
}

// A boat whose animators, tilt pictures, a star, a star's skeleton and its sinking sound are missing still
// comes in, plays, sinks and makes way for the next, saying what it lacks.
TEST_F(DragonBoats, ABoatWithoutItsAnimatorsAndPicturesGoesOn) {
  EnterLevel3();
  auto& boat = Boat();
  boat.NomalBoatAnimator = nullptr;
  boat.SinkBoatAnimator = nullptr;
  boat.MoveBoatStateChange->LeftBoatSprite = nullptr;
  boat.MoveBoatStateChange->RightBoatSprite = nullptr;
  boat.SkeletonControls.front() = nullptr;
  engine::Object::DestroyImmediate(boat.SkeletonControls.back()->GetComponent<engine::anim::SkeletonAnimation>());
  BalanceBridgeAudioClip::BoatFailedSound = nullptr;
  ASSERT_TRUE(UntilPlaying());
  TimeUp();
  EXPECT_EQ(Map()->State(), State::Win);
  ASSERT_TRUE(world.RunUntil([] { return Map()->IsStandby(); }, 5.0));
  EXPECT_EQ(Model().CurrentLoongBoatLevel, 2);
  ASSERT_TRUE(UntilPlaying());
  // Boat 2 balanced: its stars play, one of them without its skeleton.
  DropAll(Balancing(Model().LeftWeightList, Model().RightWeightList), RightSide());
  EXPECT_EQ(Map()->State(), State::Win);
  ASSERT_TRUE(world.RunUntil([] { return Map()->IsStandby(); }, 7.0));
  EXPECT_EQ(Model().CurrentLoongBoatLevel, 3);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "has no normal boat animator"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "has no sinking boat animator for Forward"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "lacks its boat renderer or a tilt picture"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "without a skeleton"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "尝试播放空音频剪辑"));
}

// The countdown page beside the level clock, with the hub's overlay above it, as on a visit.
TEST_F(DragonBoats, TheCountdownKeepsClearOfTheBarAndTheHubsOverlay) {
  EnterLevel3();
  ASSERT_TRUE(UntilPlaying());
  engine::SceneObject* root = engine::SceneObject::Find("BalanceBridge/UIRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *root), nullptr);
  ASSERT_TRUE(Shown(View<Level3TimerUI>()) && Shown(View<BalanceBridgeControlUI>()));
  world.Step(2);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*root)) ADD_FAILURE() << finding;
}

}  // namespace
}  // namespace orvo::balancebridge

namespace orvo::balancebridge {
namespace {

// A starting animal walks the bridge in 1 s, is put under its side where it stands, and jumps onto the
// stack in 1 s without a skip, rising above both ends of its jump.
TEST_F(DragonBoats, AStartingAnimalWalksTheBridgeAndJumpsOnWithoutASkip) {
  EnterLevel3();
  auto* bridge = Map()->Part<Level3BridgeView>();
  ASSERT_TRUE(world.RunUntil([&] { return bridge->StartPoint->object().childCount() > 0; }, 10.0));
  auto* animal = bridge->StartPoint->object().children().front()->GetComponent<Level3Animal>();
  ASSERT_NE(animal, nullptr);
  EXPECT_TRUE(animal->IsLock);
  engine::Ref<Level3Animal> held(animal);
  std::vector<engine::Vec3> path;
  const double taken = world.SecondsUntil([&] {
    path.push_back(held->transform().position());
    return held->mAffiliationCollider.get() != nullptr;
  }, 5.0);
  EXPECT_NEAR(taken, 2.0, 0.1) << "1 s over the bridge, 1 s in the air";
  ASSERT_GT(path.size(), 10u);
  float maxStep = 0, top = -1e9f;
  for (size_t i = 1; i < path.size(); ++i) {
    const engine::Vec3 d = path[i] - path[i - 1];
    maxStep = std::max(maxStep, std::sqrt(d.x * d.x + d.y * d.y));
    top = std::max(top, path[i].y);
  }
  EXPECT_LT(maxStep, 0.5f) << "no skip when it changes parent";
  const engine::Vec3 end = bridge->EndPoint->position();
  EXPECT_EQ(held->object().parent(), &LeftSide().AnimalParent->object());
  EXPECT_GT(top, std::max(end.y, held->transform().position().y) + 1.0f) << "a jump of height 2";
  EXPECT_NEAR(held->transform().localPosition().x, 0.0f, 1e-3f);
}

// The level without the scene and its countdown page: the boats still run out of time, and the level says
// what it lacks.
TEST_F(DragonBoats, WithoutTheCountdownPageABoatsTimeStillRunsOut) {
  auto* level = engine::InstantiateAddress(testing::kLevels + "Level3.template");
  ASSERT_NE(level, nullptr);
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "the scene has no Level3TimerUI"));
  ASSERT_NE(Map(), nullptr);
  ASSERT_TRUE(UntilPlaying());
  EXPECT_FALSE(Timer().mTimerUI);
  world.RunFor(Timer().mTotalTime + 0.1);
  EXPECT_TRUE(Map()->IsWin() || Model().CurrentLoongBoatLevel == 2) << "the first boat's time ran out";
  engine::Object::Destroy(level);
  world.Step();
}

}  // namespace
}  // namespace orvo::balancebridge

namespace orvo::balancebridge {
namespace {

// Boat 1 with a pig on its left: the boat leans left; a pig dropped on the right levels it with the same
// animals, which warns and shows the level boat without ending it; two chickens in the pig's place win.
TEST_F(DragonBoats, APigAgainstAPigIsNoWinTwoChickensAre) {
  EnterLevel3();
  ASSERT_TRUE(UntilPlaying());
  for (auto* a : On(LeftSide())) engine::Object::DestroyImmediate(&a->object());
  auto* made = Map()->TemplateGenControl->GenAnimal(Kind::猪);
  auto* pig = made->GetComponent<Level3Animal>();
  pig->IsLock = true;
  pig->mElement = Map();
  made->SetParent(&LeftSide().AnimalParent->object(), false);
  made->SetActive(true);
  pig->mAffiliationCollider = &LeftSide();
  Boat().UpdatePosition();
  Map()->UpdateLoongBoatView(0);
  auto& tilt = *Boat().MoveBoatStateChange;
  EXPECT_EQ(tilt.BoatSpriteRenderer->sprite, tilt.LeftBoatSprite) << "down on the heavier side";

  Drop(Kind::猪, &RightSide());
  EXPECT_EQ(Map()->State(), State::Playing);
  EXPECT_EQ(WarningShown(), "船浆两边动物要有区别哦。");
  EXPECT_EQ(tilt.BoatSpriteRenderer->sprite, tilt.MiddleBoatSprite);
  EXPECT_TRUE(tilt.BoatOarObj->activeSelf());
  View<BalanceBridgeWarningHintUI>()->Deactivate();

  // The dropped pig into the water, then two chickens.
  auto* hand = Map()->Part<Level3AnimalController>();
  auto* dropped = On(RightSide()).front();
  hand->AnimalClickedDown(*dropped);
  hand->AnimalClickedUp(*dropped);
  world.Step();
  EXPECT_TRUE(On(RightSide()).empty());
  EXPECT_EQ(tilt.BoatSpriteRenderer->sprite, tilt.LeftBoatSprite);
  const size_t sailed = Played("BoatSucceedSound");
  Drop(Kind::鸡, &RightSide());
  EXPECT_EQ(Map()->State(), State::Playing);
  Drop(Kind::鸡, &RightSide());
  EXPECT_EQ(Map()->State(), State::Win);
  EXPECT_EQ(Played("BoatSucceedSound"), sailed + 1);
  EXPECT_TRUE(StarsOn());
}

}  // namespace
}  // namespace orvo::balancebridge
