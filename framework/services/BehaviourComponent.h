#pragma once
// The scene component of the behaviour relay: hands the engine's fixed-step, late-frame, destruction,
// focus and pause callbacks to its module, and publishes each focus and pause change as a pooled event
// on the scene's event component.
#include <memory>

#include "engine/core/Object.h"
#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/services/IBehaviourManager.h"

namespace OrvoFramework {

class BehaviourComponent : public GameFrameworkComponent {
 public:
  // An empty action logs Fatal "funis invalid." and changes nothing.
  void AddLateUpdateListener(BehaviourAction action);
  void RemoveLateUpdateListener(const BehaviourAction& action);
  void AddFixedUpdateListener(BehaviourAction action);
  void RemoveFixedUpdateListener(const BehaviourAction& action);
  void AddUpdateListener(BehaviourAction action);
  void RemoveUpdateListener(const BehaviourAction& action);
  void AddDestroyListener(BehaviourAction action);
  void RemoveDestroyListener(const BehaviourAction& action);
  void AddOnApplicationPauseListener(BehaviourFlagAction action);
  void RemoveOnApplicationPauseListener(const BehaviourFlagAction& action);
  void AddOnApplicationFocusListener(BehaviourFlagAction action);
  void RemoveOnApplicationFocusListener(const BehaviourFlagAction& action);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  template <class A, class F>
  void Forward(A&& action, F&& call);

  std::shared_ptr<IBehaviourManager> m_BehaviourManager;
  engine::Ref<EventComponent> m_EventComponent;
};

}  // namespace OrvoFramework
