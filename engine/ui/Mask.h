#pragma once
// Clipping of a subtree to a rectangle: `Mask` clips to its graphic's rectangle (and may hide that
// graphic), `RectMask2D` to its rect transform with optional padding. Hits outside the clip area do
// not reach the children; the mask object's own graphic is hit like any other.
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

// Implemented by components that limit where their descendants can be hit.
class IClipper {
 public:
  virtual ~IClipper() = default;
  virtual bool ClipAllows(const Ray& worldRay) const = 0;
};

class Mask : public Behaviour, public IClipper {
 public:
  bool showMaskGraphic = true;
  bool ClipAllows(const Ray& worldRay) const override;
};

class RectMask2D : public Behaviour, public IClipper {
 public:
  Vec4 padding{0, 0, 0, 0};  // left, bottom, right, top
  Vec2 softness{0, 0};
  bool ClipAllows(const Ray& worldRay) const override;
};

}  // namespace engine::ui
