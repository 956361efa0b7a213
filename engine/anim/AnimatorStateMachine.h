#pragma once
// Runtime of an AnimatorController: parameter values and, per layer, the current state and its time.
// Update(dt) advances time, takes at most one transition per layer, fires the clip events passed and
// samples the current clip of every layer (later layers overwrite earlier ones). Cross-fades are instant.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine::anim {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;  // hash of "<layer name>.<state name>"
  int tagHash = 0;
  // Whole part counts the loops played; stays above 1 for a finished non-looping clip.
  float normalizedTime = 0;
  float length = 0;  // seconds per loop: the clip length, 1 for a state without clip or with an empty one
  float speed = 1;
  bool loop = false;

  // True for the short name or the "<layer>.<state>" full path.
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const { return StringToHash(tag) == tagHash; }
};

class AnimatorStateMachine {
 public:
  // Clip reference of a state (AnimatorState::clip) -> clip.
  using ClipTable = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>;
  // Play's default: continue the state if it is already current, otherwise start it from the beginning.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  // Unresolved clip references, states and parameters are logged; what refers to them is left out.
  AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller, const ClipTable& clips);

  static int StringToHash(std::string_view name) { return anim::StringToHash(name); }
  const AnimatorController& controller() const { return *controller_; }

  // Parameters; an unknown name or a type mismatch is logged and ignored (getters return the zero value).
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
  bool GetBool(std::string_view name) const;
  bool GetBool(int nameHash) const;
  int GetInteger(std::string_view name) const;
  int GetInteger(int nameHash) const;
  float GetFloat(std::string_view name) const;
  float GetFloat(int nameHash) const;
  bool HasParameter(std::string_view name) const;

  // Switches at once; a state query sees the new state before the next Update. layer -1: the first layer
  // holding the state. An unknown state is logged and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
  // Every layer back to its default state at time 0 and every parameter to its default.
  void Rebind();

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool HasState(int layer, int stateNameHash) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // Multiplies every state's speed.
  float speed = 1;

  // Either sink may be null.
  void Update(float dt, IPropertySink* properties, IEventSink* events);

 private:
  struct Condition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
  };
  struct Transition {
    int destination;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    float offset;
    bool canTransitionToSelf;
  };
  struct State {
    const AnimatorState* source;
    int nameHash;
    int fullPathHash;
    int tagHash;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<Transition> transitions;
  };
  struct Layer {
    std::vector<State> states;
    std::vector<Transition> anyState;
    int defaultState = -1;
    int current = -1;
    float time = 0;        // seconds into the current state
    bool entered = false;  // events at the entry time are still due
  };
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  // The parameter's value slot, or null (logged) when unknown or of another type. name is for the log.
  const Value* Slot(int nameHash, std::string_view name, AnimatorParameterType type,
                    const char* action) const;
  Value* Slot(int nameHash, std::string_view name, AnimatorParameterType type, const char* action);
  int FindState(const Layer& layer, int nameHash) const;
  std::vector<Transition> CompileTransitions(const AnimatorLayer& layer,
                                             const std::vector<AnimatorTransition>& in,
                                             const std::string& from) const;
  bool ConditionsHold(const Transition& t) const;
  bool ExitTimeReached(const Transition& t, float prevNormalized, float normalized) const;
  const Transition* PickTransition(const Layer& layer, float prevNormalized, float normalized) const;
  void Enter(Layer& layer, int state, float normalizedTime);
  static float StateLength(const State& s);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Layer> layers_;
  std::vector<Value> values_;
  std::unordered_map<int, int> parameterIndex_;  // name hash -> index in controller parameters
};

}  // namespace engine::anim
