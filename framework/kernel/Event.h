#pragma once
// Static facade of the event component: every call looks the scene's EventComponent up in the
// component registry and forwards; nothing is cached, so the next scene's component is always the one
// reached.
#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

class Event {
 public:
  template <class T>
  static void AddListener(EventCallback handler) {
    Component().AddListener<T>(std::move(handler));
  }
  template <class T>
  static void AddListener(EventObjectCallback handler) {
    Component().AddListener<T>(std::move(handler));
  }
  static void AddListener(std::type_index type, EventCallback handler) { Component().AddListener(type, std::move(handler)); }
  static void AddListener(std::type_index type, EventObjectCallback handler) {
    Component().AddListener(type, std::move(handler));
  }
  template <class T>
  static void RemoveListener(const EventCallback& handler) {
    Component().RemoveListener<T>(handler);
  }
  template <class T>
  static void RemoveListener(const EventObjectCallback& handler) {
    Component().RemoveListener<T>(handler);
  }
  static void RemoveListener(std::type_index type, const EventCallback& handler) { Component().RemoveListener(type, handler); }
  static void RemoveListener(std::type_index type, const EventObjectCallback& handler) {
    Component().RemoveListener(type, handler);
  }
  template <class T>
  static void RemoveAllListenerByType() {
    Component().RemoveAllListenerByType<T>();
  }
  static void RemoveAllListenerByType(std::type_index type) { Component().RemoveAllListenerByType(type); }
  template <class T>
  static void Publish() {
    Component().Publish<T>();
  }
  static void Publish(std::type_index type) { Component().Publish(type); }
  // Without an event component the object still goes back to the pool before the error is raised.
  static void Publish(EventHandlerBase* event) {
    if (GameComponentEntry::GetComponent<EventComponent>() == nullptr && event != nullptr) ReferencePool::Release(event);
    Component().Publish(event);
  }

 private:
  static EventComponent& Component() {
    auto* component = GameComponentEntry::GetComponent<EventComponent>();
    if (component == nullptr) throw GameFrameworkException("Event component is invalid.");
    return *component;
  }
};

}  // namespace OrvoFramework
