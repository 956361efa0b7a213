/*
 * Static wrappers that check an animator before passing a call on. Reading and writing parameters
 * by name and IsPlaying need an enabled component on an active object, while Play and the two
 * conditional setters need only the active object. The existence checks ignore the active state
 * and can be asked of an inactive animator.
 */
#include "foundation/motion/AnimatorHelper.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"

namespace Dox44::Utils {

namespace {
// The null test comes first, so the later calls never run on a missing animator.
bool GuardE(engine::anim::Animator* a) { return a && a->enabled() && a->object().activeInHierarchy(); }
bool GuardH(engine::anim::Animator* a) { return a && a->object().activeInHierarchy(); }
}  // namespace

bool AnimatorHelper::IsPlaying(engine::anim::Animator* animator, std::string_view name) {
  if (!GuardE(animator)) return false;
  // Looks at layer 0 only and compares hashes of the short state name, so a state playing on
  // another layer answers false.
  return animator->GetCurrentAnimatorStateInfo(0).shortNameHash == engine::anim::Animator::StringToHash(name);
}

void AnimatorHelper::SetTrigger(engine::anim::Animator* animator, std::string_view name) {
  if (GuardE(animator)) animator->SetTrigger(name);
}

void AnimatorHelper::SetParameter(engine::anim::Animator* animator, std::string_view name, float value) {
  if (GuardE(animator)) animator->SetFloat(name, value);
}

void AnimatorHelper::SetParameter(engine::anim::Animator* animator, std::string_view name, int value) {
  if (GuardE(animator)) animator->SetInteger(name, value);
}

void AnimatorHelper::SetParameter(engine::anim::Animator* animator, std::string_view name, bool value) {
  if (GuardE(animator)) animator->SetBool(name, value);
}

float AnimatorHelper::GetFloat(engine::anim::Animator* animator, std::string_view name) {
  return GuardE(animator) ? animator->GetFloat(name) : 0.0f;
}

int AnimatorHelper::GetInteger(engine::anim::Animator* animator, std::string_view name) {
  return GuardE(animator) ? animator->GetInteger(name) : 0;
}

bool AnimatorHelper::GetBool(engine::anim::Animator* animator, std::string_view name) {
  return GuardE(animator) ? animator->GetBool(name) : false;
}

void AnimatorHelper::Play(engine::anim::Animator* animator, std::string_view name) {
  if (GuardH(animator)) animator->Play(name);
}

void AnimatorHelper::SetIntegerIfExitParameter(engine::anim::Animator* animator, std::string_view name, int value) {
  // Unlike SetParameter, this also reaches an animator whose component is disabled.
  if (GuardH(animator) && IsParameterExit(animator, name)) animator->SetInteger(name, value);
}

bool AnimatorHelper::IsParameterExit(engine::anim::Animator* animator, std::string_view name) {
  if (!animator) return false;
  auto* machine = animator->machine();
  if (!machine) return false;
  // A linear scan by exact name. The parameter's type is not compared, so a float of that name
  // counts as present too.
  for (const auto& p : machine->controller().parameters)
    if (p.name == name) return true;
  return false;
}

void AnimatorHelper::PlayIfExitState(engine::anim::Animator* animator, std::string_view stateName) {
  if (GuardH(animator) && IsStateExit(animator, stateName)) animator->Play(stateName);
}

bool AnimatorHelper::IsStateExit(engine::anim::Animator* animator, std::string_view stateName) {
  if (!animator || !animator->machine()) return false;
  // Needs the state machine to be there, and again asks about layer 0 only.
  return animator->HasState(0, engine::anim::Animator::StringToHash(stateName));
}

}  // namespace Dox44::Utils
