#pragma once
// A sprite in the world: one world unit per pixelsPerUnit pixels, around the sprite's pivot at the
// transform. `size` is the drawing size of sliced and tiled sprites; simple sprites draw at the
// sprite's own size.
#include <memory>

#include "engine/ui/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // Drawing size in local units.
  Vec2 size() const;
  void SetSize(Vec2 size) { size_ = size; }
  // World box of the drawn quad (rotation and scale included).
  Bounds bounds() const override;
  // The quad in local units (x, y of the lower-left corner), after flips.
  Rect LocalRect() const;

  // Simple: the sprite at its own size; sliced: nine-slice at `size` with the sprite's borders; tiled:
  // the sprite repeated over `size`. Flips mirror the quads around the transform's origin.
  void PopulateMesh(std::vector<UIVertex>& stream) const override;
  bool AsPlainQuad(PlainQuad& quad) const override;
  std::shared_ptr<Asset> mainTexture() const override { return sprite ? sprite->texture : nullptr; }

 private:
  Vec2 size_{1, 1};
};

// Shows or hides sprites whose maskInteraction asks for it, inside the mask sprite's shape.
class SpriteMask : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  int frontSortingOrder = 0;
  int backSortingOrder = 0;
  Bounds bounds() const override;
  // Whether a world point lies inside the mask (its sprite quad, alpha at least the cutoff).
  bool Contains(const Vec3& worldPoint) const;
};

}  // namespace engine::ui
