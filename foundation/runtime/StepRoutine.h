#pragma once
// A routine advanced one step at a time by its driver: each step ends with a `co_yield` of the wait the
// driver should honour before the next step (`nullptr` = the next frame, a YieldInstruction, or another
// StepRoutine that runs nested to its end). Jobs drive these so that they can pause and kill between steps.
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Routine.h"

namespace Dox44::Utils {

// A wait that can be shared and honoured any number of times.
class YieldInstruction {
 public:
  virtual ~YieldInstruction() = default;
  virtual engine::WaitAwaiter Await() const = 0;
};

// Engine routines can `co_await` an instruction directly.
inline engine::WaitAwaiter operator co_await(const YieldInstruction& y) { return y.Await(); }

class WaitForSeconds : public YieldInstruction {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  float seconds() const { return seconds_; }
  engine::WaitAwaiter Await() const override { return engine::Seconds(seconds_); }

 private:
  float seconds_;
};

class WaitForEndOfFrame : public YieldInstruction {
 public:
  engine::WaitAwaiter Await() const override { return engine::EndOfFrame(); }
};

class WaitForFixedUpdate : public YieldInstruction {
 public:
  engine::WaitAwaiter Await() const override { return engine::NextFixedStep(); }
};

// Waits until a started engine routine has ended.
class WaitForRoutine : public YieldInstruction {
 public:
  explicit WaitForRoutine(engine::RoutineHandle handle) : handle_(std::move(handle)) {}
  engine::WaitAwaiter Await() const override { return engine::WaitFor(handle_); }

 private:
  engine::RoutineHandle handle_;
};

class StepRoutine {
 public:
  struct promise_type {
    const YieldInstruction* current = nullptr;
    std::unique_ptr<StepRoutine> child;
    bool freshChild = false;
    std::exception_ptr error;

    StepRoutine get_return_object() { return StepRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always yield_value(std::nullptr_t) {
      current = nullptr;
      return {};
    }
    // The instruction must outlive the step (a temporary in the co_yield expression does).
    std::suspend_always yield_value(const YieldInstruction& y) {
      current = &y;
      return {};
    }
    std::suspend_always yield_value(const YieldInstruction* y) {
      current = y;
      return {};
    }
    std::suspend_always yield_value(StepRoutine nested) {
      child = std::make_unique<StepRoutine>(std::move(nested));
      freshChild = true;
      current = nullptr;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  StepRoutine() = default;
  explicit StepRoutine(Handle h) : h_(h) {}
  StepRoutine(StepRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  StepRoutine& operator=(StepRoutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  StepRoutine(const StepRoutine&) = delete;
  ~StepRoutine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }

  // Runs the next step. True when the routine yielded (see Current), false when it has ended.
  // An exception thrown by the step is passed on.
  bool MoveNext();
  // The wait of the last step; null means the next frame.
  const YieldInstruction* Current() const { return h_ ? h_.promise().current : nullptr; }

 private:
  Handle h_;
};

// Drives a step routine inside an engine routine, honouring each yielded wait.
engine::Routine RunSteps(StepRoutine routine);

}  // namespace Dox44::Utils
