/*
 * Settles an operation once and passes it to the callbacks waiting on it. A callback added after
 * that runs immediately and is never stored.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  if (!fn) return;
  if (done_) {
    fn(*this);
    return;
  }
  callbacks_.push_back(std::move(fn));
}

void AsyncOperation::Complete(std::string error) {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  error_ = std::move(error);
  // A callback may drop the last outside reference, so this one keeps the operation alive until
  // the loop ends.
  auto keepAlive = weak_from_this().lock();
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& fn : callbacks) {
    try {
      fn(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("completion callback failed: ") + e.what());
    } catch (...) {
      Log::Error("completion callback failed with an unknown exception");
    }
  }
}

}  // namespace engine
