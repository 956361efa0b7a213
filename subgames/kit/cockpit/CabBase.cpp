/*
 * Sets a cab's parts moving by handing them to the shared loop starters, with this component as
 * the host of the routines. The base class holds the targets and the start methods, and the
 * derived classes choose in Start which of them run. Running loops are not tracked, so calling one
 * of these methods again puts a second loop on the same target.
 */
#include "subgames/kit/cockpit/CabBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "subgames/kit/cockpit/CockpitLoops.h"

namespace orvo::kit {

void CabBase::BGAnimatorTween() {
  if (auto* a = BGAnimator.get()) a->SetTrigger(CockpitMotion::kPlayTrigger);
  StartBodyLoop(*this, BGAnimator, "BGAnimator");
}

void CabBase::PointerTween() {
  // Stands in for a pointer the list is too short to hold, so that StartHeadLoop logs it as
  // missing and the list is not read out of range.
  static const engine::Ref<engine::Transform> kNone;
  StartHeadLoop(*this, PointerList.size() > 0 ? PointerList[0] : kNone, true, "pointer 0");
  StartHeadLoop(*this, PointerList.size() > 1 ? PointerList[1] : kNone, false, "pointer 1");
}

void CabBase::SteeringWheelTween() { StartWheelLoop(*this, SteeringWheel, "SteeringWheel"); }

void DefaultCab::Start() {
  BGAnimatorTween();
  PointerTween();
  SteeringWheelTween();
}

void Task13Cab::Start() {
  BGAnimatorTween();
  PointerTween();
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::CabBase, "CabBase") {
  t.Module(std::string(orvo::kit::kKitModule));
  using orvo::kit::CabBase;
  t.Base<engine::Behaviour>();
  t.Field("BGAnimator", &CabBase::BGAnimator);
  t.Field("PointerList", &CabBase::PointerList);
  t.Field("SteeringWheel", &CabBase::SteeringWheel);
}

ENGINE_REGISTER_TYPE(orvo::kit::DefaultCab, "DefaultCab") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::CabBase>();
}

ENGINE_REGISTER_TYPE(orvo::kit::Task13Cab, "Task13Cab") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::CabBase>();
}
