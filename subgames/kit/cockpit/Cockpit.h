#pragma once
// A vehicle's driving cab: the background animator gets a random "direction" every 1 to 2 s, heads sway,
// the steering wheel turns at random, the green lever goes down and up (also by the M and O keys), and an
// engine shake runs the animator at speed 2 until 2 s after the last shake.
//
// Cockpit starts its motions through PlayAni (at wake when AutoPlay is set); ExcavatorCockpit starts a
// fresh set, four heads, at every enable.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
namespace anim {
class Animator;
}
}  // namespace engine

namespace orvo::kit {

class CockpitBase : public engine::Behaviour {
 public:
  static constexpr const char* kLeverDownKey = "M";
  static constexpr const char* kLeverUpKey = "O";

  std::vector<engine::Ref<engine::Transform>> _heads;
  engine::Ref<engine::Transform> _wheel;
  engine::Ref<engine::Transform> GreenBtn;

  void StartShark();
  void GreenDown();
  void GreenUp();

  void Update() override;

  engine::anim::Animator* animator() const { return _animator.get(); }

 protected:
  void TakeAnimator();
  void StartHead(size_t index, bool mirrored);

  engine::Ref<engine::anim::Animator> _animator;

 private:
  engine::Routine EndShark();
  engine::RoutineHandle _enginIEnu;
};

class Cockpit : public CockpitBase {
 public:
  bool AutoPlay = true;

  // The "play" trigger, the body loop, heads 0 (mirrored) and 1, and the wheel. Each call adds a set.
  void PlayAni();
  void Awake() override;
};

class ExcavatorCockpit : public CockpitBase {
 public:
  static constexpr size_t kHeads = 4;
  // Disabling only the component leaves its loops running, so enabling again adds a second set.
  void OnEnable() override;
};

}  // namespace orvo::kit
