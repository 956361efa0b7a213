/*
 * Delivers engine moments such as frame updates, focus changes and destruction to lists of
 * listeners. The public methods pick a list and hand it to one of three templates: Add appends,
 * Remove erases, Relay calls. Those templates take the same re-entrant lock, so a listener running
 * inside Relay can add or remove listeners on its own thread, while another thread doing so waits
 * until the relay ends. Relay first drops listeners whose owner is gone, then calls a copy of what
 * is left, in the order of adding.
 */
#include "framework/services/BehaviourManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkGuard.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {
namespace {

template <class A>
void Add(std::vector<A>& list, A action) {
  // Checked before the lock is taken, so an empty action is refused with the list untouched.
  GameFrameworkGuard::NotNull(action, "action");
  std::lock_guard lock(BehaviourManager::Lock());
  list.push_back(std::move(action));
}

template <class A>
void Remove(std::vector<A>& list, const A& action) {
  GameFrameworkGuard::NotNull(action, "action");
  std::lock_guard lock(BehaviourManager::Lock());
  // Erases one match per call: with A, B, A in the list, removing A leaves B, A. An action that is
  // not listed is ignored.
  auto it = std::find(list.begin(), list.end(), action);
  if (it != list.end()) list.erase(it);
}

template <class A, class... Args>
void Relay(std::vector<A>& list, Args... args) {
  // Held until the last listener returns, not just while copying, so a slow listener delays other
  // threads that add, remove or relay on any of the lists.
  std::lock_guard lock(BehaviourManager::Lock());
  // Listeners bound to a destroyed component leave the list; one destroyed during this relay is skipped.
  list.erase(std::remove_if(list.begin(), list.end(), [](const A& a) { return a.OwnerGone(); }), list.end());
  if (list.empty()) return;
  // Iterating the list itself would break when a listener adds (the vector may reallocate) or
  // removes (elements shift). With A, B listed and A removing B, B still runs this time and is
  // absent from the next relay.
  const std::vector<A> snapshot = list;
  for (const auto& action : snapshot) {
    try {
      // The try block sits inside the loop, so an exception ends one listener's call and not the
      // relay.
      action(args...);
    } catch (const std::exception& e) {
      Log::Error(std::string_view(e.what()));
    } catch (...) {
      Log::Error("Unknown exception in a behaviour listener.");
    }
  }
}

}  // namespace

std::recursive_mutex& BehaviourManager::Lock() {
  // Allocated once on first use and not deleted, so code that runs during static destruction can
  // still lock it.
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

// Both times are dropped, as update listeners take no arguments.
void BehaviourManager::Update(float, float) { Relay(_updateQueue); }
void BehaviourManager::FixedUpdate() { Relay(_fixedUpdate); }
void BehaviourManager::LateUpdate() { Relay(_lateUpdate); }
void BehaviourManager::OnDestroy() { Relay(_destroy); }
void BehaviourManager::OnApplicationFocus(bool focus) { Relay(_onApplicationFocus, focus); }
void BehaviourManager::OnApplicationPause(bool pause) { Relay(_onApplicationPause, pause); }

void BehaviourManager::Release() {
  _updateQueue.clear();
  _fixedUpdate.clear();
  _lateUpdate.clear();
  _destroy.clear();
  _onApplicationPause.clear();
  _onApplicationFocus.clear();
}

void BehaviourManager::AddLateUpdateListener(BehaviourAction action) { Add(_lateUpdate, std::move(action)); }
void BehaviourManager::RemoveLateUpdateListener(const BehaviourAction& action) { Remove(_lateUpdate, action); }
void BehaviourManager::AddFixedUpdateListener(BehaviourAction action) { Add(_fixedUpdate, std::move(action)); }
void BehaviourManager::RemoveFixedUpdateListener(const BehaviourAction& action) { Remove(_fixedUpdate, action); }
void BehaviourManager::AddUpdateListener(BehaviourAction action) { Add(_updateQueue, std::move(action)); }
void BehaviourManager::RemoveUpdateListener(const BehaviourAction& action) { Remove(_updateQueue, action); }
void BehaviourManager::AddDestroyListener(BehaviourAction action) { Add(_destroy, std::move(action)); }
void BehaviourManager::RemoveDestroyListener(const BehaviourAction& action) { Remove(_destroy, action); }
void BehaviourManager::AddOnApplicationPauseListener(BehaviourFlagAction action) {
  Add(_onApplicationPause, std::move(action));
}
void BehaviourManager::RemoveOnApplicationPauseListener(const BehaviourFlagAction& action) {
  Remove(_onApplicationPause, action);
}
void BehaviourManager::AddOnApplicationFocusListener(BehaviourFlagAction action) {
  Add(_onApplicationFocus, std::move(action));
}
void BehaviourManager::RemoveOnApplicationFocusListener(const BehaviourFlagAction& action) {
  Remove(_onApplicationFocus, action);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IBehaviourManager, "OrvoFramework.IBehaviourManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::BehaviourManager, "OrvoFramework.BehaviourManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IBehaviourManager>();
}
