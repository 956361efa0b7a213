#include "framework/scene/TransformRecorder.h"

namespace OrvoFramework {

namespace {

// Attaches below the recorded parent, keeping the world placement (the local values follow anyway).
void AttachBelow(engine::Transform& transform, engine::Transform* parent) {
  if (transform.parent() != parent) transform.SetParent(parent, true);
}

}  // namespace

TransformRecorder::TransformRecorder(engine::Transform* target, bool isRecordParent)
    : PropertyRecorder(target), _isRecordParent(isRecordParent) {
  Rerecord();
}

void TransformRecorder::Rerecord(engine::Transform* newTarget) {
  PropertyRecorder::Rerecord(newTarget);
  if (!IsValid()) return;
  engine::Transform& t = *Target();
  SetParent(_isRecordParent ? t.parent() : nullptr);
  LocalPosition = t.localPosition();
  LocalRotation = t.localRotation();
  LocalScale = t.localScale();
}

void TransformRecorder::WriteTo(engine::Transform& t) const {
  if (_isRecordParent) AttachBelow(t, Parent());
  t.SetLocalPosition(LocalPosition);
  t.SetLocalRotation(LocalRotation);
  t.SetLocalScale(LocalScale);
}

void TransformRecorder::Recovery() {
  PropertyRecorder::Recovery();
  if (IsValid()) WriteTo(*Target());
}

void TransformRecorder::AttachTo(engine::Transform* other) {
  PropertyRecorder::AttachTo(other);
  const engine::Ref<engine::Transform> live(other);
  if (IsValid() && live) WriteTo(*live);
}

void TransformRecorder::Dispose() {
  PropertyRecorder::Dispose();
  parent_.reset();
}

RectTransformRecorder::RectTransformRecorder(engine::ui::RectTransform* target, bool isRecordParent)
    : PropertyRecorder(target), _isRecordParent(isRecordParent) {
  Rerecord();
}

void RectTransformRecorder::Rerecord(engine::ui::RectTransform* newTarget) {
  PropertyRecorder::Rerecord(newTarget);
  if (!IsValid()) return;
  engine::ui::RectTransform& r = *Target();
  SetParent(_isRecordParent ? r.parent() : nullptr);
  AnchoredPosition = r.anchoredPosition();
  Pivot = r.pivot();
  SizeDelta = r.sizeDelta();
  OffsetMax = r.offsetMax();
  OffsetMin = r.offsetMin();
  AnchorMax = r.anchorMax();
  AnchorMin = r.anchorMin();
  LocalRotation = r.localRotation();
  LocalScale = r.localScale();
}

void RectTransformRecorder::WriteTo(engine::ui::RectTransform& r) const {
  if (_isRecordParent) AttachBelow(r, Parent());
  r.SetAnchoredPosition(AnchoredPosition);
  r.SetPivot(Pivot);
  r.SetSizeDelta(SizeDelta);
  r.SetOffsetMax(OffsetMax);
  r.SetOffsetMin(OffsetMin);
  r.SetAnchorMax(AnchorMax);
  r.SetAnchorMin(AnchorMin);
  r.SetLocalRotation(LocalRotation);
  r.SetLocalScale(LocalScale);
}

void RectTransformRecorder::Recovery() {
  PropertyRecorder::Recovery();
  if (IsValid()) WriteTo(*Target());
}

void RectTransformRecorder::AttachTo(engine::ui::RectTransform* other) {
  PropertyRecorder::AttachTo(other);
  const engine::Ref<engine::ui::RectTransform> live(other);
  if (IsValid() && live) WriteTo(*live);
}

void RectTransformRecorder::Dispose() {
  PropertyRecorder::Dispose();
  parent_.reset();
}

}  // namespace OrvoFramework
