/*
 * Runs a cab's motions on the shared loop routines and adds the lever keys and a timed engine
 * shake. A derived class calls TakeAnimator first and then starts its loops, because the body loop
 * is given the animator reference at that point. The shake changes the animator's speed and leaves
 * the loops alone.
 */
#include "subgames/kit/cockpit/Cockpit.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/input/Input.h"
#include "subgames/kit/cockpit/CockpitLoops.h"

namespace orvo::kit {

using M = CockpitMotion;

void CockpitBase::TakeAnimator() { _animator = GetComponent<engine::anim::Animator>(); }

void CockpitBase::StartHead(size_t index, bool mirrored) {
  const std::string what = "head " + std::to_string(index);
  // Guards the list access below; an entry that exists but is unset gets its warning from
  // StartHeadLoop.
  if (index >= _heads.size()) {
    engine::Log::Warning("'" + objectName() + "': " + what + " is not set, its motion does not run");
    return;
  }
  StartHeadLoop(*this, _heads[index], mirrored, what.c_str());
}

void CockpitBase::StartShark() {
  auto* a = _animator.get();
  if (!a) {
    engine::Log::Warning("'" + objectName() + "': engine shake without an animator");
    return;
  }
  a->speed = M::kShakeSpeed;
  // Drops the pending reset so that the time counts from the latest shake: shakes at 0 s and 1.5 s
  // end at 3.5 s, not at 2 s.
  if (_enginIEnu) StopRoutine(_enginIEnu);
  _enginIEnu = StartRoutine(EndShark());
}

engine::Routine CockpitBase::EndShark() {
  co_await engine::Seconds(M::kShakeSeconds);
  // Goes back to 1, whatever the speed was before the shake.
  if (auto* a = _animator.get()) a->speed = 1.0f;
}

void CockpitBase::GreenDown() { TurnLever(GreenBtn, M::kLeverDown); }

void CockpitBase::GreenUp() { TurnLever(GreenBtn, 0.0f); }

void CockpitBase::Update() {
  if (engine::Input::GetKeyDown(kLeverDownKey)) GreenDown();
  // Checked after the down key, so if both are pressed in one frame the upward turn is started
  // last.
  if (engine::Input::GetKeyDown(kLeverUpKey)) GreenUp();
}

void Cockpit::Awake() {
  TakeAnimator();
  // Has to follow TakeAnimator, or PlayAni would find no animator to trigger or loop.
  if (AutoPlay) PlayAni();
}

void Cockpit::PlayAni() {
  if (auto* a = _animator.get()) a->SetTrigger(M::kPlayTrigger);
  StartBodyLoop(*this, _animator, "the animator");
  StartHead(0, true);
  StartHead(1, false);
  StartWheelLoop(*this, _wheel, "the wheel");
}

void ExcavatorCockpit::OnEnable() {
  // Fetched at each enable, before the body loop needs it. Unlike PlayAni, this method sets no
  // play trigger.
  TakeAnimator();
  StartBodyLoop(*this, _animator, "the animator");
  StartHead(0, true);
  // A list with two heads gives a warning for index 2 and another for index 3, while the others
  // still sway.
  for (size_t i = 1; i < kHeads; ++i) StartHead(i, false);
  StartWheelLoop(*this, _wheel, "the wheel");
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::CockpitBase, "CockpitBase") {
  t.Module(std::string(orvo::kit::kKitModule));
  using orvo::kit::CockpitBase;
  t.Base<engine::Behaviour>();
  t.Abstract();
  t.Field("_heads", &CockpitBase::_heads);
  t.Field("_wheel", &CockpitBase::_wheel);
  t.Field("GreenBtn", &CockpitBase::GreenBtn);
  t.Method("StartShark", &CockpitBase::StartShark);
  t.Method("GreenDown", &CockpitBase::GreenDown);
  t.Method("GreenUp", &CockpitBase::GreenUp);
}

ENGINE_REGISTER_TYPE(orvo::kit::Cockpit, "Cockpit") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::CockpitBase>();
  t.Field("AutoPlay", &orvo::kit::Cockpit::AutoPlay);
  t.Method("PlayAni", &orvo::kit::Cockpit::PlayAni);
}

ENGINE_REGISTER_TYPE(orvo::kit::ExcavatorCockpit, "ExcavatorCockpit") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::CockpitBase>();
}
