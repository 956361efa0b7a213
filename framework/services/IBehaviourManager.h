#pragma once
// The behaviour relay's interface: listener lists for plain objects, called at the engine's moments.
#include "framework/kernel/EventHandlerRef.h"

namespace OrvoFramework {

using BehaviourAction = Delegate<void()>;
using BehaviourFlagAction = Delegate<void(bool)>;

class IBehaviourManager {
 public:
  virtual ~IBehaviourManager() = default;

  virtual void FixedUpdate() = 0;
  virtual void LateUpdate() = 0;
  virtual void OnDestroy() = 0;
  virtual void OnApplicationFocus(bool focus) = 0;
  virtual void OnApplicationPause(bool pause) = 0;

  // Adding appends (also an action already listed); removing takes out the first equal occurrence. An
  // empty action raises ArgumentNullException "action".
  virtual void AddLateUpdateListener(BehaviourAction action) = 0;
  virtual void RemoveLateUpdateListener(const BehaviourAction& action) = 0;
  virtual void AddFixedUpdateListener(BehaviourAction action) = 0;
  virtual void RemoveFixedUpdateListener(const BehaviourAction& action) = 0;
  virtual void AddUpdateListener(BehaviourAction action) = 0;
  virtual void RemoveUpdateListener(const BehaviourAction& action) = 0;
  virtual void AddDestroyListener(BehaviourAction action) = 0;
  virtual void RemoveDestroyListener(const BehaviourAction& action) = 0;
  virtual void AddOnApplicationPauseListener(BehaviourFlagAction action) = 0;
  virtual void RemoveOnApplicationPauseListener(const BehaviourFlagAction& action) = 0;
  virtual void AddOnApplicationFocusListener(BehaviourFlagAction action) = 0;
  virtual void RemoveOnApplicationFocusListener(const BehaviourFlagAction& action) = 0;
};

}  // namespace OrvoFramework
