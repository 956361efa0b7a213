/*
 * Checks the reference pool: its counters, reuse order, double releases, run-time type checks and
 * use from two threads, and then the scene setting that switches strict checking. The pools, the
 * strict flag and the log helper are static state shared by the process, so both fixtures reset
 * what they touch before and after a test. Most pool tests drive acquire and release on Payload
 * and compare six counters after each step. The scene tests run a component in a test world and
 * read the same strict flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/DefaultLogHelper.h"
#include "framework/kernel/GameFrameworkException.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/ReferencePool.h"
#include "framework/kernel/ReferencePoolComponent.h"

namespace OrvoFramework {
namespace {

// Counts its Clear calls, so a test can tell that a reused object was reset, and how often.
struct Payload : IReference {
  int value = 0;
  int clears = 0;
  void Clear() override {
    value = 0;
    ++clears;
  }
};

// A second poolable type, used where a test needs more than one pool.
struct Other : IReference {
  void Clear() override {}
};

// Keeps a pure virtual method, so the pool cannot create an instance of it.
struct AbstractReference : IReference {
  virtual void Extra() = 0;
};

// Does not derive from IReference, so the strict check has a type to refuse.
struct NotAReference {};

class ReferencePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReferencePool::ClearAll();
    ReferencePool::SetEnableStrictCheck(false);
    // The clock given to the helper returns a fixed DateTime, so logged lines do not depend on
    // when the test runs.
    GameFrameworkLog::SetLogHelper(std::make_shared<DefaultLogHelper>([] { return DateTime{}; }));
  }
  void TearDown() override {
    ReferencePool::ClearAll();
    ReferencePool::SetEnableStrictCheck(false);
    GameFrameworkLog::SetLogHelper(nullptr);
  }

  // Finds the pool by type in a snapshot of all pools. ADD_FAILURE does not stop the test, so a
  // record of -1 values is returned to let the caller carry on.
  static ReferencePoolInfo InfoOf(std::type_index type) {
    for (const auto& info : ReferencePool::GetAllReferencePoolInfos()) {
      if (info.Type() == type) return info;
    }
    ADD_FAILURE() << "no pool";
    return ReferencePoolInfo(type, "", -1, -1, -1, -1, -1, -1);
  }

  // While no ClearAll comes between, added minus removed equals unused plus in use, and acquired
  // minus released equals in use. A new expectation should keep both sums.
  static void ExpectCounters(int unused, int inUse, int acquired, int released, int added, int removed) {
    const ReferencePoolInfo info = InfoOf(typeid(Payload));
    EXPECT_EQ(info.UnusedReferenceCount(), unused);
    EXPECT_EQ(info.UsingReferenceCount(), inUse);
    EXPECT_EQ(info.AcquireReferenceCount(), acquired);
    EXPECT_EQ(info.ReleaseReferenceCount(), released);
    EXPECT_EQ(info.AddReferenceCount(), added);
    EXPECT_EQ(info.RemoveReferenceCount(), removed);
  }

  engine::LogCapture capture_;
};

TEST_F(ReferencePoolTest, CountersFollowAcquireReleaseAcquire) {
  Payload* first = ReferencePool::Acquire<Payload>();
  // The queue was empty, so the acquire had to create an object, and that creation counts as
  // added.
  ExpectCounters(0, 1, 1, 0, 1, 0);
  first->value = 42;
  ReferencePool::Release(first);
  ExpectCounters(1, 0, 1, 1, 1, 0);
  Payload* second = ReferencePool::Acquire<Payload>();
  // The released object is handed out again, so acquired rises to 2 while added stays at 1.
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->value, 0);
  // One Clear for a release and the acquire after it, so the object is not reset twice.
  EXPECT_EQ(second->clears, 1);
  ExpectCounters(0, 1, 2, 1, 1, 0);
  ReferencePool::Release(second);
  EXPECT_EQ(InfoOf(typeid(Payload)).TypeName(), "OrvoFramework.Tests.Payload");  // the catalogue's full name
}

// The pool is a queue and not a stack: the object released first is the first to be reused.
TEST_F(ReferencePoolTest, ReleasedObjectsComeBackFirstInFirstOut) {
  Payload* a = ReferencePool::Acquire<Payload>();
  Payload* b = ReferencePool::Acquire<Payload>();
  Payload* c = ReferencePool::Acquire<Payload>();
  ReferencePool::Release(a);
  ReferencePool::Release(b);
  ReferencePool::Release(c);
  EXPECT_EQ(ReferencePool::Acquire<Payload>(), a);
  EXPECT_EQ(ReferencePool::Acquire<Payload>(), b);
  EXPECT_EQ(ReferencePool::Acquire<Payload>(), c);
  for (Payload* p : {a, b, c}) ReferencePool::Release(p);
}

TEST_F(ReferencePoolTest, StrictCheckReportsADoubleReleaseAndQueuesOnce) {
  ReferencePool::SetEnableStrictCheck(true);
  Payload* p = ReferencePool::Acquire<Payload>();
  ReferencePool::Release(p);
  ReferencePool::Release(p);
  // The second release is reported once with the type's registered name and is otherwise ignored,
  // as the counters below show.
  EXPECT_EQ(capture_.Count("Reference has been released!=>OrvoFramework.Tests.Payload"), 1u)
      << capture_.Joined();
  ExpectCounters(1, 0, 1, 1, 1, 0);
  // Two acquisitions now give two different objects.
  Payload* x = ReferencePool::Acquire<Payload>();
  // If p had been queued twice, x and y would be the same object with two owners.
  Payload* y = ReferencePool::Acquire<Payload>();
  EXPECT_NE(x, y);
  ReferencePool::Release(x);
  ReferencePool::Release(y);
}

// Strict checking only adds the report; the guard against queueing an object twice works without
// it.
TEST_F(ReferencePoolTest, DoubleReleaseNeverQueuesTwiceEvenWithoutStrictCheck) {
  Payload* p = ReferencePool::Acquire<Payload>();
  ReferencePool::Release(p);
  ReferencePool::Release(p);
  ExpectCounters(1, 0, 1, 1, 1, 0);
}

TEST_F(ReferencePoolTest, AddRemoveAndRemoveAllAdjustTheQueue) {
  ReferencePool::Add<Payload>(3);
  ExpectCounters(3, 0, 0, 0, 3, 0);
  // Asking for more than the queue holds removes what is there: 5 requested, 3 removed, and the
  // counter rises by 3.
  ReferencePool::Remove<Payload>(5);
  ExpectCounters(0, 0, 0, 0, 3, 3);
  ReferencePool::Add<Payload>(2);
  ReferencePool::RemoveAll<Payload>();
  // The counters are totals: 3 + 2 added, and 3 + 2 removed.
  ExpectCounters(0, 0, 0, 0, 5, 5);
}

TEST_F(ReferencePoolTest, ClearAllDropsEveryPoolAndCountersStartAgain) {
  ReferencePool::Release(ReferencePool::Acquire<Other>());
  ReferencePool::Release(ReferencePool::Acquire<Payload>());
  ASSERT_EQ(ReferencePool::Count(), 2);
  const auto infos = ReferencePool::GetAllReferencePoolInfos();
  ASSERT_EQ(infos.size(), 2u);
  // Other was acquired first, so its pool is expected first in the list.
  EXPECT_EQ(infos[0].Type(), std::type_index(typeid(Other)));
  EXPECT_EQ(infos[1].Type(), std::type_index(typeid(Payload)));

  // Takes the Payload queued above, so it is in a caller's hands when the pools are dropped.
  Payload* stillInUse = ReferencePool::Acquire<Payload>();
  ReferencePool::ClearAll();
  EXPECT_EQ(ReferencePool::Count(), 0);
  Payload* fresh = ReferencePool::Acquire<Payload>();
  // The new pool counts from zero and knows nothing of the object still in use.
  ExpectCounters(0, 1, 1, 0, 1, 0);
  // An object handed out before the clear can still come home, into the new pool.
  ReferencePool::Release(stillInUse);
  ReferencePool::Release(fresh);
  // Two are unused although this pool created only one, since the older object was taken in as
  // well.
  EXPECT_EQ(InfoOf(typeid(Payload)).UnusedReferenceCount(), 2);
  // It was released before fresh, so it comes out first.
  EXPECT_EQ(ReferencePool::Acquire<Payload>(), stillInUse);
  ReferencePool::Release(stillInUse);
}

TEST_F(ReferencePoolTest, RunTimeClassChecks) {
  auto expectMessage = [](auto call, const std::string& message) {
    try {
      call();
      ADD_FAILURE() << "no exception for " << message;
    } catch (const GameFrameworkException& e) {
      // The expected message is a std::string, so the comparison is by text and not by pointer.
      EXPECT_EQ(e.what(), message);
    }
  };
  // The abstract and the non-reference type are checked with strict checking on; a null type is
  // refused in both modes.
  ReferencePool::SetEnableStrictCheck(true);
  expectMessage([] { ReferencePool::Acquire(ReferenceType::Of<AbstractReference>()); },
                "Reference type is not a non-abstract class type.");
  expectMessage([] { ReferencePool::Acquire(ReferenceType::Of<NotAReference>()); },
                "Reference type 'OrvoFramework.NotAReference' is invalid.");
  expectMessage([] { ReferencePool::Acquire(nullptr); }, "Reference type is invalid.");
  expectMessage([] { ReferencePool::Release(nullptr); }, "Reference is invalid.");
  ReferencePool::SetEnableStrictCheck(false);
  // Without strict checking null is caught at a different point, hence the slightly different
  // message.
  expectMessage([] { ReferencePool::Acquire(nullptr); }, "ReferenceType is invalid.");

  IReference* byType = ReferencePool::Acquire(ReferenceType::Of<Payload>());
  ASSERT_NE(dynamic_cast<Payload*>(byType), nullptr);
  ReferencePool::Release(byType);
  // Acquiring by run-time type and by template argument use the same pool, so the object comes
  // back through the other call.
  EXPECT_EQ(ReferencePool::Acquire<Payload>(), byType);
  ReferencePool::Release(byType);
}

TEST_F(ReferencePoolTest, ConcurrentAcquireAndReleaseKeepTheCountsExact) {
  constexpr int kRounds = 2000;
  auto work = [] {
    for (int i = 0; i < kRounds; ++i) {
      Payload* p = ReferencePool::Acquire<Payload>();
      // Writes to the object while it is held, which would be a data race if both threads were
      // ever given the same one.
      p->value = i;
      ReferencePool::Release(p);
    }
  };
  std::thread a(work);
  std::thread b(work);
  a.join();
  b.join();
  const ReferencePoolInfo info = InfoOf(typeid(Payload));
  EXPECT_EQ(info.UsingReferenceCount(), 0);
  // Two threads of 2000 rounds each give 4000 acquires; a lost update would leave the total lower.
  EXPECT_EQ(info.AcquireReferenceCount(), 2 * kRounds);
  EXPECT_EQ(info.ReleaseReferenceCount(), 2 * kRounds);
  EXPECT_EQ(info.UnusedReferenceCount(), info.AddReferenceCount());
  // Each thread holds at most one object at a time, so no more than two ever need to be created.
  EXPECT_LE(info.AddReferenceCount(), 2);
}

// Needs a world, because the setting takes effect through a component that starts in a scene.
class StrictCheckSwitchTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    ReferencePool::SetEnableStrictCheck(false);
    GameFrameworkLog::SetLogHelper(std::make_shared<DefaultLogHelper>());
  }
  void TearDown() override {
    GameComponentEntry::Shutdown(ShutdownType::None);
    GameFrameworkLog::SetLogHelper(nullptr);
    ReferencePool::SetEnableStrictCheck(false);
  }
};

// A scene names the component with its setting; the check follows the setting once the component starts.
TEST_F(StrictCheckSwitchTest, SceneSettingSwitchesTheCheckWhenTheComponentStarts) {
  struct Case {
    int setting;
    bool on;
  };
#ifdef NDEBUG
  const bool development = false;
#else
  const bool development = true;
#endif
  // Setting 0 turns the check on, 1 follows the build type (on without NDEBUG), and 2 and 3 turn
  // it off.
  const Case cases[] = {{0, true}, {1, development}, {2, false}, {3, false}};
  auto scene = [](int setting) {
    return R"({"name": "GameFramework", "components": [
        {"type": "OrvoFramework.ReferencePoolComponent", "m_EnableStrictCheck": )" +
           std::to_string(setting) + "}]}";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // Starts from the opposite value, so a component that leaves the flag alone fails the case.
    ReferencePool::SetEnableStrictCheck(!c.on);
    // Clears the line an earlier case may have logged, since each case also checks whether the
    // message appears.
    world.log().Clear();
    auto* root = world.FromJson(scene(c.setting));
    ASSERT_NE(root, nullptr);
    world.Step(1);
    EXPECT_EQ(ReferencePool::EnableStrictCheck(), c.on);
    EXPECT_EQ(world.log().Contains(engine::LogLevel::Info, "Strict checking is enabled for the Reference Pool. It will "
                                                           "drastically affect the performance."),
              c.on);
    // The object and the component registry are both cleared before the next case loads a root
    // with the same component.
    engine::Object::DestroyImmediate(root);
    GameComponentEntry::Shutdown(ShutdownType::None);
  }
  // A setting that names no choice is refused with the scene, the object and the field; the check stays.
  ReferencePool::SetEnableStrictCheck(true);
  std::string error;
  EXPECT_EQ(engine::InstantiateJson(scene(9), nullptr, "<test>", &error), nullptr);
  EXPECT_NE(error.find("object 'GameFramework', field 'm_EnableStrictCheck': number 9 is out of range"),
            std::string::npos)
      << error;
  EXPECT_TRUE(ReferencePool::EnableStrictCheck());
}

}  // namespace
}  // namespace OrvoFramework

// Gives Payload the name that the log and pool records show. The macro stands outside the
// namespaces but in the same source file, so it can still reach a type from the unnamed namespace.
ENGINE_REGISTER_TYPE(OrvoFramework::Payload, "OrvoFramework.Tests.Payload") {}
