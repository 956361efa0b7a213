/*
 * Checks two kinds of singleton and the timing helpers used beside them. BehaviourSingleton is
 * tested in a world: its instance is looked up among the scene objects, adopted on first use or in
 * Awake, replaced by a temporary one when none exists, and refused once the runtime has shut down.
 * Singleton is tested without a world, through a static constructor counter that shows when a new
 * object is made. The waits are tested by stepping a world in frames of 1/30 s and watching when
 * they end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/Singleton.h"
#include "foundation/runtime/TaskExtension.h"
#include "foundation/runtime/Yielders.h"

using namespace Dox44::Utils;

namespace FoundationTests {

class AudioService : public BehaviourSingleton<AudioService> {
 public:
  int awakeCount = 0;
  int quitCount = 0;
  void HandleAwake() override { ++awakeCount; }
  // Static so that the count can be read after Shutdown without reaching into an instance.
  static inline int quitHookRuns = 0;
  void HandleApplicationQuit() override {
    ++quitCount;
    ++quitHookRuns;
  }
};

// Asks for the service from its own Awake, before a later component on the same object has awoken.
class EarlyCaller : public engine::Behaviour {
 public:
  AudioService* seen = nullptr;
  void Awake() override { seen = AudioService::Instance(); }
};

class Registry : public Singleton<Registry> {
 public:
  static inline int constructed = 0;

 private:
  // Singleton<Registry> makes the object, so it needs access to the private constructor.
  friend class Singleton<Registry>;
  Registry() { ++constructed; }
};

// Its public constructor breaks the rule that Singleton checks, so asking for the instance throws
// std::logic_error.
class OpenRegistry : public Singleton<OpenRegistry> {
 public:
  OpenRegistry() = default;
};

}  // namespace FoundationTests

ENGINE_REGISTER_TYPE(FoundationTests::AudioService, "Dox44.Tests.AudioService") { t.Base<engine::Behaviour>(); }

namespace {

using FoundationTests::AudioService;
using FoundationTests::EarlyCaller;

class SingletonTest : public engine::testing::WorldTest {};

TEST_F(SingletonTest, MakesOneTemporaryInstanceWithOneWarning) {
  AudioService* a = AudioService::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->objectName(), "Temp Instance of Dox44.Tests.AudioService");
  EXPECT_EQ(world.log().Count("No instance of Dox44.Tests.AudioService, a temporary one is created."), 1u);
  EXPECT_EQ(AudioService::Instance(), a);
  EXPECT_EQ(world.log().Count("No instance of"), 1u);
  EXPECT_EQ(a->awakeCount, 1);
  EXPECT_TRUE(AudioService::IsInited());
}

TEST_F(SingletonTest, FindsPlacedObjectAndAdoptsBeforeItsAwake) {
  auto detached = engine::SceneObject::CreateDetached("Services");
  // The caller is added before the service, so its Awake comes first and Instance() has to find a
  // service that has not awoken.
  auto* caller = detached->AddComponent<EarlyCaller>();
  auto* service = detached->AddComponent<AudioService>();
  engine::SceneObject::Attach(std::move(detached), nullptr);
  EXPECT_EQ(caller->seen, service);
  EXPECT_TRUE(service->HasAwoken());
  EXPECT_EQ(service->awakeCount, 1);  // its own Awake came later and did not run HandleAwake again
  EXPECT_FALSE(world.log().Contains("No instance of"));
}

TEST_F(SingletonTest, SecondObjectIsNotAdoptedAndNotDestroyed) {
  auto* first = world.CreateWith<AudioService>("A");
  auto* second = world.CreateWith<AudioService>("B");
  world.Step();
  EXPECT_EQ(AudioService::Instance(), first);
  // The hook is reserved for the adopted instance, so B's own Awake leaves its count at zero.
  EXPECT_EQ(second->awakeCount, 0);
  EXPECT_FALSE(second->IsDestroyPending());
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsNone) {
  auto* first = world.CreateWith<AudioService>("A");
  engine::Object::Destroy(&first->object());
  world.Step();
  EXPECT_FALSE(AudioService::IsInited());
  auto* next = AudioService::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->objectName(), "Temp Instance of Dox44.Tests.AudioService");
}

TEST_F(SingletonTest, NoInstanceOnceQuitting) {
  auto* a = AudioService::Instance();
  world.runtime().Shutdown();
  EXPECT_EQ(AudioService::Instance(), nullptr);
  // Still the one warning from the first call: asking after the shutdown creates nothing.
  EXPECT_EQ(world.log().Count("No instance of"), 1u);
  (void)a;
}

TEST_F(SingletonTest, QuitRunsHookOnlyOnTheInstance) {
  AudioService::quitHookRuns = 0;
  world.CreateWith<AudioService>("A");
  world.CreateWith<AudioService>("B");
  world.runtime().Shutdown();
  EXPECT_EQ(AudioService::quitHookRuns, 1);
  EXPECT_FALSE(AudioService::IsInited());
}

TEST(PlainSingletonTest, DisposeMakesAFreshObject) {
  using FoundationTests::Registry;
  Registry& first = Registry::Instance();
  // The counter is static and shared with the other tests, so only the difference from here on
  // counts.
  const int before = Registry::constructed;
  EXPECT_EQ(&Registry::Instance(), &first);
  first.Dispose();
  Registry& second = Registry::Instance();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(Registry::constructed, before + 1);
}

TEST(PlainSingletonTest, CreatesOnceUnderConcurrentAccess) {
  using FoundationTests::Registry;
  // Drops an instance that an earlier test may have left, so that the threads race for the
  // creation itself.
  Registry::Instance().Dispose();
  const int before = Registry::constructed;
  std::vector<std::thread> threads;
  std::vector<Registry*> seen(8);
  // Each thread writes its own slot of a vector sized beforehand, so the writes need no lock. i is
  // captured by value because the loop goes on changing it.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Registry::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Registry::constructed, before + 1);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(PlainSingletonTest, PublicConstructorIsAnError) {
  try {
    FoundationTests::OpenRegistry::Instance();
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "A private or protected constructor is missing for 'OpenRegistry'.");
  }
}

TEST(YieldersTest, CachesOneWaitPerDuration) {
  EXPECT_EQ(&Yielders::Get(0.5f), &Yielders::Get(0.5f));
  EXPECT_NE(&Yielders::Get(0.5f), &Yielders::Get(0.25f));
  EXPECT_EQ(Yielders::Get(0.25f).seconds(), 0.25f);
  EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
  EXPECT_EQ(&Yielders::NextPhysicsStep(), &Yielders::NextPhysicsStep());
}

class YieldersWorldTest : public engine::testing::WorldTest {};

TEST_F(YieldersWorldTest, WaitForRealSecondsZeroEndsOnFirstStep) {
  auto r = Yielders::WaitForRealSeconds(0);
  EXPECT_FALSE(r.MoveNext());
}

TEST_F(YieldersWorldTest, WaitForRealSecondsCountsUnscaledTime) {
  // Scaled time stands still from here on, so only unscaled time can end the wait.
  engine::Time::SetTimeScale(0);
  auto r = Yielders::WaitForRealSeconds(0.09f);
  int frames = 0;
  while (r.MoveNext()) {
    ++frames;
    world.Step();
    // Ends the test instead of looping forever if the wait never finishes.
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 3);  // 1/30 s frames: 0.09 s has passed after the third
}

TEST_F(YieldersWorldTest, RoutinesAwaitCachedWaits) {
  struct Host : engine::Behaviour {};
  auto* host = world.CreateWith<Host>("host");
  bool done = false;
  // The flag comes in as a parameter and not as a capture: the lambda is a temporary that is gone
  // after this statement, while the coroutine frame keeps its own copy of the parameters, here a
  // reference to done.
  host->StartRoutine([](bool& flag) -> engine::Routine {
    co_await Yielders::Get(0.5f);
    flag = true;
  }(done));
  world.RunFor(0.45);
  EXPECT_FALSE(done);
  world.RunFor(0.1);
  EXPECT_TRUE(done);
}

TEST_F(YieldersWorldTest, DelaySecondCompletesAfterTruncatedMilliseconds) {
  auto task = TaskExtension::DelaySecond(0.0999f);  // 99 ms
  world.Step(2);  // 67 ms
  EXPECT_FALSE(task.IsCompleted());
  world.Step(1);  // 100 ms
  EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
