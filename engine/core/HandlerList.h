#pragma once
// Handlers in the order added, removable by the id that Add returned. Raising with no handler is a
// no-op; handlers may add or remove handlers while the list is raised: added ones wait for the next
// raise, removed ones do not run in this one. A handler may destroy the list itself (its owner gone):
// the raise then stops without touching it.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerList() = default;
  // A copy gets the handlers, never the original's liveness.
  HandlerList(const HandlerList& o) : handlers_(o.handlers_), lastId_(o.lastId_) {}
  HandlerList& operator=(const HandlerList& o) {
    handlers_ = o.handlers_;
    lastId_ = o.lastId_;
    return *this;
  }
  ~HandlerList() {
    if (alive_) *alive_ = false;
  }

  int Add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  int operator+=(Handler handler) { return Add(std::move(handler)); }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    if (!alive_) alive_ = std::make_shared<bool>(true);
    const std::shared_ptr<bool> alive = alive_;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
      if (!*alive) return;
      const bool present =
          std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == entry.id; });
      if (present && entry.handler) entry.handler(args...);
    }
  }
  void Raise(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
  mutable std::shared_ptr<bool> alive_;  // made on the first raise; false once the list is destroyed
};

}  // namespace engine
