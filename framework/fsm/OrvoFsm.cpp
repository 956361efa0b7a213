/*
 * Implements the non-template calls by asking Component() for the component on each call, so
 * nothing is cached here and a scene change needs no reset.
 */
#include "framework/fsm/OrvoFsm.h"

#include "framework/kernel/GameComponentEntry.h"

namespace OrvoFramework {

FsmComponent& OrvoFsm::Component() {
  auto* component = GameComponentEntry::GetComponent<FsmComponent>();
  // Turning a null lookup into an exception here lets every forwarder use the returned reference
  // without its own check.
  if (component == nullptr) throw GameFrameworkException("Fsm component is invalid.");
  return *component;
}

int OrvoFsm::Count() { return Component().Count(); }
bool OrvoFsm::HasFsm(std::optional<std::type_index> ownerType, const std::string& name) {
  return Component().HasFsm(ownerType, name);
}
FsmBase* OrvoFsm::GetFsm(std::optional<std::type_index> ownerType, const std::string& name) {
  return Component().GetFsm(ownerType, name);
}
std::vector<FsmBase*> OrvoFsm::GetAllFsms() { return Component().GetAllFsms(); }
void OrvoFsm::GetAllFsms(std::vector<FsmBase*>* results) { Component().GetAllFsms(results); }
bool OrvoFsm::DestroyFsm(std::optional<std::type_index> ownerType, const std::string& name) {
  return Component().DestroyFsm(ownerType, name);
}
bool OrvoFsm::DestroyFsm(FsmBase* fsm) { return Component().DestroyFsm(fsm); }

}  // namespace OrvoFramework
