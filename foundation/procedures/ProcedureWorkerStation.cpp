/*
 * Runs queued batches of weighted procedures in order and tracks the finished share. Begin starts
 * a batch, its last completion raises the batch's OnCompleted, and ChangeNextWork answers by
 * starting the next batch or ending the run. Work that completes synchronously makes this chain
 * recursive: the next batch begins while the earlier DoWork is still on the stack. Procedures are
 * held by raw pointer, so the caller must keep them alive throughout the run.
 */
#include "foundation/procedures/ProcedureWorkerStation.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Dox44::Utils {

void Procedure::StartWork() {
  if (IsCompleted) {
    engine::Log::Error("Start a finished work.");
    return;
  }
  IsWorking = true;
  if (Work) Work();
}

void Procedure::Completed() {
  // Set before the event, since the batch's handler reads this flag to decide whether the batch is
  // done.
  IsCompleted = true;
  IsWorking = false;
  OnCompleted.Invoke(*this);
}

void ProcedureWork::DoWork() {
  _reported = false;
  // The length is read on every step: a nested chain may run inside StartWork.
  for (size_t i = 0; i < ParallelProcedures.size(); ++i) {
    Procedure* p = ParallelProcedures[i];
    if (p->IsCompleted) continue;  // counted as done; starting it again would only log an error
    p->OnCompleted += engine::Delegate<void(Procedure&)>::Bind(this, &ProcedureWork::OnProcedureCompleted);
    p->StartWork();
  }
  // Needed when the members had completed beforehand and no handler fires; if the last one
  // finished inside StartWork, _reported turns this call into a no-op.
  ReportIfDone();
}

void ProcedureWork::OnProcedureCompleted(Procedure& procedure) {
  procedure.OnCompleted -= engine::Delegate<void(Procedure&)>::Bind(this, &ProcedureWork::OnProcedureCompleted);
  ReportIfDone();
}

void ProcedureWork::ReportIfDone() {
  if (_reported || !IsAllProcedureCompleted()) return;
  _reported = true;
  OnCompleted.Invoke();
}

bool ProcedureWork::IsAllProcedureCompleted() const {
  for (const auto* p : ParallelProcedures)
    if (!p->IsCompleted) return false;
  return true;
}

void ProcedureWorkerStation::Add(Procedure& procedure, AddProcedureType type) {
  if (_isWorking) throw std::logic_error("Working cannot add procedure");
  if (type == AddProcedureType::Serial) {
    _works.push_back(std::make_unique<ProcedureWork>());
    _works.back()->AddProcedure(procedure);
  } else {
    // After serial A, serial B and parallel C the batches are {A, C} and {B}: C joins the front
    // batch, not the latest one.
    if (_works.empty()) _works.push_back(std::make_unique<ProcedureWork>());
    _works.front()->AddProcedure(procedure);
  }
  _sumProcedurePoint += procedure.Point;
  procedure.OnCompleted +=
      engine::Delegate<void(Procedure&)>::Bind(this, &ProcedureWorkerStation::ProcedureCompleted);
}

void ProcedureWorkerStation::StartWork() {
  if (_works.empty()) throw std::out_of_range("Queue empty.");
  _isWorking = true;
  // At a nonzero depth a listed batch may still be inside its DoWork loop, and clearing would
  // destroy it while it runs.
  if (_chainDepth == 0) _finishedWorks.clear();
  _currentDoingWork = std::move(_works.front());
  _works.pop_front();
  Begin(_currentDoingWork.get());
}

void ProcedureWorkerStation::Begin(ProcedureWork* work) {
  // Members that completed before their batch started never call back: take their weight now.
  for (auto* p : work->ParallelProcedures)
    if (p->IsCompleted) ProcedureCompleted(*p);
  work->OnCompleted += engine::Delegate<void()>::Bind(this, &ProcedureWorkerStation::ChangeNextWork);
  ++_chainDepth;
  work->DoWork();
  --_chainDepth;
}

void ProcedureWorkerStation::ProcedureCompleted(Procedure& procedure) {
  const auto self = engine::Delegate<void(Procedure&)>::Bind(this, &ProcedureWorkerStation::ProcedureCompleted);
  // Begin can pass a procedure that its event already counted; the subscription doubles as the
  // not-yet-counted mark.
  if (!procedure.OnCompleted.Remove(self)) return;  // counted once only
  _completedProcedurePoint += procedure.Point;
  // With points 1 and 3, finishing only the second gives 3 / 4 = 0.75.
  _completionPercentage = _sumProcedurePoint == 0
                              ? 1.0f
                              : static_cast<float>(_completedProcedurePoint) / static_cast<float>(_sumProcedurePoint);
}

void ProcedureWorkerStation::ChangeNextWork() {
  if (_currentDoingWork) {
    _currentDoingWork->OnCompleted -= engine::Delegate<void()>::Bind(this, &ProcedureWorkerStation::ChangeNextWork);
    _finishedWorks.push_back(std::move(_currentDoingWork));
  }
  if (!_works.empty()) {
    _currentDoingWork = std::move(_works.front());
    _works.pop_front();
    Begin(_currentDoingWork.get());
    return;
  }
  // Clear, then lower the flag, then notify: a handler may add and start a new run, which Add
  // would refuse while working and a later Reset would wipe.
  Reset();
  _isWorking = false;
  OnWorkerCompleted.Invoke();
}

void ProcedureWorkerStation::Reset() {
  if (_currentDoingWork) _finishedWorks.push_back(std::move(_currentDoingWork));
  _sumProcedurePoint = 0;
  _completedProcedurePoint = 0;
  _works.clear();
}

}  // namespace Dox44::Utils
