/*
 * Computes easing curves and converts between eases and their names. EaseEvaluate settles the end
 * points itself and hands just the times strictly between them to Evaluate, with time and period
 * scaled to fractions of the duration. Evaluate can therefore use formulas that miss the ends
 * slightly, such as InExpo, which tends to 1/1024 rather than 0. Both name lookups read one table,
 * and no state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine::tween {
namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kHalfPi = kPiF * 0.5f;
constexpr float kTwoPi = kPiF * 2.0f;

// Four parabolas of equal curvature that touch 1 where they meet. 7.5625 is 2.75 squared, so the
// first arc hits 1 at t = 1/2.75; the second has its low point of 0.75 at 1.5/2.75 and is back at
// 1 at 2/2.75, since 7.5625 * (0.5/2.75)^2 = 0.25.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The same curve given half a turn: time and value both run from the far end.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Phase shift and amplitude of the Elastic eases; an amplitude below 1 cannot reach the end value.
std::pair<float, float> ElasticShape(float amplitude, float period) {
  if (amplitude < 1.0f) return {1.0f, period / 4.0f};
  // The shift makes sin(shift * 2pi / period) equal 1/amplitude, so OutElastic starts at -1 + 1 =
  // 0. The default 1.70158 gives a shift of about a tenth of the period; amplitude 1 gives a
  // quarter, matching the branch above.
  return {amplitude, period / kTwoPi * std::asin(1.0f / amplitude)};
}

// t is normalised time strictly inside (0, 1); p is the period as a fraction of the duration.
float Evaluate(Ease ease, float t, float s, float p) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPiF * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // This and the later InOut power cases double t and play the In shape at half height up to
      // 1, then the Out shape: here 0.25 gives 0.125 and 0.75 gives 0.875.
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.0f;
      return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0f;
      return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      t -= 2.0f;
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.0f;
      return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc:
      return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
      t -= 1.0f;
      return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
      if (p <= 0.0f) p = 0.3f;
      auto [a, shift] = ElasticShape(s, p);
      t -= 1.0f;
      return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (p <= 0.0f) p = 0.3f;
      auto [a, shift] = ElasticShape(s, p);
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (p <= 0.0f) p = 0.3f * 1.5f;
      auto [a, shift] = ElasticShape(s, p);
      t = t * 2.0f - 1.0f;
      if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / p));
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack:
      // Negative while t < s / (s + 1), which is the pull back at the start: with s = 1.70158 it
      // lasts to about t = 0.63, and t = 0.5 gives about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
      t -= 1.0f;
      return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack:
      // With the default, s goes from 1.70158 to about 2.595, which keeps the overshoot near 10%
      // although each half is drawn at half height.
      s *= 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
      t -= 2.0f;
      return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  return t;
}

// Adding an enumerator needs a row here and a larger array size; without a row EaseName reports it
// as Linear and EaseFromName cannot find it.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
  // The duration decides first: a zero-length tween is at its end even at time 0, where a longer
  // one is still at 0.
  if (time <= 0.0f || duration <= 0.0f) return duration <= 0.0f ? 1.0f : 0.0f;
  if (time >= duration) return 1.0f;
  return Evaluate(ease, time / duration, overshootOrAmplitude, period / duration);
}

std::string_view EaseName(Ease ease) {
  for (const auto& [value, name] : kNames)
    if (value == ease) return name;
  return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace engine::tween
