// The updater's host: the message bus delivers at once and tolerates listeners that change the list,
// the node machine changes nodes from inside an enter hook and ends a node's waits when it leaves it,
// and the singleton module updates by priority, survives scene loads and frees singletons safely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestWorld.h"
#include "shell/patch/host/EventModule.h"
#include "shell/patch/host/SingletonModule.h"
#include "shell/patch/host/StateMachine.h"

namespace orvo::shell {
namespace {

struct Ping : IEventMessage {
  int value = 0;
};
struct Pong : IEventMessage {};

std::vector<std::string> journal;

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    EventModule::Initialize();
    SingletonModule::Initialize();
  }
  void TearDown() override {
    SingletonModule::Destroy();
    EventModule::Destroy();
    journal.clear();
  }
  engine::testing::TestWorld world;
};

TEST_F(HostTest, MessagesReachTheirTypesListenersAtOnceInOrder) {
  EventGroup group;
  group.AddListener<Ping>([](const IEventMessage& m) {
    journal.push_back("first " + std::to_string(static_cast<const Ping&>(m).value));
  });
  group.AddListener<Ping>([](const IEventMessage&) { journal.push_back("second"); });
  group.AddListener<Pong>([](const IEventMessage&) { journal.push_back("pong"); });
  Ping ping;
  ping.value = 7;
  EventModule::SendMessage(ping);
  EXPECT_EQ(journal, (std::vector<std::string>{"first 7", "second"}));
  group.RemoveAllListener();
  EventModule::SendMessage(ping);
  EventModule::SendMessage(Pong{});
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(HostTest, ListenersChangedDuringADeliveryTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
  EventModule::ListenerId later = 0;
  auto group = std::make_unique<EventGroup>();
  EventGroup added;
  group->AddListener<Ping>([&](const IEventMessage&) {
    journal.push_back("remover");
    EventModule::RemoveListener(typeid(Ping), later);
    added.AddListener<Ping>([](const IEventMessage&) { journal.push_back("added"); });
  });
  later = EventModule::AddListener<Ping>([](const IEventMessage&) { journal.push_back("removed"); });
  EventModule::SendMessage(Ping{});
  EXPECT_EQ(journal, (std::vector<std::string>{"remover"}));
  // A group that goes removes its own listeners; the one it added meanwhile stays.
  group.reset();
  EventModule::SendMessage(Ping{});
  EXPECT_EQ(journal, (std::vector<std::string>{"remover", "added"}));
}

TEST_F(HostTest, ABusThatIsNotInitializedDropsMessagesAndRefusesListeners) {
  EventModule::Destroy();
  EventGroup group;
  group.AddListener<Ping>([](const IEventMessage&) { journal.push_back("heard"); });
  EXPECT_TRUE(group.Empty());
  EventModule::Initialize();
  EventModule::SendMessage(Ping{});
  EXPECT_TRUE(journal.empty());
}

// ---- node machine ----

struct NodeB;

// Enters by sending a message whose handler changes the node (as the download page answers the
// updater); starts a wait that must never fire once the node is left.
struct NodeA : StateNode {
  void OnEnter() override {
    journal.push_back("enter A");
    StartRoutine(Wait());
    EventModule::SendMessage(Pong{});
    journal.push_back("A's enter returns");
  }
  void OnExit() override { journal.push_back("exit A"); }
  engine::Routine Wait() {
    co_await engine::Seconds(1.0);
    journal.push_back("A's wait fired");
  }
};

struct NodeB : StateNode {
  void OnEnter() override {
    journal.push_back("enter B");
    StartRoutine(ChangeAndGoOn());
  }
  void OnExit() override { journal.push_back("exit B"); }
  void OnUpdate() override { ++updates; }
  // Changes the node from its own routine: the step runs to its end, later steps never do.
  engine::Routine ChangeAndGoOn() {
    co_await engine::Seconds(0.5);
    Machine()->ChangeState<NodeA>();
    journal.push_back("B's step ends");
    co_await engine::NextFrame();
    journal.push_back("B's routine resumed");
  }
  int updates = 0;
};

TEST_F(HostTest, AChangeFromInsideAnEnterRunsTheExitThenTheNewEnterAndStopsTheOldNodesWaits) {
  StateMachine machine;
  machine.AddNode<NodeA>();
  machine.AddNode<NodeB>();
  EventGroup page;
  bool answer = true;
  page.AddListener<Pong>([&](const IEventMessage&) {
    if (answer) machine.ChangeState<NodeB>();
  });
  machine.Run<NodeA>();
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "exit A", "enter B", "A's enter returns"}));
  EXPECT_TRUE(machine.IsIn<NodeB>());
  machine.Update();
  EXPECT_EQ(machine.GetNode<NodeB>()->updates, 1);

  // B's own routine changes back to A after 0.5 s; A does not answer this time and its wait runs.
  answer = false;
  journal.clear();
  world.RunFor(0.6);
  EXPECT_EQ(journal, (std::vector<std::string>{"exit B", "enter A", "A's enter returns", "B's step ends"}));
  world.RunFor(1.5);
  EXPECT_EQ(journal.back(), "A's wait fired");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "B's routine resumed"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A's wait fired"), 1);
}

TEST_F(HostTest, DestroyingTheMachineRunsTheExitAndForgetsEveryNode) {
  StateMachine machine;
  machine.AddNode<NodeA>();
  machine.AddNode<NodeB>();
  machine.Run<NodeA>();
  journal.clear();
  machine.Destroy();
  EXPECT_EQ(journal, std::vector<std::string>{"exit A"});
  EXPECT_EQ(machine.CurrentNode(), nullptr);
  EXPECT_EQ(machine.GetNode<NodeA>(), nullptr);
  machine.ChangeState<NodeB>();  // logged, nothing happens
  EXPECT_EQ(machine.CurrentNode(), nullptr);
  world.RunFor(1.5);
  EXPECT_EQ(journal, std::vector<std::string>{"exit A"});
}

// ---- singleton module ----

struct Counter : ISingleton {
  void OnUpdate() override {
    journal.push_back(name);
    if (onUpdate) onUpdate();
    // Still reads its own members after its update asked for its destruction.
    journal.push_back(name + " done");
  }
  void OnDestroy() override { journal.push_back("destroy " + name); }
  std::string name;
  std::function<void()> onUpdate;
};
struct Low : Counter {
  Low() { name = "low"; }
};
struct High : Counter {
  High() { name = "high"; }
};
struct Mid : Counter {
  Mid() { name = "mid"; }
};

TEST_F(HostTest, SingletonsUpdateByPriorityAcrossASceneLoadAndGoLastFirst) {
  SingletonModule::CreateSingleton<Low>(0);
  SingletonModule::CreateSingleton<High>(10);
  SingletonModule::CreateSingleton<Mid>(0);
  EXPECT_EQ(SingletonModule::CreateSingleton<Low>(5), SingletonModule::GetSingleton<Low>());
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"high", "high done", "low", "low done", "mid", "mid done"}));
  engine::Runtime::Current().scenes().RegisterBuilder("Elsewhere", [](engine::Scene&) {});
  engine::Runtime::Current().scenes().LoadScene("Elsewhere");
  world.Step(2);
  journal.clear();
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"high", "high done", "low", "low done", "mid", "mid done"}));
  journal.clear();
  SingletonModule::Destroy();
  EXPECT_EQ(journal, (std::vector<std::string>{"destroy mid", "destroy low", "destroy high"}));
  EXPECT_FALSE(SingletonModule::Contains<High>());
}

TEST_F(HostTest, ASingletonMayDestroyItselfOrAnotherDuringTheUpdate) {
  auto* high = SingletonModule::CreateSingleton<High>(10);
  SingletonModule::CreateSingleton<Low>(0);
  high->onUpdate = [] {
    SingletonModule::DestroySingleton<High>();
    SingletonModule::DestroySingleton<Low>();
  };
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"high", "destroy high", "destroy low", "high done"}));
  EXPECT_FALSE(SingletonModule::Contains<High>());
  EXPECT_FALSE(SingletonModule::Contains<Low>());
  world.Step();
  EXPECT_EQ(journal.size(), 4u);
}

}  // namespace
}  // namespace orvo::shell
