#pragma once
// Helpers that fill a vertex stream: plain, sliced, tiled and filled (bar or radial) quads. Positions
// are in the caller's local space (y up); UVs are texture coordinates (0, 0 bottom-left). Every shape is
// emitted as six-vertex quads (a triangle is a quad whose two bottom corners coincide), so that mesh
// modifiers can keep treating the stream as quads.
#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Color32 ToColor32(const Color& c);
Color ToColor(Color32 c);

// Corners in the order top-left, top-right, bottom-right, bottom-left.
void AddQuad(std::vector<UIVertex>& stream, const std::array<Vec2, 4>& positions, const std::array<Vec2, 4>& uvs,
             Color32 color);
void AddQuad(std::vector<UIVertex>& stream, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color);
void AddQuad(std::vector<UIVertex>& stream, const PlainQuad& quad);
void AddTriangle(std::vector<UIVertex>& stream, const std::array<Vec2, 3>& positions, const std::array<Vec2, 3>& uvs,
                 Color32 color);

// Nine-slice: `border` (left, bottom, right, top) in local units, `uvBorder` the same edges in UV units
// inside `uv`. Borders that do not fit the rect shrink in proportion, so the corners keep their shape.
void AddSliced(std::vector<UIVertex>& stream, const Rect& rect, Vec4 border, const Rect& uv, Vec4 uvBorder,
               Color32 color, bool fillCenter = true);

// Repeats a tile of `tileSize` local units from the rect's bottom-left corner; the last row and column
// are cut (with their UVs). At most `maxTiles` tiles: a tiny tile on a big rect gets a larger tile.
void AddTiled(std::vector<UIVertex>& stream, const Rect& rect, Vec2 tileSize, const Rect& uv, Color32 color,
              int maxTiles = 4096);

// Tiling with nine-slice borders: the corners stay at the rect's corners at their size, the edges repeat
// along their length only, and the centre (skipped without `fillCenter`) repeats both ways, each with a
// tile of the sprite's inner size. `spriteSize` is the whole sprite in local units; `border` and
// `uvBorder` as for AddSliced. Borders that do not fit the rect shrink in proportion.
void AddTiledSliced(std::vector<UIVertex>& stream, const Rect& rect, Vec2 spriteSize, Vec4 border, const Rect& uv,
                    Vec4 uvBorder, Color32 color, bool fillCenter = true, int maxTiles = 4096);

enum class FillShape { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// The part of `rect` shown at `amount` (0..1) of a fill. Horizontal: origin 0 left, 1 right; vertical:
// 0 bottom, 1 top. Radial90 pivots on a corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right),
// Radial180 on an edge's middle (0 bottom, 1 left, 2 top, 3 right), Radial360 on the centre and starts
// from an edge (0 bottom, 1 right, 2 top, 3 left). Clockwise sweeps like a clock hand.
void AddFilled(std::vector<UIVertex>& stream, const Rect& rect, const Rect& uv, FillShape shape, int origin,
               bool clockwise, float amount, Color32 color);

}  // namespace engine::ui
