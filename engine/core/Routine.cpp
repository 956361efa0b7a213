/*
 * Parks suspended coroutines and resumes them in the frame phase where their wait is over. An
 * awaiter that is not ready passes its WaitSpec to SetWait, which stamps the context with the
 * current counters and keeps the handle to resume. RunPass later walks live_ in start order, asks
 * Ready and calls Resume, which runs the chain up to its next wait or its end. Finish and Kill end
 * a context and wake whoever awaits it, but leave it in live_ flagged done; Compact drops such
 * entries and must run outside a pass.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

namespace engine {

namespace {
enum Pass { kFixedPass = 0, kFramePass = 1, kEndOfFramePass = 2 };
}

namespace detail {

void SetWait(CoroContext* ctx, WaitSpec spec, std::coroutine_handle<> resume) {
  Runtime::Current().scheduler().SetWait(ctx, std::move(spec), resume);
}

std::shared_ptr<CoroContext> NewTaskContext(CancellationToken token) {
  auto ctx = Runtime::Current().scheduler().NewContext(true);
  ctx->token = std::move(token);
  return ctx;
}

void FinishTaskContext(CoroContext* ctx) {
  ctx->done = true;
  // A task can end when no runtime is current, hence TryCurrent: done is still set, but no waiter
  // is resumed from here.
  if (auto* rt = Runtime::TryCurrent()) rt->scheduler().OnContextFinished(ctx);
}

bool IsOperationDone(const AsyncOperation& op) { return op.isDone(); }

void ReportTaskFailure(const TaskStateBase& state) {
  try {
    std::rethrow_exception(state.error);
  } catch (const std::exception& e) {
    Log::Error(std::string("task failed: ") + e.what());
  } catch (...) {
    Log::Error("task failed with an unknown exception");
  }
}

}  // namespace detail

// True lets the coroutine go on without suspending. An empty Until predicate never gives true, an
// empty While ends at once, and an expired target counts as finished. Timed waits take the default
// and suspend, so Seconds(0) still resumes in a later frame.
bool WaitAwaiter::await_ready() const {
  using detail::WaitKind;
  switch (spec_.kind) {
    case WaitKind::Until:
      return spec_.pred && spec_.pred();
    case WaitKind::While:
      return !spec_.pred || !spec_.pred();
    case WaitKind::Operation:
      return !spec_.op || spec_.op->isDone();
    case WaitKind::Completion: {
      auto t = spec_.target.lock();
      return !t || t->done;
    }
    default:
      return false;
  }
}

static WaitAwaiter MakeWait(detail::WaitKind kind, double seconds = 0) {
  detail::WaitSpec s;
  s.kind = kind;
  s.seconds = seconds;
  return WaitAwaiter(std::move(s));
}

WaitAwaiter NextFrame() { return MakeWait(detail::WaitKind::NextFrame); }
WaitAwaiter EndOfFrame() { return MakeWait(detail::WaitKind::EndOfFrame); }
WaitAwaiter NextFixedStep() { return MakeWait(detail::WaitKind::FixedStep); }
WaitAwaiter Seconds(double s) { return MakeWait(detail::WaitKind::Seconds, s); }
WaitAwaiter RealSeconds(double s) { return MakeWait(detail::WaitKind::RealSeconds, s); }
WaitAwaiter Until(std::function<bool()> pred) {
  detail::WaitSpec s;
  s.kind = detail::WaitKind::Until;
  s.pred = std::move(pred);
  return WaitAwaiter(std::move(s));
}
WaitAwaiter While(std::function<bool()> pred) {
  detail::WaitSpec s;
  s.kind = detail::WaitKind::While;
  s.pred = std::move(pred);
  return WaitAwaiter(std::move(s));
}
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
  detail::WaitSpec s;
  s.kind = detail::WaitKind::Operation;
  s.op = std::move(op);
  return WaitAwaiter(std::move(s));
}
WaitAwaiter WaitFor(const RoutineHandle& handle) {
  detail::WaitSpec s;
  s.kind = detail::WaitKind::Completion;
  s.target = handle.context();
  return WaitAwaiter(std::move(s));
}

// ---- Scheduler ----

std::shared_ptr<detail::CoroContext> Scheduler::NewContext(bool isTask) {
  auto ctx = std::make_shared<detail::CoroContext>();
  ctx->seq = nextSeq_++;
  ctx->isTask = isTask;
  live_.push_back(ctx);
  return ctx;
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine) return {};
  if (owner && (!owner->sceneObject() || !owner->sceneObject()->activeInHierarchy())) {
    Log::Error("routine could not be started because '" + (owner->sceneObject() ? owner->objectName() : "?") +
               "' is inactive");
    return {};
  }
  auto ctx = NewContext(false);
  // hasOwner tells a routine started without an owner from one whose owner has since died; RunPass
  // kills the latter.
  ctx->hasOwner = owner != nullptr;
  ctx->owner = owner;
  // The context takes over the frame here, and Finish or Kill destroys it. Without Release, the
  // destructor of `routine` would destroy it as well.
  auto h = routine.Release();
  h.promise().ctx = ctx.get();
  ctx->root = h;
  ctx->resumePoint = h;
  Resume(ctx);
  return RoutineHandle(ctx);
}

void Scheduler::SetWait(detail::CoroContext* ctx, detail::WaitSpec spec, std::coroutine_handle<> resume) {
  auto& t = Runtime::Current().time();
  // Ready wants counters above these, so a frame, fixed-step or end-of-frame wait made during its
  // own pass cannot end in that pass: NextFrame awaited in frame 10 resumes in frame 11.
  ctx->regFrame = t.frameCount;
  ctx->regFixed = fixedCount;
  ctx->regEof = eofCount;
  if (spec.kind == detail::WaitKind::Seconds) ctx->until = t.time + spec.seconds;
  if (spec.kind == detail::WaitKind::RealSeconds) ctx->until = t.realtimeSinceStartup + spec.seconds;
  ctx->wait = std::move(spec);
  ctx->resumePoint = resume;
}

void Scheduler::Resume(const std::shared_ptr<detail::CoroContext>& ctx) {
  if (ctx->done || !ctx->resumePoint) return;
  auto h = ctx->resumePoint;
  // Cleared before resume(), because the coroutine stores its next wait in these same fields while
  // it runs. The empty resumePoint also makes a nested Resume of this context return at once.
  ctx->resumePoint = {};
  ctx->wait = {};
  ctx->running = true;
  {
    CallbackScope scope;
    h.resume();
  }
  ctx->running = false;
  // A frame cannot be destroyed while it executes, so an end or a stop that came up during
  // resume() is carried out here, once control is back.
  if (ctx->done) Finish(ctx);
  else if (ctx->stopRequested) Kill(ctx);
}

void Scheduler::OnContextFinished(detail::CoroContext* ctx) {
  auto self = ctx->shared_from_this();
  // While the context is running, Resume calls Finish itself after the coroutine returns; doing it
  // here too would finish it twice.
  if (!ctx->running) Finish(self);
}

void Scheduler::Finish(const std::shared_ptr<detail::CoroContext>& ctx) {
  if (ctx->root && !ctx->isTask) {
    if (ctx->error) {
      std::string who = ctx->owner ? ctx->owner->TypeName() : std::string("routine");
      try {
        std::rethrow_exception(ctx->error);
      } catch (const std::exception& e) {
        Log::Error("routine of " + who + " failed: " + e.what());
      } catch (...) {
        Log::Error("routine of " + who + " failed with an unknown exception");
      }
    }
    auto r = ctx->root;
    ctx->root = {};
    r.destroy();
  }
  ctx->done = true;
  ctx->wait = {};
  ctx->resumePoint = {};
  ResumeWaitersOf(ctx);
}

// Routines and tasks awaiting `ctx` continue now, in start order.
void Scheduler::ResumeWaitersOf(const std::shared_ptr<detail::CoroContext>& ctx) {
  // Gathered first, since a resumed waiter can start routines and so grow live_ under the loop.
  // Resume checks done again, which skips a waiter that an earlier one has killed.
  std::vector<std::shared_ptr<detail::CoroContext>> waiters;
  for (auto& c : live_) {
    if (c && !c->done && c->resumePoint && c->wait.kind == detail::WaitKind::Completion) {
      auto t = c->wait.target.lock();
      if (!t || t == ctx) waiters.push_back(c);
    }
  }
  for (auto& w : waiters) Resume(w);
}

void Scheduler::Kill(const std::shared_ptr<detail::CoroContext>& ctx) {
  if (ctx->done) return;
  // A routine that stops itself keeps going until its next wait; Resume then sees the flag and
  // kills it.
  if (ctx->running) {
    ctx->stopRequested = true;
    return;
  }
  ctx->wait = {};
  ctx->resumePoint = {};
  // Set before destroy() runs the destructors of the frame's locals, so a Stop made by one of them
  // returns at the top.
  ctx->done = true;
  ctx->cancelled = true;
  if (ctx->root) {
    auto r = ctx->root;
    ctx->root = {};
    r.destroy();
  }
  ResumeWaitersOf(ctx);
}

void Scheduler::Stop(const RoutineHandle& handle) {
  if (auto ctx = handle.context()) Kill(ctx);
}

void Scheduler::StopOwnedBy(const Behaviour* owner) {
  if (live_.empty()) return;
  std::vector<std::shared_ptr<detail::CoroContext>> hit;
  for (auto& c : live_)
    if (c && !c->done && c->hasOwner && c->owner.get() == owner) hit.push_back(c);
  for (auto& c : hit) Kill(c);
}

void Scheduler::StopOwnedByObject(const SceneObject* obj) {
  if (live_.empty()) return;
  std::vector<std::shared_ptr<detail::CoroContext>> hit;
  for (auto& c : live_) {
    if (!c || c->done || !c->hasOwner) continue;
    Behaviour* b = c->owner.get();
    if (b && b->sceneObject() == obj) hit.push_back(c);
  }
  for (auto& c : hit) Kill(c);
}

void Scheduler::KillAll() {
  auto all = live_;
  for (auto& c : all)
    if (c) Kill(c);
  live_.clear();
}

size_t Scheduler::LiveCount() const {
  size_t n = 0;
  for (auto& c : live_)
    if (c && !c->done) ++n;
  return n;
}

bool Scheduler::Ready(const detail::CoroContext& c, int pass) const {
  using detail::WaitKind;
  if (!c.resumePoint) return false;
  // A cancelled task is ready in any pass, whatever it waits for, so that await_resume can throw
  // OperationCanceledException.
  if (c.isTask && c.IsCancelled()) return true;
  const auto& t = Runtime::Current().time();
  switch (c.wait.kind) {
    case WaitKind::FixedStep:
      return pass == kFixedPass && fixedCount > c.regFixed;
    case WaitKind::EndOfFrame:
      return pass == kEndOfFramePass && eofCount > c.regEof;
    case WaitKind::NextFrame:
      return pass == kFramePass && t.frameCount > c.regFrame;
    case WaitKind::Seconds:
      // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which still
      // meets an `until` of 1.0.
      return pass == kFramePass && t.frameCount > c.regFrame && t.time + 1e-9 >= c.until;
    case WaitKind::RealSeconds:
      return pass == kFramePass && t.frameCount > c.regFrame && t.realtimeSinceStartup + 1e-9 >= c.until;
    case WaitKind::Until:
      return pass == kFramePass && t.frameCount > c.regFrame && c.wait.pred && c.wait.pred();
    case WaitKind::While:
      return pass == kFramePass && t.frameCount > c.regFrame && (!c.wait.pred || !c.wait.pred());
    case WaitKind::Operation:
      // There is no frame check here: an operation that finishes before this frame's pass resumes
      // its waiter in the same frame.
      return pass == kFramePass && (!c.wait.op || c.wait.op->isDone());
    case WaitKind::Completion: {
      auto target = c.wait.target.lock();
      return !target || target->done;
    }
    case WaitKind::None:
      return false;
  }
  return false;
}

void Scheduler::RunPass(int pass) {
  // The count is taken up front, so contexts added during the pass are left for a later one. The
  // second bound in the loop covers a callback that empties live_ through KillAll.
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    auto c = live_[i];
    if (!c || c->done) continue;
    if (c->hasOwner && !c->owner) {
      Kill(c);
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(*c, pass);
    } catch (const std::exception& e) {
      Log::Error(std::string("routine wait condition failed: ") + e.what());
      // A throwing predicate ends its own routine; the rest of the pass goes on.
      Kill(c);
      continue;
    }
    if (ready) Resume(c);
  }
}

void Scheduler::RunFixedPass() { RunPass(kFixedPass); }
void Scheduler::RunFramePass() { RunPass(kFramePass); }
void Scheduler::RunEndOfFramePass() {
  // Raised before the pass, so EndOfFrame awaited in Update at count 4 sees 5 and resumes this
  // frame. Awaited again inside the pass, it registers 5 and waits for the next frame.
  ++eofCount;
  RunPass(kEndOfFramePass);
}

void Scheduler::Compact() {
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](auto& c) { return !c || c->done; }), live_.end());
}

}  // namespace engine
