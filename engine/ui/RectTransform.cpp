/*
 * Keeps two descriptions of a placement in step: the local position and the anchored position
 * measured from the parent's rectangle. Most layout setters go through ChangeShape, which syncs,
 * applies the change, bumps the layout epoch, moves the local position and then re-anchors the
 * children. A move made directly on the local position goes the other way, through OnLocalChanged.
 * The epoch is shared by all instances, so one bump makes every cached rectangle stale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine::ui {

namespace {
// Starts at 1 because a new transform's rectEpoch_ is 0, which makes its first rect() compute.
uint64_t gLayoutEpoch = 1;
}

uint64_t RectTransform::layoutEpoch() { return gLayoutEpoch; }

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() { ++gLayoutEpoch; }

RectTransform* RectTransform::parentRectTransform() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = parentRectTransform()) return p->rect();
  return {};
}

void RectTransform::Sync() const {
  // The stored parent pointer is only compared, never followed. While it matches, anchored_ is
  // taken as current.
  if (syncedParent_ == parent()) return;
  anchored_ = Vec2(localPosition()) - AnchorReference(ParentRect());
  syncedParent_ = parent();
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

Rect RectTransform::RectFor(const Rect& parentRect) const {
  // Anchors 0 to 1 across a parent 800 wide with a sizeDelta of -20 give a width of 780, and a
  // pivot of 0.5 then puts the left edge at -390.
  const Vec2 size = (anchorMax_ - anchorMin_) * parentRect.size() + sizeDelta_;
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Rect RectTransform::rect() const {
  if (rectEpoch_ != gLayoutEpoch) {
    // This asks the parent's rect(), which may ask its own parent, so one call refreshes the stale
    // rectangles up the chain.
    rect_ = RectFor(ParentRect());
    rectEpoch_ = gLayoutEpoch;
  }
  return rect_;
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // The pivot picks the point inside the anchor box. Anchors 0.25 and 0.75 with pivot 0.5 give
  // 0.5, so a parent from -400 to 400 yields 0.
  const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.min() + parentRect.size() * anchor;
}

void RectTransform::ApplyAnchored() {
  const Vec2 xy = anchored_ + AnchorReference(ParentRect());
  // Recorded before the early return: otherwise a later Sync would still see a different parent
  // and overwrite anchored_.
  syncedParent_ = parent();
  const Vec3 current = localPosition();
  if (current.x == xy.x && current.y == xy.y) return;
  // While this is set OnLocalChanged returns at once, so anchored_ keeps the value given instead
  // of being worked back from a rounded position.
  applying_ = true;
  SetLocalPosition({xy, current.z});
  applying_ = false;
}

void RectTransform::OnLocalChanged() {
  if (applying_) return;
  anchored_ = Vec2(localPosition()) - AnchorReference(ParentRect());
  syncedParent_ = parent();
}

template <class F>
void RectTransform::ChangeShape(F&& change) {
  // Sync and the old rectangle must come before the change, since both depend on the anchors,
  // pivot and size about to be replaced.
  Sync();
  const Rect oldRect = rect();
  change();
  // Without the bump, the rect() call below would return the cached old rectangle and the children
  // would not be re-anchored.
  ++gLayoutEpoch;
  ApplyAnchored();
  // Position is compared as well as size because a new pivot shifts the rectangle without resizing
  // it.
  if (!(rect().size() == oldRect.size()) || !(rect().position() == oldRect.position())) ReanchorChildren(oldRect);
}

void RectTransform::ReanchorChildren(const Rect& oldRect) {
  if (!sceneObject()) return;
  for (SceneObject* child : object().children()) {
    auto* rt = dynamic_cast<RectTransform*>(&child->transform());
    if (!rt) continue;
    rt->Sync();
    // The child's earlier rectangle is rebuilt from the parent's old one, as the cache is already
    // stale. The recursion stops at a child whose rectangle is unchanged, such as one with equal
    // anchors, since nothing below it is affected.
    const Rect childOld = rt->RectFor(oldRect);
    rt->ApplyAnchored();
    if (!(rt->rect() == childOld)) rt->ReanchorChildren(childOld);
  }
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // An unchanged value returns early, which spares a bump that would make every rectangle
  // recompute.
  if (v == anchorMin_) return;
  ChangeShape([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
  if (v == anchorMax_) return;
  ChangeShape([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  ChangeShape([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vec2 v) {
  if (v == pivot_) return;
  ChangeShape([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  ChangeShape([&] { sizeDelta_ = v; });
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // No Sync is needed as the whole value is replaced, and no epoch bump as rect() does not depend
  // on the anchored position.
  anchored_ = v;
  ApplyAnchored();
}
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  anchored_ = Vec2(v);
  const Vec2 xy = anchored_ + AnchorReference(ParentRect());
  applying_ = true;
  SetLocalPosition({xy, v.z});
  applying_ = false;
  syncedParent_ = parent();
}
void RectTransform::SetOffsetMin(Vec2 v) {
  Sync();
  const Vec2 offset = v - offsetMin();
  ChangeShape([&] {
    // Moves the lower-left corner and holds the upper-right one. With pivot 0.5, raising
    // offsetMin.x by 10 takes 10 off the width and moves the anchored position by 5, so the right
    // edge stays put.
    sizeDelta_ -= offset;
    anchored_ += offset * (Vec2(1) - pivot_);
  });
}
void RectTransform::SetOffsetMax(Vec2 v) {
  Sync();
  const Vec2 offset = v - offsetMax();
  ChangeShape([&] {
    sizeDelta_ += offset;
    anchored_ += offset * pivot_;
  });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vec2 parentSize = ParentRect().size();
  Vec2 delta = sizeDelta_;
  // A size of 300 under a parent 800 wide with anchors 0 to 1 needs a sizeDelta of -500.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetFillParent() {
  ChangeShape([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    // Set inside the change, after ChangeShape has synced, so that Sync cannot replace the zero.
    anchored_ = {0, 0};
  });
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
          Vec3(r.xMax(), r.yMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  const Mat4& m = CachedLocalToWorld();
  for (auto& c : corners) c = Vec3(m * Vec4(c, 1.0f));
  return corners;
}

Vec3 RectTransform::WorldCenter() const {
  return Vec3(CachedLocalToWorld() * Vec4(rect().center(), 0.0f, 1.0f));
}

const Mat4& RectTransform::CachedLocalToWorld() const {
  const uint64_t v = HierarchyVersion();
  if (v != matrixVersion_) {
    // Both matrices are refreshed together under one version, which is why CachedWorldToLocal
    // calls this first and then returns its own member.
    localToWorld_ = localToWorldMatrix();
    worldToLocal_ = glm::inverse(localToWorld_);
    matrixVersion_ = v;
  }
  return localToWorld_;
}

const Mat4& RectTransform::CachedWorldToLocal() const {
  CachedLocalToWorld();
  return worldToLocal_;
}

void RectTransform::Awake() {
  // Layout values read from content win over the placement they were filled in with.
  ++gLayoutEpoch;
  // There is no Sync first, since it could take anchored_ from the local position and lose the
  // value that was read.
  ApplyAnchored();
}

void RectTransform::OnTransformParentChanged() {
  ++gLayoutEpoch;
  if (syncedParent_ != parent()) {
    // Re-parented: the (possibly world-kept) local position stands; the anchored position follows.
    anchored_ = Vec2(localPosition()) - AnchorReference(ParentRect());
    syncedParent_ = parent();
  } else {
    // A parent higher up moved: this parent may have changed size, so keep the anchored position.
    ApplyAnchored();
  }
}

ENGINE_REGISTER_TYPE(RectTransform, "RectTransform") {
  t.Base<Transform>();
  // Fields are set through the setters, so each one also updates the local position. They overlap:
  // offsetMin and offsetMax rewrite sizeDelta and the anchored position.
  t.FieldAccessor("anchorMin", [](RectTransform& r, Vec2 v) { r.SetAnchorMin(v); },
                  [](const RectTransform& r) { return r.anchorMin(); });
  t.FieldAccessor("anchorMax", [](RectTransform& r, Vec2 v) { r.SetAnchorMax(v); },
                  [](const RectTransform& r) { return r.anchorMax(); });
  t.FieldAccessor("pivot", [](RectTransform& r, Vec2 v) { r.SetPivot(v); },
                  [](const RectTransform& r) { return r.pivot(); });
  t.FieldAccessor("sizeDelta", [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); },
                  [](const RectTransform& r) { return r.sizeDelta(); });
  t.FieldAccessor("anchoredPosition", [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); },
                  [](const RectTransform& r) { return r.anchoredPosition(); });
  t.FieldAccessor("anchoredPosition3D", [](RectTransform& r, Vec3 v) { r.SetAnchoredPosition3D(v); },
                  [](const RectTransform& r) { return r.anchoredPosition3D(); });
  t.FieldAccessor("offsetMin", [](RectTransform& r, Vec2 v) { r.SetOffsetMin(v); },
                  [](const RectTransform& r) { return r.offsetMin(); });
  t.FieldAccessor("offsetMax", [](RectTransform& r, Vec2 v) { r.SetOffsetMax(v); },
                  [](const RectTransform& r) { return r.offsetMax(); });
}

}  // namespace engine::ui
