/*
 * Keeps one state object active at a time and moves between states on request. Adding a state
 * binds it to the machine and the shared context and hands over its ownership; a change then ends
 * the active state, begins the next and raises onStateChanged last. States have to be added before
 * they are entered, and a transition has to be declared before changeState may leave one state for
 * another. Between changes, update passes each tick to the active state.
 */
#pragma once
// A small state machine whose states are objects keyed by their exact type, with a whitelist of allowed
// transitions between state types. The first change is always allowed.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/runtime/SafeEvent.h"
#include "foundation/runtime/Singleton.h"

namespace Dox44::StateKit {

template <class T>
class SKStateMachine;

template <class T>
class SKState {
 public:
  virtual ~SKState() = default;
  // Both pointers are set before onInitialized runs, so an override can already use them.
  void setMachineAndContext(SKStateMachine<T>* machine, T* context) {
    _machine = machine;
    _context = context;
    onInitialized();
  }
  virtual void onInitialized() {}
  virtual void begin() {}
  virtual void reason() {}
  virtual void update(float /*deltaTime*/) {}
  virtual void end() {}

 protected:
  SKStateMachine<T>* _machine = nullptr;
  T* _context = nullptr;
};

template <class T>
class SKStateMachine final {
 public:
  using State = SKState<T>;

  explicit SKStateMachine(T* context) : _context(context) {}
  // The initial state begins inside the constructor, before a listener can subscribe, and raises
  // no onStateChanged.
  SKStateMachine(T* context, std::unique_ptr<State> initialState) : _context(context) {
    State* s = addState(std::move(initialState));
    _currentState = s;
    s->begin();
  }

  // Replaces a state of the same exact type. The replaced state stays alive with the machine: it may still
  // be the current, previous or next state, or be bound to a value by the owning element.
  State* addState(std::unique_ptr<State> state) {
    State* raw = state.get();
    // onInitialized runs here, before the state is in the map, so getState for a newly added type
    // still throws inside that hook.
    raw->setMachineAndContext(this, _context);
    auto& slot = _states[std::type_index(typeid(*raw))];
    if (slot) _replacedStates.push_back(std::move(slot));
    slot = std::move(state);
    return raw;
  }
  template <class M>
  M* addState() {
    return static_cast<M*>(addState(std::make_unique<M>()));
  }

  template <class From, class To>
  void AddStateTransition() {
    // Transitions are one-way: AddStateTransition<A, B>() permits A to B, while B to A needs its
    // own entry.
    _stateTransitions[typeid(From)].push_back(typeid(To));
  }

  bool HaveTransitionToDestination(std::type_index type) const {
    // This also holds after changeNullState, so any added state can be entered from there.
    if (!_currentState) return true;
    auto it = _stateTransitions.find(typeid(*_currentState));
    if (it == _stateTransitions.end()) return false;
    for (auto& t : it->second)
      if (t == type) return true;
    return false;
  }

  // True when the machine is in a state of that type afterwards.
  bool changeState(std::type_index type) {
    // Asking for the active type succeeds without end, begin or an event. If addState has replaced
    // that type's object meanwhile, the old object stays active.
    if (_currentState && std::type_index(typeid(*_currentState)) == type) return true;
    if (!HaveTransitionToDestination(type)) {
      engine::Log::Error("StateMachine not`t have transition from " + TypeName(typeid(*_currentState)) + " to " +
                         TypeName(type));
      return false;
    }
    // The lookup comes before end(), so a type that was never added throws while the current state
    // is still running.
    auto it = _states.find(type);
    if (it == _states.end()) throw std::out_of_range("state " + TypeName(type) + " was never added");
    // nextState is set only while end() runs, so the outgoing state can use isNextInState to learn
    // where the machine is heading.
    nextState = it->second.get();
    if (_currentState) _currentState->end();
    nextState = nullptr;
    previousState = _currentState;
    _currentState = it->second.get();
    _currentState->begin();
    onStateChanged.Invoke();
    return true;
  }
  template <class M>
  bool changeState() {
    return changeState(typeid(M));
  }

  // Back to the previous state, whatever the whitelist says.
  State* revertToPreviousState() {
    if (!previousState) return _currentState;
    State* target = previousState;
    nextState = target;
    if (_currentState) _currentState->end();
    nextState = nullptr;
    // The state being left becomes the previous one, so repeated calls alternate: after A to B,
    // one revert gives A and a second gives B.
    previousState = _currentState;
    _currentState = target;
    _currentState->begin();
    onStateChanged.Invoke();
    return _currentState;
  }

  void changeNullState() {
    if (!_currentState) return;
    nextState = nullptr;
    _currentState->end();
    // The ended state is remembered, so revertToPreviousState can resume it from the null state.
    previousState = _currentState;
    _currentState = nullptr;
    onStateChanged.Invoke();
  }

  void update(float deltaTime) {
    if (!_currentState) return;
    _currentState->reason();
    // reason() may change or clear the state, so the pointer is tested again, and the state active
    // by now receives the update.
    if (_currentState) _currentState->update(deltaTime);
  }

  template <class M>
  M* getState() const {
    auto it = _states.find(typeid(M));
    if (it == _states.end()) throw std::out_of_range("state " + TypeName(typeid(M)) + " was never added");
    return static_cast<M*>(it->second.get());
  }
  template <class M>
  bool isInState() const {
    return Is<M>(_currentState);
  }
  template <class M>
  bool isNextInState() const {
    return Is<M>(nextState);
  }
  template <class M>
  bool isPreviouslyInState() const {
    return Is<M>(previousState);
  }

  State* currentState() const { return _currentState; }
  T* context() const { return _context; }

  Utils::SafeEvent<> onStateChanged;
  State* previousState = nullptr;
  State* nextState = nullptr;

  static std::string TypeName(std::type_index type) { return Utils::detail::ShortTypeName(type); }

 private:
  template <class M>
  static bool Is(const State* s) {
    // Compares exact types: asking for a base class of the active state gives false.
    return s && std::type_index(typeid(*s)) == std::type_index(typeid(M));
  }
  T* _context;
  std::map<std::type_index, std::unique_ptr<State>> _states;
  std::vector<std::unique_ptr<State>> _replacedStates;
  State* _currentState = nullptr;
  std::map<std::type_index, std::vector<std::type_index>> _stateTransitions;
};

}  // namespace Dox44::StateKit
