#pragma once
// The scene component of the procedure module. At start it creates one instance of each class in
// `ActivatedProcedures` (in list order, each initialised) and, at the end of the scene's first frame,
// enters the one named by `DefaultProcedure`.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/kernel/IProcedureManager.h"

namespace OrvoFramework {

class ProcedureComponent : public GameFrameworkComponent {
 public:
  // Scene settings: full class names of the scene's procedures, and the entrance among them (exact text).
  std::vector<std::string> ActivatedProcedures;
  std::string DefaultProcedure;

  ProcedureBase* CurrentProcedure() const { return Module().CurrentProcedure(); }
  float CurrentProcedureTime() const { return Module().CurrentProcedureTime(); }
  bool HasProcedure(std::type_index type) const { return Module().HasProcedure(type); }
  ProcedureBase* GetProcedure(std::type_index type) const { return Module().GetProcedure(type); }
  void SwitchProcedure(std::type_index type) { Module().SwitchProcedure(type); }
  template <class T>
  bool HasProcedure() const {
    return HasProcedure(typeid(T));
  }
  template <class T>
  ProcedureBase* GetProcedure() const {
    return GetProcedure(typeid(T));
  }
  template <class T>
  void SwitchProcedure() {
    SwitchProcedure(typeid(T));
  }

  // Replaces the procedures and enters the first one at once. An empty list raises
  // std::invalid_argument "RestartProcedure Failed procedures is invalid.".
  bool RestartProcedure(std::vector<std::shared_ptr<ProcedureBase>> procedures);

  ProcedureBase* EntranceProcedure() const { return m_EntranceProcedure.get(); }

 protected:
  void Awake() override;
  engine::Routine StartAsRoutine() override;

 private:
  IProcedureManager& Module() const;

  std::shared_ptr<IProcedureManager> m_ProcedureManager;
  std::shared_ptr<ProcedureBase> m_EntranceProcedure;
};

}  // namespace OrvoFramework
