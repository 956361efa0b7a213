/*
 * Turns a trigger contact into a harvested patch: the touched collider leads to its object, and a
 * WheatSign on that object names what to switch off.
 */
#include "subgames/tractor/task9/Task9TriggerControl.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

void Task9TriggerControl::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  auto* sign = touched == nullptr ? nullptr : touched->GetComponent<WheatSign>();
  // A contact without a WheatSign, or with no collider, changes nothing.
  if (sign == nullptr) return;
  for (const auto& part : sign->ChildObj) Utility::SetActive(part, false);
  touched->SetActive(false);
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::WheatSign, "Tractor.WheatSign") {
  t.Base<engine::Behaviour>();
  t.Field("ChildObj", &T::WheatSign::ChildObj);
}
ENGINE_REGISTER_TYPE(T::Task9TriggerControl, "Tractor.Task9TriggerControl") { t.Base<engine::Behaviour>(); }
