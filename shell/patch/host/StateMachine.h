#pragma once
// A machine of nodes keyed by their type. Changing the node runs the old node's exit hook and then the
// new node's enter hook; a change may be asked for from inside an enter hook (directly or from a message
// handler it triggers), and then the rest of that hook runs with its node already left. The routines a
// node starts through StartRoutine are stopped when the machine leaves the node, so a node's waits never
// act on a later node. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"

namespace orvo::shell {

class StateMachine;

class StateNode {
 public:
  virtual ~StateNode();
  virtual void OnCreate(StateMachine& machine) { machine_ = &machine; }
  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnExit() {}

  // A routine of the singleton module that ends when the machine leaves this node.
  engine::RoutineHandle StartRoutine(engine::Routine routine);
  void StopRoutines();
  StateMachine* Machine() const { return machine_; }

 private:
  StateMachine* machine_ = nullptr;
  std::vector<engine::RoutineHandle> routines_;
};

class StateMachine {
 public:
  StateMachine() = default;
  ~StateMachine();
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  template <class T>
  void AddNode() {
    AddNode(std::type_index(typeid(T)), std::make_unique<T>());
  }
  void AddNode(std::type_index type, std::unique_ptr<StateNode> node);

  template <class T>
  void Run() {
    ChangeState(std::type_index(typeid(T)));
  }
  template <class T>
  void ChangeState() {
    ChangeState(std::type_index(typeid(T)));
  }
  // An unknown type is logged and changes nothing.
  void ChangeState(std::type_index type);
  void Update();
  // The current node's exit hook runs; then the machine forgets its current node and every node.
  void Destroy();

  // The current node's type, or none.
  const std::type_index* CurrentNode() const { return current_ ? &currentType_ : nullptr; }
  template <class T>
  bool IsIn() const {
    return current_ && currentType_ == std::type_index(typeid(T));
  }
  // Told of every node entered by any machine, before its enter hook (the developer console, tests).
  using NodeObserver = std::function<void(std::type_index node)>;
  static void SetNodeObserver(NodeObserver observer);

  template <class T>
  T* GetNode() const {
    return static_cast<T*>(Find(std::type_index(typeid(T))));
  }

 private:
  StateNode* Find(std::type_index type) const;

  std::vector<std::pair<std::type_index, std::unique_ptr<StateNode>>> nodes_;
  StateNode* current_ = nullptr;
  std::type_index currentType_{typeid(void)};
  // Nodes forgotten while a hook of theirs may still be on the stack; freed with the machine.
  std::vector<std::unique_ptr<StateNode>> retired_;
};

}  // namespace orvo::shell
