#pragma once
// Easing curves: the classic Robert Penner set plus custom curves given as functions of normalised time.
#include <functional>
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Overshoot of the Back eases (and amplitude of the Elastic eases) unless a tween says otherwise.
inline constexpr float kDefaultOvershoot = 1.70158f;

// A custom ease maps normalised time [0, 1] to an eased fraction (usually 0 at 0 and 1 at 1).
using EaseFunction = std::function<float(float)>;

// Eased fraction for `time` out of `duration`. Time at or before 0 gives exactly 0, at or after the
// duration exactly 1, so that tweens land on their end values. `period` 0 means the Elastic default
// (0.3 of the duration).
float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = 0.0f);

// Names as content files write them ("OutQuad"); case-sensitive.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine::tween
