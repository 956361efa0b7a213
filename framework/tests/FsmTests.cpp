// Finite state machines: the machine's lifecycle and its hooks in order, keys by owner class and name,
// misuse messages, named data, and the module's update surviving states that destroy machines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "framework/fsm/FsmManager.h"
#include "framework/fsm/OrvoFsm.h"
#include "framework/kernel/GameComponentEntry.h"

namespace OrvoFramework::Tests {
namespace {

// The owner the machines work on. States reach it through fsm->Owner(), and since each Door has
// its own journal, a test can tell several machines apart.
struct Door {
  std::vector<std::string> journal;
  // Set by a test: what the open state does in its update.
  std::function<void(IFsm<Door>*)> onOpenUpdate;
};

// Declared ahead because Closed::OnUpdate names it as a template argument.
class Open;

class Closed : public FsmState<Door> {
 public:
  void OnInit(IFsm<Door>* fsm) override { fsm->Owner()->journal.push_back("Closed.OnInit"); }
  void OnEnter(IFsm<Door>* fsm) override { fsm->Owner()->journal.push_back("Closed.OnEnter"); }
  // Leaves on its first update. The entry is written before the change, so the journal reads
  // Closed.OnUpdate, Closed.OnLeave(false), Open.OnEnter.
  void OnUpdate(IFsm<Door>* fsm, float, float) override {
    fsm->Owner()->journal.push_back("Closed.OnUpdate");
    ChangeState<Open>(fsm);
  }
  void OnLeave(IFsm<Door>* fsm, bool isShutdown) override {
    fsm->Owner()->journal.push_back(std::string("Closed.OnLeave(") + (isShutdown ? "true" : "false") + ")");
  }
  void OnDestroy(IFsm<Door>* fsm) override { fsm->Owner()->journal.push_back("Closed.OnDestroy"); }
};

class Open : public FsmState<Door> {
 public:
  void OnInit(IFsm<Door>* fsm) override { fsm->Owner()->journal.push_back("Open.OnInit"); }
  void OnEnter(IFsm<Door>* fsm) override { fsm->Owner()->journal.push_back("Open.OnEnter"); }
  void OnUpdate(IFsm<Door>* fsm, float, float) override {
    // Fetched before the callback runs: the callback may destroy the machine, and the last entry
    // must then reach the owner without going through fsm.
    Door* door = fsm->Owner();
    door->journal.push_back("Open.OnUpdate");
    // An empty std::function throws when called, so tests that set no callback depend on this
    // check.
    if (door->onOpenUpdate) door->onOpenUpdate(fsm);
    // The machine may be cleared now; the state itself must still be alive.
    ++updates_;
    door->journal.push_back("Open.OnUpdate.end");
  }
  void OnLeave(IFsm<Door>* fsm, bool isShutdown) override {
    fsm->Owner()->journal.push_back(std::string("Open.OnLeave(") + (isShutdown ? "true" : "false") + ")");
  }
  void OnDestroy(IFsm<Door>* fsm) override { fsm->Owner()->journal.push_back("Open.OnDestroy"); }

 private:
  int updates_ = 0;
};

// Creates new state objects on each call, so no two machines share a state. The order matters: the
// journals expect OnInit and OnDestroy for Closed first, then Open.
Fsm<Door>::StateList DoorStates() { return {std::make_shared<Closed>(), std::make_shared<Open>()}; }

// Has no FsmState base, which makes it the wrong class for the state type checks.
class NotAState {};

// Returns the text of a GameFrameworkException, or a marker when nothing is thrown, so a missing
// error shows up as a readable mismatch. Exceptions of other types pass through and fail the test.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const GameFrameworkException& e) {
    return e.what();
  }
  return "(nothing raised)";
}

class FsmTest : public ::testing::Test {
 protected:
  // Declared first: the module's destructor still calls the states' hooks, which write to it.
  Door door, other, second, third;
  FsmManager manager;
  // Expected messages are built from this name rather than from a literal, so they follow the
  // class if its namespace changes.
  const std::string doorName = FrameworkType::FullName(typeid(Door));
};

TEST_F(FsmTest, LifecycleRunsEveryHookInOrderAndStartTwiceRaises) {
  IFsm<Door>* fsm = manager.CreateFsm(&door, DoorStates());
  EXPECT_FALSE(fsm->IsRunning());
  EXPECT_FALSE(fsm->IsDestroyed());
  EXPECT_EQ(fsm->FsmStateCount(), 2);
  // OnInit has already run for both states at creation, before any Start.
  EXPECT_EQ(door.journal, (std::vector<std::string>{"Closed.OnInit", "Open.OnInit"}));
  EXPECT_EQ(manager.Priority(), 1);

  fsm->Start<Closed>();
  // The refused start must change nothing: the next check still finds Closed as the current state.
  EXPECT_EQ(Message([&] { fsm->Start<Open>(); }), "FSM is running, can not start again.");
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Closed>());
  EXPECT_EQ(*manager.GetFsm(typeid(Door))->CurrentStateName(), FrameworkType::FullName(typeid(Closed)));

  // Closed changes to Open within this one pass. The 0.25 s passed in belongs to the pass that
  // made the change and is not credited to Open.
  manager.Update(0.25f, 1.0f);
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Open>());
  // The change resets the time; the next update counts scaled time only, and none at time scale 0.
  EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.0f);
  // Open collects 0.5 + 0.0 = 0.5 s from these two passes; the real time of 1.0 s given to each is
  // ignored.
  manager.Update(0.5f, 1.0f);
  manager.Update(0.0f, 1.0f);
  EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.5f);

  door.journal.clear();
  // Only the current state gets OnLeave, with true for shutdown; after that every state gets
  // OnDestroy in list order.
  EXPECT_TRUE(manager.DestroyFsm<Door>());
  EXPECT_EQ(door.journal,
            (std::vector<std::string>{"Open.OnLeave(true)", "Closed.OnDestroy", "Open.OnDestroy"}));
  // Destroying a machine that is already gone reports false instead of raising.
  EXPECT_FALSE(manager.DestroyFsm<Door>());
  EXPECT_EQ(manager.Count(), 0);

  // A new machine under the same key starts again.
  IFsm<Door>* again = manager.CreateFsm(&door, DoorStates());
  // Machine objects are pooled, so this one may be the object just destroyed; a running flag left
  // over from its earlier use would make Start raise.
  EXPECT_NO_THROW(again->Start<Open>());
  EXPECT_TRUE(again->IsRunning());
}

TEST_F(FsmTest, ChangingStateRunsLeaveThenEnterAlsoForTheCurrentState) {
  // The cast is needed to change state from outside a state, which these tests do on Fsm rather
  // than on the IFsm interface.
  auto* fsm = static_cast<Fsm<Door>*>(manager.CreateFsm(&door, DoorStates()));
  // Before Start there is no current state to leave, so a change is refused even though the
  // machine has an Open state.
  EXPECT_EQ(Message([&] { fsm->ChangeState<Open>(); }), "Current state is invalid.");
  fsm->Start(std::type_index(typeid(Open)));
  door.journal.clear();
  // Changing from Open to Open is not skipped: it leaves and enters again, which gives the first
  // two journal entries expected below.
  fsm->ChangeState<Open>();
  fsm->ChangeState(std::type_index(typeid(Closed)));
  EXPECT_EQ(door.journal, (std::vector<std::string>{"Open.OnLeave(false)", "Open.OnEnter",
                                                    "Open.OnLeave(false)", "Closed.OnEnter"}));
}

// The key holds the class of the owner, not the owner object. Two doors therefore need different
// names, and a name taken by one door is refused for another.
TEST_F(FsmTest, MachinesAreKeyedByOwnerClassAndName) {
  IFsm<Door>* unnamed = manager.CreateFsm(&door, DoorStates());
  IFsm<Door>* named = manager.CreateFsm("a", &other, DoorStates());
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_EQ(manager.GetFsm<Door>(), unnamed);
  EXPECT_EQ(manager.GetFsm<Door>("a"), named);
  EXPECT_TRUE(manager.HasFsm(typeid(Door), "a"));
  EXPECT_FALSE(manager.HasFsm<Door>("b"));
  EXPECT_EQ(manager.GetFsm<Door>("b"), nullptr);
  // A named machine appends a dot and its name; an unnamed one is just the class name, with no
  // trailing dot.
  EXPECT_EQ(named->FullName(), doorName + ".a");
  EXPECT_EQ(unnamed->FullName(), doorName);

  EXPECT_EQ(Message([&] { manager.CreateFsm(&door, DoorStates()); }),
            "Already exist FSM '" + doorName + "'.");
  // Refused although "a" was created for other and this call passes door, since both owners are of
  // class Door.
  EXPECT_EQ(Message([&] { manager.CreateFsm("a", &door, DoorStates()); }),
            "Already exist FSM '" + doorName + ".a'.");
  EXPECT_EQ(manager.GetAllFsms(),
            (std::vector<FsmBase*>{manager.GetFsm(typeid(Door)), manager.GetFsm(typeid(Door), "a")}));

  // Removing the named machine by pointer must leave the unnamed one of the same class in place.
  EXPECT_TRUE(manager.DestroyFsm(named));
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_EQ(manager.GetFsm<Door>(), unnamed);
}

// Runs a table of wrong calls, each with the exact message it must raise. The what text is printed
// on failure to show which row broke.
TEST_F(FsmTest, MisuseRaisesItsMessage) {
  IFsm<Door>* fsm = manager.CreateFsm(&door, DoorStates());
  const std::string notAState = FrameworkType::FullName(typeid(NotAState));
  struct Case {
    const char* what;
    std::function<void()> action;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing owner", [&] { manager.CreateFsm<Door>("x", nullptr, DoorStates()); },
       "FSM owner is invalid."},
      {"no states", [&] { manager.CreateFsm("x", &door, {}); }, "FSM states is invalid."},
      {"a missing state",
       [&] {
         // One null entry spoils the list even after a valid state, and gives the same message as
         // an empty list.
         manager.CreateFsm("x", &door, {std::make_shared<Open>(), nullptr});
       },
       "FSM states is invalid."},
      {"a class twice",
       [&] {
         // Two separate objects of one class still clash, because a machine finds its states by
         // class.
         manager.CreateFsm("x", &door, {std::make_shared<Open>(), std::make_shared<Open>()});
       },
       "FSM '" + doorName + ".x' state '" + FrameworkType::FullName(typeid(Open)) + "' is already exist."},
      {"missing state class", [&] { fsm->HasState(std::nullopt); }, "State type is invalid."},
      {"not a state class", [&] { fsm->GetState(std::type_index(typeid(NotAState))); },
       "State type '" + notAState + "' is invalid."},
      {"start with not a state class", [&] { fsm->Start(std::type_index(typeid(NotAState))); },
       "State type '" + notAState + "' is invalid."},
      {"empty data name", [&] { fsm->SetData("", 1); }, "Data name is invalid."},
      {"missing owner class", [&] { manager.HasFsm(std::nullopt); }, "Owner type is invalid."},
      {"missing results", [&] { manager.GetAllFsms(nullptr); }, "Results is invalid."},
      {"missing state results", [&] { fsm->GetAllStates(nullptr); }, "Results is invalid."},
      {"missing machine", [&] { manager.DestroyFsm(static_cast<FsmBase*>(nullptr)); }, "FSM is invalid."},
  };
  for (const auto& c : cases) EXPECT_EQ(Message(c.action), c.message) << c.what;
  // Failed creations leave nothing registered.
  EXPECT_EQ(manager.Count(), 1);
  // The four refused creations above all used the name "x", and the single machine counted is the
  // one made at the top of the test.
  EXPECT_FALSE(manager.HasFsm<Door>("x"));
}

// Queries and actions treat a lacking state differently: HasState and GetState answer false and
// null, while Start and ChangeState raise a message with the machine's full name and the state
// class.
TEST_F(FsmTest, StartingAStateTheMachineLacksNamesMachineAndClass) {
  IFsm<Door>* fsm = manager.CreateFsm("m", &door, {std::make_shared<Open>()});
  EXPECT_FALSE(fsm->HasState<Closed>());
  EXPECT_EQ(fsm->GetState<Closed>(), nullptr);
  EXPECT_EQ(Message([&] { fsm->Start<Closed>(); }), "FSM '" + doorName + ".m' can not start state '" +
                                                        FrameworkType::FullName(typeid(Closed)) +
                                                        "' which is not exist.");
  // Needed before the change below; without a current state ChangeState would fail earlier, with
  // "Current state is invalid."
  fsm->Start<Open>();
  EXPECT_EQ(Message([&] { static_cast<Fsm<Door>*>(fsm)->ChangeState<Closed>(); }),
            "FSM '" + doorName + ".m' can not change state to '" + FrameworkType::FullName(typeid(Closed)) +
                "' which is not exist.");
}

TEST_F(FsmTest, NamedDataIsReadWrittenAndRemoved) {
  IFsm<Door>* fsm = manager.CreateFsm(&door, DoorStates());
  // Reading a name that was never set gives an empty optional, and removing it gives false;
  // neither raises.
  EXPECT_FALSE(fsm->GetData("count").has_value());
  EXPECT_FALSE(fsm->GetData<int>("count").has_value());
  EXPECT_FALSE(fsm->RemoveData("count"));
  fsm->SetData<int>("count", 3);
  EXPECT_TRUE(fsm->HasData("count"));
  EXPECT_EQ(fsm->GetData<int>("count"), 3);
  // The value must be read as the type it was stored with: an int asked for as a string throws
  // rather than looking unset.
  EXPECT_THROW(fsm->GetData<std::string>("count"), std::bad_any_cast);
  // Setting an existing name replaces the value, and the new one may have another type.
  fsm->SetData("count", std::string("four"));
  EXPECT_EQ(fsm->GetData<std::string>("count"), "four");
  EXPECT_TRUE(fsm->RemoveData("count"));
  EXPECT_FALSE(fsm->HasData("count"));
}

TEST_F(FsmTest, AStateThatDestroysItsOwnMachineDuringAnUpdateLeavesTheOthersRunning) {
  IFsm<Door>* first = manager.CreateFsm("first", &door, DoorStates());
  manager.CreateFsm("second", &second, DoorStates())->Start<Closed>();
  manager.CreateFsm("third", &third, DoorStates())->Start<Closed>();
  // Started directly in Open, so the first pass reaches onOpenUpdate at once, while the other two
  // machines start in Closed.
  first->Start<Open>();
  // The first machine's state destroys its own machine and the third one, which comes later in the list.
  door.onOpenUpdate = [&](IFsm<Door>* fsm) {
    EXPECT_TRUE(manager.DestroyFsm(fsm));
    EXPECT_TRUE(manager.DestroyFsm<Door>("third"));
  };
  door.journal.clear();
  second.journal.clear();
  third.journal.clear();
  manager.Update(0.1f, 0.1f);
  // The destroy hooks run inside the state's own OnUpdate, so they stand between its first and
  // last entries. The final entry shows that the update ran to its end after the machine was
  // cleared.
  EXPECT_EQ(door.journal, (std::vector<std::string>{"Open.OnUpdate", "Open.OnLeave(true)", "Closed.OnDestroy",
                                                    "Open.OnDestroy", "Open.OnUpdate.end"}));
  // The machine between the two destroyed ones gets exactly one normal update.
  EXPECT_EQ(second.journal,
            (std::vector<std::string>{"Closed.OnUpdate", "Closed.OnLeave(false)", "Open.OnEnter"}));
  // No Closed.OnUpdate appears: the third machine was destroyed before the pass came to it.
  EXPECT_EQ(third.journal,
            (std::vector<std::string>{"Closed.OnLeave(true)", "Closed.OnDestroy", "Open.OnDestroy"}));
  EXPECT_EQ(manager.Count(), 1);
  manager.Update(0.1f, 0.1f);
  // The second machine is in Open by now, and with no callback set its update runs straight
  // through.
  EXPECT_EQ(second.journal.back(), "Open.OnUpdate.end");
}

TEST_F(FsmTest, AMachineDestroyedByAnotherIsSkippedAndOneCreatedInItsPlaceWaitsForTheNextPass) {
  // An empty pool: the machine created below reuses the object of the one destroyed before it.
  ReferencePool::RemoveAll<Fsm<Door>>();
  manager.CreateFsm("first", &door, DoorStates())->Start<Open>();
  manager.CreateFsm("second", &second, DoorStates())->Start<Closed>();
  manager.CreateFsm("third", &third, DoorStates())->Start<Closed>();
  door.onOpenUpdate = [&](IFsm<Door>*) {
    door.onOpenUpdate = nullptr;
    EXPECT_TRUE(manager.DestroyFsm<Door>("second"));
    manager.CreateFsm("fourth", &other, DoorStates())->Start<Closed>();
  };
  second.journal.clear();
  third.journal.clear();
  other.journal.clear();
  manager.Update(0.1f, 0.1f);
  EXPECT_EQ(second.journal,
            (std::vector<std::string>{"Closed.OnLeave(true)", "Closed.OnDestroy", "Open.OnDestroy"}));
  // Created and started during the pass, so it has its init and enter entries but no
  // Closed.OnUpdate yet.
  EXPECT_EQ(other.journal, (std::vector<std::string>{"Closed.OnInit", "Open.OnInit", "Closed.OnEnter"}));
  EXPECT_EQ(third.journal, (std::vector<std::string>{"Closed.OnUpdate", "Closed.OnLeave(false)", "Open.OnEnter"}))
      << "the machine after the destroyed one still runs";
  manager.Update(0.1f, 0.1f);
  EXPECT_EQ(other.journal.back(), "Open.OnEnter") << "the new machine runs from the next pass";
}

TEST_F(FsmTest, ModuleShutdownClearsEveryMachine) {
  manager.CreateFsm(&door, DoorStates())->Start<Open>();
  // Never started, so it has no current state: shutdown gives its states OnDestroy without an
  // OnLeave.
  manager.CreateFsm("b", &other, DoorStates());
  door.journal.clear();
  other.journal.clear();
  manager.Shutdown();
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(door.journal,
            (std::vector<std::string>{"Open.OnLeave(true)", "Closed.OnDestroy", "Open.OnDestroy"}));
  EXPECT_EQ(other.journal, (std::vector<std::string>{"Closed.OnDestroy", "Open.OnDestroy"}));
}

// The component and facade in a framework scene: the module runs in the frame loop on scaled time.
class FsmSceneTest : public engine::testing::WorldTest {};

TEST_F(FsmSceneTest, FacadeReachesTheModuleWhichCountsScaledTime) {
  world.FromJson(R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_FrameRate": 30, "m_GameSpeed": 0.5},
    {"type": "OrvoFramework.FsmComponent", "componentType": "OrvoFramework.FsmManager"},
    {"type": "OrvoFramework.AutoShowdown"}]})");
  Door owner;
  // A single Open state with no callback never changes state, so its time adds up undisturbed over
  // the steps.
  IFsm<Door>* fsm = OrvoFsm::CreateFsm(&owner, {std::make_shared<Open>()});
  fsm->Start<Open>();
  EXPECT_EQ(OrvoFsm::Count(), 1);
  world.Step(4);
  // Half speed halves the counted time: with a dt of 0.02 s, four steps would give 4 * 0.02 * 0.5
  // = 0.04 s. The tolerance absorbs float rounding.
  EXPECT_NEAR(fsm->CurrentStateTime(), 4 * world.dt() * 0.5, 1e-4);
  // Destroyed while owner is still in scope, because the states' last hooks write to its journal.
  EXPECT_TRUE(OrvoFsm::DestroyFsm<Door>());
  EXPECT_EQ(OrvoFsm::Count(), 0);
}

}  // namespace
}  // namespace OrvoFramework::Tests
