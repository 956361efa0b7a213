/*
 * Copies placement values from a live target into the recorder's fields and writes them back to
 * the same or another object. Construction records at once, Rerecord does so again, and the base
 * class calls WriteTo for Recovery and AttachTo. The value fields are public, so changes made to
 * them in between are written too.
 */
#include "framework/scene/TransformRecorder.h"

namespace OrvoFramework {

namespace {

// Attaches below the recorded parent, keeping the world placement (the local values follow anyway).
void AttachBelow(engine::Transform& transform, engine::Transform* parent) {
  if (transform.parent() != parent) transform.SetParent(parent, true);
}

}  // namespace

TransformRecorder::TransformRecorder(engine::Transform* target, bool isRecordParent)
    : PlacementRecorder(target, isRecordParent) {
  // Without a new target the one handed to the base is kept, so this call only reads its values.
  Rerecord();
}

void TransformRecorder::Rerecord(engine::Transform* newTarget) {
  PlacementRecorder::Rerecord(newTarget);
  // With no live target the earlier values and parent stay as they were.
  if (!IsValid()) return;
  engine::Transform& t = *Target();
  SetParent(RecordsParent() ? t.parent() : nullptr);
  LocalPosition = t.localPosition();
  LocalRotation = t.localRotation();
  LocalScale = t.localScale();
}

void TransformRecorder::WriteTo(engine::Transform& t) const {
  // The parent comes first, since the local values are relative to it.
  if (RecordsParent()) AttachBelow(t, Parent());
  t.SetLocalPosition(LocalPosition);
  t.SetLocalRotation(LocalRotation);
  t.SetLocalScale(LocalScale);
}

RectTransformRecorder::RectTransformRecorder(engine::ui::RectTransform* target, bool isRecordParent)
    : PlacementRecorder(target, isRecordParent) {
  Rerecord();
}

void RectTransformRecorder::Rerecord(engine::ui::RectTransform* newTarget) {
  PlacementRecorder::Rerecord(newTarget);
  if (!IsValid()) return;
  engine::ui::RectTransform& r = *Target();
  // Null when the parent is not recorded; WriteTo then leaves the object's parent alone.
  SetParent(RecordsParent() ? r.parent() : nullptr);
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
  if (RecordsParent()) AttachBelow(r, Parent());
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

}  // namespace OrvoFramework
