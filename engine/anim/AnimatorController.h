#pragma once
// Animator controller asset: parameters, layers, states and transitions as plain data. The runtime that
// plays it is AnimatorStateMachine; several machines can share one controller.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

// Stable 32-bit hash of a state, tag or parameter name (FNV-1a over the UTF-8 bytes, as a signed int).
int StringToHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string destination;  // state name in the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalized time of the source state. Below 1 it is reached once in every loop of the source state.
  float exitTime = 1;
  float duration = 0;               // cross-fade seconds; the runtime switches at once
  float offset = 0;                 // normalized start time in the destination state
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::string clip;  // clip reference (address or name) resolved through the machine's clip table
  float speed = 1;
  std::string tag;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  const AnimatorParameter* FindParameter(std::string_view name) const;
  // Every distinct clip reference of every state, in first-use order: what a loader must fetch.
  std::vector<std::string> ClipReferences() const;
};

}  // namespace engine::anim
