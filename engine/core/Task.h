/*
 * Ties a coroutine frame to a shared state block that outlives it. The promise and the Task
 * objects hold the same state, so the frame can destroy itself at the end while the result, error
 * or cancel flag stays readable. A routine context owns the link to the running frame. An awaiter
 * registers a completion wait on that context, and FinishTaskContext is called only after the
 * state is final and the frame is gone.
 */
#pragma once
// Task<T>: the eager, value-returning coroutine. It runs to its first suspension when called and can be
// awaited by routines and other tasks. A CancellationToken among the task function's parameters is
// picked up: once it is cancelled the task's current wait ends with OperationCanceledException, which
// ends the task quietly. An exception in a task nobody awaits is logged.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"

namespace engine {

namespace detail {

// `done` is also set when the task failed or was cancelled, so read `error` and `cancelled` before
// using a value.
struct TaskStateBase {
  bool done = false;
  bool cancelled = false;
  bool awaited = false;
  std::exception_ptr error;
  std::weak_ptr<CoroContext> ctx;
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

void ReportTaskFailure(const TaskStateBase& state);

template <class T>
struct TaskPromiseBase : PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::shared_ptr<CoroContext> ctxOwner;

  // Runs over the arguments with a comma fold. With several tokens the last one wins, and with
  // none the default token is returned.
  template <class... A>
  static CancellationToken FindToken(const A&... args) {
    CancellationToken token;
    (
        [&](const auto& a) {
          if constexpr (std::is_same_v<std::decay_t<decltype(a)>, CancellationToken>) token = a;
        }(args),
        ...);
    return token;
  }

  ~TaskPromiseBase() {
    // A frame destroyed before it finished (the task was stopped) counts as cancelled.
    if (!state->done) {
      state->done = true;
      state->cancelled = true;
    }
  }

  void Init(CancellationToken token) {
    ctxOwner = NewTaskContext(std::move(token));
    ctx = ctxOwner.get();
    state->ctx = ctxOwner;
  }

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    // Destroying the frame also destroys the promise and this awaiter, so the context is first
    // moved to the stack. Clearing `root` leaves no handle to the dead frame in it.
    void await_suspend(std::coroutine_handle<> h) noexcept {
      // Read everything needed before the frame goes.
      auto owner = std::move(self->ctxOwner);
      owner->root = {};
      h.destroy();
      FinishTaskContext(owner.get());
    }
    void await_resume() noexcept {}
    TaskPromiseBase* self;
  };
  FinalAwaiter final_suspend() noexcept {
    state->done = true;
    return FinalAwaiter{this};
  }
  // Cancellation sets flags and stores no error, so it isn't reported. Other exceptions are kept
  // for the awaiter to rethrow.
  void unhandled_exception() {
    try {
      throw;
    } catch (const OperationCanceledException&) {
      state->cancelled = true;
      if (ctx) ctx->cancelled = true;
    } catch (...) {
      state->error = std::current_exception();
      if (!state->awaited) ReportTaskFailure(*state);
    }
  }
};

}  // namespace detail

template <class T = void>
class Task {
 public:
  struct promise_type : detail::TaskPromiseBase<T> {
    promise_type() { this->Init({}); }
    template <class... A>
    promise_type(const A&... args) {
      this->Init(detail::TaskPromiseBase<T>::FindToken(args...));
    }
    Task get_return_object() {
      auto h = std::coroutine_handle<promise_type>::from_promise(*this);
      this->ctxOwner->root = h;
      return Task(this->state);
    }
    template <class V>
    void return_value(V&& v) {
      this->state->value.emplace(std::forward<V>(v));
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

  bool IsCompleted() const { return state_ && state_->done; }
  bool IsCanceled() const { return state_ && state_->cancelled; }
  bool IsFaulted() const { return state_ && state_->error; }
  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  const U& Result() const {
    // Requires a completed task that produced a value; the optional is dereferenced unchecked.
    return *state_->value;
  }
  RoutineHandle Handle() const { return RoutineHandle(state_ ? state_->ctx : std::weak_ptr<detail::CoroContext>{}); }

  struct Awaiter {
    std::shared_ptr<detail::TaskState<T>> state;
    detail::CoroContext* ctx = nullptr;
    // An empty Task counts as ready, so it never suspends, and await_resume then throws
    // OperationCanceledException.
    bool await_ready() const { return !state || state->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      ctx = h.promise().ctx;
      state->awaited = true;
      detail::WaitSpec spec;
      spec.kind = detail::WaitKind::Completion;
      spec.target = state->ctx;
      detail::SetWait(ctx, std::move(spec), h);
    }
    T await_resume() const {
      // The waiting coroutine's own cancellation comes before the task's outcome. `ctx` is null
      // when the await never suspended, which skips this check.
      if (ctx && ctx->IsCancelled()) throw OperationCanceledException();
      if (!state) throw OperationCanceledException();
      if (state->error) std::rethrow_exception(state->error);
      if (state->cancelled) throw OperationCanceledException();
      // Moves the value out of the shared state, so Result() called afterwards sees a moved-from
      // object.
      return std::move(*state->value);
    }
  };
  Awaiter operator co_await() const {
    if (state_) state_->awaited = true;
    return Awaiter{state_};
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// A promise type may not declare both return_value and return_void, so void needs its own promise.
template <>
struct Task<void>::promise_type : detail::TaskPromiseBase<void> {
  promise_type() { this->Init({}); }
  template <class... A>
  promise_type(const A&... args) {
    this->Init(detail::TaskPromiseBase<void>::FindToken(args...));
  }
  Task get_return_object() {
    auto h = std::coroutine_handle<promise_type>::from_promise(*this);
    this->ctxOwner->root = h;
    return Task(this->state);
  }
  void return_void() {}
};

// TaskState<void> has no `value`, so the general version would not compile here.
template <>
inline void Task<void>::Awaiter::await_resume() const {
  if (ctx && ctx->IsCancelled()) throw OperationCanceledException();
  if (!state) throw OperationCanceledException();
  if (state->error) std::rethrow_exception(state->error);
  if (state->cancelled) throw OperationCanceledException();
}

}  // namespace engine
