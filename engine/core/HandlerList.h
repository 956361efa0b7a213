#pragma once
// Handlers in the order added, removable by the id that Add returned. Raising with no handler is a
// no-op; handlers may add or remove handlers while the list is raised: added ones wait for the next
// raise, removed ones do not run in this one.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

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
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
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
};

}  // namespace engine
