#include "services/app/FenSystem.h"

namespace orvo::services {

FenSystem* SystemGroup::Find(std::type_index type) const {
  for (const auto& [key, system] : _typeToSystem)
    if (key == type) return system.get();
  return nullptr;
}

void SystemGroup::UnregisterAll() {
  auto systems = std::move(_typeToSystem);
  _typeToSystem.clear();
  for (auto& [type, system] : systems) system->Destroy();
}

// The fan-outs walk a copy of the list, so a system may register or unregister others meanwhile.
void SystemGroup::Online(int passTime) {
  std::vector<FenSystem*> systems;
  for (auto& entry : _typeToSystem) systems.push_back(entry.second.get());
  for (FenSystem* s : systems) s->Online(passTime);
}

void SystemGroup::Offline() {
  std::vector<FenSystem*> systems;
  for (auto& entry : _typeToSystem) systems.push_back(entry.second.get());
  for (FenSystem* s : systems) s->Offline();
}

void SystemGroup::OInitAllSystem() {
  std::vector<FenSystem*> systems;
  for (auto& entry : _typeToSystem) systems.push_back(entry.second.get());
  for (FenSystem* s : systems) s->OInit();
}

}  // namespace orvo::services
