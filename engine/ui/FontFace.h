#pragma once
// A TrueType/OpenType face read by FreeType and shaped by HarfBuzz, used as the metric of real text.
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/FontMetrics.h"

namespace engine::ui {

class FontFace final : public FontMetrics {
 public:
  // Loads face `faceIndex` of a .ttf/.otf/.ttc file; logs and returns null when it cannot be read.
  static std::unique_ptr<FontFace> Load(const std::string& path, int faceIndex = 0);
  // The Debian package of the CJK font; scripts/install-deps.sh installs it.
  static constexpr const char* kCjkFontPackage = "fonts-wqy-microhei";
  // The CJK font of this machine: $ORVO_CJK_FONT when it names a file, else the first installed file of
  // the known locations (WenQuanYi Micro Hei first). Looked up on every call; the font is not shipped with
  // the game but comes from the system package above.
  static std::optional<std::string> FindCjkFontPath();
  // The face of `path` when it names a font that loads; otherwise null, after a warning that says how to
  // get the font. The warning is given once per process; later misses stay quiet.
  static std::unique_ptr<FontFace> LoadCjkFont(const std::optional<std::string>& path);
  static void ResetMissingFontWarning();  // tests
  // The CJK face when one is installed and loads, otherwise the deterministic fallback metric.
  static std::unique_ptr<FontMetrics> CreateDefaultMetrics();

  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& familyName() const;
  const std::string& path() const;
  bool HasGlyph(char32_t codePoint) const;

  // Shapes the whole text with HarfBuzz; advances are scaled linearly from font units (no hinting), so
  // layout does not depend on the pixel size it is drawn at.
  std::vector<float> Advances(std::u32string_view text, float fontSize) const override;
  float LineHeight(float fontSize) const override;
  float Ascent(float fontSize) const override;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
