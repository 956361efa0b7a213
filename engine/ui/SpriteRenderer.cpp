/*
 * Turns sprites into quads in the local space of their transform and tests points against a mask
 * sprite. Both components start from QuadFor, which places a rectangle so that the pivot falls on
 * the local origin, so drawing, bounds and mask tests agree on where the sprite lies. PopulateMesh
 * first tries the single quad of AsPlainQuad and builds sliced or tiled geometry only when that is
 * refused.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

namespace {
// Without a sprite the pivot is the centre. A pivot x of 0.25 with a width of 4 gives x from -1 to
// 3.
Rect QuadFor(const Sprite* s, Vec2 size) {
  const Vec2 pivot = s ? s->pivot : Vec2(0.5f);
  return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}
Bounds WorldBounds(const Transform& t, const Rect& r) {
  const Mat4 m = t.localToWorldMatrix();
  Vec3 lo(1e30f), hi(-1e30f);
  // Once rotated, any of the four corners can be the extreme one, so all of them are transformed.
  for (Vec2 c : {r.min(), Vec2(r.xMin(), r.yMax()), r.max(), Vec2(r.xMax(), r.yMin())}) {
    const Vec3 w(m * Vec4(c, 0.0f, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}
}  // namespace

Vec2 SpriteRenderer::size() const {
  if (drawMode == SpriteDrawMode::Simple) return sprite ? sprite->worldSize() : Vec2(0);
  return size_;
}

// Keeps the width positive when mirroring: x = -1 with width 4 becomes 1 - 4 = -3, so the span
// -1..3 turns into -3..1.
Rect SpriteRenderer::LocalRect() const {
  Rect r = QuadFor(sprite.get(), size());
  if (flipX) r.x = -r.x - r.width;
  if (flipY) r.y = -r.y - r.height;
  return r;
}

// On false `quad` is left untouched. A flipped quad has min beyond max while its uv stays as it
// was, and that is what mirrors the picture.
bool SpriteRenderer::AsPlainQuad(PlainQuad& quad) const {
  if (!sprite || drawMode == SpriteDrawMode::Sliced || drawMode == SpriteDrawMode::Tiled) return false;
  const Rect r = QuadFor(sprite.get(), size());
  const Rect uv = sprite->uvRect();
  quad = PlainQuad{r.min(), r.max(), uv.min(), uv.max(), ToColor32(color)};
  // Mirrored corner by corner, as the vertices of a stream are.
  if (flipX) quad.min.x = -quad.min.x, quad.max.x = -quad.max.x;
  if (flipY) quad.min.y = -quad.min.y, quad.max.y = -quad.max.y;
  return true;
}

void SpriteRenderer::PopulateMesh(std::vector<UIVertex>& stream) const {
  if (PlainQuad quad; AsPlainQuad(quad)) {
    AddQuad(stream, quad);
    return;
  }
  if (!sprite) return;
  // The stream may already hold other vertices; only those added from here on are mirrored.
  const size_t first = stream.size();
  const Rect r = QuadFor(sprite.get(), size());
  const Rect uv = sprite->uvRect();
  const Color32 c = ToColor32(color);
  // Border and tile size are in pixels but the rect is in units. The lower limit avoids a division
  // by zero.
  const float unitsPerPixel = 1.0f / std::max(1e-4f, sprite->pixelsPerUnit);
  if (drawMode == SpriteDrawMode::Sliced)
    AddSliced(stream, r, sprite->border * unitsPerPixel, uv, sprite->uvBorder(), c);
  else
    AddTiled(stream, r, sprite->rect.size() * unitsPerPixel, uv, c);
  for (size_t i = first; i < stream.size(); ++i) {
    if (flipX) stream[i].position.x = -stream[i].position.x;
    if (flipY) stream[i].position.y = -stream[i].position.y;
  }
}

Bounds SpriteRenderer::bounds() const {
  // A sliced or tiled renderer without a sprite still reports the box of its own size_.
  if (!sprite && drawMode == SpriteDrawMode::Simple) return {transform().position(), Vec3(0)};
  return WorldBounds(transform(), LocalRect());
}

Bounds SpriteMask::bounds() const {
  if (!sprite) return {transform().position(), Vec3(0)};
  return WorldBounds(transform(), QuadFor(sprite.get(), sprite->worldSize()));
}

bool SpriteMask::Contains(const Vec3& world) const {
  if (!sprite) return false;
  const Vec3 local = transform().InverseTransformPoint(world);
  const Rect r = QuadFor(sprite.get(), sprite->worldSize());
  // Local z is dropped, so a point in front of or behind the mask plane counts as well.
  if (!r.Contains(Vec2(local))) return false;
  const Vec2 f((local.x - r.x) / r.width, (local.y - r.y) / r.height);
  return sprite->AlphaAt(f) >= alphaCutoff;
}

ENGINE_REGISTER_TYPE(SpriteRenderer, "SpriteRenderer") {
  t.Base<Renderer>();
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("drawMode", &SpriteRenderer::drawMode);
  t.Field("maskInteraction", &SpriteRenderer::maskInteraction);
  // Writes go to size_, but reads in simple mode give the sprite's own size.
  t.FieldAccessor("size", [](SpriteRenderer& s, Vec2 v) { s.SetSize(v); },
                  [](const SpriteRenderer& s) { return s.size(); });
}

ENGINE_REGISTER_TYPE(SpriteMask, "SpriteMask") {
  t.Base<Renderer>();
  t.Field("sprite", &SpriteMask::sprite);
  t.Field("alphaCutoff", &SpriteMask::alphaCutoff);
  t.Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive);
  t.Field("frontSortingOrder", &SpriteMask::frontSortingOrder);
  t.Field("backSortingOrder", &SpriteMask::backSortingOrder);
}

}  // namespace engine::ui
