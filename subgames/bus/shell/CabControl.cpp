/*
 * Draws one cab index when the data model becomes ready and lets each cab view show the entry at
 * that index in its own list. A view fetches the model in Awake, so RunCab, which
 * DefaultCabControl calls from Start, can already read it. Without a model the views fall back to
 * index 0.
 */
#include "subgames/bus/shell/CabControl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "subgames/kit/cockpit/CabBase.h"

namespace orvo::bus {

void CabDataModel::OnReady() {
  GlobalControlBase::OnReady();
  CabIndex = engine::Random::Range(0, kCabCount);
  engine::Log::Info("[bus] cab " + std::to_string(CabIndex));
}

void CabControlBase::Awake() {
  if (auto* models = OrvoFramework::GameMain::DataModel())
    cabDataModel = models->GetGlobalControl<CabDataModel>();
}

// An index outside the list and an empty entry both give null: with three cabs, index 2 is the
// last that can give one.
kit::CabBase* CabControlBase::Chosen() const {
  const int index = cabDataModel == nullptr ? 0 : cabDataModel->GetCabIndex();
  if (index < 0 || index >= static_cast<int>(Cabs.size())) return nullptr;
  return Cabs[static_cast<size_t>(index)].get();
}

void CabControlBase::RunCab() {
  // Hiding comes first, so whatever the template left active, at most the chosen cab is visible
  // afterwards.
  for (const auto& cab : Cabs) {
    if (cab) cab->sceneObject()->SetActive(false);
  }
  const int index = cabDataModel == nullptr ? 0 : cabDataModel->GetCabIndex();
  kit::CabBase* cab = Chosen();
  if (cab == nullptr) {
    engine::Log::Error("[bus] cab " + std::to_string(index) + " is not among the " +
                       std::to_string(Cabs.size()) + " cabs of " + sceneObject()->name());
    return;
  }
  cab->sceneObject()->SetActive(true);
}

engine::SceneObject* CabControlBase::GetTimeLight() const {
  kit::CabBase* cab = Chosen();
  if (cab == nullptr) return nullptr;
  // The path starts at the chosen cab's own transform, so renaming an object along it makes this
  // return null.
  engine::Transform* light = cab->transform().Find("CabArea/Cab/TimeBG/TimeLight");
  return light == nullptr ? nullptr : &light->object();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::CabDataModel, "CabDataModel") { t.Base<OrvoFramework::GlobalControlBase>(); }
ENGINE_REGISTER_TYPE(orvo::bus::CabControlBase, "CabControlBase") {
  t.Base<engine::Behaviour>();
  t.Field("Cabs", &orvo::bus::CabControlBase::Cabs);
}
ENGINE_REGISTER_TYPE(orvo::bus::DefaultCabControl, "DefaultCabControl") {
  t.Base<orvo::bus::CabControlBase>();
}
