/*
 * Moves cab parts by random amounts in endless routines, and turns a lever on request. A start
 * function checks the target and gives the routine to the host. In each round the routine draws
 * its values, sets the animator or starts a tween, and sleeps for a time based on those draws, so
 * a change to a tween's duration affects the wait as well. Targets are held as Refs and looked up
 * again after a wait, because they can be destroyed during it.
 */
#include "subgames/kit/cockpit/CockpitLoops.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace orvo::kit {

using M = CockpitMotion;

namespace {

void RotateZ(engine::Transform& target, float degrees, double seconds) {
  // The angle is absolute, not added to the present one, and x and y are turned to 0 along with
  // it.
  engine::tween::Rotate(target, engine::Vec3(0, 0, degrees), seconds, engine::tween::RotateMode::Fast);
}

void Missing(const engine::Behaviour& host, const char* what) {
  engine::Log::Warning("'" + host.objectName() + "': " + what + " is not set, its motion does not run");
}

}  // namespace

engine::Routine BodyShark(engine::Ref<engine::anim::Animator> animator) {
  for (;;) {
    const int direction = engine::Random::Range(0, M::kDirectionCount);
    const float hold = engine::Random::Range(M::kHoldMin, M::kHoldMax);
    auto* a = animator.get();
    if (!a) co_return;
    a->SetInteger(M::kDirection, direction);
    co_await engine::Seconds(hold);
  }
}

engine::Routine HeadAni(engine::Ref<engine::Transform> head, bool mirrored) {
  for (;;) {
    const float edge = engine::Random::Range(M::kSwingMin, M::kSwingMax);
    const float pause = engine::Random::Range(M::kPauseMin, M::kPauseMax);
    auto* t = head.get();
    if (!t) co_return;
    const double swing = edge * M::kSwingSecondsPerDegree;
    // The return swing is chained to the end of this one. Its callback captures the Ref and not
    // the pointer, as the head may be gone by then.
    engine::tween::Rotate(*t, engine::Vec3(0, 0, mirrored ? -edge : edge), swing, engine::tween::RotateMode::Fast)
        .OnComplete([head, swing] {
          if (auto* back = head.get()) RotateZ(*back, 0.0f, swing);
        });
    // The wait covers both swings: an edge of 20 degrees gives a swing of 0.6 s, so with a pause
    // of 2 s the next round starts after 3.2 s.
    co_await engine::Seconds(pause + 2 * swing);
  }
}

engine::Routine WheelAni(engine::Ref<engine::Transform> wheel) {
  for (;;) {
    const int edge = engine::Random::Range(M::kWheelMin, M::kWheelMaxExclusive);
    const float s1 = engine::Random::Range(M::kWheelWaitMin, M::kWheelWaitMax);
    const float s2 = engine::Random::Range(M::kWheelWaitMin, M::kWheelWaitMax);
    // The edge can be negative but a duration cannot: -30 degrees gives 1.5 s.
    const double turn = std::fabs(static_cast<float>(edge) * M::kWheelSecondsPerDegree);
    auto* t = wheel.get();
    if (!t) co_return;
    RotateZ(*t, static_cast<float>(edge), turn);
    // This wait does not depend on the turn: with an edge of -30 and s1 at 1 s, the return starts
    // 0.5 s before the turn would be done.
    co_await engine::Seconds(s1);
    t = wheel.get();
    if (!t) co_return;
    // Back whether or not the first turn has ended.
    RotateZ(*t, 0.0f, turn);
    // The signed edge with the swing rate: a left turn shortens the wait.
    co_await engine::Seconds(s1 + s2 + 2.0f * static_cast<float>(edge) * M::kSwingSecondsPerDegree);
  }
}

void StartBodyLoop(engine::Behaviour& host, const engine::Ref<engine::anim::Animator>& animator, const char* what) {
  // A target missing at the start is logged; one that disappears later ends its routine without a
  // message.
  if (!animator) return Missing(host, what);
  host.StartRoutine(BodyShark(animator));
}

void StartHeadLoop(engine::Behaviour& host, const engine::Ref<engine::Transform>& head, bool mirrored,
                   const char* what) {
  if (!head) return Missing(host, what);
  host.StartRoutine(HeadAni(head, mirrored));
}

void StartWheelLoop(engine::Behaviour& host, const engine::Ref<engine::Transform>& wheel, const char* what) {
  if (!wheel) return Missing(host, what);
  host.StartRoutine(WheelAni(wheel));
}

void TurnLever(const engine::Ref<engine::Transform>& lever, float degrees) {
  // Unlike the loop starters, this ignores a missing lever without logging.
  if (auto* t = lever.get()) RotateZ(*t, degrees, M::kLeverSeconds);
}

}  // namespace orvo::kit
