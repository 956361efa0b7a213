#pragma once
// Base of everything drawn on a canvas: colour, material, and whether it takes pointer hits.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Graphic();
  ~Graphic() override;

  Color color = Color::White();
  bool raycastTarget = true;
  // Left, bottom, right, top: positive values shrink the hit area.
  Vec4 raycastPadding{0, 0, 0, 0};
  std::shared_ptr<Material> material;

  RectTransform& rectTransform() const;
  // Nearest enabled canvas above (or on) this object.
  Canvas* canvas() const;

  // Whether a hit at `localPoint` (in the rect transform's local space) counts; the rectangle test has
  // already passed. Subclasses add shape tests (alpha, custom hooks).
  virtual bool IsRaycastLocationValid(Vec2 localPoint) const;
  virtual void SetNativeSize() {}
  // Size the content would like, for layout groups and size fitters.
  virtual float preferredWidth() const { return 0; }
  virtual float preferredHeight() const { return 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  int registryIndex_ = -1;
  class UISystem* registry_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
  mutable Canvas* canvas_ = nullptr;
  mutable uint64_t canvasKey_ = 0;
};

}  // namespace engine::ui
