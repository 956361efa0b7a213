/*
 * Completing a set raises its event; the group then unsubscribes from that set, rescans its list
 * and announces the end once no set is left open. The list holds raw pointers, so registered sets
 * must outlive the group's checks.
 */
#include "foundation/procedures/CompletedTriggerGroup.h"

namespace Dox44::Utils {

void CompletedTriggerSet::SetCompleted() {
  IsCompleted = true;
  OnCompleted.Invoke(*this);
  if (_onCallback) {
    // Moved out first, so the callback can register a successor without it being cleared
    // afterwards.
    auto callback = std::move(_onCallback);
    _onCallback = nullptr;
    callback();
  }
}

void CompletedTriggerGroup::Register(CompletedTriggerSet& set) {
  set.OnCompleted += engine::Delegate<void(CompletedTriggerSet&)>::Bind(this, &CompletedTriggerGroup::OnSetCompleted);
  _sets.push_back(&set);
}

void CompletedTriggerGroup::OnSetCompleted(CompletedTriggerSet& set) {
  set.OnCompleted -= engine::Delegate<void(CompletedTriggerSet&)>::Bind(this, &CompletedTriggerGroup::OnSetCompleted);
  CheckState();
}

void CompletedTriggerGroup::CheckState() {
  for (const auto* s : _sets)
    if (!s->IsCompleted) return;
  IsAllCompleted = true;
  OnAllCompleted.Invoke();
}

}  // namespace Dox44::Utils
