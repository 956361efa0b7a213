/*
 * Moves the pests along looping tween sequences and stops them at glue pads. A patrol runs between
 * two ends from the start, while a chase waits until the car comes near and then follows its
 * points; both build their sequence at the end of a frame through the shared mover base. Each
 * frame they match the sequence's speed to the pest's wetness and, while moving, look for glue.
 * Separate components turn the pest to face its way, send it off once when the car enters a
 * trigger, and play a pad's spawn clip.
 */
#include "subgames/pestcontrol/pests/SceneBugMovers.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TransformTweens.h"
#include "subgames/pestcontrol/car/PestCarTriggers.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

namespace {
float Distance(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b); }
}  // namespace

// Measures to each child of the pad group in all three axes, so a difference in z counts too. A
// pad exactly at kGlueReach is not near, and a level without the group has no glue.
bool GluePadNear(engine::Vec3 at) {
  auto* group = engine::SceneObject::Find(std::string(kPadGroupName));
  if (!group) return false;
  for (auto* pad : group->children())
    if (Distance(pad->transform().position(), at) < kGlueReach) return true;
  return false;
}

void SceneBugForwardByMove::OnEnable() {
  if (Context) _prePos = Context->transform().position();
}

void SceneBugForwardByMove::Update() {
  if (!Context) return;
  _tick += engine::Time::deltaTime();
  // Compares positions once per _judgeDuration rather than each frame, so the facing follows the
  // net movement over that span.
  if (_tick < _judgeDuration) return;
  _tick = 0;
  const auto now = Context->transform().position();
  if (Context->Pivot) {
    auto scale = Context->Pivot->localScale();
    // The magnitude is kept and only the sign set, so repeated checks don't flip it back and
    // forth. With a scale of 0.5, going from x 1 to x 3 gives -0.5; going left or standing still
    // gives 0.5.
    scale.x = now.x > _prePos.x ? -std::abs(scale.x) : std::abs(scale.x);
    Context->Pivot->SetLocalScale(scale);
  }
  _prePos = now;
}

void SceneBugMover::OnBugDead() {
  KillSequence();
  // Disabling also leads to OnDisable, which stops a routine still waiting for the end of the
  // frame; otherwise it could build a new sequence for a dead pest.
  SetEnabled(false);
}

void SceneBugMover::OnDisable() { StopAllRoutines(); }

// Scales the running sequence's time, so moves and waits alike change pace without being rebuilt.
void SceneBugMover::FollowWetness() {
  if (auto* sequence = _sequence.Get())
    sequence->SetTimeScale(Context && Context->Model.IsInWet.Value() ? kWetTimeScale : 1.0f);
}

// The stop clip is started last, so nothing set off by the two steps before it can replace it.
void SceneBugMover::StopAtGlue() {
  Mark(false);
  KillSequence();
  if (auto* anim = Context ? Context->GetBehaviour<SceneBugAnim>() : nullptr) anim->SetChongjiaoStop();
}

// Needs a valid Context, which callers check first. The sequence repeats without end, and its
// speed is set at once, so a pest that is already wet doesn't begin at the dry pace.
engine::tween::Sequence& SceneBugMover::NewSequence() {
  auto& sequence = engine::tween::CreateSequence(&Context->object());
  sequence.SetLoops(-1, engine::tween::LoopType::Restart);
  _sequence = sequence;
  FollowWetness();
  return sequence;
}

engine::tween::Tween& SceneBugMover::MoveTo(engine::Vec3 to, engine::tween::Ease ease) {
  return engine::tween::Move(Context->transform(), to, _moveDuration).SetEase(ease);
}

void SceneBugMoveLoopWait::Start() {
  if (!Context || !_left || !_right) {
    engine::Log::Warning("[pestcontrol] the patrol of " + object().name() + " lacks a pest or an end point");
    return;
  }
  // The first leg goes to the left end, so the pest has to begin at the right one.
  Context->transform().SetPosition(_right->position());
  StartRoutine(BuildAtEndOfFrame());
}

engine::Routine SceneBugMoveLoopWait::BuildAtEndOfFrame() {
  co_await engine::EndOfFrame();
  // Checked again because the pest or an end point may have gone while the routine waited.
  if (!Context || !_left || !_right) co_return;
  // The callbacks hold a Ref rather than a bare this, so one that fires after the mover is gone
  // does nothing.
  engine::Ref<SceneBugMoveLoopWait> self(this);
  auto mark = [self](bool moving) {
    return [self, moving] {
      if (self) self->Mark(moving);
    };
  };
  auto& sequence = NewSequence();
  sequence.AppendCallback(mark(true));
  // End positions are read once, while building; moving an end point later doesn't bend the
  // patrol. With _moveDuration 2 and _waitTime 1, a dry round takes 2 + 1 + 2 + 1 = 6 s.
  sequence.Append(MoveTo(_left->position(), engine::tween::Ease::OutQuad));
  sequence.AppendCallback(mark(false));
  sequence.AppendInterval(_waitTime);
  sequence.AppendCallback(mark(true));
  sequence.Append(MoveTo(_right->position(), engine::tween::Ease::OutQuad));
  sequence.AppendCallback(mark(false));
  sequence.AppendInterval(_waitTime);
}

bool SceneBugMoveLoopWait::FindChongjiao() const {
  const auto at = transform().position();
  if (!GluePadNear(at)) return false;
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                static_cast<double>(at.z));
  engine::Log::Info(std::string("虫子不能移动了：    :    pos:   ") + text);
  return true;
}

void SceneBugMoveLoopWait::Update() {
  // Nothing is left to do before the sequence is built or after StopAtGlue has killed it, so a
  // glued patrol stays where it stopped.
  if (!_sequence.IsActive()) return;
  FollowWetness();
  if (Moving() && FindChongjiao()) StopAtGlue();
}

void SceneBugMoveMutliPtLoopWait::Start() {
  // Only the first point must exist, as the pest is placed there; gaps further on are skipped when
  // the legs are built. Until _usable is set, Update does nothing.
  if (!Context || vecPts.size() < 2 || !vecPts[0]) {
    engine::Log::Warning("[pestcontrol] the chase of " + object().name() + " needs two points at least");
    return;
  }
  _usable = true;
  Context->transform().SetPosition(vecPts[0]->position());
  // An empty sequence, so that the per-frame step watches for the car.
  auto& sequence = NewSequence();
  sequence.AppendInterval(1000);
}

bool SceneBugMoveMutliPtLoopWait::FindChongjiao() const { return GluePadNear(transform().position()); }

bool SceneBugMoveMutliPtLoopWait::FindPlayer() const {
  auto* car = engine::SceneObject::Find(std::string(kCarObjectName));
  return car && Distance(car->transform().position(), transform().position()) < kChaseReach;
}

void SceneBugMoveMutliPtLoopWait::Update() {
  if (!_usable) return;
  FollowWetness();
  if (!Moving() && FindPlayer()) {
    // Marked at once, ahead of the sequence's own first callback, so the next frame doesn't take
    // this branch again and start a second build.
    Mark(true);
    KillSequence();
    StartRoutine(BuildAtEndOfFrame());
    return;
  }
  if (Moving() && FindChongjiao()) StopAtGlue();
}

engine::Routine SceneBugMoveMutliPtLoopWait::BuildAtEndOfFrame() {
  co_await engine::EndOfFrame();
  if (!Context) co_return;
  engine::Ref<SceneBugMoveMutliPtLoopWait> self(this);
  auto mark = [self](bool moving) {
    return [self, moving] {
      if (self) self->Mark(moving);
    };
  };
  auto& sequence = NewSequence();
  for (size_t i = 0; i + 1 < vecPts.size(); ++i) {
    // A missing point drops both legs that touch it: of points 0 to 3 with 2 missing, only the leg
    // from 0 to 1 remains. Three complete points give two legs.
    if (!vecPts[i] || !vecPts[i + 1]) continue;
    sequence.AppendCallback(mark(true));
    // The joined linear move comes second and so has the last word: a straight leg at constant speed.
    sequence.Append(MoveTo(vecPts[i]->position(), engine::tween::Ease::OutQuad));
    sequence.Join(MoveTo(vecPts[i + 1]->position(), engine::tween::Ease::Linear));
    sequence.AppendCallback(mark(false));
    sequence.AppendInterval(_waitTime);
  }
}

void SceneBugMoveTirgger::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  // Other colliders leave the trigger armed, since the deactivation at the end isn't reached.
  if (!Context || !PestCarTrigger::CheckCollider(other) || !CarOfCollider(other)) return;
  if (auto* pivot = Context->object().FindChild("Pivot")) {
    auto scale = pivot->transform().localScale();
    scale.x = -scale.x;
    pivot->transform().SetLocalScale(scale);
  }
  if (_moveTo) {
    SceneBug* bug = Context;
    engine::Ref<SceneBug> pest(bug);
    // Owned by the pest's object and not by this one, which is switched off below while the move
    // still has to run.
    auto& sequence = engine::tween::CreateSequence(&bug->object());
    sequence.AppendCallback([pest] {
      if (pest) pest->Model.SetIsInMove(true);
    });
    const auto to = _moveTo->position();
    // A pest with a body is moved through MovePosition, so the physics step carries it; one
    // without is moved by its transform. The target is fixed at the moment of entry.
    if (bug->Body) {
      engine::Ref<engine::physics::Rigidbody2D> body = bug->Body;
      sequence.Append(engine::tween::To<engine::Vec2>(
          body, [](engine::physics::Rigidbody2D& b) { return b.position(); },
          [](engine::physics::Rigidbody2D& b, engine::Vec2 p) { b.MovePosition(p); }, engine::Vec2{to.x, to.y},
          _moveDuration));
    } else {
      sequence.Append(engine::tween::Move(bug->transform(), to, _moveDuration));
    }
    sequence.AppendCallback([pest] {
      if (pest) pest->Model.SetIsInMove(false);
    });
  }
  // Makes the trigger work once: a second entry would turn the pest round again and start another
  // move.
  object().SetActive(false);
}

void SceneChongjiaoAnim::Start() {
  // An animation assigned in the scene wins; otherwise the one on this object is used. The clip
  // plays once, without looping.
  if (!_animation) _animation = GetComponent<engine::anim::SkeletonAnimation>();
  auto* state = _animation ? _animation->state() : nullptr;
  if (state) state->SetAnimation(0, SceneChongjiaoNames::SpawnAction, false);
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::SceneBugForwardByMove, "SceneBugForwardByMove") {
  t.Base<engine::Behaviour>();
  t.Field("_judgeDuration", &P::SceneBugForwardByMove::_judgeDuration);
}
// _moveDuration is used by the shared mover base but registered here, since Base names
// engine::Behaviour and so brings in none of the mover's fields. The chase repeats it for the same
// reason.
ENGINE_REGISTER_TYPE(P::SceneBugMoveLoopWait, "SceneBugMoveLoopWait") {
  t.Base<engine::Behaviour>();
  t.Field("_waitTime", &P::SceneBugMoveLoopWait::_waitTime);
  t.Field("_moveDuration", &P::SceneBugMoveLoopWait::_moveDuration);
  t.Field("_left", &P::SceneBugMoveLoopWait::_left);
  t.Field("_right", &P::SceneBugMoveLoopWait::_right);
}
ENGINE_REGISTER_TYPE(P::SceneBugMoveMutliPtLoopWait, "SceneBugMoveMutliPtLoopWait") {
  t.Base<engine::Behaviour>();
  t.Field("_waitTime", &P::SceneBugMoveMutliPtLoopWait::_waitTime);
  t.Field("_moveDuration", &P::SceneBugMoveMutliPtLoopWait::_moveDuration);
  t.Field("vecPts", &P::SceneBugMoveMutliPtLoopWait::vecPts);
}
ENGINE_REGISTER_TYPE(P::SceneBugMoveTirgger, "SceneBugMoveTirgger") {
  t.Base<engine::Behaviour>();
  t.Field("_moveDuration", &P::SceneBugMoveTirgger::_moveDuration);
  t.Field("_moveTo", &P::SceneBugMoveTirgger::_moveTo);
}
ENGINE_REGISTER_TYPE(P::SceneChongjiaoAnim, "SceneChongjiaoAnim") {
  t.Base<engine::Behaviour>();
  t.Field("_animation", &P::SceneChongjiaoAnim::_animation);
}
