/*
 * Plays a controller by compiling its names into indexes once and then stepping each layer's
 * current state. The constructor resolves clips, states and parameters, then Rebind sets the
 * starting values. Setters write into values_, which the transition conditions of all layers read.
 * Update advances a layer's time, fires events, may take a transition and samples the clip, one
 * layer after another. The entered flag links Enter and Update: it says that events at the entry
 * time are still due, and it reveals a Play made by an event handler.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine::anim {

namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int h = StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

// The controller must not be null. Parameters are indexed first because CompileTransitions looks
// them up, and Rebind comes last because it fills values_ and enters the default states. States
// keep pointers into the controller's data, which controller_ keeps alive.
AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller,
                                           const ClipTable& clips)
    : controller_(std::move(controller)) {
  const auto& params = controller_->parameters;
  for (size_t i = 0; i < params.size(); ++i)
    parameterIndex_[StringToHash(params[i].name)] = static_cast<int>(i);
  values_.resize(params.size());

  for (const AnimatorLayer& src : controller_->layers) {
    Layer layer;
    for (const AnimatorState& s : src.states) {
      State state{
          &s, StringToHash(s.name), StringToHash(src.name + "." + s.name), StringToHash(s.tag), nullptr, {}};
      if (!s.clip.empty()) {
        auto it = clips.find(s.clip);
        if (it != clips.end() && it->second) {
          state.clip = it->second;
        } else {
          // The state is still added, with a null clip, so compiled state indexes match the source
          // indexes. It then runs as a state one second long.
          Log::Warning("Animator '" + controller_->name + "': clip '" + s.clip + "' of state '" + s.name +
                       "' is missing");
        }
      }
      layer.states.push_back(std::move(state));
    }
    for (size_t i = 0; i < src.states.size(); ++i)
      layer.states[i].transitions = CompileTransitions(src, src.states[i].transitions, src.states[i].name);
    layer.anyState = CompileTransitions(src, src.anyStateTransitions, "Any State");
    layer.defaultState = FindState(layer, StringToHash(src.defaultState));
    if (layer.defaultState < 0 && !layer.states.empty()) {
      Log::Warning("Animator '" + controller_->name + "': default state '" + src.defaultState +
                   "' of layer '" + src.name + "' is missing; using the first state");
      layer.defaultState = 0;
    }
    layers_.push_back(std::move(layer));
  }
  Rebind();
}

// Turns destination and parameter names into indexes so that Update needs no lookups. A transition
// that cannot be resolved is left out as a whole: dropping just the unknown condition would make
// it fire more easily than its data says.
std::vector<AnimatorStateMachine::Transition> AnimatorStateMachine::CompileTransitions(
    const AnimatorLayer& layer, const std::vector<AnimatorTransition>& in, const std::string& from) const {
  std::vector<Transition> out;
  for (const AnimatorTransition& t : in) {
    const std::string where =
        "Animator '" + controller_->name + "': transition " + from + " -> " + t.destination;
    int destination = -1;
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == t.destination) destination = static_cast<int>(i);
    if (destination < 0) {
      Log::Warning(where + ": unknown destination state; transition ignored");
      continue;
    }
    Transition compiled{destination, {}, t.hasExitTime, t.exitTime, t.offset, t.canTransitionToSelf};
    bool ok = true;
    for (const AnimatorCondition& c : t.conditions) {
      auto it = parameterIndex_.find(StringToHash(c.parameter));
      if (it == parameterIndex_.end()) {
        Log::Warning(where + ": unknown parameter '" + c.parameter + "'; transition ignored");
        ok = false;
        break;
      }
      compiled.conditions.push_back({c.mode, it->second, c.threshold});
    }
    // With neither, ConditionsHold and ExitTimeReached would both return true, and the transition
    // would fire on every Update.
    if (ok && compiled.conditions.empty() && !compiled.hasExitTime) {
      Log::Warning(where + ": no condition and no exit time; transition ignored");
      ok = false;
    }
    if (ok) out.push_back(std::move(compiled));
  }
  return out;
}

const AnimatorStateMachine::Value* AnimatorStateMachine::Slot(int nameHash, std::string_view name,
                                                              AnimatorParameterType type,
                                                              const char* action) const {
  auto it = parameterIndex_.find(nameHash);
  if (it == parameterIndex_.end()) {
    // The hash overloads pass an empty name, so the log falls back to the number.
    const std::string which =
        name.empty() ? "hash " + std::to_string(nameHash) : "'" + std::string(name) + "'";
    Log::Warning("Animator '" + controller_->name + "': " + action + ": parameter " + which +
                 " does not exist");
    return nullptr;
  }
  const AnimatorParameter& p = controller_->parameters[static_cast<size_t>(it->second)];
  // Triggers and bools share the same storage, so a bool getter may read either.
  const bool compatible =
      p.type == type || (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger);
  if (!compatible) {
    Log::Warning("Animator '" + controller_->name + "': " + action + ": parameter '" + p.name +
                 "' is of type " + TypeName(p.type) + ", not " + TypeName(type));
    return nullptr;
  }
  return &values_[static_cast<size_t>(it->second)];
}

AnimatorStateMachine::Value* AnimatorStateMachine::Slot(int nameHash, std::string_view name,
                                                        AnimatorParameterType type, const char* action) {
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting const away is allowed because this object is not const here.
  return const_cast<Value*>(std::as_const(*this).Slot(nameHash, name, type, action));
}

namespace {
constexpr auto kTrigger = AnimatorParameterType::Trigger;
constexpr auto kBool = AnimatorParameterType::Bool;
constexpr auto kInt = AnimatorParameterType::Int;
constexpr auto kFloat = AnimatorParameterType::Float;
}  // namespace

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
// clears it.
void AnimatorStateMachine::SetTrigger(std::string_view n) {
  if (Value* v = Slot(StringToHash(n), n, kTrigger, "SetTrigger")) v->b = true;
}
void AnimatorStateMachine::SetTrigger(int h) {
  if (Value* v = Slot(h, {}, kTrigger, "SetTrigger")) v->b = true;
}
void AnimatorStateMachine::ResetTrigger(std::string_view n) {
  if (Value* v = Slot(StringToHash(n), n, kTrigger, "ResetTrigger")) v->b = false;
}
void AnimatorStateMachine::ResetTrigger(int h) {
  if (Value* v = Slot(h, {}, kTrigger, "ResetTrigger")) v->b = false;
}
void AnimatorStateMachine::SetBool(std::string_view n, bool b) {
  if (Value* v = Slot(StringToHash(n), n, kBool, "SetBool")) v->b = b;
}
void AnimatorStateMachine::SetBool(int h, bool b) {
  if (Value* v = Slot(h, {}, kBool, "SetBool")) v->b = b;
}
void AnimatorStateMachine::SetInteger(std::string_view n, int i) {
  if (Value* v = Slot(StringToHash(n), n, kInt, "SetInteger")) v->i = i;
}
void AnimatorStateMachine::SetInteger(int h, int i) {
  if (Value* v = Slot(h, {}, kInt, "SetInteger")) v->i = i;
}
void AnimatorStateMachine::SetFloat(std::string_view n, float f) {
  if (Value* v = Slot(StringToHash(n), n, kFloat, "SetFloat")) v->f = f;
}
void AnimatorStateMachine::SetFloat(int h, float f) {
  if (Value* v = Slot(h, {}, kFloat, "SetFloat")) v->f = f;
}
bool AnimatorStateMachine::GetBool(std::string_view n) const {
  const Value* v = Slot(StringToHash(n), n, kBool, "GetBool");
  return v && v->b;
}
bool AnimatorStateMachine::GetBool(int h) const {
  const Value* v = Slot(h, {}, kBool, "GetBool");
  return v && v->b;
}
int AnimatorStateMachine::GetInteger(std::string_view n) const {
  const Value* v = Slot(StringToHash(n), n, kInt, "GetInteger");
  return v ? v->i : 0;
}
int AnimatorStateMachine::GetInteger(int h) const {
  const Value* v = Slot(h, {}, kInt, "GetInteger");
  return v ? v->i : 0;
}
float AnimatorStateMachine::GetFloat(std::string_view n) const {
  const Value* v = Slot(StringToHash(n), n, kFloat, "GetFloat");
  return v ? v->f : 0.0f;
}
float AnimatorStateMachine::GetFloat(int h) const {
  const Value* v = Slot(h, {}, kFloat, "GetFloat");
  return v ? v->f : 0.0f;
}
bool AnimatorStateMachine::HasParameter(std::string_view name) const {
  return parameterIndex_.count(StringToHash(name)) > 0;
}

// Accepts the hash of the short name or of the full path, so "Run" and "Base Layer.Run" find the
// same state in the layer "Base Layer". Returns -1 when nothing matches.
int AnimatorStateMachine::FindState(const Layer& layer, int nameHash) const {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].nameHash == nameHash || layer.states[i].fullPathHash == nameHash)
      return static_cast<int>(i);
  return -1;
}

bool AnimatorStateMachine::HasState(int layer, int stateNameHash) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return FindState(layers_[static_cast<size_t>(layer)], stateNameHash) >= 0;
}

// The result is above zero, so times can be divided by it. A missing or empty clip counts as one
// second.
float AnimatorStateMachine::StateLength(const State& s) {
  return s.clip && s.clip->length > 0 ? s.clip->length : 1.0f;
}

// The state index must be valid. A normalized time of 0.5 in a 2 second clip gives layer.time = 1.
void AnimatorStateMachine::Enter(Layer& layer, int state, float normalizedTime) {
  layer.current = state;
  layer.time = normalizedTime * StateLength(layer.states[static_cast<size_t>(state)]);
  layer.entered = true;
}

void AnimatorStateMachine::Play(std::string_view stateName, int layer, float normalizedTime) {
  const int h = StringToHash(stateName);
  // Looks the state up before delegating so that the warning can show the name; the hash overload
  // could print only a number.
  const bool known = layer < 0 ? [&] {
    for (int i = 0; i < layerCount(); ++i)
      if (HasState(i, h)) return true;
    return false;
  }() : HasState(layer, h);
  if (!known) {
    Log::Warning("Animator '" + controller_->name + "': Play of unknown state '" + std::string(stateName) +
                 "'");
    return;
  }
  Play(h, layer, normalizedTime);
}

void AnimatorStateMachine::Play(int stateNameHash, int layer, float normalizedTime) {
  for (int i = 0; i < layerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    Layer& l = layers_[static_cast<size_t>(i)];
    const int state = FindState(l, stateNameHash);
    if (state < 0) continue;
    // kKeepTime is minus infinity and must not reach Enter, where it would become the layer's
    // time. If the state is already current, nothing changes, and its entry events do not become
    // due again.
    if (normalizedTime == kKeepTime) {
      if (state != l.current) Enter(l, state, 0);
    } else {
      Enter(l, state, normalizedTime);
    }
    return;
  }
  Log::Warning("Animator '" + controller_->name + "': Play of unknown state (hash " +
               std::to_string(stateNameHash) + ")");
}

void AnimatorStateMachine::Rebind() {
  const auto& params = controller_->parameters;
  for (size_t i = 0; i < params.size(); ++i) {
    values_[i] = {params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool};
    // Triggers start unset whatever defaultBool says.
    if (params[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
  }
  for (Layer& layer : layers_) {
    // A layer without states stays at -1, which Update and the state query check before they index
    // into states.
    layer.current = -1;
    if (layer.defaultState >= 0) Enter(layer, layer.defaultState, 0);
  }
}

// An invalid layer, or one without a current state, yields the default info, whose length is 0.
AnimatorStateInfo AnimatorStateMachine::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  if (l.current < 0) return info;
  const State& s = l.states[static_cast<size_t>(l.current)];
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.length = StateLength(s);
  // Not wrapped: 3 seconds into a 2 second clip gives 1.5, one full loop and a half.
  info.normalizedTime = l.time / info.length;
  info.speed = s.source->speed;
  info.loop = s.clip && s.clip->IsLooping();
  return info;
}

// All conditions must hold, and an empty list holds, which suits transitions that rely on exit
// time alone. If and IfNot read the bool, the other modes compare numbers, and Greater and Less
// are strict.
bool AnimatorStateMachine::ConditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const bool isInt =
        controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool AnimatorStateMachine::ExitTimeReached(const Transition& t, float prevNormalized,
                                           float normalized) const {
  if (!t.hasExitTime) return true;
  if (normalized < t.exitTime) return false;
  // An exit time of 1 or more is a single point, not one per loop: once passed, it stays reached.
  if (t.exitTime >= 1) return true;
  // Below 1 the exit point recurs each loop: reached once past it in this loop, or when a loop was wrapped.
  return normalized - std::floor(normalized) >= t.exitTime ||
         std::floor(normalized) > std::floor(prevNormalized);
}

// Any-state transitions come before the state's own, and within each list the first match wins, so
// list order is priority. The layer must have a current state.
const AnimatorStateMachine::Transition* AnimatorStateMachine::PickTransition(const Layer& layer,
                                                                             float prevNormalized,
                                                                             float normalized) const {
  for (const Transition& t : layer.anyState) {
    if (t.destination == layer.current && !t.canTransitionToSelf) continue;
    // Exit time has no source state to measure for any-state transitions; measure the current state.
    if (ConditionsHold(t) && ExitTimeReached(t, prevNormalized, normalized)) return &t;
  }
  for (const Transition& t : layer.states[static_cast<size_t>(layer.current)].transitions)
    if (ConditionsHold(t) && ExitTimeReached(t, prevNormalized, normalized)) return &t;
  return nullptr;
}

void AnimatorStateMachine::Update(float dt, IPropertySink* properties, IEventSink* events) {
  for (Layer& layer : layers_) {
    if (layer.current < 0) continue;
    const State* state = &layer.states[static_cast<size_t>(layer.current)];
    const float length = StateLength(*state);
    const float prevTime = layer.time;
    // Both speeds multiply: dt 0.1 with machine speed 2 and state speed 0.5 advances the time by
    // 0.1 seconds.
    layer.time += dt * speed * state->source->speed;
    // Saved and cleared before the events fire, so that finding the flag set again afterwards
    // means a handler entered a state.
    const bool includeStart = layer.entered;
    layer.entered = false;
    if (events && state->clip) {
      state->clip->FireEvents(prevTime, layer.time, *events, includeStart);
      if (layer.entered) {
        // A handler called Play: that state shows now, its transitions count from the next frame.
        state = &layer.states[static_cast<size_t>(layer.current)];
        // The flag stays set here, so the next Update fires the new state's events from its entry
        // time on.
        if (properties && state->clip) state->clip->Sample(layer.time, *properties);
        continue;
      }
    }

    // Both times are divided by the length of the state that was playing. In a 2 second clip,
    // going from 1.9 to 2.1 seconds gives 0.95 and 1.05.
    if (const Transition* t = PickTransition(layer, prevTime / length, layer.time / length)) {
      // Taking the transition uses up the triggers it tested. Values are shared between layers, so
      // layers handled later in this Update already see them unset.
      for (const Condition& c : t->conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
          values_[static_cast<size_t>(c.parameter)].b = false;
      // Time past the exit point is not carried over: an offset of 0.25 into a 2 second clip
      // starts at 0.5 seconds.
      Enter(layer, t->destination, t->offset);
      state = &layer.states[static_cast<size_t>(layer.current)];
      // An empty time range with the start included fires just the events at the entry point. They
      // are handled in this frame, hence the flag is cleared below.
      if (events && state->clip) state->clip->FireEvents(layer.time, layer.time, *events, true);
      layer.entered = false;
    }
    // Samples after the transition, so the new state's pose shows in the same frame.
    if (properties && state->clip) state->clip->Sample(layer.time, *properties);
  }
}

}  // namespace engine::anim
