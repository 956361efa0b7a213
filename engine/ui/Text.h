#pragma once
// A text block laid out by TextLayout inside a rect transform. Every Text shares one font metric: the
// deterministic fallback unless the app switches to the installed CJK font (tests leave the fallback).
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;

  // The shared font metric.
  static const FontMetrics& metrics();
  // Switches every Text to the installed CJK font; false (and the fallback metric, with one warning per
  // process) when none loads.
  static bool UseInstalledFont();
  // The same with the font file at `path`.
  static bool UseFontFile(const std::optional<std::string>& path);
  static void UseFallbackMetrics();
  static void SetMetrics(std::shared_ptr<const FontMetrics> metrics);

  // Layout for the current rect width (cached until an input changes).
  const TextLayout& layout() const;
  float preferredWidth() const override;
  float preferredHeight() const override;
  // Lines that fit the rect height (all of them when vertical overflow is on; at least one).
  int visibleLineCount() const;
  // Top-left corner of a line in the rect transform's local space (y up), after alignment.
  Vec2 LineOrigin(int line) const;
  // Caret index nearest a local point.
  int CaretIndexAtLocal(Vec2 local) const;
  // The first glyph atlas page; glyphs on later pages name theirs in uv1.w.
  std::shared_ptr<Asset> mainTexture() const override;

 protected:
  // One quad per visible glyph (blanks skipped) on the lines that fit, in the glyph's run colour or
  // the text colour, at its run's size and style, standing on its line's baseline. uv0 holds the glyph's
  // atlas coordinates and uv1 (code point, pixel size, style, atlas page).
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  TextLayoutSettings Settings(float width) const;
  mutable TextLayout layout_;
  mutable bool hasLayout_ = false;
  mutable std::string cachedText_;
  mutable float cachedWidth_ = -1;
  mutable int cachedSize_ = 0;
  mutable float cachedSpacing_ = 0;
  mutable int cachedFlags_ = 0;
  mutable uint64_t cachedMetrics_ = 0;
};

}  // namespace engine::ui
