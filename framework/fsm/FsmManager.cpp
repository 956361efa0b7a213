#include "framework/fsm/FsmManager.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

FsmManager::~FsmManager() { Shutdown(); }

std::vector<std::pair<TypeNamePair, FsmBase*>>::const_iterator FsmManager::Find(
    std::optional<std::type_index> ownerType, const std::string& name) const {
  if (!ownerType) throw GameFrameworkException("Owner type is invalid.");
  const TypeNamePair key(*ownerType, name);
  return std::find_if(_fsmMap.begin(), _fsmMap.end(), [&](const auto& entry) { return entry.first == key; });
}

bool FsmManager::HasFsm(std::optional<std::type_index> ownerType, const std::string& name) const {
  return Find(ownerType, name) != _fsmMap.end();
}

FsmBase* FsmManager::GetFsm(std::optional<std::type_index> ownerType, const std::string& name) const {
  auto it = Find(ownerType, name);
  return it != _fsmMap.end() ? it->second : nullptr;
}

std::vector<FsmBase*> FsmManager::GetAllFsms() const {
  std::vector<FsmBase*> results;
  GetAllFsms(&results);
  return results;
}

void FsmManager::GetAllFsms(std::vector<FsmBase*>* results) const {
  if (results == nullptr) throw GameFrameworkException("Results is invalid.");
  results->clear();
  for (const auto& entry : _fsmMap) results->push_back(entry.second);
}

void FsmManager::AddFsm(const TypeNamePair& key, FsmBase* fsm) { _fsmMap.emplace_back(key, fsm); }

bool FsmManager::DestroyFsm(std::optional<std::type_index> ownerType, const std::string& name) {
  auto it = Find(ownerType, name);
  if (it == _fsmMap.end()) return false;
  FsmBase* fsm = it->second;
  // Out of the map first: the states' leave and destroy hooks may look the machines up again.
  _fsmMap.erase(it);
  // A pass that is updating skips it: its object goes back to the pool and may come out again as a
  // machine created later in this pass, which must wait for the next one.
  std::replace(_tempFsmList.begin(), _tempFsmList.end(), fsm, static_cast<FsmBase*>(nullptr));
  fsm->Shutdown();
  return true;
}

bool FsmManager::DestroyFsm(FsmBase* fsm) {
  if (fsm == nullptr) throw GameFrameworkException("FSM is invalid.");
  return DestroyFsm(fsm->OwnerType(), fsm->Name());
}

void FsmManager::Update(float elapseSeconds, float realElapseSeconds) {
  _tempFsmList.clear();
  if (_fsmMap.empty()) return;
  for (const auto& entry : _fsmMap) _tempFsmList.push_back(entry.second);
  // Indexed: a state's update may create machines, which never touches this list.
  for (size_t i = 0; i < _tempFsmList.size(); ++i) {
    FsmBase* fsm = _tempFsmList[i];
    if (fsm == nullptr || fsm->IsDestroyed()) continue;
    fsm->Update(elapseSeconds, realElapseSeconds);
  }
}

void FsmManager::Shutdown() {
  auto machines = std::move(_fsmMap);
  _fsmMap.clear();
  for (const auto& entry : machines) entry.second->Shutdown();
  _tempFsmList.clear();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IFsmManager, "OrvoFramework.IFsmManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::FsmManager, "OrvoFramework.FsmManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IFsmManager>();
}
