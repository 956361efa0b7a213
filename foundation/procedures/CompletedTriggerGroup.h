#pragma once
// Flags reported done one by one, and a group that fires once every registered flag is done.
#include <functional>
#include <vector>

#include "foundation/runtime/SafeEvent.h"

namespace Dox44::Utils {

class CompletedTriggerSet {
 public:
  SafeEvent<CompletedTriggerSet&> OnCompleted;
  bool IsCompleted = false;

  // One-shot action run after the handlers by the next SetCompleted; a later call replaces it.
  void HandleCompletedCall(std::function<void()> callback) { _onCallback = std::move(callback); }
  void SetCompleted();

 private:
  std::function<void()> _onCallback;
};

class CompletedTriggerGroup {
 public:
  SafeEvent<> OnAllCompleted;
  bool IsAllCompleted = false;

  void Register(CompletedTriggerSet& set);
  void OnSetCompleted(CompletedTriggerSet& set);
  void CheckState();

 private:
  std::vector<CompletedTriggerSet*> _sets;
};

}  // namespace Dox44::Utils
