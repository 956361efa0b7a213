#pragma once
// An ordered handler list whose add and remove are safe against each other from any thread. Raising
// runs over a snapshot, so handlers may add or remove handlers while it runs. Empty raises do nothing.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Delegate.h"

namespace Dox44::Utils {

template <class... Args>
class SafeEvent {
 public:
  using Handler = engine::Delegate<void(Args...)>;

  void Add(Handler h) {
    if (!h) return;
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Handler>>(*handlers_);
    next->push_back(std::move(h));
    handlers_ = std::move(next);
  }
  // Removes the most recent equal handler.
  bool Remove(const Handler& h) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Handler>>(*handlers_);
    for (auto it = next->rbegin(); it != next->rend(); ++it) {
      if (*it == h) {
        next->erase(std::next(it).base());
        handlers_ = std::move(next);
        return true;
      }
    }
    return false;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_ = std::make_shared<std::vector<Handler>>();
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_->size();
  }
  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& h : *snapshot) h(args...);
  }
  SafeEvent& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  SafeEvent& operator-=(const Handler& h) {
    Remove(h);
    return *this;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace Dox44::Utils
