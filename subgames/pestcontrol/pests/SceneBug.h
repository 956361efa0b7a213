#pragma once
// A pest of a level: one hit point, a collider that can be hit while it lives, a skeleton that shows
// what it does, and handlers told of its death (one of them wins the level).
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/elements/SimpleElement.h"
#include "foundation/store/PersistenceData.h"
#include "subgames/pestcontrol/car/PestCarAttack.h"

namespace engine::anim {
class SkeletonAnimation;
}

namespace orvo::pestcontrol {

struct SceneBugAnimNames {
  static constexpr const char* Idle = "jinshi";
  static constexpr const char* Move = "yidong";
  static constexpr const char* Dead = "shoujisiwang";
  static constexpr const char* ChongjiaoStop = "jinshi";
};

class SceneBugModel {
 public:
  Dox44::Utils::WrapperData<int> CurrentHP{1};
  Dox44::Utils::WrapperData<bool> IsInWet{false};
  Dox44::Utils::WrapperData<bool> IsInMove{false};
  bool IsAlive() const { return CurrentHP.Value() > 0; }
  void SetDead() { CurrentHP.SetValue(0); }
  void SetInWet() { IsInWet.SetValue(true); }
  void SetIsInMove(bool value) { IsInMove.SetValue(value); }
};

// Told when the pest on its object dies.
class IBugDeadHandler {
 public:
  virtual ~IBugDeadHandler() = default;
  virtual void OnBugDead() = 0;
};

class SceneBug : public Dox44::SElement::SimpleElement {
 public:
  engine::Ref<engine::physics::Collider2D> Collider;
  engine::Ref<engine::Transform> Pivot;
  engine::Ref<engine::physics::Rigidbody2D> Body;
  SceneBugModel Model;

  void Awake() override;
  // Kills the pest once: the collider shuts, a body stops falling, the death plays and the handlers hear.
  void HandleBeAttack();
  void HandleAllIBugDeadHandler();
};

class SceneBugAnim : public Dox44::SElement::SimpleElementComponent<SceneBug> {
 public:
  engine::Ref<engine::anim::SkeletonAnimation> _animation;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetDead();
  void SetChongjiaoStop();
  void MoveChange(bool before, bool now);

 private:
  void Play(const char* name, bool loop);
  engine::Delegate<void(bool, bool)> _moveHandler;
};

// A water hit makes the pest wet for good.
class BugWetHandler : public Dox44::SElement::SimpleElementComponent<SceneBug>, public IWaterTrigger {
 public:
  void WaterTrigger() override {
    if (Context) Context->Model.SetInWet();
  }
};

// The pest whose death wins the level, whatever other pests still live.
class LastBugShowPopup : public engine::Behaviour, public IBugDeadHandler {
 public:
  void OnBugDead() override;
};

}  // namespace orvo::pestcontrol
