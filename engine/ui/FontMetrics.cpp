/*
 * Measures each code point on its own, without a font: at size 20 a wide character gives 20, a
 * narrow one 10 and a line break 0.
 */
#include "engine/ui/FontMetrics.h"

#include "engine/ui/Unicode.h"

namespace engine::ui {

std::vector<float> FallbackFontMetrics::Advances(std::u32string_view text, float fontSize) const {
  std::vector<float> advances;
  advances.reserve(text.size());
  for (char32_t c : text) {
    if (c == U'\n' || c == U'\r')
      advances.push_back(0.0f);
    else
      advances.push_back((IsWide(c) ? kWideAdvance : kNarrowAdvance) * fontSize);
  }
  return advances;
}

}  // namespace engine::ui
