/*
 * Reads a scalable font through FreeType and measures text by shaping it with HarfBuzz. Metrics
 * are kept in font units and turned into pixels only on request, by multiplying with fontSize /
 * unitsPerEm. For the default metric, a path is searched for, the face at that path is loaded, and
 * FallbackFontMetrics takes over if either step yields nothing. One process-wide flag keeps the
 * missing-font warning from repeating.
 */
#include "engine/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

// Debian's font packages; the first one present wins.
constexpr const char* kCjkFontCandidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};

std::atomic<bool> gMissingFontWarned{false};

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  float unitsPerEm = 1000.0f;
  float height = 1200.0f;
  float ascender = 960.0f;
  std::string family;
  std::string path;

  // Order matters: the HarfBuzz font holds a reference to the FreeType face, and FT_Done_FreeType
  // destroys faces that are still open, so the library goes last. The null checks let Load return
  // early with a partly filled Impl.
  ~Impl() {
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, int faceIndex) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  if (FT_Init_FreeType(&impl->library) != 0) {
    Log::Error("FontFace: FreeType did not start");
    return nullptr;
  }
  if (FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face) != 0) {
    Log::Error("FontFace: cannot read font '" + path + "' face " + std::to_string(faceIndex));
    return nullptr;
  }
  // Advances and the line metrics divide by units per em, so a face that reports zero must be
  // refused here.
  if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
    Log::Error("FontFace: font '" + path + "' has no scalable outlines");
    return nullptr;
  }
  impl->unitsPerEm = static_cast<float>(impl->face->units_per_EM);
  impl->height = static_cast<float>(impl->face->height);
  impl->ascender = static_cast<float>(impl->face->ascender);
  // Some faces give no usable line height; 1.2 em stands in, so an em of 1000 units gets a height
  // of 1200.
  if (impl->height <= 0) impl->height = impl->unitsPerEm * FallbackFontMetrics::kLineHeight;
  if (impl->face->family_name) impl->family = impl->face->family_name;

  // HarfBuzz reads the tables through the FreeType face but uses its own OpenType metrics; the font's
  // scale stays at units per em, so positions come back in font units.
  hb_face_t* hbFace = hb_ft_face_create_referenced(impl->face);
  // The HarfBuzz font takes its own reference to hbFace, so the local one is released straight
  // away.
  impl->font = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  if (!impl->font) {
    Log::Error("FontFace: HarfBuzz cannot open font '" + path + "'");
    return nullptr;
  }
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

std::optional<std::string> FontFace::FindCjkFontPath() {
  // A variable that names no regular file is passed over silently and the search goes on with the
  // candidates.
  if (const char* chosen = std::getenv("ORVO_CJK_FONT"); chosen && IsFile(chosen)) return std::string(chosen);
  for (const char* candidate : kCjkFontCandidates) {
    if (IsFile(candidate)) return std::string(candidate);
  }
  return std::nullopt;
}

std::unique_ptr<FontFace> FontFace::LoadCjkFont(const std::optional<std::string>& path) {
  // A path that fails to load has already logged an error in Load, on every attempt; only the
  // warning below is limited to one.
  if (path) {
    if (auto face = Load(*path)) return face;
  }
  // exchange sets the flag and returns its old value in one step, so of several threads arriving
  // together just one logs.
  if (!gMissingFontWarned.exchange(true)) {
    Log::Warning(std::string(path ? "the CJK font '" + *path + "' cannot be read" : "no CJK font found") +
                 "; text uses the fallback metric (install the Debian package " + kCjkFontPackage +
                 " with scripts/install-deps.sh, or name a font file in ORVO_CJK_FONT)");
  }
  return nullptr;
}

void FontFace::ResetMissingFontWarning() { gMissingFontWarned = false; }

std::unique_ptr<FontMetrics> FontFace::CreateDefaultMetrics() {
  if (auto face = LoadCjkFont(FindCjkFontPath())) return face;
  return std::make_unique<FallbackFontMetrics>();
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

const std::string& FontFace::familyName() const { return impl_->family; }
const std::string& FontFace::path() const { return impl_->path; }

bool FontFace::HasGlyph(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's "missing character" box, so it counts as not having the glyph.
  return hb_font_get_nominal_glyph(impl_->font, codePoint, &glyph) && glyph != 0;
}

std::vector<float> FontFace::Advances(std::u32string_view text, float fontSize) const {
  // Starts at zero, so code points that end up inside an earlier one's cluster keep an advance of
  // 0.
  std::vector<float> advances(text.size(), 0.0f);
  if (text.empty()) return advances;
  hb_buffer_t* buffer = hb_buffer_create();
  // One cluster per code point where the font allows it, so that caret positions fall between characters.
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  // add_utf32 numbers clusters by code point index, which is what lets the loop below use the
  // cluster as an index into advances.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                      0, static_cast<int>(text.size()));
  // hb_shape needs a direction; it is guessed from the content, once for the whole text.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(impl_->font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // With 2048 units per em and fontSize 20, a glyph 1024 units wide advances 1024 * 20 / 2048 = 10
  // pixels.
  const float scale = fontSize / impl_->unitsPerEm;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned cluster = infos[i].cluster;
    // Added rather than assigned, because several glyphs, such as a base and its mark, can share
    // one cluster.
    if (cluster < advances.size()) advances[cluster] += static_cast<float>(positions[i].x_advance) * scale;
  }
  hb_buffer_destroy(buffer);
  for (size_t i = 0; i < text.size(); ++i) {
    // A font may map line breaks to a glyph with width; they are forced to 0, as in the fallback
    // metric.
    if (text[i] == U'\n' || text[i] == U'\r') advances[i] = 0.0f;
  }
  return advances;
}

float FontFace::LineHeight(float fontSize) const { return impl_->height / impl_->unitsPerEm * fontSize; }
float FontFace::Ascent(float fontSize) const { return impl_->ascender / impl_->unitsPerEm * fontSize; }

}  // namespace engine::ui
