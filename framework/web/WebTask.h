#pragma once
// The pending result of a web request: it completes, fails or is cancelled exactly once, always on the
// main thread. A routine waits for it with `co_await engine::Until([&] { return task.IsCompleted(); })`;
// code without a routine hands a continuation to ContinueWith.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Cancellation.h"

namespace OrvoFramework {

enum class WebTaskStatus { Pending, Completed, Faulted, Canceled };

template <class T>
class WebTaskCompletionSource;

template <class T>
class WebTask {
 public:
  WebTask() = default;

  WebTaskStatus Status() const { return state_ ? state_->status : WebTaskStatus::Canceled; }
  // Finished in any way: completed, failed or cancelled.
  bool IsCompleted() const { return Status() != WebTaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return Status() == WebTaskStatus::Completed; }
  bool IsFaulted() const { return Status() == WebTaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == WebTaskStatus::Canceled; }
  // The failure of a faulted task, else null.
  std::exception_ptr Exception() const { return state_ ? state_->error : nullptr; }

  // The result of a completed task. A failed one rethrows its failure, a cancelled one raises
  // engine::OperationCanceledException, and a pending one std::logic_error.
  const T& Result() const {
    switch (Status()) {
      case WebTaskStatus::Completed:
        return *state_->value;
      case WebTaskStatus::Faulted:
        std::rethrow_exception(state_->error);
      case WebTaskStatus::Canceled:
        throw engine::OperationCanceledException();
      case WebTaskStatus::Pending:
        break;
    }
    throw std::logic_error("The web task has not finished yet.");
  }

  // Runs `continuation` once the task has finished (at once when it already has).
  void ContinueWith(std::function<void(const WebTask&)> continuation) const {
    if (!continuation) return;
    if (IsCompleted() || !state_) {
      continuation(*this);
      return;
    }
    state_->continuations.push_back(std::move(continuation));
  }

 private:
  friend class WebTaskCompletionSource<T>;
  struct State {
    WebTaskStatus status = WebTaskStatus::Pending;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<std::function<void(const WebTask&)>> continuations;
  };
  explicit WebTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

// The producing side of a WebTask. Each Try* call finishes the task unless it has already finished and
// says whether it did.
template <class T>
class WebTaskCompletionSource {
 public:
  WebTaskCompletionSource() : state_(std::make_shared<typename WebTask<T>::State>()) {}

  WebTask<T> Task() const { return WebTask<T>(state_); }

  bool TrySetResult(T value) {
    if (state_->status != WebTaskStatus::Pending) return false;
    state_->value.emplace(std::move(value));
    return Finish(WebTaskStatus::Completed);
  }
  bool TrySetException(std::exception_ptr error) {
    if (state_->status != WebTaskStatus::Pending) return false;
    state_->error = std::move(error);
    return Finish(WebTaskStatus::Faulted);
  }
  bool TrySetCanceled() {
    if (state_->status != WebTaskStatus::Pending) return false;
    return Finish(WebTaskStatus::Canceled);
  }

 private:
  bool Finish(WebTaskStatus status) {
    state_->status = status;
    auto continuations = std::move(state_->continuations);
    state_->continuations.clear();
    const WebTask<T> task(state_);
    for (auto& continuation : continuations) continuation(task);
    return true;
  }

  std::shared_ptr<typename WebTask<T>::State> state_;
};

}  // namespace OrvoFramework
