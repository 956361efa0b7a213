#pragma once
// Curve and gradient fields for the type catalogue, so that templates and scenes can set them:
//   curve:    {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, [1, 2], ...],
//              "preWrap": "Clamp"|"Loop"|"PingPong", "postWrap": ...}   (or just the key list)
//   gradient: {"colorKeys": [{"color": "#RRGGBB" or [r, g, b, a], "time": 0}, ...],
//              "alphaKeys": [{"alpha": 1, "time": 0}, ...], "mode": "Blend"|"Fixed"}
// Missing tangents are flat; every number must be finite.
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

namespace detail {
void ReadCurveField(anim::AnimationCurve& out, const Json& j, LoadContext& ctx);
void ReadGradientField(anim::Gradient& out, const Json& j, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<anim::AnimationCurve> {
  static constexpr bool supported = true;
  static void Read(anim::AnimationCurve& out, const Json& j, LoadContext& ctx) { detail::ReadCurveField(out, j, ctx); }
  static void Copy(anim::AnimationCurve& dst, const anim::AnimationCurve& src, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<anim::Gradient> {
  static constexpr bool supported = true;
  static void Read(anim::Gradient& out, const Json& j, LoadContext& ctx) { detail::ReadGradientField(out, j, ctx); }
  static void Copy(anim::Gradient& dst, const anim::Gradient& src, CloneContext&) { dst = src; }
};

}  // namespace engine
