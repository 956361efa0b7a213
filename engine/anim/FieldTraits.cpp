/*
 * Turns JSON values into curves and gradients for the type catalogue's field readers. Both readers
 * walk their key lists through small helpers that treat a missing member as a default and a
 * malformed one as a failure reported through LoadContext. Fail throws, so each reader builds a
 * local result and assigns the output last, which leaves the target unchanged when loading fails.
 */
#include "engine/anim/FieldTraits.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail {
namespace {

float Finite(const Json& j, const char* what, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string("expected a number for ") + what);
  const double d = j.get<double>();
  // The limit sits just under the largest float, about 3.4e38, so the narrowing below cannot
  // overflow: 1e39 is a finite double but is refused.
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38) ctx.Fail(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

float Member(const Json& object, const char* name, float fallback, LoadContext& ctx) {
  auto it = object.find(name);
  return it == object.end() ? fallback : Finite(*it, name, ctx);
}

// Matching is exact, including case. A value that is not a string, or matches no entry, ends in a
// failure that lists the accepted names, such as: mode must be one of "Blend", "Fixed".
template <class E, size_t N>
E Choice(const Json& object, const char* name, E fallback, const std::pair<const char*, E> (&choices)[N],
         LoadContext& ctx) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (it->is_string())
    for (const auto& [text, value] : choices)
      if (*it == text) return value;
  std::string names;
  for (const auto& [text, value] : choices) names += std::string(names.empty() ? "" : ", ") + "\"" + text + "\"";
  ctx.Fail(std::string(name) + " must be one of " + names);
  return fallback;  // not reached: Fail throws
}

constexpr std::pair<const char*, anim::CurveWrapMode> kWrapModes[] = {
    {"Clamp", anim::CurveWrapMode::Clamp}, {"Loop", anim::CurveWrapMode::Loop}, {"PingPong", anim::CurveWrapMode::PingPong}};
constexpr std::pair<const char*, anim::GradientMode> kGradientModes[] = {{"Blend", anim::GradientMode::Blend},
                                                                        {"Fixed", anim::GradientMode::Fixed}};

const Json& List(const Json& object, const char* name, LoadContext& ctx) {
  // Static because the function returns a reference, which has to outlive the call when the member
  // is missing.
  static const Json kEmpty = Json::array();
  auto it = object.find(name);
  if (it == object.end()) return kEmpty;
  if (!it->is_array()) ctx.Fail(std::string(name) + " must be a list");
  return *it;
}

}  // namespace

void ReadCurveField(anim::AnimationCurve& out, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) ctx.Fail("expected a curve: a list of keys or {\"keys\": [...]}");
  const Json& keys = j.is_array() ? j : List(j, "keys", ctx);
  std::vector<anim::Keyframe> frames;
  for (const Json& k : keys) {
    anim::Keyframe f;
    if (k.is_array()) {
      // Tangents come as a pair or not at all, so a key of three numbers is refused.
      if (k.size() != 2 && k.size() != 4) ctx.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
      f.time = Finite(k[0], "time", ctx);
      f.value = Finite(k[1], "value", ctx);
      if (k.size() == 4) {
        f.inTangent = Finite(k[2], "inTangent", ctx);
        f.outTangent = Finite(k[3], "outTangent", ctx);
      }
    } else if (k.is_object()) {
      f.time = Member(k, "time", 0, ctx);
      f.value = Member(k, "value", 0, ctx);
      f.inTangent = Member(k, "inTangent", 0, ctx);
      f.outTangent = Member(k, "outTangent", 0, ctx);
    } else {
      ctx.Fail("a curve key is a list or an object");
    }
    frames.push_back(f);
  }
  anim::AnimationCurve curve(std::move(frames));
  // The bare list form has nowhere to name wrap modes, so the curve keeps those it was constructed
  // with.
  if (j.is_object()) {
    curve.preWrapMode = Choice(j, "preWrap", anim::CurveWrapMode::Clamp, kWrapModes, ctx);
    curve.postWrapMode = Choice(j, "postWrap", anim::CurveWrapMode::Clamp, kWrapModes, ctx);
  }
  out = std::move(curve);
}

void ReadGradientField(anim::Gradient& out, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}");
  std::vector<anim::GradientColorKey> colors;
  // Keys may stand in any order, since the Gradient constructor sorts them; a missing list leaves
  // the gradient white.
  for (const Json& k : List(j, "colorKeys", ctx)) {
    if (!k.is_object() || !k.contains("color")) ctx.Fail("a colour key is {\"color\": ..., \"time\": t}");
    anim::GradientColorKey key;
    FieldTraits<Color>::Read(key.color, k["color"], ctx);
    key.time = Member(k, "time", 0, ctx);
    colors.push_back(key);
  }
  std::vector<anim::GradientAlphaKey> alphas;
  for (const Json& k : List(j, "alphaKeys", ctx)) {
    if (!k.is_object()) ctx.Fail("an alpha key is {\"alpha\": a, \"time\": t}");
    // An empty object is a valid key: fully opaque at time 0.
    alphas.push_back({Member(k, "alpha", 1, ctx), Member(k, "time", 0, ctx)});
  }
  anim::Gradient gradient(std::move(colors), std::move(alphas), Choice(j, "mode", anim::GradientMode::Blend, kGradientModes, ctx));
  out = std::move(gradient);
}

}  // namespace engine::detail
