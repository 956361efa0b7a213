#pragma once
// The event handlers one page or scene script added on the scene's event component, removed again in one
// step when it closes or goes away (nothing to remove once the component is gone).
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/kernel/GameMain.h"
#include "framework/kernel/IEventManager.h"

namespace orvo::bus {

class EventListeners {
 public:
  template <class E, class Owner>
  void Add(Owner* owner, void (Owner::*handler)(OrvoFramework::EventHandlerBase&)) {
    OrvoFramework::EventObjectCallback callback(owner, handler);
    auto* events = OrvoFramework::GameMain::Event();
    if (events == nullptr) return;
    events->AddListener<E>(callback);
    added_.emplace_back(std::type_index(typeid(E)), std::move(callback));
  }

  void RemoveAll() {
    if (auto* events = OrvoFramework::GameMain::Event()) {
      for (const auto& [type, callback] : added_) events->RemoveListener(type, callback);
    }
    added_.clear();
  }

 private:
  std::vector<std::pair<std::type_index, OrvoFramework::EventObjectCallback>> added_;
};

}  // namespace orvo::bus
