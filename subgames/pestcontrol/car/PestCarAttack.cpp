/*
 * Runs two kinds of tool: a timed swing and a repeated water cast. A swing takes the IsAttacking
 * lock, schedules the opening of the hit area and leaves it to the animation's completion to call
 * EndSwing, which shuts the area and frees the lock. While the area is open, PestCarAttackPoint
 * passes entering pests their hit. The spray hangs on _isWatering alone: starting casts once
 * immediately, the update repeats the cast on a timer, and stopping clears the flag.
 */
#include "subgames/pestcontrol/car/PestCarAttack.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "subgames/pestcontrol/audio/PestAudio.h"
#include "subgames/pestcontrol/car/DrawCurve.h"
#include "subgames/pestcontrol/scene/PestScene.h"
#include "subgames/pestcontrol/shell/PestConstants.h"
#include "subgames/pestcontrol/pests/SceneBug.h"

namespace orvo::pestcontrol {

void PestCarAttackController::OnInit() {
  if (_attackCollider) _attackCollider->SetEnabled(false);
}

void PestCarAttackController::Swing(CarType type) {
  // One lock serves all swinging car types, so a swing also blocks a swing of another type.
  if (!_context || !_context->MoveModel || _context->MoveModel->IsAttacking) return;
  _context->MoveModel->SetAttacking(true);
  if (auto* audio = PestSceneAudio::Instance()) audio->PlayAttack01();
  // The tween and the animation can call back after this controller is gone, so both callbacks
  // hold it weakly and check it first.
  engine::Ref<PestCarAttackController> self(this);
  auto& open = engine::tween::CreateSequence(this);
  open.AppendInterval(_delayOpenCollider);
  open.AppendCallback([self] {
    if (self && self->_attackCollider) self->_attackCollider->SetEnabled(true);
  });
  // The handle is kept for EndSwing to kill. With the default delay of 0.6 s and an animation of
  // 0.4 s, the area does not open in that swing.
  _openArea = open;
  auto done = [self] {
    if (self) self->EndSwing();
  };
  if (_context->Views().Contains<PestCarAnim>()) _context->GetView<PestCarAnim>()->PlayAnim(type, done);
  else done();
  // Glue is laid without waiting for the animation to end, and only on stages whose template name
  // contains kGlueLevelMark.
  if (type == CarType::ChongjiaoCar && GameStage::IsInited() &&
      GameStage::Instance()->MapTemplateName.find(kGlueLevelMark) != std::string::npos) {
    auto* car = engine::SceneObject::Find(std::string(kCarObjectName));
    if (auto* glue = car ? car->GetComponent<DrawCurve>() : nullptr) glue->AddChongjiao();
    else engine::Log::Warning("[pestcontrol] the car has no DrawCurve to lay glue with");
  }
}

void PestCarAttackController::EndSwing() {
  // An animation shorter than the delay must not leave the area opening afterwards.
  _openArea.Kill();
  if (_attackCollider) _attackCollider->SetEnabled(false);
  if (_context && _context->MoveModel) _context->MoveModel->SetAttacking(false);
}

namespace {
// An inactive child is skipped with its whole subtree, but the starting object's own active state
// is not checked. The dynamic_cast is needed because IWaterTrigger is not an engine component
// type.
void CollectWaterTriggers(engine::SceneObject& object, std::vector<IWaterTrigger*>& out) {
  for (auto* component : object.GetComponents<engine::Component>())
    if (auto* trigger = dynamic_cast<IWaterTrigger*>(component)) out.push_back(trigger);
  for (auto* child : object.children())
    if (child->activeSelf()) CollectWaterTriggers(*child, out);
}
}  // namespace

std::vector<IWaterTrigger*> WaterTriggersOf(engine::SceneObject& object) {
  std::vector<IWaterTrigger*> out;
  CollectWaterTriggers(object, out);
  return out;
}

void PestCarAttackController::DoWaterAttack() {
  if (!_context || !_checkDirection) {
    engine::Log::Warning("[pestcontrol] the spray has no direction to check");
    return;
  }
  // The facing comes from the sign of the pivot's x scale: with -1 and an axis of (1, 0) the cast
  // goes to (-1, 0). A car without a pivot counts as facing right.
  const bool facingRight = !_context->Pivot || _context->Pivot->localScale().x > 0;
  const auto right = _checkDirection->right();
  const engine::Vec2 direction = facingRight ? engine::Vec2{right.x, right.y} : engine::Vec2{-right.x, -right.y};
  const auto origin = _checkDirection->position();
  const auto hits = engine::physics::Physics2D::BoxCastAll({origin.x, origin.y}, {0.5f, 0.5f}, 0, direction, _checkDistance);
  // What the triggers do may change the scene: the objects are taken before any is told.
  std::vector<engine::Ref<engine::SceneObject>> objects;
  for (const auto& hit : hits)
    if (hit.collider && hit.collider->sceneObject()) objects.emplace_back(&hit.collider->object());
  for (auto& object : objects)
    if (object)
      for (auto* trigger : WaterTriggersOf(*object)) trigger->WaterTrigger();
}

// The tick is not reset here. With 0.3 s left on it from the last spray and an interval of 0.5 s,
// the first repeat comes about 0.2 s after this cast.
void PestCarAttackController::DoWaterCarAttackStart() {
  _isWatering = true;
  DoWaterAttack();
}

void PestCarAttackController::DoWaterCarAttackStop() { _isWatering = false; }

void PestCarAttackController::WaterCarUpdate() {
  if (!_isWatering) return;
  _attackWaterTick += engine::Time::deltaTime();
  if (_attackWaterTick >= _waterAttackTime) {
    // Starting again from 0 allows at most one cast per frame: a frame of 1.2 s still sprays once.
    _attackWaterTick = 0;
    DoWaterAttack();
  }
}

void PestCarAttackPoint::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (!other || !other->sceneObject()) return;
  // The pest is looked up on the direct parent of the collider's object, so a SceneBug on the
  // collider's own object or further up is not found.
  auto* parent = other->object().parent();
  if (auto* bug = parent ? parent->GetComponent<SceneBug>() : nullptr) bug->HandleBeAttack();
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::PestCarAttackController, "PestCarAttackController") {
  t.Base<engine::Behaviour>();
  t.Field("_attackCollider", &P::PestCarAttackController::_attackCollider);
  t.Field("_delayOpenCollider", &P::PestCarAttackController::_delayOpenCollider);
  t.Field("_waterAttackTime", &P::PestCarAttackController::_waterAttackTime);
  t.Field("_checkDirection", &P::PestCarAttackController::_checkDirection);
  t.Field("_checkDistance", &P::PestCarAttackController::_checkDistance);
}
ENGINE_REGISTER_TYPE(P::PestCarAttackPoint, "PestCarAttackPoint") { t.Base<engine::Behaviour>(); }
