/*
 * Keeps two maps from event class to handler list, one for handlers without a parameter and one
 * for handlers that receive the event object. Adding and removing build a new list and swap it in,
 * never touching the old one, so a running dispatch can keep walking the list it holds. Publishing
 * first drops handlers with destroyed owners, then calls the rest; event objects are released to
 * the pool afterwards.
 */
#include "framework/kernel/EventManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {
namespace {

// Copies the list before adding, since a dispatch may be iterating over the current one; a
// push_back in place could reallocate under it.
template <class Map, class H>
void Append(Map& map, std::type_index type, H handler) {
  auto& slot = map[type];
  auto list = slot ? std::make_shared<std::vector<H>>(*slot) : std::make_shared<std::vector<H>>();
  list->push_back(std::move(handler));
  slot = std::move(list);
}

template <class Map, class H>
void RemoveLastEqual(Map& map, std::type_index type, const H& handler) {
  auto it = map.find(type);
  if (it == map.end() || !it->second) return;
  const auto& current = *it->second;
  auto found = std::find(current.rbegin(), current.rend(), handler);
  if (found == current.rend()) return;
  auto list = std::make_shared<std::vector<H>>(current);
  // Turns the reverse position into a forward index, valid in the copy too: for A, B, A and
  // handler A, the distance to rend is 3, so index 2 goes.
  list->erase(list->begin() + (std::distance(found, current.rend()) - 1));
  it->second = std::move(list);
}

// Drops the handlers whose owner was destroyed; a list with none left as it was.
template <class Map>
void DropGone(Map& map, std::type_index type) {
  auto it = map.find(type);
  if (it == map.end() || !it->second) return;
  const auto& current = *it->second;
  if (std::none_of(current.begin(), current.end(), [](const auto& h) { return h.OwnerGone(); })) return;
  using H = typename std::decay_t<decltype(current)>::value_type;
  auto list = std::make_shared<std::vector<H>>();
  for (const auto& h : current)
    if (!h.OwnerGone()) list->push_back(h);
  it->second = std::move(list);
}

// Resets the pointer but keeps the map entry, which is why the other functions test for a null
// list as well as a missing key.
template <class Map>
void Empty(Map& map, std::type_index type) {
  auto it = map.find(type);
  if (it != map.end()) it->second.reset();
}

}  // namespace

void EventManager::AddListener(std::type_index type, EventCallback handler) {
  Append(noParameterHandlers_, type, std::move(handler));
}

void EventManager::AddListener(std::type_index type, EventObjectCallback handler) {
  Append(parameterHandlers_, type, std::move(handler));
}

void EventManager::RemoveListener(std::type_index type, const EventCallback& handler) {
  RemoveLastEqual(noParameterHandlers_, type, handler);
}

void EventManager::RemoveListener(std::type_index type, const EventObjectCallback& handler) {
  RemoveLastEqual(parameterHandlers_, type, handler);
}

void EventManager::RemoveAllListenerByType(std::type_index type) {
  Empty(noParameterHandlers_, type);
  Empty(parameterHandlers_, type);
}

// Pruning comes before the lookup because it may replace the list. Handlers with destroyed owners
// stay stored until their class is next published.
void EventManager::Publish(std::type_index type) {
  DropGone(noParameterHandlers_, type);
  auto it = noParameterHandlers_.find(type);
  if (it == noParameterHandlers_.end() || !it->second) return;
  // Holding the list keeps it alive while handlers replace it.
  const std::shared_ptr<const std::vector<EventCallback>> list = it->second;
  for (const auto& handler : *list) handler();  // one whose owner a handler destroys does nothing
}

// Looks up the object's runtime class exactly, so listeners of a base class are not reached, nor
// are handlers without a parameter.
void EventManager::Publish(EventHandlerBase* event) {
  if (event == nullptr) return;
  DropGone(parameterHandlers_, std::type_index(typeid(*event)));
  auto it = parameterHandlers_.find(std::type_index(typeid(*event)));
  if (it != parameterHandlers_.end() && it->second) {
    const std::shared_ptr<const std::vector<EventObjectCallback>> list = it->second;
    try {
      for (const auto& handler : *list) handler(*event);
    } catch (...) {
      // A failing handler ends the dispatch and reaches the publisher; the object still goes home.
      ReferencePool::Release(event);
      throw;
    }
  }
  // Also reached when the class has no listeners, so an unheard event still returns to the pool.
  ReferencePool::Release(event);
}

// Nothing waits for a frame: handlers have already run by the time Publish returns.
void EventManager::Update(float, float) {}

// A dispatch in progress still finishes, as it shares ownership of its list.
void EventManager::Shutdown() {
  noParameterHandlers_.clear();
  parameterHandlers_.clear();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IEventManager, "OrvoFramework.IEventManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::EventManager, "OrvoFramework.EventManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IEventManager>();
}
