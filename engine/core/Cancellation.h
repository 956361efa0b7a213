#pragma once
// Cancellation for tasks. A token can be linked to an object's destruction.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

class OperationCanceledException : public std::exception {
 public:
  const char* what() const noexcept override { return "operation was canceled"; }
};

class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  bool CanBeCanceled() const { return static_cast<bool>(state_); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }
  // Runs at once when already cancelled.
  void Register(std::function<void()> fn) const;

 private:
  friend class CancellationTokenSource;
  struct State {
    bool cancelled = false;
    std::vector<std::function<void()>> callbacks;
  };
  std::shared_ptr<State> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  CancellationToken Token() const;
  void Cancel();
  bool IsCancellationRequested() const { return token_.IsCancellationRequested(); }

 private:
  CancellationToken token_;
};

// A token that is cancelled when `obj` is destroyed.
CancellationToken CancelOnDestroy(Object* obj);

}  // namespace engine
