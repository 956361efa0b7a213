#pragma once
// Weighted units of work grouped into batches: a batch's members run side by side, the station runs the
// batches one after another and reports the completed share of the total weight. Driven entirely by
// the caller's code; nothing polls.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/SafeEvent.h"

namespace Dox44::Utils {

class Procedure {
 public:
  explicit Procedure(int Point) : Point(Point) {}

  SafeEvent<Procedure&> OnCompleted;
  // Starts the work; the work must call Completed() when done, at once or later.
  std::function<void()> Work;
  bool IsCompleted = false;
  bool IsWorking = false;
  int Point = 0;

  // A finished procedure is not run again (error log).
  void StartWork();
  void Completed();
};

class ProcedureWork {
 public:
  SafeEvent<> OnCompleted;
  std::vector<Procedure*> ParallelProcedures;

  void AddProcedure(Procedure& procedure) { ParallelProcedures.push_back(&procedure); }
  // Starts every member that has not completed yet; a batch whose members all completed already
  // reports its end at once.
  void DoWork();
  void OnProcedureCompleted(Procedure& procedure);
  bool IsAllProcedureCompleted() const;

 private:
  void ReportIfDone();
  bool _reported = false;
};

enum class AddProcedureType : int32_t { Parallel = 0, Serial = 1 };

class ProcedureWorkerStation {
 public:
  SafeEvent<> OnWorkerCompleted;
  bool IsWorking() const { return _isWorking; }
  // Completed weight / total weight, 0 to 1; 1 when the total weight is 0.
  float CompletionPercentage() const { return _completionPercentage; }

  // Throws std::logic_error("Working cannot add procedure") while working. Parallel joins the batch at
  // the head of the queue (the next to run).
  void Add(Procedure& procedure, AddProcedureType type);
  // Throws std::out_of_range when nothing was added.
  void StartWork();
  void ProcedureCompleted(Procedure& procedure);
  void ChangeNextWork();
  void Reset();

 private:
  void Begin(ProcedureWork* work);
  std::deque<std::unique_ptr<ProcedureWork>> _works;
  std::unique_ptr<ProcedureWork> _currentDoingWork;
  // Batches already finished in this run; kept alive while their completion chain unwinds.
  std::vector<std::unique_ptr<ProcedureWork>> _finishedWorks;
  int _sumProcedurePoint = 0;
  int _completedProcedurePoint = 0;
  float _completionPercentage = 0.0f;
  bool _isWorking = false;
  int _chainDepth = 0;  // batches whose DoWork is still on the stack
};

}  // namespace Dox44::Utils
