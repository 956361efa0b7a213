#pragma once
// A transform with a rectangle laid out against its parent's rectangle.
//
// The anchors (0..1 of the parent rectangle) give the reference box; the pivot (0..1 of the own
// rectangle) is the point that sits at anchoredPosition from the anchor reference point. The local
// position stays the value every transform computation uses: setting it updates anchoredPosition, and
// setting any layout value recomputes it. When a parent rectangle changes size, the children keep their
// anchoredPosition and sizeDelta (their local positions move with the anchors). A parent that is not a
// rect transform counts as an empty rectangle at its origin.
#include <array>

#include "engine/core/Transform.h"

namespace engine::ui {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform();
  ~RectTransform() override;

  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec3 anchoredPosition3D() const { return {anchoredPosition(), localPosition().z}; }
  void SetAnchoredPosition3D(Vec3 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }
  void SetOffsetMax(Vec2 v);

  // The rectangle in local space: x, y = -pivot * size.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors at the parent's corners, no offsets: covers the parent exactly.
  void SetFillParent();

  // Corners clockwise from the bottom-left: in local space, and in world space through the full
  // transform (rotation and mirroring included).
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;
  Vec3 WorldCenter() const;

  // The parent as a rect transform, or null.
  RectTransform* parentRectTransform() const;
  // World-to-local matrix, cached until this transform or a parent moves.
  const Mat4& CachedWorldToLocal() const;
  const Mat4& CachedLocalToWorld() const;

  // Bumped on any layout change anywhere, so that cached rectangles know when to recompute.
  static uint64_t layoutEpoch();

  void Awake() override;
  void OnTransformParentChanged() override;

 protected:
  void OnLocalChanged() override;

 private:
  Rect ParentRect() const;
  // Takes the anchored position from the local position after a move this transform was not told of
  // (a plain transform replaced by this one keeps its local position).
  void Sync() const;
  Rect RectFor(const Rect& parentRect) const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  // Moves the local position to match anchoredPosition under the current parent rectangle.
  void ApplyAnchored();
  // Runs `change`, then re-anchors the children when this rectangle changed size.
  template <class F>
  void ChangeShape(F&& change);
  void ReanchorChildren(const Rect& oldRect);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 anchored_{0.0f, 0.0f};
  mutable const void* syncedParent_ = nullptr;
  bool applying_ = false;
  mutable uint64_t rectEpoch_ = 0;
  mutable Rect rect_;
  mutable uint64_t matrixVersion_ = 0;
  mutable Mat4 localToWorld_{1.0f};
  mutable Mat4 worldToLocal_{1.0f};
};

}  // namespace engine::ui
