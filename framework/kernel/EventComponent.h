#pragma once
// The scene component of the event module: every operation forwards to the module its
// `componentType` names.
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/kernel/IEventManager.h"

namespace OrvoFramework {

class EventComponent : public GameFrameworkComponent {
 public:
  void AddListener(std::type_index type, EventCallback handler) { Module().AddListener(type, std::move(handler)); }
  void AddListener(std::type_index type, EventObjectCallback handler) {
    Module().AddListener(type, std::move(handler));
  }
  void RemoveListener(std::type_index type, const EventCallback& handler) { Module().RemoveListener(type, handler); }
  void RemoveListener(std::type_index type, const EventObjectCallback& handler) {
    Module().RemoveListener(type, handler);
  }
  void RemoveAllListenerByType(std::type_index type) { Module().RemoveAllListenerByType(type); }
  void Publish(std::type_index type) { Module().Publish(type); }
  // The object goes back to the reference pool once its handlers ran.
  void Publish(EventHandlerBase* event) { Module().Publish(event); }

  template <class T>
  void AddListener(EventCallback handler) {
    AddListener(typeid(T), std::move(handler));
  }
  template <class T>
  void AddListener(EventObjectCallback handler) {
    AddListener(typeid(T), std::move(handler));
  }
  template <class T>
  void RemoveListener(const EventCallback& handler) {
    RemoveListener(typeid(T), handler);
  }
  template <class T>
  void RemoveListener(const EventObjectCallback& handler) {
    RemoveListener(typeid(T), handler);
  }
  template <class T>
  void RemoveAllListenerByType() {
    RemoveAllListenerByType(typeid(T));
  }
  template <class T>
  void Publish() {
    Publish(typeid(T));
  }

  IEventManager* Manager() const { return m_EventManager.get(); }

 protected:
  void Awake() override;

 private:
  // Without a module the component fails on use, with a clear error instead of a crash.
  IEventManager& Module() const;

  std::shared_ptr<IEventManager> m_EventManager;
};

}  // namespace OrvoFramework
