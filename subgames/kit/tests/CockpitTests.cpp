/*
 * Runs the cockpit and cab components through simulated time and checks their random motion by its
 * statistics: ranges, peaks between rests and shortest hold times. Each fixture builds an
 * animator, a wheel and swaying transforms under one object, hands them to the component's fields
 * and steps the world. Watch structs are sampled after each frame and keep running extremes, so
 * one pass gives all figures. The shortest hold of "direction" also tells how many sets of loops
 * are running, since one set keeps a value for at least a second and overlapping sets change it
 * sooner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "subgames/kit/cockpit/CabBase.h"
#include "subgames/kit/cockpit/Cockpit.h"

using namespace orvo::kit;

namespace {

// "Idle", then "Driving" once the trigger "play" is set; "direction" is an integer parameter.
std::shared_ptr<engine::anim::AnimatorControllerAsset> CabController() {
  using namespace engine::anim;
  auto controller = std::make_shared<AnimatorController>();
  AnimatorParameter play;
  play.name = "play";
  play.type = AnimatorParameterType::Trigger;
  AnimatorParameter direction;
  direction.name = "direction";
  direction.type = AnimatorParameterType::Int;
  controller->parameters = {play, direction};
  AnimatorLayer layer;
  layer.defaultState = "Idle";
  AnimatorState idle;
  idle.name = "Idle";
  AnimatorCondition condition;
  condition.parameter = "play";
  AnimatorTransition toDriving;
  toDriving.destination = "Driving";
  toDriving.conditions = {condition};
  idle.transitions = {toDriving};
  AnimatorState driving;
  // Driving has no transition back to Idle, so one "play" trigger is enough for a test to find
  // this state even minutes later.
  driving.name = "Driving";
  // States go into the layer, and the layer into the controller, by copy. Transitions must
  // therefore be attached to idle before this line.
  layer.states = {idle, driving};
  controller->layers = {layer};
  return MakeControllerAsset(controller, {});
}

// Signed z angle in degrees.
float AngleZ(const engine::Transform& t) {
  // Turns an angle from the upper half of the circle into a negative one: 330 becomes -30, while
  // 40 stays 40.
  const float z = t.eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

// Watches a swaying transform frame by frame: the range of its angle and the peak of every swing
// between two rests at 0.
struct SwayWatch {
  // The constructor is left implicit because CabTest::Watch fills a vector from braced pointers,
  // which an explicit one would not allow.
  SwayWatch(const engine::Transform* t) : target(t) {}  // NOLINT(google-explicit-constructor)
  const engine::Transform* target;
  // The limits start at opposite extremes so that the first sample sets both. Before any sample
  // they hold no usable angle.
  float min = std::numeric_limits<float>::max();
  float max = std::numeric_limits<float>::lowest();
  // The angle furthest from 0 since the last rest, with its sign; 0 means that no swing is open.
  float peak = 0;
  std::vector<float> peaks;
  // An angle within 0.001 of 0 counts as a rest and closes the swing. Samples of 0, 12, 25, 8, 0
  // store one peak of 25. Further rests add nothing, and a swing still open when sampling ends is
  // not stored.
  void Sample() {
    const float a = AngleZ(*target);
    min = std::min(min, a);
    max = std::max(max, a);
    if (std::abs(a) < 1e-3f) {
      if (peak != 0) peaks.push_back(peak);
      peak = 0;
    } else if (std::abs(a) > std::abs(peak)) {
      peak = a;
    }
  }
};

// The animator's "direction": the values seen and the shortest time between two changes.
struct DirectionWatch {
  explicit DirectionWatch(engine::anim::Animator* a) : animator(a) {}
  engine::anim::Animator* animator;
  std::set<int> values;
  // -1 stands for nothing seen yet, here and in lastChange, so the first sample is recorded
  // without counting as a change.
  int last = -1;
  double lastChange = -1;
  double shortestHold = std::numeric_limits<double>::max();
  int changes = 0;
  // Holds are measured from one change to the next: changes at 2.0 s and 3.5 s give a hold of 1.5
  // s. A loop that writes the same value again goes unnoticed and only makes the hold longer.
  void Sample(double now) {
    const int d = animator->GetInteger("direction");
    values.insert(d);
    if (d == last) return;
    if (lastChange >= 0) shortestHold = std::min(shortestHold, now - lastChange);
    if (last >= 0) ++changes;
    last = d;
    lastChange = now;
  }
};

struct CockpitTest : engine::testing::WorldTest {
  engine::SceneObject* cab = nullptr;
  engine::anim::Animator* animator = nullptr;
  std::vector<engine::Transform*> heads;
  engine::Transform* wheel = nullptr;
  engine::Transform* lever = nullptr;

  // Builds the cab inactive, so that the component wakes with its fields set.
  template <class T>
  T* Build(size_t headCount, bool autoPlay = true) {
    cab = world.Create("Cab");
    cab->SetActive(false);
    animator = cab->AddComponent<engine::anim::Animator>();
    animator->SetController(CabController());
    // The list is appended to and never cleared, so a test can build one cab only. The index is
    // also the head's position in _heads, which decides whether it is mirrored.
    for (size_t i = 0; i < headCount; ++i) heads.push_back(&world.Create("Head" + std::to_string(i), cab)->transform());
    wheel = &world.Create("Wheel", cab)->transform();
    lever = &world.Create("GreenBtn", cab)->transform();
    T* c = cab->AddComponent<T>();
    for (auto* h : heads) c->_heads.emplace_back(h);
    c->_wheel = wheel;
    c->GreenBtn = lever;
    // Only the exact type Cockpit gets the flag. For another component type the line is not
    // compiled and the autoPlay argument has no effect.
    if constexpr (std::is_same_v<T, Cockpit>) c->AutoPlay = autoPlay;
    cab->SetActive(true);
    return c;
  }

  // Counts the time that passes through Run alone; RunFor does not move it. DirectionWatch uses
  // differences only, so its samples have to be taken inside Run.
  double now = 0;
  void Run(double seconds, const std::function<void()>& sample) {
    const double end = now + seconds;
    while (now < end) {
      world.Step();
      now += world.dt();
      sample();
    }
  }
};

// Five minutes give the random loops time to show their whole range. The upper and lower bounds
// check the limits, while the counts and the checks beyond 25 degrees make sure that the motion
// really took place.
TEST_F(CockpitTest, ValueRangesOfTheLoopsUnderAFixedSeed) {
  Build<Cockpit>(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  DirectionWatch direction{animator};
  SwayWatch mirrored{heads[0]}, plain{heads[1]}, turn{wheel};
  Run(300, [&] {
    direction.Sample(now);
    mirrored.Sample();
    plain.Sample();
    turn.Sample();
  });
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Driving"));  // the "play" trigger

  EXPECT_EQ(direction.values, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GT(direction.changes, 100);
  // The small allowance covers rounding from adding up many frame times.
  EXPECT_GE(direction.shortestHold, 1.0 - 1e-6);

  // Heads swing between 10 and 40 degrees, the mirrored one to negative angles, and rest at 0 in between.
  EXPECT_GE(mirrored.min, -40.0f - 1e-3f);
  EXPECT_LE(mirrored.max, 1e-3f);
  EXPECT_GE(plain.min, -1e-3f);
  EXPECT_LE(plain.max, 40.0f + 1e-3f);
  for (auto* watch : {&mirrored, &plain}) {
    EXPECT_GT(watch->peaks.size(), 50u);
    for (float p : watch->peaks) {
      EXPECT_GE(std::abs(p), 10.0f - 1e-3f);
      EXPECT_LE(std::abs(p), 40.0f + 1e-3f);
    }
  }

  // The wheel may reach -30 but never +30.
  EXPECT_GE(turn.min, -30.0f - 1e-3f);
  EXPECT_LE(turn.max, 29.0f + 1e-3f);
  EXPECT_GT(turn.max, 25.0f);
  EXPECT_LT(turn.min, -25.0f);
}

// The speed goes back 2 s after a shake. The second call at 1.5 s moves that from 2.0 s to 3.5 s,
// so it is still double at 3.4 s and normal at 3.55 s.
TEST_F(CockpitTest, TheLastShakeDecidesWhenTheSpeedGoesBack) {
  auto* cockpit = Build<Cockpit>(2);
  cockpit->StartShark();
  EXPECT_EQ(animator->speed, 2.0f);
  world.RunFor(1.5);
  cockpit->StartShark();
  world.RunFor(1.9);
  EXPECT_EQ(animator->speed, 2.0f);  // 3.4 s after the first call
  world.RunFor(0.15);
  EXPECT_EQ(animator->speed, 1.0f);
}

TEST_F(CockpitTest, LeverKeysMAndO) {
  Build<Cockpit>(2);
  auto* input = engine::Input::System();
  // Queues all keys as pressed before one step, so they go down in the same frame. The releases
  // are queued afterwards and wait for the next step; without them the later M would not be a new
  // key press.
  auto press = [&](std::initializer_list<const char*> keys) {
    for (const char* k : keys) input->QueueKey(k, true);
    world.Step();
    for (const char* k : keys) input->QueueKey(k, false);
  };
  press({"M"});
  world.RunFor(1.05);
  EXPECT_NEAR(AngleZ(*lever), 30.0f, 1e-3f);
  press({"O"});
  world.RunFor(1.05);
  EXPECT_NEAR(AngleZ(*lever), 0.0f, 1e-3f);
  // Both in one frame: the turn down starts and the turn back at once, which wins: the lever barely
  // moves and ends at 0.
  press({"M", "O"});
  float furthest = 0;
  // Forty frames outlast the one-second turn, so the last check sees the lever at rest.
  for (int i = 0; i < 40; ++i) {
    world.Step();
    furthest = std::max(furthest, std::abs(AngleZ(*lever)));
  }
  EXPECT_LT(furthest, 3.0f);
  EXPECT_NEAR(AngleZ(*lever), 0.0f, 1e-3f);
}

TEST_F(CockpitTest, LeverByCallsTurnOverOneSecond) {
  auto* cockpit = Build<Cockpit>(2);
  cockpit->GreenDown();
  world.RunFor(0.5);
  // The limits are wide on purpose: they prove that the lever is on its way at half time without
  // fixing the curve of the turn. An even turn would stand at 15.
  const float half = AngleZ(*lever);
  EXPECT_GT(half, 5.0f);
  EXPECT_LT(half, 30.0f);
  world.RunFor(0.55);
  EXPECT_NEAR(AngleZ(*lever), 30.0f, 1e-3f);
  cockpit->GreenUp();
  world.RunFor(1.05);
  EXPECT_NEAR(AngleZ(*lever), 0.0f, 1e-3f);
}

// Head 1 is the one that swings to positive angles, so its maximum alone shows whether it has
// moved: exactly 0 after ten idle seconds, at least 10 degrees after PlayAni.
TEST_F(CockpitTest, WithoutAutoPlayTheCockpitIdlesUntilPlayAni) {
  auto* cockpit = Build<Cockpit>(2, false);
  SwayWatch head{heads[1]};
  world.RunFor(10);
  head.Sample();
  EXPECT_EQ(head.max, 0.0f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  cockpit->PlayAni();
  Run(10, [&] { head.Sample(); });
  EXPECT_GT(head.max, 10.0f - 1e-3f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Driving"));
}

TEST_F(CockpitTest, PlayAniOnAnAutoPlayingCockpitAddsASecondSetOfLoops) {
  auto* cockpit = Build<Cockpit>(2);
  DirectionWatch one{animator};
  Run(200, [&] { one.Sample(now); });
  EXPECT_GE(one.shortestHold, 1.0 - 1e-6);
  cockpit->PlayAni();
  DirectionWatch two{animator};
  Run(200, [&] { two.Sample(now); });
  // One loop never changes the value twice within a second. Two loops write at unrelated moments,
  // so over 200 s some changes come less than half a second apart.
  EXPECT_LT(two.shortestHold, 0.5);  // two loops write "direction"
}

// Compares two ways of starting the loops again. Switching the object off ends the old set first,
// so holds stay at a second or more; toggling the component leaves the old set alive, and holds
// drop below half a second.
TEST_F(CockpitTest, ExcavatorVariantStartsAFreshSetAtEveryObjectActivation) {
  auto* cockpit = Build<ExcavatorCockpit>(4);
  std::vector<SwayWatch> watches;
  for (auto* h : heads) watches.emplace_back(h);
  Run(60, [&] {
    for (auto& w : watches) w.Sample();
  });
  EXPECT_LT(watches[0].min, -10.0f + 1e-3f);  // head 0 mirrored
  // The other three heads swing to positive angles, and each must have completed at least the
  // smallest swing of 10 degrees.
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(watches[i].max, 10.0f - 1e-3f) << i;
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // no "play" trigger

  // Deactivating the object stops its loops; activating it gives one fresh set.
  cab->SetActive(false);
  cab->SetActive(true);
  DirectionWatch fresh{animator};
  Run(200, [&] { fresh.Sample(now); });
  EXPECT_GE(fresh.shortestHold, 1.0 - 1e-6);

  // Disabling only the component leaves the loops running: enabling again adds a second set.
  cockpit->SetEnabled(false);
  cockpit->SetEnabled(true);
  DirectionWatch doubled{animator};
  Run(200, [&] { doubled.Sample(now); });
  EXPECT_LT(doubled.shortestHold, 0.5);
}

// The variant expects four heads and gets two. It has to name the missing indexes 2 and 3 in the
// log and still start the wheel.
TEST_F(CockpitTest, MissingHeadsAreLoggedAndTheRestRuns) {
  Build<ExcavatorCockpit>(2);
  SwayWatch turn{wheel};
  Run(20, [&] { turn.Sample(); });
  EXPECT_TRUE(world.log().Contains("head 2"));
  EXPECT_TRUE(world.log().Contains("head 3"));
  // The sum is above 0 as soon as the wheel has turned to either side, whichever direction the
  // random turns took.
  EXPECT_GT(std::abs(turn.min) + std::abs(turn.max), 0.0f);
}

struct CabTest : engine::testing::WorldTest {
  engine::anim::Animator* animator = nullptr;
  engine::Transform* wheel = nullptr;
  std::vector<engine::Transform*> pointers;
  template <class T>
  T* Build() {
    // Unlike the cockpit, this object is active from the start. The fields are filled after the
    // component is added but before the first step.
    auto* obj = world.Create("Cab");
    animator = obj->AddComponent<engine::anim::Animator>();
    animator->SetController(CabController());
    for (const char* name : {"P0", "P1"}) pointers.push_back(&world.Create(name, obj)->transform());
    wheel = &world.Create("Wheel", obj)->transform();
    T* cab = obj->AddComponent<T>();
    cab->BGAnimator = animator;
    for (auto* p : pointers) cab->PointerList.emplace_back(p);
    cab->SteeringWheel = wheel;
    return cab;
  }
  // The widest turn of the wheel and of each pointer over `seconds`.
  std::vector<SwayWatch> Watch(double seconds) {
    // The wheel is at index 0 and the pointers at 1 and 2; the tests below rely on this order.
    std::vector<SwayWatch> w = {{wheel}, {pointers[0]}, {pointers[1]}};
    const int frames = static_cast<int>(seconds / world.dt());
    for (int i = 0; i < frames; ++i) {
      world.Step();
      for (auto& s : w) s.Sample();
    }
    return w;
  }
};

TEST_F(CabTest, DefaultCabTurnsItsWheel) {
  Build<DefaultCab>();
  auto w = Watch(30);
  // The first turns may go either way, so the wider side counts.
  EXPECT_GT(std::max(w[0].max, -w[0].min), 5.0f);
  EXPECT_LT(w[1].min, -10.0f + 1e-3f);  // pointer 0 mirrored
  EXPECT_LE(w[1].max, 1e-3f);
  EXPECT_GT(w[2].max, 10.0f - 1e-3f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Driving"));
}

// Long enough under the fixed seed for every turn from -30 to 29 to come up.
TEST_F(CabTest, TheWheelTurnsFromMinus30To29Degrees) {
  Build<DefaultCab>();
  // Steps of 0.1 s make 30000 frames cover 3000 s, enough random turns to reach both ends of the
  // range.
  world.SetDt(0.1);
  SwayWatch turn{wheel};
  for (int i = 0; i < 30000; ++i) {
    world.Step();
    turn.Sample();
  }
  EXPECT_NEAR(turn.min, -30.0f, 1e-3f);
  EXPECT_NEAR(turn.max, 29.0f, 1e-3f);
}

// The wheel must stay at exactly 0 while a pointer swings and the animator drives, so only the
// wheel's loop is absent.
TEST_F(CabTest, Task13CabKeepsItsWheelStill) {
  Build<Task13Cab>();
  auto w = Watch(30);
  EXPECT_EQ(w[0].min, 0.0f);
  EXPECT_EQ(w[0].max, 0.0f);
  EXPECT_GT(w[2].max, 10.0f - 1e-3f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Driving"));
}

TEST_F(CabTest, CabBaseStartsNothingByItself) {
  Build<CabBase>();
  auto w = Watch(10);
  // Equal minimum and maximum mean that the transform never moved, whatever angle it rests at.
  for (auto& s : w) EXPECT_EQ(s.max - s.min, 0.0f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
