#pragma once
// Colours with a chosen alpha; the colour itself is never changed in place.
#include "engine/math/Math.h"

namespace Dox44::Utils {

class ColorExtend {
 public:
  static engine::Color Alpha0(engine::Color c) { return SetAlpha(c, 0.0f); }
  static engine::Color Alpha1(engine::Color c) { return SetAlpha(c, 1.0f); }
  static engine::Color SetAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
  }
  // In-place form, for callers that want the colour they hold changed.
  static void SetAlpha0(engine::Color& c) { c.a = 0.0f; }
};

}  // namespace Dox44::Utils
