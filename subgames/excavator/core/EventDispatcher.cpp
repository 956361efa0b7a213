/*
 * Keeps a list of handlers per event name and runs a snapshot of it on dispatch. A name whose last
 * handler is unregistered loses its map entry too, which IsRegistered relies on.
 */
#include "subgames/excavator/core/EventDispatcher.h"

#include <exception>

#include "engine/core/Log.h"

namespace orvo::excavator {

namespace {

std::string Fill(std::string pattern, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    // The first occurrence of the placeholder is replaced; a value whose placeholder is absent is
    // dropped.
    if (auto at = pattern.find(key); at != std::string::npos) pattern.replace(at, key.size(), values[i]);
  }
  return pattern;
}

}  // namespace

EventDispatcher& EventDispatcher::Instance() {
  static EventDispatcher instance;
  return instance;
}

void EventDispatcher::Regist(const std::string& evt, MyEventHandler handler) {
  if (!handler) return;
  listeners[evt].push_back(std::move(handler));
}

void EventDispatcher::UnRegist(const std::string& evt, const MyEventHandler& handler) {
  auto it = listeners.find(evt);
  if (it == listeners.end()) return;
  auto& list = it->second;
  // The last registration goes first, as removing one from a combined handler does.
  for (auto h = list.rbegin(); h != list.rend(); ++h) {
    if (h->SameAs(handler)) {
      // A reverse iterator's base lies one past its element: for the last of three entries,
      // next(h).base() is index 2, the entry itself.
      list.erase(std::next(h).base());
      break;
    }
  }
  if (list.empty()) listeners.erase(it);
}

void EventDispatcher::DispatchEvent(const std::string& evt, const EventArgs& objs) {
  auto it = listeners.find(evt);
  if (it == listeners.end()) return;
  // A copy: handlers may register or unregister while the dispatch runs.
  const std::vector<MyEventHandler> handlers = it->second;
  // The snapshot also means that a handler unregistered by an earlier one still runs in this
  // round.
  for (const auto& handler : handlers) {
    try {
      handler.fn(objs);
    } catch (const std::exception& e) {
      engine::Log::Error(Fill(szErrorMessage, {evt, e.what(), "in " + handler.method}));
      return;
    } catch (...) {
      engine::Log::Error(Fill(szErrorMessage, {evt, "unknown exception", "in " + handler.method}));
      return;
    }
  }
}

void EventDispatcher::ClearEvents(const std::string& key) { listeners.erase(key); }

}  // namespace orvo::excavator
