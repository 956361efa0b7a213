#pragma once
// The picture that stands in for art not made yet: a block of one colour with its name written across
// the middle, rasterised on the CPU with the glyphs every Text uses, so that it is an ordinary texture
// to whatever draws, samples or hit-tests it.
#include <memory>
#include <string>

#include "engine/ui/Texture2D.h"

namespace engine::ui {

// `width` x `height` pixels of `fill` with `name` written in NameColorOn(fill), as large as fits (at
// most a quarter of the height, nine tenths of the width); a picture too small for legible glyphs
// stays plain. Sides are taken as given: the caller bounds them.
std::shared_ptr<Texture2D> MakePlaceholderPicture(int width, int height, Color32 fill,
                                                  const std::string& name);

// Black on light colours, white on dark ones.
Color32 NameColorOn(Color32 fill);

}  // namespace engine::ui
