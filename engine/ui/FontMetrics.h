#pragma once
// What text layout asks of a font: advances per code point and the vertical metrics of a line.
#include <string_view>
#include <vector>

namespace engine::ui {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;

  // One horizontal advance per code point of `text`, at `fontSize` pixels per em. Code points that
  // a shaper merges into one cluster give the cluster's advance to its first code point and 0 to the rest.
  // Bold and italic do not change advances.
  virtual std::vector<float> Advances(std::u32string_view text, float fontSize) const = 0;
  // Distance from one baseline to the next at line spacing 1.
  virtual float LineHeight(float fontSize) const = 0;
  // Distance from the top of a line to its baseline.
  virtual float Ascent(float fontSize) const = 0;
};

// Deterministic metric for tests and for machines without the CJK font:
//   wide characters (IsWide: CJK, full-width forms, curly quotes, …, —) advance fontSize,
//   line feeds advance 0, every other character advances 0.5 * fontSize,
//   line height is 1.2 * fontSize and the ascent 0.96 * fontSize (four fifths of the line).
class FallbackFontMetrics final : public FontMetrics {
 public:
  static constexpr float kWideAdvance = 1.0f;
  static constexpr float kNarrowAdvance = 0.5f;
  static constexpr float kLineHeight = 1.2f;
  static constexpr float kAscent = 0.96f;

  std::vector<float> Advances(std::u32string_view text, float fontSize) const override;
  float LineHeight(float fontSize) const override { return kLineHeight * fontSize; }
  float Ascent(float fontSize) const override { return kAscent * fontSize; }
};

}  // namespace engine::ui
