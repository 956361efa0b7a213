#pragma once
// Routines that count a number up in a text widget, one step every 0.05 s of scaled time.
#include <functional>

#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
}

namespace Dox44::Utils {

class TextNumberAnimHelper {
 public:
  static constexpr float kStepTime = 0.05f;
  static engine::Routine PlayNumberChangeAnim(engine::ui::Text* target, int current, int endValue, float duration,
                                              std::function<void()> onCompleted = nullptr);
  static engine::Routine PlayNumberChangeAnim(engine::ui::Text* target, float current, float endValue,
                                              float duration, std::function<void()> onCompleted = nullptr);
  // A float's default text: plain digits for whole values of at most seven digits.
  static std::string FloatText(float value);
};

}  // namespace Dox44::Utils
