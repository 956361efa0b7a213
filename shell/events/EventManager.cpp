/*
 * Keeps, for each event type, a handler list that is replaced rather than edited. Two kinds of
 * lock divide the work: the registry's guards the map, and a collection's own guards its list
 * pointer. Subscribing creates the collection on demand, while publishing, removing and counting
 * treat an absent one as having no handlers.
 */
#include "shell/events/EventManager.h"

#include <memory>
#include <shared_mutex>
#include <unordered_map>

namespace orvo::shell {

// Collections are never removed once made (an emptied one stays), so a pointer found under the map's
// lock stays valid after it is released.
struct EventManager::Registry {
  std::shared_mutex lock;
  std::unordered_map<int32_t, std::unique_ptr<HandlerCollection>> collections;
};

EventManager::Registry& EventManager::TheRegistry() {
  static Registry registry;
  return registry;
}

EventManager::HandlerCollection* EventManager::Find(GameEventType eventType) {
  Registry& registry = TheRegistry();
  std::shared_lock read(registry.lock);
  auto found = registry.collections.find(static_cast<int32_t>(eventType));
  return found == registry.collections.end() ? nullptr : found->second.get();
}

EventManager::HandlerCollection& EventManager::FindOrAdd(GameEventType eventType) {
  if (HandlerCollection* found = Find(eventType)) return *found;
  Registry& registry = TheRegistry();
  // Find has released its shared lock, so another thread may have added the type in between; the
  // slot is therefore tested again under the exclusive lock and filled only if still empty.
  std::unique_lock write(registry.lock);
  auto& slot = registry.collections[static_cast<int32_t>(eventType)];
  if (!slot) slot = std::make_unique<HandlerCollection>();
  return *slot;
}

std::shared_ptr<const EventManager::HandlerList> EventManager::Snapshot(GameEventType eventType) {
  HandlerCollection* collection = Find(eventType);
  if (!collection) return nullptr;
  std::lock_guard guard(collection->lock);
  return collection->handlers;
}

void EventManager::Add(GameEventType eventType, Entry entry) {
  HandlerCollection& collection = FindOrAdd(eventType);
  std::lock_guard guard(collection.lock);
  auto changed = std::make_shared<HandlerList>(*collection.handlers);
  changed->push_back(std::move(entry));
  collection.handlers = std::move(changed);
}

void EventManager::Remove(GameEventType eventType, const Entry& entry) {
  HandlerCollection* collection = Find(eventType);
  if (!collection) return;
  std::lock_guard guard(collection->lock);
  // Every match is left out, so a handler added twice is gone after one call.
  auto changed = std::make_shared<HandlerList>();
  for (const Entry& kept : *collection->handlers)
    if (!kept.Matches(entry)) changed->push_back(kept);
  collection->handlers = std::move(changed);
}

size_t EventManager::HandlerCount(GameEventType eventType) {
  auto handlers = Snapshot(eventType);
  return handlers ? handlers->size() : 0;
}

void EventManager::Clear() {
  Registry& registry = TheRegistry();
  // Shared access is enough because the map itself is not altered, only the lists inside it. A
  // publication already running finishes with its old list.
  std::shared_lock read(registry.lock);
  for (auto& [type, slot] : registry.collections) {
    std::lock_guard guard(slot->lock);
    slot->handlers = std::make_shared<const HandlerList>();
  }
}

}  // namespace orvo::shell
