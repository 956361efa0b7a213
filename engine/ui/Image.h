#pragma once
// A sprite drawn in a rect transform. Hits can be shaped by a custom test (a function of the local
// point) or by the sprite's alpha (alphaHitTestMinimumThreshold > 0: a hit needs at least that alpha).
#include <functional>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;
  float alphaHitTestMinimumThreshold = 0.0f;
  float pixelsPerUnitMultiplier = 1.0f;
  // Custom hit test: gets the local point (rect transform space) and the image; true keeps the hit.
  std::function<bool(Vec2 localPoint, const Image& image)> hitTest;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // Sizes the rect transform to the sprite's pixel size.
  void SetNativeSize() override;
  // Where the sprite is drawn inside the rect (smaller than the rect when preserveAspect keeps the shape
  // of a simple or filled image).
  Rect DrawnRect() const;

  bool IsRaycastLocationValid(Vec2 localPoint) const override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  std::shared_ptr<Asset> mainTexture() const override;
  bool AsPlainQuad(PlainQuad& quad) const override;

 protected:
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
