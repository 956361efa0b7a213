#pragma once
// The endless motions of a driving cab, as routines for the component that hosts them. Draws come from
// the engine's shared random source: an integer range excludes its upper end, a real range includes both.
//   BodyShark: the animator's "direction" to 0..3, held 1 to 2 s.
//   HeadAni:   a swing to +edge (-edge mirrored), edge 10..40 degrees, over edge x 0.03 s, and back over the
//              same time; the next swing follows a pause of 1 to 3 s after the return.
//   WheelAni:  a turn to edge (-30..29 degrees) over |edge x 0.05| s, back after s1 (1..3 s), then a wait of
//              s1 + s2 (1..3 s) + 2 x edge x 0.03 s (a negative edge shortens it).
// Each runs until its host's routines are stopped; a target that is gone ends it.
#include "engine/core/Component.h"

namespace engine {
class Transform;
namespace anim {
class Animator;
}
}  // namespace engine

namespace orvo::kit {

struct CockpitMotion {
  static constexpr const char* kDirection = "direction";
  static constexpr const char* kPlayTrigger = "play";
  static constexpr int kDirectionCount = 4;
  static constexpr float kHoldMin = 1.0f, kHoldMax = 2.0f;
  static constexpr float kSwingMin = 10.0f, kSwingMax = 40.0f;
  static constexpr float kPauseMin = 1.0f, kPauseMax = 3.0f;
  static constexpr float kSwingSecondsPerDegree = 0.03f;
  static constexpr int kWheelMin = -30, kWheelMaxExclusive = 30;
  static constexpr float kWheelSecondsPerDegree = 0.05f;
  static constexpr float kWheelWaitMin = 1.0f, kWheelWaitMax = 3.0f;
  static constexpr float kLeverDown = 30.0f;
  static constexpr float kLeverSeconds = 1.0f;
  static constexpr float kShakeSpeed = 2.0f;
  static constexpr float kShakeSeconds = 2.0f;
};

engine::Routine BodyShark(engine::Ref<engine::anim::Animator> animator);
engine::Routine HeadAni(engine::Ref<engine::Transform> head, bool mirrored);
engine::Routine WheelAni(engine::Ref<engine::Transform> wheel);

// Starts the loop on `host` when the target exists; a missing target is a set-up fault of the scene,
// logged with `what`.
void StartBodyLoop(engine::Behaviour& host, const engine::Ref<engine::anim::Animator>& animator, const char* what);
void StartHeadLoop(engine::Behaviour& host, const engine::Ref<engine::Transform>& head, bool mirrored,
                   const char* what);
void StartWheelLoop(engine::Behaviour& host, const engine::Ref<engine::Transform>& wheel, const char* what);

// The lever's turn, world rotation to (0, 0, degrees) the shortest way.
void TurnLever(const engine::Ref<engine::Transform>& lever, float degrees);

}  // namespace orvo::kit
