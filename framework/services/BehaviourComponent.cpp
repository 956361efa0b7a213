/*
 * Connects engine callbacks to the behaviour manager and, for focus and pause, to the event
 * component as well. Awake obtains the manager and Start finds the event component, so the later
 * callbacks test both before use. Listener calls take another path: the macro-generated methods
 * pass through Forward, which checks the action and the manager before handing over.
 */
#include "framework/services/BehaviourComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/services/ApplicationEventHandlers.h"

namespace OrvoFramework {

void BehaviourComponent::Awake() {
  m_BehaviourManager = AwakeService<IBehaviourManager>("Behaviour manager is invalid.");
}

void BehaviourComponent::Start() {
  m_EventComponent = engine::Ref<EventComponent>(GameComponentEntry::GetComponent<EventComponent>());
  if (!m_EventComponent) Log::Fatal("Event manager is invalid.");
}

void BehaviourComponent::FixedUpdate() {
  // Engine callbacks pass over a missing manager quietly, whereas the listener methods raise for
  // it.
  if (m_BehaviourManager) m_BehaviourManager->FixedUpdate();
}

void BehaviourComponent::LateUpdate() {
  if (m_BehaviourManager) m_BehaviourManager->LateUpdate();
}

void BehaviourComponent::OnDestroy() {
  if (m_BehaviourManager) m_BehaviourManager->OnDestroy();
}

// The manager hears of the change before the event is published. The event is created inside the
// check, so none is taken from the pool when there is no event component to receive it.
void BehaviourComponent::OnApplicationFocus(bool focused) {
  if (m_BehaviourManager) m_BehaviourManager->OnApplicationFocus(focused);
  if (auto* events = m_EventComponent.get()) events->Publish(ApplicationFocusChangedEventHandler::Create(focused));
}

void BehaviourComponent::OnApplicationPause(bool paused) {
  if (m_BehaviourManager) m_BehaviourManager->OnApplicationPause(paused);
  if (auto* events = m_EventComponent.get()) events->Publish(ApplicationPauseChangedEventHandler::Create(paused));
}

// The action is tested before the manager, so an empty action is logged even when no manager
// exists. Perfect forwarding keeps an added action movable and a removed one a const reference.
template <class A, class F>
void BehaviourComponent::Forward(A&& action, F&& call) {
  if (!action) {
    Log::Fatal("funis invalid.");
    return;
  }
  if (!m_BehaviourManager) throw GameFrameworkException("Behaviour manager is invalid.");
  call(*m_BehaviourManager, std::forward<A>(action));
}

// Pastes Name into both the component's method and the manager's: LateUpdateListener yields
// AddLateUpdateListener and RemoveLateUpdateListener on each side. The names must therefore match
// in both classes.
#define ORVO_BEHAVIOUR_FORWARD(Name, ActionType)                                                       \
  void BehaviourComponent::Add##Name(ActionType action) {                                              \
    Forward(std::move(action), [](IBehaviourManager& m, ActionType a) { m.Add##Name(std::move(a)); }); \
  }                                                                                                    \
  void BehaviourComponent::Remove##Name(const ActionType& action) {                                    \
    Forward(action, [](IBehaviourManager& m, const ActionType& a) { m.Remove##Name(a); });             \
  }

// A new listener kind needs a line here plus declarations in the component's class and the
// manager's interface.
ORVO_BEHAVIOUR_FORWARD(LateUpdateListener, BehaviourAction)
ORVO_BEHAVIOUR_FORWARD(FixedUpdateListener, BehaviourAction)
ORVO_BEHAVIOUR_FORWARD(UpdateListener, BehaviourAction)
ORVO_BEHAVIOUR_FORWARD(DestroyListener, BehaviourAction)
ORVO_BEHAVIOUR_FORWARD(OnApplicationPauseListener, BehaviourFlagAction)
ORVO_BEHAVIOUR_FORWARD(OnApplicationFocusListener, BehaviourFlagAction)
#undef ORVO_BEHAVIOUR_FORWARD

}  // namespace OrvoFramework

// Stands outside the namespace, hence the fully qualified names.
ENGINE_REGISTER_TYPE(OrvoFramework::BehaviourComponent, "OrvoFramework.BehaviourComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
}
