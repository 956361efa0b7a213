#pragma once
// The event module. Handlers run at once, in the order they were added; a handler may occur more than
// once. Each change replaces the class's handler list with a new one, so a dispatch walks the list as it
// stood when the dispatch began and changes made by handlers apply to later publications only.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/kernel/GameFrameworkModule.h"
#include "framework/kernel/IEventManager.h"

namespace OrvoFramework {

class EventManager : public GameFrameworkModule, public IEventManager {
 public:
  using IEventManager::AddListener;
  using IEventManager::Publish;
  using IEventManager::RemoveAllListenerByType;
  using IEventManager::RemoveListener;

  void AddListener(std::type_index type, EventCallback handler) override;
  void AddListener(std::type_index type, EventObjectCallback handler) override;
  // Removes the most recently added equal handler; the class's entry stays, also when it empties.
  void RemoveListener(std::type_index type, const EventCallback& handler) override;
  void RemoveListener(std::type_index type, const EventObjectCallback& handler) override;
  void RemoveAllListenerByType(std::type_index type) override;
  void Publish(std::type_index type) override;
  void Publish(EventHandlerBase* event) override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override;

 private:
  template <class H>
  using HandlerMap = std::unordered_map<std::type_index, std::shared_ptr<const std::vector<H>>>;

  HandlerMap<EventCallback> noParameterHandlers_;
  HandlerMap<EventObjectCallback> parameterHandlers_;
};

}  // namespace OrvoFramework
