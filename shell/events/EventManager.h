#pragma once
// The shell's process-wide publish/subscribe bus. Publishers and subscribers agree on a GameEventType
// and, for events with data, on the data's exact type. Safe from any thread: each event type has its own
// lock, held only while its handler list changes or is read; handlers run on the publishing thread with
// no lock held, so a handler may subscribe, unsubscribe or publish itself.
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Delegate.h"

namespace orvo::shell {

enum class GameEventType : int32_t {
  LoginSuccess = 0,
  LoginFailure = 1,
  TokenGets = 2,
  UserIDGets = 3,
  TokenExpired = 6,
};

class EventManager {
 public:
  using Action = engine::Delegate<void()>;
  template <class T>
  using DataAction = engine::Delegate<void(const T&)>;

  EventManager() = delete;

  // A handler added twice runs twice per publication. An empty handler throws std::invalid_argument.
  static void Subscribe(GameEventType eventType, Action handler) { Add(eventType, Entry::Make(std::move(handler))); }
  template <class T>
  static void Subscribe(GameEventType eventType, DataAction<T> handler) {
    Add(eventType, Entry::Make(std::move(handler)));
  }

  // Removes every handler equal to the given one (same object and method, or copies of one callable).
  static void Unsubscribe(GameEventType eventType, const Action& handler) { Remove(eventType, Entry::Make(handler)); }
  template <class T>
  static void Unsubscribe(GameEventType eventType, const DataAction<T>& handler) {
    Remove(eventType, Entry::Make(handler));
  }

  // Calls the parameterless handlers of the event, in subscription order. What a handler throws reaches
  // the caller and the later handlers of this publication do not run.
  static void Launch(GameEventType eventType) {
    auto handlers = Snapshot(eventType);
    if (!handlers) return;
    for (const Entry& entry : *handlers)
      if (entry.type == typeid(void)) (*static_cast<const Action*>(entry.handler.get()))();
  }
  // Calls the handlers that take exactly a T; every other handler of the event is skipped.
  template <class T>
  static void Launch(GameEventType eventType, const T& eventData) {
    auto handlers = Snapshot(eventType);
    if (!handlers) return;
    for (const Entry& entry : *handlers)
      if (entry.type == typeid(T)) (*static_cast<const DataAction<T>*>(entry.handler.get()))(eventData);
  }

  // Handlers currently subscribed to the event, of any data type.
  static size_t HandlerCount(GameEventType eventType);
  // Drops every handler of every event (tests, shutdown).
  static void Clear();

 private:
  struct Entry {
    std::type_index type = typeid(void);
    std::shared_ptr<const void> handler;
    bool (*equal)(const void*, const void*) = nullptr;

    template <class D>
    static Entry Make(D handler) {
      if (!handler) throw std::invalid_argument("handler");
      Entry entry;
      entry.type = typeid(typename Args<D>::type);
      entry.handler = std::make_shared<const D>(std::move(handler));
      entry.equal = [](const void* a, const void* b) { return *static_cast<const D*>(a) == *static_cast<const D*>(b); };
      return entry;
    }
    bool Matches(const Entry& other) const { return type == other.type && equal(handler.get(), other.handler.get()); }
  };
  template <class D>
  struct Args;
  template <class R>
  struct Args<engine::Delegate<R()>> {
    using type = void;
  };
  template <class T>
  struct Args<engine::Delegate<void(const T&)>> {
    using type = T;
  };

  // The list is never changed in place: a change builds a new list, so a publication's copy is one
  // reference taken under the lock and stays as it was while its handlers run.
  using HandlerList = std::vector<Entry>;
  struct HandlerCollection {
    std::mutex lock;
    std::shared_ptr<const HandlerList> handlers = std::make_shared<const HandlerList>();
  };

  struct Registry;
  static Registry& TheRegistry();
  static HandlerCollection* Find(GameEventType eventType);
  static HandlerCollection& FindOrAdd(GameEventType eventType);
  static std::shared_ptr<const HandlerList> Snapshot(GameEventType eventType);
  static void Add(GameEventType eventType, Entry entry);
  static void Remove(GameEventType eventType, const Entry& entry);
};

}  // namespace orvo::shell
