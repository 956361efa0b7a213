#pragma once
// A finite state machine owned by an object of class T: one instance of each of its state classes, one
// current state at a time, updated every frame, and a map of named data for its states. Machines come
// from the reference pool and go back to it when they are shut down.
//
// State classes are named by their std::type_index where the class is a value; a class counts as a
// state class of T once it was checked at compile time (the typed forms) or a machine of T holds an
// instance of it.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/fsm/FsmBase.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/ReferencePool.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

template <class T>
class Fsm;
template <class T>
class IFsm;

// Base of every state class of machines owned by T. Every hook is empty here.
template <class T>
class FsmState {
 public:
  virtual ~FsmState() = default;

  // Once, when the machine is created.
  virtual void OnInit(IFsm<T>* fsm) { (void)fsm; }
  // Each time the state becomes current.
  virtual void OnEnter(IFsm<T>* fsm) { (void)fsm; }
  // Once per frame while current; elapseSeconds is scaled game time.
  virtual void OnUpdate(IFsm<T>* fsm, float elapseSeconds, float realElapseSeconds) {
    (void)fsm;
    (void)elapseSeconds;
    (void)realElapseSeconds;
  }
  // When the machine changes away from the state (false) or is cleared while it is current (true).
  virtual void OnLeave(IFsm<T>* fsm, bool isShutdown) {
    (void)fsm;
    (void)isShutdown;
  }
  // Once, when the machine is cleared.
  virtual void OnDestroy(IFsm<T>* fsm) { (void)fsm; }

 protected:
  template <class S>
  void ChangeState(IFsm<T>* fsm);
  void ChangeState(IFsm<T>* fsm, std::optional<std::type_index> stateType);
};

namespace detail {

// The classes known to derive from FsmState<T>.
template <class T>
std::set<std::type_index>& FsmStateClasses() {
  static std::set<std::type_index> classes;
  return classes;
}

template <class T>
std::type_index CheckedStateType(std::optional<std::type_index> stateType) {
  if (!stateType) throw GameFrameworkException("State type is invalid.");
  if (FsmStateClasses<T>().count(*stateType) == 0) {
    throw GameFrameworkException(
        Utility::Text::Format("State type '{0}' is invalid.", FrameworkType::FullName(*stateType)));
  }
  return *stateType;
}

template <class T, class S>
std::type_index StateTypeOf() {
  static_assert(std::is_base_of_v<FsmState<T>, S>, "a state class derives from FsmState<T>");
  FsmStateClasses<T>().insert(typeid(S));
  return typeid(S);
}

}  // namespace detail

template <class T>
class IFsm {
 public:
  virtual ~IFsm() = default;

  virtual const std::string& Name() const = 0;
  virtual std::string FullName() const = 0;
  virtual T* Owner() const = 0;
  virtual int FsmStateCount() const = 0;
  virtual bool IsRunning() const = 0;
  virtual bool IsDestroyed() const = 0;
  virtual FsmState<T>* CurrentState() const = 0;
  virtual float CurrentStateTime() const = 0;

  template <class S>
  void Start() {
    Start(std::optional<std::type_index>(detail::StateTypeOf<T, S>()));
  }
  virtual void Start(std::optional<std::type_index> stateType) = 0;
  template <class S>
  bool HasState() const {
    return HasState(std::optional<std::type_index>(detail::StateTypeOf<T, S>()));
  }
  virtual bool HasState(std::optional<std::type_index> stateType) const = 0;
  template <class S>
  S* GetState() const {
    return static_cast<S*>(GetState(std::optional<std::type_index>(detail::StateTypeOf<T, S>())));
  }
  virtual FsmState<T>* GetState(std::optional<std::type_index> stateType) const = 0;
  virtual std::vector<FsmState<T>*> GetAllStates() const = 0;
  // Raises "Results is invalid." for a missing list.
  virtual void GetAllStates(std::vector<FsmState<T>*>* results) const = 0;

  virtual bool HasData(const std::string& name) const = 0;
  // The stored value, or an empty one when the name was never set.
  virtual std::any GetData(const std::string& name) const = 0;
  // Nothing when the name was never set; std::bad_any_cast when the value is of another class.
  template <class D>
  std::optional<D> GetData(const std::string& name) const {
    std::any value = GetData(name);
    if (!value.has_value()) return std::nullopt;
    return std::any_cast<D>(std::move(value));
  }
  virtual void SetData(const std::string& name, std::any data) = 0;
  template <class D>
  void SetData(const std::string& name, D data) {
    SetData(name, std::any(std::move(data)));
  }
  virtual bool RemoveData(const std::string& name) = 0;
};

template <class T>
class Fsm final : public FsmBase, public IFsm<T>, public IReference {
 public:
  using StateList = std::vector<std::shared_ptr<FsmState<T>>>;

  // Takes a machine from the reference pool, enters the states in order and initialises each. The
  // machine is not started.
  static Fsm* Create(const std::string& name, T* owner, const StateList& states) {
    if (owner == nullptr) throw GameFrameworkException("FSM owner is invalid.");
    if (states.empty()) throw GameFrameworkException("FSM states is invalid.");
    Fsm* fsm = ReferencePool::Acquire<Fsm>();
    try {
      fsm->SetName(&name);
      fsm->_owner = owner;
      fsm->_isDestroyed = false;
      for (const auto& state : states) {
        if (!state) throw GameFrameworkException("FSM states is invalid.");
        const std::type_index type(typeid(*state));
        if (fsm->FindState(type) != nullptr) {
          throw GameFrameworkException(Utility::Text::Format("FSM '{0}' state '{1}' is already exist.",
                                                             fsm->FsmBase::FullName(),
                                                             FrameworkType::FullName(type)));
        }
        detail::FsmStateClasses<T>().insert(type);
        fsm->_states.emplace_back(type, state);
        state->OnInit(fsm);
      }
    } catch (...) {
      // A half-built machine goes neither into the module nor back into the pool.
      delete fsm;
      throw;
    }
    return fsm;
  }

  const std::string& Name() const override { return _name; }
  std::string FullName() const override { return FsmBase::FullName(); }
  T* Owner() const override { return _owner; }
  std::type_index OwnerType() const override { return typeid(T); }
  int FsmStateCount() const override { return static_cast<int>(_states.size()); }
  bool IsRunning() const override { return _currentState != nullptr; }
  bool IsDestroyed() const override { return _isDestroyed; }
  FsmState<T>* CurrentState() const override { return _currentState.get(); }
  std::optional<std::string> CurrentStateName() const override {
    if (!_currentState) return std::nullopt;
    return FrameworkType::FullName(typeid(*_currentState));
  }
  float CurrentStateTime() const override { return _currentStateTime; }

  using IFsm<T>::Start;
  void Start(std::optional<std::type_index> stateType) override {
    if (IsRunning()) throw GameFrameworkException("FSM is running, can not start again.");
    const std::type_index type = detail::CheckedStateType<T>(stateType);
    auto state = FindState(type);
    if (!state) {
      throw GameFrameworkException(
          Utility::Text::Format("FSM '{0}' can not start state '{1}' which is not exist.", FullName(),
                                FrameworkType::FullName(type)));
    }
    _currentStateTime = 0;
    _currentState = state;
    state->OnEnter(this);
  }

  using IFsm<T>::HasState;
  bool HasState(std::optional<std::type_index> stateType) const override {
    return FindState(detail::CheckedStateType<T>(stateType)) != nullptr;
  }
  using IFsm<T>::GetState;
  FsmState<T>* GetState(std::optional<std::type_index> stateType) const override {
    return FindState(detail::CheckedStateType<T>(stateType)).get();
  }
  std::vector<FsmState<T>*> GetAllStates() const override {
    std::vector<FsmState<T>*> results;
    GetAllStates(&results);
    return results;
  }
  void GetAllStates(std::vector<FsmState<T>*>* results) const override {
    if (results == nullptr) throw GameFrameworkException("Results is invalid.");
    results->clear();
    for (const auto& entry : _states) results->push_back(entry.second.get());
  }

  bool HasData(const std::string& name) const override {
    CheckDataName(name);
    return _dataMap && _dataMap->count(name) != 0;
  }
  using IFsm<T>::GetData;
  std::any GetData(const std::string& name) const override {
    CheckDataName(name);
    if (!_dataMap) return {};
    auto it = _dataMap->find(name);
    return it != _dataMap->end() ? it->second : std::any();
  }
  using IFsm<T>::SetData;
  void SetData(const std::string& name, std::any data) override {
    CheckDataName(name);
    if (!_dataMap) _dataMap = std::make_unique<std::map<std::string, std::any>>();
    (*_dataMap)[name] = std::move(data);
  }
  bool RemoveData(const std::string& name) override {
    CheckDataName(name);
    return _dataMap && _dataMap->erase(name) != 0;
  }

  template <class S>
  void ChangeState() {
    ChangeState(std::optional<std::type_index>(detail::StateTypeOf<T, S>()));
  }
  void ChangeState(std::optional<std::type_index> stateType) {
    if (!_currentState) throw GameFrameworkException("Current state is invalid.");
    auto state = FindState(detail::CheckedStateType<T>(stateType));
    if (!state) {
      throw GameFrameworkException(
          Utility::Text::Format("FSM '{0}' can not change state to '{1}' which is not exist.", FullName(),
                                FrameworkType::FullName(*stateType)));
    }
    // The leaving state stays alive through its hook even if the hook clears the machine.
    auto leaving = _currentState;
    leaving->OnLeave(this, false);
    _currentStateTime = 0;
    _currentState = state;
    state->OnEnter(this);
  }

  void Update(float elapseSeconds, float realElapseSeconds) override {
    if (!_currentState) return;
    _currentStateTime += elapseSeconds;
    // Held here: a state may destroy its own machine during its update.
    auto current = _currentState;
    current->OnUpdate(this, elapseSeconds, realElapseSeconds);
  }

  void Shutdown() override { ReferencePool::Release(this); }

  void Clear() override {
    if (_currentState) {
      auto current = _currentState;
      current->OnLeave(this, true);
    }
    const auto states = _states;
    for (const auto& entry : states) entry.second->OnDestroy(this);
    _name.clear();
    _owner = nullptr;
    _states.clear();
    if (_dataMap) _dataMap->clear();
    _currentState.reset();
    _currentStateTime = 0;
    _isDestroyed = true;
  }

 private:
  std::shared_ptr<FsmState<T>> FindState(std::type_index type) const {
    for (const auto& entry : _states)
      if (entry.first == type) return entry.second;
    return nullptr;
  }
  static void CheckDataName(const std::string& name) {
    if (name.empty()) throw GameFrameworkException("Data name is invalid.");
  }

  T* _owner = nullptr;
  std::vector<std::pair<std::type_index, std::shared_ptr<FsmState<T>>>> _states;
  std::unique_ptr<std::map<std::string, std::any>> _dataMap;
  std::shared_ptr<FsmState<T>> _currentState;
  float _currentStateTime = 0;
  bool _isDestroyed = true;
};

template <class T>
template <class S>
void FsmState<T>::ChangeState(IFsm<T>* fsm) {
  ChangeState(fsm, std::optional<std::type_index>(detail::StateTypeOf<T, S>()));
}

template <class T>
void FsmState<T>::ChangeState(IFsm<T>* fsm, std::optional<std::type_index> stateType) {
  auto* machine = dynamic_cast<Fsm<T>*>(fsm);
  if (machine == nullptr) throw GameFrameworkException("FSM is invalid.");
  detail::CheckedStateType<T>(stateType);
  machine->ChangeState(stateType);
}

}  // namespace OrvoFramework
