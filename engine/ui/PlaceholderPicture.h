#pragma once
// The picture that stands in for art not made yet: a block of one colour with its name written across
// the middle, rasterised on the CPU with the glyphs every Text uses, so that it is an ordinary texture
// to whatever draws, samples or hit-tests it.
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/PlaceholderShape.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

// `width` x `height` pixels of `fill` with `name` written in NameColorOn(fill), as large as fits (at
// most a quarter of the height, nine tenths of the width); a picture too small for legible glyphs
// stays plain. Sides are taken as given: the caller bounds them.
// With a shape other than the whole box, the shape is drawn antialiased in `fill` on a clear ground
// (only its stroke with an outline, the name then written in the stroke's colour) and the name goes
// where the shape is widest; a side beyond a texture's largest keeps the plain fill.
std::shared_ptr<Texture2D> MakePlaceholderPicture(int width, int height, Color32 fill,
                                                  const std::string& name,
                                                  const PlaceholderShapeStyle& shape = {});

// Black on light colours, white on dark ones.
Color32 NameColorOn(Color32 fill);

// A picture's name on one line as large as fits a box, at most a quarter of its height and nine tenths
// of its width, centred. The placeholder picture and the stand-in drawn for a picture without pixels
// both place their name so, and look alike.
struct PlaceholderNameFit {
  static constexpr int kReferencePixels = 24;
  TextLayout layout;   // at kReferencePixels, unwrapped, without rich text
  float scale = 0.0f;  // the size that fits, as a multiple of kReferencePixels
  Vec2 origin{0.0f};   // top-left of the line's box drawn at `scale`, in the box's coordinates (y up)
};
// Nothing when there is no name, the box is empty or the name lays out to nothing.
std::optional<PlaceholderNameFit> FitPlaceholderName(const std::string& name, const Rect& box);

// Top-left (y up) of the first line of `layout`, drawn `scale` times the size it was laid out at,
// centred in `box`; its baseline is the line's ascent times `scale` lower.
Vec2 CentredLineOrigin(const TextLayout& layout, float scale, const Rect& box);

}  // namespace engine::ui
