/*
 * Steps job routines through loops that run on the JobManager component. Handles share one
 * JobState: Pause, Unpause and Kill only set its flags, and Loop acts on them when it next
 * resumes. Jobs given a client are also listed in JobList from construction until their loop ends,
 * which lets Stop find them by owner.
 */
#include "foundation/runtime/Job.h"

#include <algorithm>

#include "engine/core/RuntimeSystem.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/runtime/WorkerTimer.h"
#include "foundation/runtime/Yielders.h"

namespace Dox44::Utils {

namespace {

// The list of owned jobs. It outlives the JobManager object (jobs stay listed until StopAll) and lives
// as long as the runtime, so each test world starts with an empty one.
class JobList : public engine::RuntimeSystem {
 public:
  std::vector<Job> jobs;
};
[[maybe_unused]] const bool kJobListRegistered = engine::RuntimeSystems::Register<JobList>(901);

std::vector<Job>* List() {
  auto* rt = engine::Runtime::TryCurrent();
  auto* list = rt ? rt->GetSystem<JobList>() : nullptr;
  return list ? &list->jobs : nullptr;
}

// A step that yields null waits one frame.
engine::WaitAwaiter AwaitStep(const YieldInstruction* y) { return y ? y->Await() : engine::NextFrame(); }

}  // namespace

Job Job::Make(StepRoutine routine, engine::Object* client) { return Job(std::move(routine), true, false, client); }

Job Job::MakeImmediately(StepRoutine routine, engine::Object* client) {
  return Job(std::move(routine), true, true, client);
}

Job Job::Make(StepRoutine routine, bool shouldStart, bool startImmediately, engine::Object* client) {
  return Job(std::move(routine), shouldStart, startImmediately, client);
}

Job::Job(StepRoutine routine, bool startImmediately, engine::Object* client)
    : Job(std::move(routine), true, startImmediately, client) {}

Job::Job(StepRoutine routine, bool shouldStart, bool startImmediately, engine::Object* client)
    : s_(std::make_shared<detail::JobState>()) {
  s_->_routine = std::move(routine);
  s_->_startImmediately = startImmediately;
  if (client) {
    s_->Client = client;
    s_->hasClient = true;
    // Listed before starting: a loop that finished inside Start would otherwise find nothing to
    // remove and leave a dead entry behind.
    JobManager::AddJob(*this);
  }
  if (shouldStart) Start();
}

engine::Routine Job::Loop(std::shared_ptr<detail::JobState> s) {
  // After a kill during this first frame the routine is never stepped, yet OnComplete still
  // reports true.
  if (!s->_startImmediately) co_await engine::NextFrame();
  while (s->Running) {
    if (s->Paused) {
      co_await engine::NextFrame();
      continue;
    }
    if (!s->_routine.MoveNext()) {
      s->Running = false;
      break;
    }
    co_await AwaitStep(s->_routine.Current());
  }
  if (s->hasClient) {
    // Equality compares the shared state, so a handle built around s matches the listed one.
    Job self;
    self.s_ = s;
    JobManager::RemoveJob(self);
  }
  s->OnComplete.Invoke(s->_jobWasKilled);
}

void Job::Start() {
  s_->Running = true;
  if (auto* manager = JobManager::Instance()) {
    manager->StartRoutine(Loop(s_));
  } else {
    engine::Log::Warning("Job: no JobManager while quitting; the job does not run");
  }
}

engine::Routine Job::StartAsRoutine() {
  auto s = s_;
  s->Running = true;
  auto* manager = JobManager::Instance();
  if (!manager) co_return;
  auto handle = manager->StartRoutine(Loop(s));
  // Loop raises OnComplete before it ends, so those handlers run ahead of the waiting caller.
  co_await handle;
}

void Job::Kill() {
  std::lock_guard guard(s_->lock);
  s_->_jobWasKilled = true;
  s_->Running = false;
  s_->Paused = false;
}

void Job::Kill(float delayInSeconds) {
  // The weak pointer lets the state die before the timer fires; the kill then does nothing.
  std::weak_ptr<detail::JobState> weak = s_;
  WorkerTimer::Current().After(static_cast<int>(delayInSeconds * 1000.0f), [weak] {
    // On the timer thread: the flags are atomic and written under the job's lock.
    if (auto s = weak.lock()) {
      std::lock_guard guard(s->lock);
      // The killed flag goes first: Loop reads without the lock, and once it sees Running false it
      // must report the kill.
      s->_jobWasKilled = true;
      s->Running = false;
      s->Paused = false;
    }
  });
}

void JobManager::AddJob(const Job& job) {
  if (auto* list = List()) list->push_back(job);
}

void JobManager::RemoveJob(const Job& job) {
  if (auto* list = List()) list->erase(std::remove(list->begin(), list->end(), job), list->end());
}

void JobManager::Stop(const engine::Object* client) {
  if (IsQuiting()) return;
  auto* list = List();
  if (!list) return;
  const auto snapshot = *list;
  // Kill only sets flags, so the jobs stay listed until their loops resume and remove them.
  for (auto job : snapshot)
    if (job.HasClient() && job.Client() && job.Client() == client) job.Kill();
}

void JobManager::StopAll() {
  // Stopped loops never reach RemoveJob, so the list has to be emptied here.
  StopAllRoutines();
  if (auto* list = List()) list->clear();
}

std::vector<Job> JobManager::Jobs() {
  auto* list = List();
  return list ? *list : std::vector<Job>{};
}

Job JobUtils::Delay(float delay, Task task) {
  // Delay(2.0f) passes one frame, because this Make leaves startImmediately false, then waits 2
  // seconds, and the task runs in the second MoveNext; a kill during the wait therefore prevents
  // it.
  return Job::Make([](float seconds, Task t) -> StepRoutine {
    co_yield Yielders::Get(seconds);
    if (t) t();
  }(delay, std::move(task)));
}

Job JobUtils::DelayNextFrame(Task task) {
  return Job::Make([](Task t) -> StepRoutine {
    co_yield Yielders::EndOfFrame();
    if (t) t();
  }(std::move(task)));
}

ENGINE_REGISTER_TYPE(Dox44::Utils::JobManager, "Dox44.Utils.JobManager") { t.Base<engine::Behaviour>(); }

}  // namespace Dox44::Utils
