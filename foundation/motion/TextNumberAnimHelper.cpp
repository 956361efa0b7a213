/*
 * Routines that write intermediate values into a text widget, wait a fixed step between them, and
 * finish with the exact end value and the completion call. Counting only goes upwards: an end
 * below the start is shown at once.
 */
#include "foundation/motion/TextNumberAnimHelper.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "foundation/runtime/Yielders.h"

namespace Dox44::Utils {

namespace {

// One second gives 20 steps; a duration well under half a step gives 0, which both callers handle
// apart.
int StepCount(float duration) { return static_cast<int>(std::nearbyint(duration / TextNumberAnimHelper::kStepTime)); }

// "0.00": two decimals, a midpoint rounded away from zero.
std::string TwoDecimals(float v) { return engine::FixedDecimals(static_cast<double>(v), 2); }

void Show(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->text = value;
}

}  // namespace

std::string TextNumberAnimHelper::FloatText(float value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e7f) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.0f", static_cast<double>(value));
    return buf;
  }
  char buf[32];
  // Seven significant digits: 2.5 stays "2.5", while 12345678 becomes "1.234568e+07".
  std::snprintf(buf, sizeof(buf), "%.7g", static_cast<double>(value));
  return buf;
}

engine::Routine TextNumberAnimHelper::PlayNumberChangeAnim(engine::ui::Text* target, int current, int endValue,
                                                           float duration, std::function<void()> onCompleted) {
  // Held as a reference because the widget may vanish during a wait; counting and the completion
  // call then go on without it.
  const engine::Ref<engine::ui::Text> text = target;
  const int steps = StepCount(duration);
  int stepValue = steps == 0 ? 0 : (endValue - current) / steps;
  // Integer division can give 0, which would loop forever. From 0 to 10 in one second, 10 / 20 is
  // 0, so it counts by 1 and ends after half a second.
  if (stepValue == 0) stepValue = 1;
  if (endValue >= current) {
    for (int offset = 0; current + offset < endValue; offset += stepValue) {
      Show(text, FloatText(static_cast<float>(current + offset)));
      co_await Yielders::Get(kStepTime);
    }
  }
  Show(text, std::to_string(endValue));
  if (onCompleted) onCompleted();
}

engine::Routine TextNumberAnimHelper::PlayNumberChangeAnim(engine::ui::Text* target, float current, float endValue,
                                                           float duration, std::function<void()> onCompleted) {
  const engine::Ref<engine::ui::Text> text = target;
  const int steps = StepCount(duration);
  const float stepValue =
      steps == 0 ? std::numeric_limits<float>::infinity() : (endValue - current) / static_cast<float>(steps);
  if (endValue >= current) {
    for (float offset = 0; current + offset < endValue; offset += stepValue) {
      Show(text, TwoDecimals(current + offset));
      co_await Yielders::Get(kStepTime);
    }
  }
  Show(text, TwoDecimals(endValue));
  if (onCompleted) onCompleted();
}

}  // namespace Dox44::Utils
