#pragma once
// An event of the video player: handlers in the order added, removable by the id Add returned.
// Raising is always safe, also when a handler adds or removes handlers meanwhile.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine::video {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }

  void Raise(Args... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
      // A handler removed by an earlier one in this round does not run.
      bool present =
          std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == entry.id; });
      if (present && entry.handler) entry.handler(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

}  // namespace engine::video
