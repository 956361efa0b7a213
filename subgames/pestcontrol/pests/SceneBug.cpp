/*
 * Carries a pest from its first hit to its death and keeps its skeleton in step with its model. A
 * hit shuts the collider, marks the model dead, plays the death and then tells the handlers on the
 * same object, one of which wins the level. While the pest lives, changes of the model's IsInMove
 * value choose between the moving and the resting clip.
 */
#include "subgames/pestcontrol/pests/SceneBug.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/pestcontrol/scene/PestScene.h"

namespace orvo::pestcontrol {

void SceneBug::Awake() {
  // Pivot stays null when no child has that name, so its users check it first.
  if (auto* pivot = object().FindChild("Pivot")) Pivot = &pivot->transform();
  Body = GetComponent<engine::physics::Rigidbody2D>();
  InitSimpleElement<SceneBug>();
}

void SceneBug::HandleBeAttack() {
  // The enabled collider doubles as the "not yet killed" mark: shutting it below makes a second
  // hit return here, so handlers hear of one death only.
  if (!Collider || !Collider->enabled()) return;
  Collider->SetEnabled(false);
  if (Body) Body->SetGravityScale(0);
  // The model dies before the clip starts, because MoveChange ignores a dead pest and so can't
  // replace the death with a resting clip.
  Model.SetDead();
  if (auto* anim = GetBehaviour<SceneBugAnim>()) anim->SetDead();
  HandleAllIBugDeadHandler();
}

void SceneBug::HandleAllIBugDeadHandler() {
  for (auto* component : object().GetComponents<engine::Component>())
    if (auto* handler = dynamic_cast<IBugDeadHandler*>(component)) handler->OnBugDead();
}

void SceneBugAnim::Play(const char* name, bool loop) {
  auto* state = _animation ? _animation->state() : nullptr;
  if (!state) {
    engine::Log::Warning(std::string("[pestcontrol] the pest ") + objectName() + " has no skeleton to play " + name);
    return;
  }
  state->SetAnimation(0, name, loop);
}

void SceneBugAnim::Start() { Play(SceneBugAnimNames::Idle, true); }

void SceneBugAnim::OnEnable() {
  if (!Context) return;
  // Bound once and kept, so OnDisable removes the same delegate that was added.
  if (!_moveHandler) _moveHandler = engine::Delegate<void(bool, bool)>::Bind(this, &SceneBugAnim::MoveChange);
  Context->Model.IsInMove.OnValueChange += _moveHandler;
}

void SceneBugAnim::OnDisable() {
  if (Context && _moveHandler) Context->Model.IsInMove.OnValueChange -= _moveHandler;
}

void SceneBugAnim::MoveChange(bool, bool now) {
  if (!Context || !Context->Model.IsAlive()) return;
  Play(now ? SceneBugAnimNames::Move : SceneBugAnimNames::Idle, true);
}

void SceneBugAnim::SetDead() { Play(SceneBugAnimNames::Dead, false); }
void SceneBugAnim::SetChongjiaoStop() { Play(SceneBugAnimNames::ChongjiaoStop, true); }

void LastBugShowPopup::OnBugDead() {
  // Wins at once, without counting other pests; with no scene the death is only logged.
  if (auto* scene = Dox44::SElement::SceneElementManager::Instance().Resolve<PestScene>()) scene->SetGameWin();
  else engine::Log::Error("[pestcontrol] the last pest died without a PestScene");
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::SceneBug, "SceneBug") {
  t.Base<engine::Behaviour>();
  // Only the collider is registered; Awake finds Pivot and Body.
  t.Field("Collider", &P::SceneBug::Collider);
}
ENGINE_REGISTER_TYPE(P::SceneBugAnim, "SceneBugAnim") {
  t.Base<engine::Behaviour>();
  t.Field("_animation", &P::SceneBugAnim::_animation);
}
ENGINE_REGISTER_TYPE(P::BugWetHandler, "BugWetHandler") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::LastBugShowPopup, "LastBugShowPopup") { t.Base<engine::Behaviour>(); }
