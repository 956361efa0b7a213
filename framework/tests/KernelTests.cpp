// The module registry's order and refusals, the framework root's settings and helper installation,
// the singleton bases and the small shared types.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/BaseComponent.h"
#include "framework/kernel/EventManager.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkGuard.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/kernel/GameFrameworkModuleEntry.h"
#include "framework/kernel/GameFrameworkSingleton.h"
#include "framework/kernel/Helper.h"
#include "framework/kernel/DefaultLogHelper.h"
#include "framework/kernel/TypeNamePair.h"
#include "framework/tests/FrameworkTestTypes.h"

namespace OrvoFramework::Tests {
namespace {

class FsmStandIn : public NotedModule {
 public:
  FsmStandIn() : NotedModule("Fsm") {}
  // Enough to place it ahead of the timer and event modules, although it is created after one of
  // them.
  int Priority() const override { return 1; }
};
class IFallbackModule {
 public:
  virtual ~IFallbackModule() = default;
};
// Found from its interface's name alone: "OrvoFramework.Tests.IFallbackModule" gives this class.
class FallbackModule : public NotedModule, public IFallbackModule {
 public:
  FallbackModule() : NotedModule("Fallback") {}
};
// No class is registered under this name without its leading I, so a request for it gets as far as
// the search by name and fails there.
class INoModule {
 public:
  virtual ~INoModule() = default;
};
// Registered under a name and a module that do not belong to the framework, so a request for it is
// refused as not being a framework module.
class IOutside {
 public:
  virtual ~IOutside() = default;
};
class SingletonProbe : public GameFrameworkBehaviourSingleton<SingletonProbe> {};
// A base and a derived class, so that helper creation can be asked for a fitting type and, with
// the two swapped, for one that does not fit.
class ProbeHelperBase : public engine::Behaviour {};
class ProbeHelper : public ProbeHelperBase {};

}  // namespace
}  // namespace OrvoFramework::Tests

namespace T = OrvoFramework::Tests;
// The registrations stand at global scope between two halves of the test namespace: the classes
// must be defined before they are registered, and the tests further down find them by these names.
ENGINE_REGISTER_TYPE(T::FsmStandIn, "OrvoFramework.Tests.FsmStandIn") {
  t.Module("OrvoFrameworkTests");
  t.Base<OrvoFramework::GameFrameworkModule>();
}
ENGINE_REGISTER_TYPE(T::IFallbackModule, "OrvoFramework.Tests.IFallbackModule") {
  t.Module("OrvoFramework");
  // Being an interface is a mark in the catalogue, set here by hand. The registry accepts only
  // interfaces in its typed requests and refuses a class such as EventManager.
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
ENGINE_REGISTER_TYPE(T::FallbackModule, "OrvoFramework.Tests.FallbackModule") {
  t.Module("OrvoFramework");
  t.Base<OrvoFramework::GameFrameworkModule>();
  // Links the class to its interface, so that a module made from the class can be handed out as
  // the interface.
  t.Interface<T::IFallbackModule>();
}
ENGINE_REGISTER_TYPE(T::INoModule, "OrvoFramework.Tests.INoModule") {
  t.Module("OrvoFramework");
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
ENGINE_REGISTER_TYPE(T::IOutside, "Outside.IOutside") {
  t.Module("Outside");
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
ENGINE_REGISTER_TYPE(T::ProbeHelperBase, "OrvoFramework.Tests.ProbeHelperBase") { t.Module("OrvoFrameworkTests"); }
ENGINE_REGISTER_TYPE(T::ProbeHelper, "OrvoFramework.Tests.ProbeHelper") {
  t.Module("OrvoFrameworkTests");
  t.Base<T::ProbeHelperBase>();
}
ENGINE_REGISTER_TYPE(T::SingletonProbe, "OrvoFramework.Tests.SingletonProbe") { t.Module("OrvoFrameworkTests"); }

namespace OrvoFramework::Tests {
namespace {

const engine::TypeInfo* TypeOf(const char* name) { return engine::TypeCatalogue::Instance().FindByName(name); }

// Catches any standard exception, so it serves both the framework's errors and the argument
// errors. The fixed text for "nothing raised" lets a test state that a call must succeed.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// Module registry and journal are static. The base frame is set to 0 and these tests take no world
// step, which gives the "0:" in front of the expected journal lines.
class ModuleRegistryTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    Journal().clear();
    SetJournalBaseFrame(0);
  }
  void TearDown() override {
    // The shutdown itself writes to the journal, so the journal is emptied after it and not
    // before.
    GameFrameworkModuleEntry::Shutdown();
    Journal().clear();
  }
};

TEST_F(ModuleRegistryTest, OrdersByPriorityKeepsCreationOrderAmongEqualsAndShutsDownInReverse) {
  for (const char* name : {"OrvoFramework.Tests.NotedTimerManager", "OrvoFramework.Tests.PoolStandIn",
                           "OrvoFramework.Tests.FsmStandIn", "OrvoFramework.EventManager",
                           "OrvoFramework.Tests.DebuggerStandIn", "OrvoFramework.Tests.OtherTimerManager"}) {
    // This form takes a catalogue type and accepts a concrete class, unlike the template form,
    // which insists on an interface.
    GameFrameworkModuleEntry::GetModule(TypeOf(name));
  }
  // Asking again returns the live module instead of a second one.
  const auto events = GameFrameworkModuleEntry::GetModule(TypeOf("OrvoFramework.EventManager"));

  std::vector<std::string> order;
  // Dereferencing inside typeid gives the class of the object itself, not that of the pointer's
  // declared type.
  for (const auto& module : GameFrameworkModuleEntry::GetModules()) order.push_back(FrameworkType::ShortName(typeid(*module)));
  EXPECT_EQ(order, (std::vector<std::string>{"PoolStandIn", "FsmStandIn", "NotedTimerManager", "EventManager",
                                             "OtherTimerManager", "DebuggerStandIn"}));
  EXPECT_EQ(GameFrameworkModuleEntry::GetModules()[3], events);

  GameFrameworkModuleEntry::Shutdown();
  // The reverse of the order above. There are five lines for six modules because EventManager
  // writes none; of the two Timer lines the first belongs to OtherTimerManager and the second to
  // NotedTimerManager.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"0:Debugger.Shutdown", "0:Timer.Shutdown", "0:Timer.Shutdown",
                                                 "0:Fsm.Shutdown", "0:Pool.Shutdown"}));
  EXPECT_TRUE(GameFrameworkModuleEntry::GetModules().empty());
}

// The cases cover both entry points: registration with a class as the interface, with an interface
// as the class and with an abstract class, then requests for a class, for a foreign interface and
// for an interface that has no class.
TEST_F(ModuleRegistryTest, RefusesWhatIsNotAFrameworkModuleBeforeCreatingAnything) {
  const auto* iface = TypeOf("OrvoFramework.IEventManager");
  const auto* impl = TypeOf("OrvoFramework.EventManager");
  const struct {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { GameFrameworkModuleEntry::RegisterModule(impl, impl); },
       "You must register module by interface, but 'OrvoFramework.EventManager' is not."},
      {[&] { GameFrameworkModuleEntry::RegisterModule(iface, iface); },
       "You must register module by Class and not Interface and Abstract, but 'OrvoFramework.IEventManager' is not."},
      {[&] { GameFrameworkModuleEntry::RegisterModule(iface, TypeOf("OrvoFramework.GameFrameworkModule")); },
       "You must register module by Class and not Interface and Abstract, but 'OrvoFramework.GameFrameworkModule' is "
       "not."},
      {[] { GameFrameworkModuleEntry::GetModule<EventManager>(); },
       "You must get module by interface, but 'OrvoFramework.EventManager' is not."},
      {[] { GameFrameworkModuleEntry::GetModule<IOutside>(); },
       "You must get a Game Framework module, but 'Outside.IOutside' is not."},
      {[] { GameFrameworkModuleEntry::GetModule<INoModule>(); },
       "Can not find Game Framework module type 'OrvoFramework.Tests.NoModule'."},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message);
  // Each refusal must come before a module is made; one left behind would go on to be updated and
  // shut down with the rest.
  EXPECT_TRUE(GameFrameworkModuleEntry::GetModules().empty());
}

// The class found by name stays a result of the search and does not become a registered mapping.
// The second request returns the same object because the module is already live.
TEST_F(ModuleRegistryTest, InterfaceWithoutMappingFindsItsClassByNameWithoutMappingIt) {
  auto module = GameFrameworkModuleEntry::GetModule<IFallbackModule>();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(std::type_index(typeid(*module)), std::type_index(typeid(FallbackModule)));
  EXPECT_EQ(GameFrameworkModuleEntry::GetModule<IFallbackModule>(), module);
  EXPECT_EQ(GameFrameworkModuleEntry::GetMappedModuleType(TypeOf("OrvoFramework.Tests.IFallbackModule")), nullptr);
}

class BaseComponentTest : public engine::testing::WorldTest {
 protected:
  // The log helper is static as well. Removing it here makes the test start without one, which the
  // last check of the helper test relies on.
  void SetUp() override { GameFrameworkLog::SetLogHelper(nullptr); }
  void TearDown() override { GameComponentEntry::Shutdown(ShutdownType::None); }
};

TEST_F(BaseComponentTest, GameSpeedClampsAndPauseResumeRestoreTheSpeedBeforeThePause) {
  auto* root = world.CreateWith<BaseComponent>("GameFramework");
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  // The steps run on one root, and each starts from the state the one before it left, so their
  // order matters. A speed of 0 and being paused are the same state: setting -2 gives 0 and
  // reports paused without a call to PauseGame.
  const struct {
    const char* step;
    std::function<void()> act;
    float speed;
    bool paused;
  } steps[] = {
      {"below zero", [&] { root->SetGameSpeed(-2.0f); }, 0.0f, true},
      {"not a number", [&] { root->SetGameSpeed(std::numeric_limits<float>::quiet_NaN()); }, 0.0f, true},
      {"set 1.5", [&] { root->SetGameSpeed(1.5f); }, 1.5f, false},
      {"pause", [&] { root->PauseGame(); }, 0.0f, true},
      {"pause again", [&] { root->PauseGame(); }, 0.0f, true},
      {"resume", [&] { root->ResumeGame(); }, 1.5f, false},
      {"resume while running", [&] { root->ResumeGame(); }, 1.5f, false},
      {"reset", [&] { root->ResetNormalGameSpeed(); }, 1.0f, false},
  };
  // The second pause must not store the current 0 as the speed to return to, or the resume after
  // it would give 0 in place of 1.5. Not-a-number is listed separately because ordinary
  // comparisons with it are false, so a plain clamp could let it through.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_FLOAT_EQ(root->GameSpeed(), s.speed);
    // The root's own speed and the engine's time scale have to move together.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), s.speed);
    EXPECT_EQ(root->IsGamePaused(), s.paused);
  }
  EXPECT_TRUE(root->IsNormalGameSpeed());
}

TEST_F(BaseComponentTest, HelperFailuresAreLoggedOrRaisedByKind) {
  // The text helper's error comes before any log writer exists and reaches nobody; the JSON helper's
  // comes after the log helper is installed.
  world.FromJson(R"({"name": "A", "components": [{"type": "OrvoFramework.BaseComponent",
      "m_TextHelperTypeName": "No.TextHelper", "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper",
      "m_JsonHelperTypeName": "No.JsonHelper"}]})");
  // An unknown JSON helper is only logged; the root is still set up and the test carries on with
  // it.
  EXPECT_TRUE(world.log().Contains("Can not find JSON helper type 'No.JsonHelper'."));
  EXPECT_FALSE(world.log().Contains("No.TextHelper"));
  // Takes the first root down, and its helpers with it, before a second scene with other settings
  // is read.
  GameComponentEntry::Shutdown(ShutdownType::None);
  world.Step(1);

  // A missing log helper is a programming error in the scene set-up.
  world.FromJson(R"({"name": "B", "components": [{"type": "OrvoFramework.BaseComponent",
      "m_LogHelperTypeName": "No.LogHelper"}]})");
  // The text reaches the world's log although no log helper is installed, as the next check shows,
  // so this error does not travel through the framework's own log.
  EXPECT_TRUE(world.log().Contains("Can not find log helper type 'No.LogHelper'."));
  EXPECT_FALSE(GameFrameworkLog::HasLogHelper());
}

TEST(SingletonTest, BehaviourSingletonIsFoundOrMadeAndSurvivesSceneLoads) {
  engine::testing::TestWorld world;
  // Nothing of this type exists yet, so the call has to create an object. Its name is
  // "[Singleton]" followed by the catalogue name.
  SingletonProbe* made = SingletonProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sceneObject()->name(), "[Singleton]OrvoFramework.Tests.SingletonProbe");
  // The next scene builds nothing itself, so an instance found after the load can only be the one
  // made before it.
  world.runtime().scenes().RegisterBuilder("Next", [](engine::Scene&) {});
  world.runtime().scenes().LoadScene("Next");
  world.Step(1);
  EXPECT_EQ(SingletonProbe::Instance(), made);

  // Once it is gone, an active one in the scene is taken as it is.
  engine::Object::DestroyImmediate(made->sceneObject());
  auto* placed = world.CreateWith<SingletonProbe>("Placed");
  EXPECT_EQ(SingletonProbe::Instance(), placed);
  // An instance found in the scene is left where it is, in the active scene. It is not moved
  // elsewhere or replaced by a created one.
  EXPECT_EQ(placed->sceneObject()->scene(), world.runtime().scenes().activeScene());

  struct Plain {
    int value = 0;
  };
  // The plain variant needs no world or scene object. Both calls reach the same object, so the
  // value written by the first is read by the second.
  GameFrameworkSingleton<Plain>::Instance().value = 4;
  EXPECT_EQ(GameFrameworkSingleton<Plain>::Instance().value, 4);
}

TEST(HelperTest, MakesNamedHelpersOrUsesTheCustomOne) {
  engine::testing::TestWorld world;
  // The refusals below are checked by their log lines, which need a log helper. It is removed at
  // the end because it is static.
  GameFrameworkLog::SetLogHelper(std::make_shared<DefaultLogHelper>());

  // The template argument is the type the caller needs, the string names the class to create, and
  // the last argument is a ready-made helper to use when there is no name.
  auto* made = Helper::CreateHelper<ProbeHelperBase>("OrvoFramework.Tests.ProbeHelper", nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<ProbeHelper*>(made), nullptr);
  auto* target = world.Create("Target");
  // With a scene object given first, the helper is added to that object.
  EXPECT_EQ(Helper::CreateHelper<ProbeHelperBase>(target, "OrvoFramework.Tests.ProbeHelper", nullptr)->sceneObject(),
            target);

  // Here the named class is the base of the type asked for, so it cannot stand in for it. The
  // result is null plus a log line; no exception is raised, so callers have to check the pointer.
  EXPECT_EQ(Helper::CreateHelper<ProbeHelper>("OrvoFramework.Tests.ProbeHelperBase", nullptr), nullptr);
  EXPECT_TRUE(world.log().Contains(
      "Type 'OrvoFramework.Tests.ProbeHelper' is not assignable from 'OrvoFramework.Tests.ProbeHelperBase'."));
  EXPECT_EQ(Helper::CreateHelper<ProbeHelper>("No.Helper", nullptr), nullptr);
  EXPECT_TRUE(world.log().Contains("Can not find helper type 'No.Helper'."));
  // Neither a name nor a ready-made helper is given, which leaves nothing to create from.
  EXPECT_EQ(Helper::CreateHelper<ProbeHelper>("", nullptr), nullptr);
  EXPECT_TRUE(world.log().Contains("You must set custom helper with 'OrvoFramework.Tests.ProbeHelper' type first."));

  auto* custom = world.CreateWith<ProbeHelper>("Custom");
  // Without an index the ready-made helper itself is returned. With index 1 the caller gets a
  // separate copy, so several users do not share one component.
  EXPECT_EQ(Helper::CreateHelper<ProbeHelper>("", custom), custom);
  ProbeHelper* copy = Helper::CreateHelper<ProbeHelper>("", custom, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, custom);
  GameFrameworkLog::SetLogHelper(nullptr);
}

// A name left out and an empty name mean the same pair. Their hashes must agree too, or equal
// pairs could land in different places of a hash table.
TEST(SharedTypesTest, TypeNamePairAndGuards) {
  const TypeNamePair plain(std::type_index(typeid(EventManager)));
  const TypeNamePair empty(std::type_index(typeid(EventManager)), "");
  const TypeNamePair named(std::type_index(typeid(EventManager)), "Main");
  EXPECT_EQ(plain, empty);
  EXPECT_FALSE(plain == named);
  EXPECT_EQ(plain.Hash(), empty.Hash());
  EXPECT_EQ(plain.ToString(), "OrvoFramework.EventManager");
  EXPECT_EQ(named.ToString(), "OrvoFramework.EventManager.Main");
  EXPECT_EQ(MessageOf([] { TypeNamePair none(std::nullopt); }), "Type is invalid.");

  EXPECT_EQ(MessageOf([] { GameFrameworkGuard::NotRange(11, 0, 10, "index"); }), "value must between 0 and 10");
  // The upper bound is inclusive: for 0 to 10 the value 10 passes and 11 is refused.
  EXPECT_EQ(MessageOf([] { GameFrameworkGuard::NotRange(10, 0, 10, "index"); }), "(nothing raised)");
  // Caught by hand instead of through MessageOf, because the parameter name is to be checked and
  // the helper returns only the message.
  try {
    GameFrameworkGuard::NotNullOrEmpty("", "name");
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "name");
    // The leading space belongs to the message; the parameter name is carried separately.
    EXPECT_STREQ(e.what(), " can not be null.");
  }
}

}  // namespace
}  // namespace OrvoFramework::Tests
