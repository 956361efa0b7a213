#pragma once
// App systems and their registry. Systems are registered under the type named in the call (not the
// object's run-time type), at most one per type, and are told when the app comes online (with the
// seconds that passed), goes offline, and is first installed.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeCatalogue.h"

namespace orvo::services {

class FenSystem {
 public:
  virtual ~FenSystem() = default;
  virtual void Init() = 0;
  virtual void Destroy() = 0;
  virtual void Online(int /*passTime*/) {}
  virtual void Offline() {}
  virtual void OInit() {}
};

class SystemGroup {
 public:
  // Registers under M and calls Init; a type already present is refused with an error line.
  template <class M>
  bool RegisterSystem(std::unique_ptr<M> system) {
    static_assert(std::is_base_of_v<FenSystem, M>);
    if (!system) return false;
    if (Find(typeid(M))) {
      engine::Log::Error("System already registered: " + engine::TypeNameOf<M>());
      return false;
    }
    M* raw = system.get();
    _typeToSystem.emplace_back(std::type_index(typeid(M)), std::move(system));
    raw->Init();
    return true;
  }
  // Destroy, then removal; nothing when M is not registered. During a fan-out the system is not called
  // again, and its object lives until the fan-out ends.
  template <class M>
  void UnregisterSystem() {
    for (auto it = _typeToSystem.begin(); it != _typeToSystem.end(); ++it) {
      if (it->first != typeid(M)) continue;
      auto system = std::move(it->second);
      _typeToSystem.erase(it);
      system->Destroy();
      return;
    }
  }
  // The system registered under M; null when there is none.
  template <class M>
  M* GetSystem() const {
    return static_cast<M*>(Find(typeid(M)));
  }
  void UnregisterAll();
  void Online(int passTime);
  void Offline();
  void OInitAllSystem();
  size_t Count() const { return _typeToSystem.size(); }

 private:
  FenSystem* Find(std::type_index type) const;
  bool Holds(const FenSystem* system) const;
  // Calls `call` on each system registered when it starts, in order, skipping those removed meanwhile.
  template <class Call>
  void FanOut(Call call);
  // In registration order, which the fan-outs follow. Shared so that a fan-out keeps each system it
  // walks alive while a system it calls unregisters another.
  std::vector<std::pair<std::type_index, std::shared_ptr<FenSystem>>> _typeToSystem;
};

}  // namespace orvo::services
