/*
 * Builds the scene's procedures from their configured class names and drives the procedure module
 * with them. Awake fetches the module, then the start routine creates the instances, initialises
 * them and enters the entrance one frame end later. RestartProcedure replaces that set at run time
 * with instances supplied by the caller.
 */
#include "framework/kernel/ProcedureComponent.h"

#include <stdexcept>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

void ProcedureComponent::Awake() {
  m_ProcedureManager = AwakeService<IProcedureManager>("Procedure manager is invalid.");
}

// Guards the forwarding calls against use before Awake has stored the module.
IProcedureManager& ProcedureComponent::Module() const {
  if (!m_ProcedureManager) throw GameFrameworkException("Procedure manager is invalid.");
  return *m_ProcedureManager;
}

// Instances stay local until the whole list is built, so one bad name ends the routine with the
// module untouched and no OnInit called.
engine::Routine ProcedureComponent::StartAsRoutine() {
  if (!m_ProcedureManager) co_return;
  std::vector<std::shared_ptr<ProcedureBase>> procedures(ActivatedProcedures.size());
  for (size_t i = 0; i < ActivatedProcedures.size(); ++i) {
    const std::string& name = ActivatedProcedures[i];
    const engine::TypeInfo* type = Utility::Assembly::GetType(name);
    if (type == nullptr) {
      Log::Error("Can not find procedure type '{0}'.", name);
      co_return;
    }
    std::unique_ptr<engine::Reflected> instance = type->CanCreate() ? type->factory() : nullptr;
    if (!instance) {
      Log::Error("Can not create procedure instance '{0}'.", name);
      co_return;
    }
    auto* procedure = dynamic_cast<ProcedureBase*>(instance.get());
    if (procedure == nullptr) {
      throw GameFrameworkException(Utility::Text::Format("Type '{0}' is not a procedure.", type->fullName));
    }
    // Ownership moves only after the cast succeeds; until then the unique_ptr still deletes the
    // object if the exception above is thrown.
    instance.release();
    procedures[i].reset(procedure);
    if (name == DefaultProcedure) m_EntranceProcedure = procedures[i];
  }
  if (!m_EntranceProcedure) {
    Log::Error("Entrance procedure is invalid.");
    co_return;
  }
  // typeid on the dereferenced pointer gives the concrete class, the same key Initialize stores
  // the procedure under.
  const std::type_index entrance(typeid(*m_EntranceProcedure));
  m_ProcedureManager->Initialize(std::move(procedures));
  // The first frame's module updates find no current procedure.
  co_await engine::EndOfFrame();
  m_ProcedureManager->StartProcedure(entrance);
}

bool ProcedureComponent::RestartProcedure(std::vector<std::shared_ptr<ProcedureBase>> procedures) {
  if (procedures.empty() || !procedures.front()) {
    throw std::invalid_argument("RestartProcedure Failed procedures is invalid.");
  }
  // Dropping the old set first also clears the current procedure, so the new entrance receives
  // null in OnEnter and the old one gets no OnLeave.
  Module().ShutdownProcedure();
  // Must be read before the list is moved into Initialize. Only this first entry has to be
  // non-null; Initialize skips null entries after it.
  m_EntranceProcedure = procedures.front();
  const std::type_index entrance(typeid(*m_EntranceProcedure));
  Module().Initialize(std::move(procedures));
  Module().StartProcedure(entrance);
  return true;
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::ProcedureComponent, "OrvoFramework.ProcedureComponent") {
  using OrvoFramework::ProcedureComponent;
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  t.Field("ActivatedProcedures", &ProcedureComponent::ActivatedProcedures);
  t.Field("DefaultProcedure", &ProcedureComponent::DefaultProcedure);
}
