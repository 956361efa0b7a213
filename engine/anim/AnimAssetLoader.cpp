/*
 * Turns JSON text into animation clips, animator controllers and skeleton data. Each public
 * function hands a reader to Parse, which parses the text, runs the reader on the root and turns a
 * failure into one logged error and a null result, so a caller gets a complete object or nothing.
 * The readers walk the tree with small field helpers that carry the path of the current element,
 * so that an error names the exact field. Order matters inside the readers: parameters are read
 * before the transitions that test them, and animations before the mixes that name them. No state
 * is kept between calls.
 */
#include "engine/anim/AnimAssetLoader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace engine::anim {

namespace {

using Json = nlohmann::json;

// Thrown for content that is valid JSON but breaks the format's rules. Parse catches it, so it
// does not reach the callers of the public functions.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Extends an error path by a field: "curves[2]" and "keys" give "curves[2].keys". An empty path
// means the root, which adds no leading dot.
std::string At(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
std::string At(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

// Hands back its argument so that the check can sit inside an expression. The reference points
// into the parsed document and is valid only as long as that is.
const Json& Object(const Json& j, const std::string& where) {
  if (!j.is_object())
    throw LoadError(where.empty() ? "the file is not a JSON object" : where + ": not an object");
  return j;
}

// Only an absent key fails here. A key holding JSON null counts as present and is rejected by the
// type check that follows.
const Json& Required(const Json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) throw LoadError(At(where, key) + ": missing");
  return *it;
}

// Accepts integers as well as fractions, so 1 and 1.0 read the same.
float AsNumber(const Json& j, const std::string& where) {
  if (!j.is_number()) throw LoadError(where + ": not a number");
  return j.get<float>();
}

// The fallback covers an absent key only; a present value of the wrong type throws instead of
// being replaced. The other optional readers below follow the same rule.
float Number(const Json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : AsNumber(*it, At(where, key));
}

float RequiredNumber(const Json& obj, const char* key, const std::string& where) {
  return AsNumber(Required(obj, key, where), At(where, key));
}

std::string AsString(const Json& j, const std::string& where) {
  if (!j.is_string()) throw LoadError(where + ": not a string");
  return j.get<std::string>();
}

std::string String(const Json& obj, const char* key, std::string fallback, const std::string& where) {
  auto it = obj.find(key);
  return it == obj.end() ? std::move(fallback) : AsString(*it, At(where, key));
}

std::string RequiredString(const Json& obj, const char* key, const std::string& where) {
  return AsString(Required(obj, key, where), At(where, key));
}

// Accepts only true and false; 0 and 1 are errors.
bool Bool(const Json& obj, const char* key, bool fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_boolean()) throw LoadError(At(where, key) + ": not true or false");
  return it->get<bool>();
}

// A number written with a fraction is refused even when it is whole: 2 passes, 2.0 does not.
int Int(const Json& obj, const char* key, int fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number_integer()) throw LoadError(At(where, key) + ": not an integer");
  return it->get<int>();
}

// Optional array field; null when absent.
const Json* Array(const Json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) throw LoadError(At(where, key) + ": not an array");
  return &*it;
}

// Maps a string to an enum value through a name table. The comparison is exact and case-sensitive,
// and an unknown name throws, so a misspelling does not silently become the fallback.
template <typename E, size_t N>
E Choice(const Json& obj, const char* key, E fallback, const std::pair<const char*, E> (&names)[N],
         const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  const std::string value = AsString(*it, At(where, key));
  for (const auto& [name, e] : names)
    if (value == name) return e;
  throw LoadError(At(where, key) + ": unknown value '" + value + "'");
}

void Fail(const char* kind, std::string_view source, const std::string& why) {
  Log::Error(std::string("Cannot load ") + kind + " '" + std::string(source) + "': " + why);
}

// ---- clips

constexpr std::pair<const char*, ClipWrapMode> kClipWrapModes[] = {
    {"Once", ClipWrapMode::Once},
    {"Loop", ClipWrapMode::Loop},
    {"PingPong", ClipWrapMode::PingPong},
    {"ClampForever", ClipWrapMode::ClampForever}};
constexpr std::pair<const char*, CurveWrapMode> kCurveWrapModes[] = {
    {"Clamp", CurveWrapMode::Clamp}, {"Loop", CurveWrapMode::Loop}, {"PingPong", CurveWrapMode::PingPong}};
// Decides how a curve's key values are read and which list of the clip the curve is added to.
enum class CurveKind { Float, Bool, Reference };
constexpr std::pair<const char*, CurveKind> kCurveKinds[] = {
    {"float", CurveKind::Float}, {"bool", CurveKind::Bool}, {"reference", CurveKind::Reference}};
// How ReadCurve fills in the tangents of keys that give none themselves.
enum class Tangents { Linear, Flat, Constant };
constexpr std::pair<const char*, Tangents> kTangentModes[] = {
    {"linear", Tangents::Linear}, {"flat", Tangents::Flat}, {"constant", Tangents::Constant}};

// Bool curves may write their values as true and false or as numbers. In a float curve true is an
// error.
float KeyValue(const Json& j, CurveKind kind, const std::string& where) {
  if (kind == CurveKind::Bool && j.is_boolean()) return j.get<bool>() ? 1.0f : 0.0f;
  return AsNumber(j, where);
}

// Works in three passes: read the keys in file order, sort them by time, then fill in missing
// tangents. The last pass needs the sorted order because linear slopes depend on a key's
// neighbours in time.
AnimationCurve ReadCurve(const Json& keys, CurveKind kind, Tangents tangents, const std::string& where) {
  std::vector<Keyframe> out;
  // Runs parallel to the keys and records which of them brought their own tangents. A stored 0
  // alone could not tell a given flat tangent from a missing one.
  std::vector<bool> explicitTangents;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string at = At(where, i);
    const Json& k = keys[i];
    Keyframe key;
    bool given = false;
    if (k.is_array()) {
      // Three elements are refused because a lone tangent would not say which side it belongs to.
      if (k.size() != 2 && k.size() != 4)
        throw LoadError(at + ": a key is [time, value] or [time, value, in, out]");
      key.time = AsNumber(k[0], at + "[0]");
      key.value = KeyValue(k[1], kind, at + "[1]");
      if (k.size() == 4) {
        key.inTangent = AsNumber(k[2], at + "[2]");
        key.outTangent = AsNumber(k[3], at + "[3]");
        given = true;
      }
    } else {
      Object(k, at);
      key.time = RequiredNumber(k, "time", at);
      key.value = KeyValue(Required(k, "value", at), kind, At(at, "value"));
      // One of the two is enough to count as given; the other side then stays 0 and is not
      // computed from the neighbours.
      given = k.contains("in") || k.contains("out");
      key.inTangent = Number(k, "in", 0, at);
      key.outTangent = Number(k, "out", 0, at);
    }
    out.push_back(key);
    explicitTangents.push_back(given);
  }
  // Sorts indices and not the keys themselves, so that the tangent flags can be moved in the same
  // order. The sort is stable, so keys at the same time keep their file order.
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return out[a].time < out[b].time; });
  std::vector<Keyframe> sorted;
  std::vector<bool> sortedExplicit;
  for (size_t i : order) {
    sorted.push_back(out[i]);
    sortedExplicit.push_back(explicitTangents[i]);
  }
  // A bool curve must not pass through values between 0 and 1, so it is stepped whatever the file
  // says, and the loop below overrides even tangents given with its keys.
  if (kind == CurveKind::Bool) tangents = Tangents::Constant;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sortedExplicit[i] && kind != CurveKind::Bool) continue;
    Keyframe& k = sorted[i];
    switch (tangents) {
      case Tangents::Flat:
        k.inTangent = k.outTangent = 0;
        break;
      case Tangents::Constant:
        // An infinite tangent marks a step: the value holds until the next key and then jumps.
        k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
        break;
      // Each side takes the slope of the straight line to its neighbour. For keys (0, 0), (0.5, 1)
      // and (1, 1) the middle key gets in = 1 / 0.5 = 2 and out = 0. The outer sides of the first
      // and last key have no neighbour and get 0.
      case Tangents::Linear: {
        auto slope = [&](size_t a, size_t b) {
          const float span = sorted[b].time - sorted[a].time;
          // Two keys at the same time have no span; slope 0 avoids a division by zero.
          return span > 0 ? (sorted[b].value - sorted[a].value) / span : 0.0f;
        };
        k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        k.outTangent = i + 1 < sorted.size() ? slope(i, i + 1) : 0.0f;
        break;
      }
    }
  }
  return AnimationCurve(std::move(sorted));
}

std::shared_ptr<AnimationClip> ReadClip(const Json& root) {
  Object(root, "");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = RequiredString(root, "name", "");
  clip->frameRate = Number(root, "frameRate", 60, "");
  clip->wrapMode = Choice(root, "wrapMode", ClipWrapMode::Once, kClipWrapModes, "");
  // The short form "loop": true wins over "wrapMode"; false leaves the mode as read.
  if (Bool(root, "loop", false, "")) clip->wrapMode = ClipWrapMode::Loop;
  if (const Json* curves = Array(root, "curves", "")) {
    for (size_t i = 0; i < curves->size(); ++i) {
      const std::string at = At("curves", i);
      const Json& c = Object((*curves)[i], at);
      PropertyBinding binding{String(c, "path", "", at), String(c, "component", "", at),
                              RequiredString(c, "property", at)};
      // The active flag is an on/off property, so its curve is read as bool unless the file names
      // another type. Other properties default to float.
      const CurveKind fallbackKind = binding.property == "m_IsActive" ? CurveKind::Bool : CurveKind::Float;
      const CurveKind kind = Choice(c, "type", fallbackKind, kCurveKinds, at);
      // The field must be there, but an empty array is accepted.
      const Json& keys = Required(c, "keys", at);
      if (!keys.is_array()) throw LoadError(At(at, "keys") + ": not an array");
      if (kind == CurveKind::Reference) {
        std::vector<ReferenceKey> refs;
        for (size_t k = 0; k < keys.size(); ++k) {
          const std::string kat = At(At(at, "keys"), k);
          const Json& key = keys[k];
          // An array of any other length falls through to the object branch and is reported as not
          // an object.
          if (key.is_array() && key.size() == 2) {
            refs.push_back({AsNumber(key[0], kat + "[0]"), AsString(key[1], kat + "[1]")});
          } else {
            Object(key, kat);
            refs.push_back({RequiredNumber(key, "time", kat), RequiredString(key, "value", kat)});
          }
        }
        // Reference keys are strings with no slope, so they skip the tangent and wrap settings
        // below. They are passed on in file order, without the sorting that ReadCurve does.
        clip->AddReferenceCurve(std::move(binding), std::move(refs));
        continue;
      }
      AnimationCurve curve =
          ReadCurve(keys, kind, Choice(c, "tangents", Tangents::Linear, kTangentModes, at), At(at, "keys"));
      curve.preWrapMode = Choice(c, "preWrap", CurveWrapMode::Clamp, kCurveWrapModes, at);
      curve.postWrapMode = Choice(c, "postWrap", CurveWrapMode::Clamp, kCurveWrapModes, at);
      if (kind == CurveKind::Bool) {
        clip->AddBoolCurve(std::move(binding), std::move(curve));
      } else {
        clip->AddCurve(std::move(binding), std::move(curve));
      }
    }
  }
  if (const Json* events = Array(root, "events", "")) {
    for (size_t i = 0; i < events->size(); ++i) {
      const std::string at = At("events", i);
      const Json& e = Object((*events)[i], at);
      // The values are matched by position, so they must stay in the order of the event's fields:
      // time, function, string, int, float.
      clip->AddEvent({RequiredNumber(e, "time", at), RequiredString(e, "function", at),
                      String(e, "string", "", at), Int(e, "int", 0, at), Number(e, "float", 0, at)});
    }
  }
  // Has to come after the curves and events are added, because the fallback is computed from what
  // the clip holds by then. A length in the file takes precedence, even if it is shorter than the
  // keys.
  clip->length = Number(root, "length", clip->LastKeyTime(), "");
  if (clip->length < 0) throw LoadError("length: negative");
  return clip;
}

// ---- controllers

constexpr std::pair<const char*, AnimatorParameterType> kParameterTypes[] = {
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger}};
constexpr std::pair<const char*, AnimatorConditionMode> kConditionModes[] = {
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};

// Reads one transition list; an absent list gives an empty one. The controller's parameters must
// be complete by now, since conditions are checked against them. Destinations are only stored
// here: ReadLayer checks them once all its states are known.
std::vector<AnimatorTransition> ReadTransitions(const Json& obj, const char* key,
                                                const AnimatorController& controller,
                                                const std::string& where) {
  std::vector<AnimatorTransition> out;
  const Json* list = Array(obj, key, where);
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string at = At(At(where, key), i);
    const Json& t = Object((*list)[i], at);
    AnimatorTransition tr;
    tr.destination = RequiredString(t, "to", at);
    tr.hasExitTime = Bool(t, "hasExitTime", false, at);
    tr.exitTime = Number(t, "exitTime", 1, at);
    tr.duration = Number(t, "duration", 0, at);
    tr.offset = Number(t, "offset", 0, at);
    tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", true, at);
    if (const Json* conditions = Array(t, "conditions", at)) {
      for (size_t c = 0; c < conditions->size(); ++c) {
        const std::string cat = At(At(at, "conditions"), c);
        const Json& cj = Object((*conditions)[c], cat);
        AnimatorCondition cond;
        cond.mode = Choice(cj, "mode", AnimatorConditionMode::If, kConditionModes, cat);
        cond.parameter = RequiredString(cj, "parameter", cat);
        cond.threshold = Number(cj, "threshold", 0, cat);
        const AnimatorParameter* p = controller.FindParameter(cond.parameter);
        if (!p) throw LoadError(At(cat, "parameter") + ": no parameter named '" + cond.parameter + "'");
        // Bools and triggers can only be tested with If and IfNot, floats and ints only with the
        // comparing modes. Because "mode" defaults to If, a condition on a float or int that
        // leaves it out is rejected.
        const bool flag = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
        const bool flagMode =
            cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        if (flag != flagMode)
          throw LoadError(At(cat, "mode") + ": does not fit the type of '" + cond.parameter + "'");
        tr.conditions.push_back(std::move(cond));
      }
    }
    out.push_back(std::move(tr));
  }
  return out;
}

// The file's root stands for the single layer when it has no "layers"; its "name" is then the controller's.
AnimatorLayer ReadLayer(const Json& l, const AnimatorController& controller, const std::string& at,
                        bool isRoot) {
  AnimatorLayer layer;
  if (!isRoot) layer.name = String(l, "name", "Base Layer", at);
  const Json& states = Required(l, "states", at);
  // At least one state is needed because the first one serves as the default below.
  if (!states.is_array() || states.empty()) throw LoadError(At(at, "states") + ": needs at least one state");
  for (size_t s = 0; s < states.size(); ++s) {
    const std::string sat = At(At(at, "states"), s);
    const Json& sj = Object(states[s], sat);
    AnimatorState state;
    state.name = RequiredString(sj, "name", sat);
    // Transitions and the default state refer to states by name, so a name may occur only once in
    // a layer. The same name in two layers is fine.
    for (const auto& other : layer.states)
      if (other.name == state.name) throw LoadError(sat + ": a second state named '" + state.name + "'");
    state.clip = String(sj, "clip", "", sat);
    state.speed = Number(sj, "speed", 1, sat);
    state.tag = String(sj, "tag", "", sat);
    state.transitions = ReadTransitions(sj, "transitions", controller, sat);
    layer.states.push_back(std::move(state));
  }
  layer.defaultState = String(l, "defaultState", layer.states.front().name, at);
  layer.anyStateTransitions = ReadTransitions(l, "anyState", controller, at);

  // These checks wait until every state is read, so a transition may point to a state that comes
  // later in the file.
  auto exists = [&](const std::string& name) {
    for (const auto& s : layer.states)
      if (s.name == name) return true;
    return false;
  };
  if (!exists(layer.defaultState))
    throw LoadError(At(at, "defaultState") + ": no state named '" + layer.defaultState + "'");
  auto check = [&](const std::vector<AnimatorTransition>& list, const std::string& from) {
    for (const auto& t : list)
      if (!exists(t.destination))
        throw LoadError(from + ": transition to unknown state '" + t.destination + "'");
  };
  // The state's name goes into the path, giving for example "layers[0].states 'Idle'", which is
  // easier to find in a long file than an index.
  for (const auto& s : layer.states) check(s.transitions, At(at, "states") + " '" + s.name + "'");
  check(layer.anyStateTransitions, At(at, "anyState"));
  return layer;
}

std::shared_ptr<AnimatorController> ReadController(const Json& root) {
  Object(root, "");
  auto controller = std::make_shared<AnimatorController>();
  controller->name = RequiredString(root, "name", "");
  // Parameters come before the layers because ReadTransitions looks them up in the controller
  // being built.
  if (const Json* params = Array(root, "parameters", "")) {
    for (size_t i = 0; i < params->size(); ++i) {
      const std::string at = At("parameters", i);
      const Json& pj = Object((*params)[i], at);
      AnimatorParameter p;
      p.name = RequiredString(pj, "name", at);
      // Conditions find a parameter by name, so a second one of the same name would be ambiguous.
      if (controller->FindParameter(p.name))
        throw LoadError(at + ": a second parameter named '" + p.name + "'");
      p.type = Choice(pj, "type", AnimatorParameterType::Float, kParameterTypes, at);
      // Reads "default" only in the form that fits the type, so a float parameter with default
      // true is an error. A trigger has no default, and one in the file is ignored.
      switch (p.type) {
        case AnimatorParameterType::Float:
          p.defaultFloat = Number(pj, "default", 0, at);
          break;
        case AnimatorParameterType::Int:
          p.defaultInt = Int(pj, "default", 0, at);
          break;
        case AnimatorParameterType::Bool:
          p.defaultBool = Bool(pj, "default", false, at);
          break;
        case AnimatorParameterType::Trigger:
          break;
      }
      controller->parameters.push_back(std::move(p));
    }
  }
  if (const Json* layers = Array(root, "layers", "")) {
    // An empty list is an error, while leaving "layers" out selects the single-layer form below.
    if (layers->empty()) throw LoadError("layers: needs at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) {
      const std::string at = At("layers", i);
      controller->layers.push_back(ReadLayer(Object((*layers)[i], at), *controller, at, false));
    }
  } else {
    // In the short form "states", "defaultState" and "anyState" stand directly in the root. The
    // empty path keeps their error messages free of a prefix.
    controller->layers.push_back(ReadLayer(root, *controller, "", true));
  }
  return controller;
}

// ---- skeletons

std::shared_ptr<SkeletonData> ReadSkeleton(const Json& root) {
  Object(root, "");
  auto data = std::make_shared<SkeletonData>();
  data->name = RequiredString(root, "name", "");
  // Without the field the skeleton gets one skin named "default"; an empty array adds none.
  if (const Json* skins = Array(root, "skins", "")) {
    for (size_t i = 0; i < skins->size(); ++i) data->AddSkin(AsString((*skins)[i], At("skins", i)));
  } else {
    data->AddSkin("default");
  }
  const Json& animations = Required(root, "animations", "");
  if (!animations.is_array()) throw LoadError("animations: not an array");
  for (size_t i = 0; i < animations.size(); ++i) {
    const std::string at = At("animations", i);
    const Json& aj = Object(animations[i], at);
    SkeletonAnimationData a;
    a.name = RequiredString(aj, "name", at);
    a.duration = RequiredNumber(aj, "duration", at);
    // Zero is allowed; only a negative duration is refused.
    if (a.duration < 0) throw LoadError(At(at, "duration") + ": negative");
    if (const Json* events = Array(aj, "events", at)) {
      for (size_t e = 0; e < events->size(); ++e) {
        const std::string eat = At(At(at, "events"), e);
        const Json& ej = Object((*events)[e], eat);
        // Matched by position like the clip events, but in another order: name, time, int, float,
        // string.
        a.events.push_back({RequiredString(ej, "name", eat), RequiredNumber(ej, "time", eat),
                            Int(ej, "int", 0, eat), Number(ej, "float", 0, eat),
                            String(ej, "string", "", eat)});
      }
    }
    data->AddAnimation(std::move(a));
  }
  data->defaultMix = Number(root, "defaultMix", 0, "");
  // Read after the animations because both ends of a mix must name one that exists. A misspelled
  // name then fails the load instead of leaving a mix that is never used.
  if (const Json* mixes = Array(root, "mixes", "")) {
    for (size_t i = 0; i < mixes->size(); ++i) {
      const std::string at = At("mixes", i);
      const Json& mj = Object((*mixes)[i], at);
      const std::string from = RequiredString(mj, "from", at);
      const std::string to = RequiredString(mj, "to", at);
      if (!data->FindAnimation(from)) throw LoadError(At(at, "from") + ": no animation named '" + from + "'");
      if (!data->FindAnimation(to)) throw LoadError(At(at, "to") + ": no animation named '" + to + "'");
      data->SetMix(from, to, RequiredNumber(mj, "duration", at));
    }
  }
  return data;
}

// Runs the reader inside the try block, so that syntax errors and format errors end the same way.
// The return type is whatever the reader returns, which must be constructible from null.
// Exceptions of other types, such as running out of memory, pass through to the caller.
template <typename Reader>
auto Parse(std::string_view text, std::string_view source, const char* kind, Reader read)
    -> decltype(read(Json{})) {
  try {
    return read(Json::parse(text.begin(), text.end()));
  } catch (const LoadError& e) {
    Fail(kind, source, e.what());
  } catch (const Json::exception& e) {
    // Covers text that is not valid JSON as well as errors the library raises while values are
    // read.
    Fail(kind, source, e.what());
  }
  return nullptr;
}

}  // namespace

// The source is used only to name the origin in the logged error; nothing is opened here. A null
// result means the error has already been logged. The two functions below behave the same way.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source) {
  return Parse(text, source, "animation clip", ReadClip);
}

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text, std::string_view source) {
  return Parse(text, source, "animator controller", ReadController);
}

std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view text, std::string_view source) {
  return Parse(text, source, "skeleton data", ReadSkeleton);
}

}  // namespace engine::anim
