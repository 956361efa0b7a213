#pragma once
// A sprite: a rectangle of a texture with a pivot and nine-slice borders. A ".png" address loads as
// a sprite over the whole image; an optional side file "<address>.sprite" (JSON) sets
//   {"rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [left, bottom, right, top], "pixelsPerUnit": 100}
// with pixels counted from the bottom-left of the image and the pivot as a fraction of the rect.
// Where the picture file does not exist yet, the side file alone stands for it when it also gives
//   {"size": [width, height], "color": "#RRGGBB"}
// (colour also "#RRGGBBAA" or 3 or 4 numbers from 0 to 1): the address loads as a picture of that many
// pixels in that colour with its name written on it, the other settings applied as usual. Optional
//   {"shape": "circle", "angle": 90, "outline": 6, "label": "circle"}
// draw it as a shape (PlaceholderShapeNamed; `angle` for a sector or an arc), only the shape's stroke,
// and another text than the name ("" for none); an unknown shape or a bad value fails the load. A lone side
// file with a size or a colour that is not usable, or without the other, is logged and the address
// fails to load; one with neither gives the missing-picture stand-in (a sprite without pixels).
#include <memory>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect rect;                  // pixels of the texture
  Vec2 pivot{0.5f, 0.5f};     // fraction of the rect
  Vec4 border{0, 0, 0, 0};    // left, bottom, right, top, in pixels
  float pixelsPerUnit = 100.0f;

  // Largest side of a placeholder picture made from a side file (a 4096 x 4096 picture is 64 MiB).
  static constexpr int kMaxPlaceholderSide = 4096;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  // Size in world units (pixels / pixelsPerUnit).
  Vec2 worldSize() const;
  // The sprite rect in texture coordinates (the whole 0..1 square without a texture).
  Rect uvRect() const;
  // The border (left, bottom, right, top) in texture coordinates.
  Vec4 uvBorder() const;
  // Alpha (0..1) under a point given as a fraction (0..1) of the sprite rect.
  float AlphaAt(Vec2 fraction) const;
  bool FreedWithLastUser() const override { return true; }
};

}  // namespace engine::ui
