#pragma once
// The Animator component: plays an AnimatorController asset on its object in frame phase 6, writing the
// sampled properties into the object's subtree and sending animation events to the object's components
// by method name. Parameter calls and Play take effect at once; a state query right after Play sees the
// new state in the same frame.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorStateMachine.h"

namespace engine::anim {

class Animator : public AnimatedBehaviour {
 public:
  static constexpr float kKeepTime = AnimatorStateMachine::kKeepTime;

  // Catalogue field "controller" (an address). Assigning it directly takes effect on the next call.
  std::shared_ptr<AnimatorControllerAsset> controller;
  float speed = 1;

  void SetController(std::shared_ptr<AnimatorControllerAsset> asset);
  bool hasController() const;

  void SetTrigger(std::string_view name);
  void SetTrigger(int nameHash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int nameHash);
  void SetBool(std::string_view name, bool value);
  void SetBool(int nameHash, bool value);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int nameHash, int value);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int nameHash, float value);
  bool GetBool(std::string_view name);
  int GetInteger(std::string_view name);
  float GetFloat(std::string_view name);

  // layer -1: the first layer holding the state.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
  // Default states at time 0, parameter defaults, and binding paths resolved afresh.
  void Rebind();
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0);
  bool HasState(int layer, int stateNameHash);
  int layerCount();
  static int StringToHash(std::string_view name) { return anim::StringToHash(name); }

  // The running state machine, built from `controller` on first use; null without a controller.
  AnimatorStateMachine* machine();

  void Animate(float dt) override;

  // One-argument forms for bound calls (buttons, events, Invoke) by catalogue method name.
  void BoundSetTrigger(std::string name);
  void BoundResetTrigger(std::string name);
  void BoundPlay(std::string state);

 private:
  AnimatorStateMachine* Need(const char* what);

  std::unique_ptr<AnimatorStateMachine> machine_;
  std::shared_ptr<AnimatorControllerAsset> built_;
  ObjectAnimationBinder binder_;
};

}  // namespace engine::anim
