/*
 * Keeps one process-wide table from message type to listeners and calls them synchronously when a
 * message is sent. Listeners are known by ids, so a group can remember its subscriptions and
 * remove them later without comparing functions. Delivery works from a copy of the ids, which lets
 * listeners change the table while it runs.
 */
#include "shell/patch/host/EventModule.h"

#include "engine/core/Log.h"

namespace orvo::shell {
namespace {

struct Bus {
  bool initialized = false;
  // Starts at 1 because 0 is what AddListener returns for a refused listener.
  EventModule::ListenerId nextId = 1;
  std::map<std::type_index, std::vector<std::pair<EventModule::ListenerId, EventModule::Listener>>> listeners;
};

Bus& TheBus() {
  static Bus bus;
  return bus;
}

}  // namespace

void EventModule::Initialize() { TheBus().initialized = true; }

// The id counter is not reset, so a group that still holds old ids cannot remove a listener added
// after a new Initialize.
void EventModule::Destroy() {
  Bus& bus = TheBus();
  bus.listeners.clear();
  bus.initialized = false;
}

bool EventModule::IsInitialized() { return TheBus().initialized; }

EventModule::ListenerId EventModule::AddListener(std::type_index type, Listener listener) {
  Bus& bus = TheBus();
  if (!bus.initialized) {
    engine::Log::Error(std::string("EventModule is not initialized; the listener of ") + type.name() +
                       " is not added");
    return 0;
  }
  if (!listener) return 0;
  const ListenerId id = bus.nextId++;
  bus.listeners[type].emplace_back(id, std::move(listener));
  return id;
}

void EventModule::RemoveListener(std::type_index type, ListenerId id) {
  auto& listeners = TheBus().listeners;
  auto found = listeners.find(type);
  if (found == listeners.end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first == id) {
      list.erase(it);
      return;
    }
  }
}

void EventModule::SendMessage(const IEventMessage& message) {
  Bus& bus = TheBus();
  if (!bus.initialized) {
    engine::Log::Warning(std::string("EventModule is not initialized; a message of ") + typeid(message).name() +
                         " is dropped");
    return;
  }
  // The dynamic type of the message is the key, so a listener registered for a base class is not
  // called for a derived message.
  const std::type_index type(typeid(message));
  auto found = bus.listeners.find(type);
  if (found == bus.listeners.end()) return;
  // The ids as they are now: listeners added while delivering wait for the next message, and each one is
  // looked up again before its call, so one removed meanwhile is skipped.
  std::vector<ListenerId> ids;
  for (const auto& entry : found->second) ids.push_back(entry.first);
  // With ids 1, 2 and 3, if listener 1 removes 2 and adds 4, this pass goes on to 3 and leaves 4
  // for the next message.
  for (ListenerId id : ids) {
    auto list = TheBus().listeners.find(type);
    if (list == TheBus().listeners.end()) return;
    // The function is copied out so that a listener removing itself does not destroy the code it
    // is running in.
    Listener call;
    for (const auto& entry : list->second)
      if (entry.first == id) call = entry.second;
    if (call) call(message);
  }
}

size_t EventModule::ListenerCount(std::type_index type) {
  auto found = TheBus().listeners.find(type);
  return found == TheBus().listeners.end() ? 0 : found->second.size();
}

void EventGroup::AddListener(std::type_index type, EventModule::Listener listener) {
  const EventModule::ListenerId id = EventModule::AddListener(type, std::move(listener));
  // A refused listener is not recorded, so Empty stays true and the owner can try again later.
  if (id != 0) subscriptions_.emplace_back(type, id);
}

void EventGroup::RemoveAllListener() {
  for (const auto& [type, id] : subscriptions_) EventModule::RemoveListener(type, id);
  subscriptions_.clear();
}

}  // namespace orvo::shell
