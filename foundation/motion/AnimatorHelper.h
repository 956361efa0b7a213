#pragma once
// Animator calls that do nothing (or answer false / 0) when the animator is absent or inactive.
// Guard E: the component is enabled and its object active in the hierarchy. Guard H: only the object.
#include <string_view>

namespace engine::anim {
class Animator;
}

namespace Dox44::Utils {

class AnimatorHelper {
 public:
  static bool IsPlaying(engine::anim::Animator* animator, std::string_view name);
  static void SetTrigger(engine::anim::Animator* animator, std::string_view name);
  static void SetParameter(engine::anim::Animator* animator, std::string_view name, float value);
  static void SetParameter(engine::anim::Animator* animator, std::string_view name, int value);
  static void SetParameter(engine::anim::Animator* animator, std::string_view name, bool value);
  static float GetFloat(engine::anim::Animator* animator, std::string_view name);
  static int GetInteger(engine::anim::Animator* animator, std::string_view name);
  static bool GetBool(engine::anim::Animator* animator, std::string_view name);
  static void Play(engine::anim::Animator* animator, std::string_view name);
  static void SetIntegerIfExitParameter(engine::anim::Animator* animator, std::string_view name, int value);
  static bool IsParameterExit(engine::anim::Animator* animator, std::string_view name);
  static void PlayIfExitState(engine::anim::Animator* animator, std::string_view stateName);
  static bool IsStateExit(engine::anim::Animator* animator, std::string_view stateName);
};

}  // namespace Dox44::Utils
