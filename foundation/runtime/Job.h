#pragma once
// A routine across frames that can be paused, resumed and killed from outside, now or after a delay, and
// stopped together with the other jobs of its owner. Jobs run on the JobManager service.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/SafeEvent.h"
#include "foundation/runtime/StepRoutine.h"

namespace Dox44::Utils {

namespace detail {
struct JobState {
  SafeEvent<bool> OnComplete;
  engine::Ref<engine::Object> Client;
  bool hasClient = false;
  std::atomic<bool> Running{false};
  std::atomic<bool> Paused{false};
  StepRoutine _routine;
  std::atomic<bool> _jobWasKilled{false};
  bool _startImmediately = false;
  std::mutex lock;  // held by the delayed kill on the timer thread
};
}  // namespace detail

// A handle to one job; copies refer to the same job.
class Job {
 public:
  static Job Make(StepRoutine routine, engine::Object* client = nullptr);
  static Job MakeImmediately(StepRoutine routine, engine::Object* client = nullptr);
  static Job Make(StepRoutine routine, bool shouldStart, bool startImmediately, engine::Object* client = nullptr);

  Job(StepRoutine routine, bool startImmediately, engine::Object* client);
  Job(StepRoutine routine, bool shouldStart, bool startImmediately, engine::Object* client);

  bool Running() const { return s_->Running; }
  bool Paused() const { return s_->Paused; }
  bool WasKilled() const { return s_->_jobWasKilled; }
  // Raised once when the job ends: true when it was killed.
  SafeEvent<bool>& OnComplete() { return s_->OnComplete; }
  engine::Object* Client() const { return s_->Client.get(); }
  bool HasClient() const { return s_->hasClient; }

  void Start();
  // For a calling routine: starts the job and resumes the caller when the job has ended.
  engine::Routine StartAsRoutine();
  void Pause() { s_->Paused = true; }
  void Unpause() { s_->Paused = false; }
  void Kill();
  // Kills the job on the worker timer after (int)(delayInSeconds * 1000) ms of wall-clock time.
  void Kill(float delayInSeconds);

  bool operator==(const Job& o) const { return s_ == o.s_; }

 private:
  Job() = default;
  static engine::Routine Loop(std::shared_ptr<detail::JobState> s);
  std::shared_ptr<detail::JobState> s_;
};

class JobManager : public BehaviourSingleton<JobManager> {
 public:
  static void AddJob(const Job& job);
  static void RemoveJob(const Job& job);
  // Kills every listed job whose owner is alive and is `client`; nothing once the app is quitting.
  static void Stop(const engine::Object* client);
  // Stops every job loop at once (their jobs raise nothing) and empties the list.
  void StopAll();
  // The listed jobs that have an owner, in creation order.
  static std::vector<Job> Jobs();
};

class JobUtils {
 public:
  using Task = std::function<void()>;
  // Runs the task one frame plus `delay` scaled seconds after the call.
  static Job Delay(float delay, Task task);
  // Runs the task at the end of the next frame.
  static Job DelayNextFrame(Task task);
};

}  // namespace Dox44::Utils
