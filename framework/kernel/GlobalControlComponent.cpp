#include "framework/kernel/GlobalControlComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

void GlobalControlComponent::Awake() {
  mGlobalControlManager = AwakeService<IGlobalControlManager>("Global Control manager is invalid.");
}

IGlobalControlManager& GlobalControlComponent::Module() const {
  if (!mGlobalControlManager) throw GameFrameworkException("Global Control manager is invalid.");
  return *mGlobalControlManager;
}

engine::Routine GlobalControlComponent::StartAsRoutine() {
  if (!mGlobalControlManager) co_return;
  for (const std::string& name : availableGlobalControlTypeNames) {
    const engine::TypeInfo* type = Utility::Assembly::GetType(name);
    std::unique_ptr<engine::Reflected> instance;
    if (type == nullptr) {
      Log::Error("Can not find global control type '{0}'.", name);
    } else if (instance = type->CanCreate() ? type->factory() : nullptr; !instance) {
      Log::Error("Can not create global control instance '{0}'.", name);
    }
    // Data models registered so far get neither OnInit nor OnShutdown, so they save over nothing.
    if (!instance) co_return;
    auto* control = dynamic_cast<GlobalControlBase*>(instance.get());
    if (control == nullptr) {
      throw GameFrameworkException(Utility::Text::Format("Type '{0}' is not a global control.", type->fullName));
    }
    instance.release();
    mGlobalControlManager->AddGlobalControl(type->type, std::shared_ptr<GlobalControlBase>(control));
  }
  const std::vector<GlobalControlBase*> controls = mGlobalControlManager->GetAllGlobalControls();
  for (auto* control : controls) {
    control->OnInit();  // one that throws ends the routine: it and the later ones stay uninitialised
    mGlobalControlManager->MarkInitialized(control);
  }
  co_await engine::EndOfFrame();
  // The array taken before the wait; the module keeps its data models for as long as it lives.
  for (auto* control : controls) control->OnReady();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::GlobalControlComponent, "OrvoFramework.GlobalControlComponent") {
  using OrvoFramework::GlobalControlComponent;
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  t.Field("availableGlobalControlTypeNames", &GlobalControlComponent::availableGlobalControlTypeNames);
}
