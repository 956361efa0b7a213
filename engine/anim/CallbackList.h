#pragma once
// Ordered list of handlers with removal by id. Raising with no handler is a no-op, and handlers may add or
// remove handlers (of this list too) while it is being raised: the raise uses the list as it was.
#include <functional>
#include <utility>
#include <vector>

namespace engine::anim {

template <typename... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  int operator+=(Handler handler) { return Add(std::move(handler)); }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& h : snapshot)
      if (h.second) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace engine::anim
