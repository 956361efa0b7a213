/*
 * Finds nodes by type in a short list, moves the machine from one to another and ends the routines
 * a node started. ChangeState exits the old node, stops its routines, makes the new node current,
 * tells the shared observer and then enters the new node. Update drives the current node, and
 * Destroy leaves it and retires all nodes.
 */
#include "shell/patch/host/StateMachine.h"

#include "engine/core/Log.h"
#include "shell/patch/host/SingletonModule.h"

namespace orvo::shell {
namespace {

StateMachine::NodeObserver& Observer() {
  static StateMachine::NodeObserver observer;
  return observer;
}

}  // namespace

void StateMachine::SetNodeObserver(NodeObserver observer) { Observer() = std::move(observer); }

StateNode::~StateNode() = default;

engine::RoutineHandle StateNode::StartRoutine(engine::Routine routine) {
  // Handles of ended routines are dropped so that a node entered many times keeps a short list.
  std::erase_if(routines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
  routines_.push_back(SingletonModule::StartCoroutine(std::move(routine)));
  return routines_.back();
}

void StateNode::StopRoutines() {
  // The list is taken out first, so a routine started while these are being stopped lands in the
  // emptied list and is not stopped by this loop.
  auto routines = std::move(routines_);
  routines_.clear();
  for (const auto& handle : routines)
    if (handle.IsRunning()) SingletonModule::StopCoroutine(handle);
}

StateMachine::~StateMachine() { Destroy(); }

void StateMachine::AddNode(std::type_index type, std::unique_ptr<StateNode> node) {
  if (!node) return;
  if (Find(type)) {
    engine::Log::Error(std::string("State node already exists: ") + type.name());
    return;
  }
  // Runs before the node is in the list, so GetNode for its own type still gives null inside this
  // hook.
  node->OnCreate(*this);
  nodes_.emplace_back(type, std::move(node));
}

StateNode* StateMachine::Find(std::type_index type) const {
  for (const auto& [key, node] : nodes_)
    if (key == type) return node.get();
  return nullptr;
}

void StateMachine::ChangeState(std::type_index type) {
  StateNode* next = Find(type);
  if (!next) {
    engine::Log::Error(std::string("State node not found: ") + type.name());
    return;
  }
  if (StateNode* previous = current_) {
    previous->OnExit();
    previous->StopRoutines();
  }
  // Set before OnEnter, so a change asked for inside that hook exits this node.
  current_ = next;
  currentType_ = type;
  if (auto observer = Observer()) observer(type);
  next->OnEnter();
}

void StateMachine::Update() {
  if (current_) current_->OnUpdate();
}

void StateMachine::Destroy() {
  if (StateNode* node = current_) {
    node->OnExit();
    node->StopRoutines();
  }
  current_ = nullptr;
  currentType_ = std::type_index(typeid(void));
  for (auto& [type, node] : nodes_) {
    // Nodes that are not current may hold routines too, since StartRoutine does not check.
    node->StopRoutines();
    retired_.push_back(std::move(node));
  }
  nodes_.clear();
}

}  // namespace orvo::shell
