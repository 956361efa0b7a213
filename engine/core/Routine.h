#pragma once
// Routines: lazy coroutines hosted by a behaviour. Behaviour::StartRoutine runs the first step inside
// the call; later steps resume in the frame phases of the runtime:
//   NextFrame / Seconds / RealSeconds / Until / While / async operations : phase 5, in start order
//   NextFixedStep : phase 3, after each physics step
//   EndOfFrame : phase 9
// Awaiting another Routine runs it inline to its end; awaiting a started routine's handle resumes when
// that routine ends; awaiting something already finished continues at once.
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class AsyncOperation;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, While, Operation, Completion };

struct CoroContext;

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> pred;
  std::shared_ptr<AsyncOperation> op;
  std::weak_ptr<CoroContext> target;  // for Completion
};

// One running chain of coroutines (a routine with its nested routines, or a task).
struct CoroContext : std::enable_shared_from_this<CoroContext> {
  uint64_t seq = 0;
  bool isTask = false;
  bool hasOwner = false;
  Ref<Behaviour> owner;
  std::coroutine_handle<> root;
  CancellationToken token;

  // Current wait.
  WaitSpec wait;
  std::coroutine_handle<> resumePoint;
  int64_t regFrame = 0;
  int64_t regFixed = 0;
  int64_t regEof = 0;
  double until = 0;

  bool running = false;
  bool stopRequested = false;
  bool done = false;
  bool cancelled = false;
  std::exception_ptr error;
  std::function<void()> onFinished;  // tasks publish their result here

  bool IsCancelled() const { return token.IsCancellationRequested(); }
};

struct PromiseBase {
  CoroContext* ctx = nullptr;
};

// Registers a wait of the current context (implemented by the scheduler).
void SetWait(CoroContext* ctx, WaitSpec spec, std::coroutine_handle<> resume);
// The context of a coroutine that is running a chain, or a fresh one for a task.
std::shared_ptr<CoroContext> NewTaskContext(CancellationToken token);
void FinishTaskContext(CoroContext* ctx);
bool IsOperationDone(const AsyncOperation& op);
// A number no other routine object of the process gets (frame addresses are reused).
inline uint64_t NextRoutineId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace detail

class Routine {
 public:
  struct promise_type : detail::PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    uint64_t id = detail::NextRoutineId();

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.ctx) {
          p.ctx->done = true;
          p.ctx->error = p.error;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }
  // The routine object's own number, unique in the process; 0 for an empty routine.
  uint64_t Id() const { return h_ ? h_.promise().id : 0; }

  struct InlineAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().ctx = parent.promise().ctx;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  InlineAwaiter operator co_await() && noexcept { return InlineAwaiter{h_}; }
  InlineAwaiter operator co_await() & noexcept { return InlineAwaiter{h_}; }

 private:
  Handle h_;
};

// A started routine or task.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::CoroContext> ctx) : ctx_(std::move(ctx)) {}
  bool IsRunning() const {
    auto c = ctx_.lock();
    return c && !c->done;
  }
  explicit operator bool() const { return !ctx_.expired(); }
  std::shared_ptr<detail::CoroContext> context() const { return ctx_.lock(); }
  bool operator==(const RoutineHandle& o) const { return !ctx_.owner_before(o.ctx_) && !o.ctx_.owner_before(ctx_); }

 private:
  std::weak_ptr<detail::CoroContext> ctx_;
};

// The awaitable of every timed or conditional wait.
class WaitAwaiter {
 public:
  explicit WaitAwaiter(detail::WaitSpec spec) : spec_(std::move(spec)) {}
  bool await_ready() const;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    ctx_ = h.promise().ctx;
    detail::SetWait(ctx_, std::move(spec_), h);
  }
  void await_resume() const {
    if (ctx_ && ctx_->IsCancelled()) throw OperationCanceledException();
  }

 private:
  detail::WaitSpec spec_;
  detail::CoroContext* ctx_ = nullptr;
};

WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter NextFixedStep();
WaitAwaiter Seconds(double scaledSeconds);
WaitAwaiter RealSeconds(double realSeconds);
// g++ 12 destroys the captures of a lambda written inside a `co_await` expression twice; a predicate
// that owns something (a handle, a shared pointer, a string) is built in a named variable first, or
// captures only plain pointers and references.
WaitAwaiter Until(std::function<bool()> pred);
WaitAwaiter While(std::function<bool()> pred);
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op);
WaitAwaiter WaitFor(const RoutineHandle& handle);

inline WaitAwaiter operator co_await(const RoutineHandle& h) { return WaitFor(h); }
template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
WaitAwaiter operator co_await(const std::shared_ptr<T>& op) {
  return WaitFor(std::static_pointer_cast<AsyncOperation>(op));
}

}  // namespace engine
