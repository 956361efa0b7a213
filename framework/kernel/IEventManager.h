#pragma once
// The event module's interface: handlers per exact event class, synchronous dispatch, pooled objects.
#include <typeindex>
#include <typeinfo>

#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/EventHandlerRef.h"

namespace OrvoFramework {

using EventCallback = Delegate<void()>;
using EventObjectCallback = Delegate<void(EventHandlerBase&)>;

class IEventManager {
 public:
  virtual ~IEventManager() = default;

  virtual void AddListener(std::type_index type, EventCallback handler) = 0;
  virtual void AddListener(std::type_index type, EventObjectCallback handler) = 0;
  virtual void RemoveListener(std::type_index type, const EventCallback& handler) = 0;
  virtual void RemoveListener(std::type_index type, const EventObjectCallback& handler) = 0;
  virtual void RemoveAllListenerByType(std::type_index type) = 0;
  // Argument-free dispatch by class.
  virtual void Publish(std::type_index type) = 0;
  // Object dispatch by the object's exact class; the object goes back to the reference pool afterwards.
  virtual void Publish(EventHandlerBase* event) = 0;

  template <class T>
  void AddListener(EventCallback handler) {
    AddListener(std::type_index(typeid(T)), std::move(handler));
  }
  template <class T>
  void AddListener(EventObjectCallback handler) {
    AddListener(std::type_index(typeid(T)), std::move(handler));
  }
  template <class T>
  void RemoveListener(const EventCallback& handler) {
    RemoveListener(std::type_index(typeid(T)), handler);
  }
  template <class T>
  void RemoveListener(const EventObjectCallback& handler) {
    RemoveListener(std::type_index(typeid(T)), handler);
  }
  template <class T>
  void RemoveAllListenerByType() {
    RemoveAllListenerByType(std::type_index(typeid(T)));
  }
  template <class T>
  void Publish() {
    Publish(std::type_index(typeid(T)));
  }
};

}  // namespace OrvoFramework
