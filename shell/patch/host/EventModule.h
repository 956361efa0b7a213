#pragma once
// The updater's message bus: messages are typed, and a message is delivered at once, inside the send
// call, to every listener of its type in the order they were added. A listener may add or remove
// listeners, or send further messages, while it runs; a listener removed meanwhile is not called.
// Listener groups remove all of their subscriptions together. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace orvo::shell {

class IEventMessage {
 public:
  virtual ~IEventMessage() = default;
};

class EventModule {
 public:
  using Listener = std::function<void(const IEventMessage&)>;
  using ListenerId = uint64_t;

  // The bus accepts listeners and messages only between Initialize and Destroy. Both are idempotent.
  static void Initialize();
  static void Destroy();
  static bool IsInitialized();

  static ListenerId AddListener(std::type_index type, Listener listener);
  static void RemoveListener(std::type_index type, ListenerId id);
  template <class T>
  static ListenerId AddListener(Listener listener) {
    return AddListener(std::type_index(typeid(T)), std::move(listener));
  }

  // Delivered to the listeners of the message's own type.
  static void SendMessage(const IEventMessage& message);
  static size_t ListenerCount(std::type_index type);
};

// The subscriptions of one owner; they end with the group.
class EventGroup {
 public:
  EventGroup() = default;
  ~EventGroup() { RemoveAllListener(); }
  EventGroup(const EventGroup&) = delete;
  EventGroup& operator=(const EventGroup&) = delete;

  template <class T>
  void AddListener(EventModule::Listener listener) {
    AddListener(std::type_index(typeid(T)), std::move(listener));
  }
  void AddListener(std::type_index type, EventModule::Listener listener);
  void RemoveAllListener();
  bool Empty() const { return subscriptions_.empty(); }

 private:
  std::vector<std::pair<std::type_index, EventModule::ListenerId>> subscriptions_;
};

}  // namespace orvo::shell
