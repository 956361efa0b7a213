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

bool SystemGroup::Holds(const FenSystem* system) const {
  for (const auto& entry : _typeToSystem)
    if (entry.second.get() == system) return true;
  return false;
}

// The fan-outs walk a copy of the list, so a system may register or unregister others meanwhile: one
// registered during the walk is called from the next one on.
template <class Call>
void SystemGroup::FanOut(Call call) {
  std::vector<std::shared_ptr<FenSystem>> systems;
  for (auto& entry : _typeToSystem) systems.push_back(entry.second);
  for (const auto& system : systems)
    if (Holds(system.get())) call(*system);
}

void SystemGroup::Online(int passTime) {
  FanOut([passTime](FenSystem& s) { s.Online(passTime); });
}

void SystemGroup::Offline() {
  FanOut([](FenSystem& s) { s.Offline(); });
}

void SystemGroup::OInitAllSystem() {
  FanOut([](FenSystem& s) { s.OInit(); });
}

}  // namespace orvo::services
