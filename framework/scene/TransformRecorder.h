#pragma once
// Recorders: a snapshot of an object's placement that can be put back on it (Recovery) or copied onto
// another object of the same kind (AttachTo). A recorder refers to its target without owning it and
// holds it by a weak handle, so a target the engine destroyed makes the recorder invalid instead of
// dangling.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace OrvoFramework {

template <class T>
class Recorder {
 public:
  explicit Recorder(T* target) : target_(target) {}
  virtual ~Recorder() = default;

  T* Target() const { return target_.get(); }
  void SetTarget(T* target) { target_ = engine::Ref<T>(target); }

  // A live target is held.
  virtual bool IsValid() const { return static_cast<bool>(target_); }
  // A given new target replaces the current one.
  virtual void Rerecord(T* newTarget = nullptr) {
    if (newTarget != nullptr) SetTarget(newTarget);
  }
  virtual void Recovery() {}
  virtual void AttachTo(T* other) { (void)other; }
  virtual void Dispose() { target_.reset(); }

 private:
  engine::Ref<T> target_;
};

template <class T>
class PropertyRecorder : public Recorder<T> {
 public:
  explicit PropertyRecorder(T* target) : Recorder<T>(target) {}
};

// What both placement recorders share: the parent recorded with the values (only when asked for), and
// putting the values back on the target (Recovery) or onto another object (AttachTo).
template <class T>
class PlacementRecorder : public PropertyRecorder<T> {
 public:
  PlacementRecorder(T* target, bool isRecordParent)
      : PropertyRecorder<T>(target), _isRecordParent(isRecordParent) {}

  engine::Transform* Parent() const { return parent_.get(); }
  void SetParent(engine::Transform* parent) { parent_ = engine::Ref<engine::Transform>(parent); }

  void Recovery() override {
    PropertyRecorder<T>::Recovery();
    if (this->IsValid()) WriteTo(*this->Target());
  }
  void AttachTo(T* other) override {
    PropertyRecorder<T>::AttachTo(other);
    const engine::Ref<T> live(other);
    if (this->IsValid() && live) WriteTo(*live);
  }
  void Dispose() override {
    PropertyRecorder<T>::Dispose();
    parent_.reset();
  }

 protected:
  bool RecordsParent() const { return _isRecordParent; }
  virtual void WriteTo(T& target) const = 0;

 private:
  engine::Ref<engine::Transform> parent_;
  bool _isRecordParent;
};

class TransformRecorder final : public PlacementRecorder<engine::Transform> {
 public:
  TransformRecorder(engine::Transform* target, bool isRecordParent);

  engine::Vec3 LocalPosition{0};
  engine::Quat LocalRotation{1, 0, 0, 0};
  engine::Vec3 LocalScale{1};

  void Rerecord(engine::Transform* newTarget = nullptr) override;

 private:
  void WriteTo(engine::Transform& transform) const override;
};

class RectTransformRecorder final : public PlacementRecorder<engine::ui::RectTransform> {
 public:
  RectTransformRecorder(engine::ui::RectTransform* target, bool isRecordParent);

  engine::Vec2 AnchoredPosition{0};
  engine::Vec2 Pivot{0.5f};
  engine::Vec2 SizeDelta{0};
  engine::Vec2 OffsetMax{0};
  engine::Vec2 OffsetMin{0};
  engine::Vec2 AnchorMax{0.5f};
  engine::Vec2 AnchorMin{0.5f};
  engine::Quat LocalRotation{1, 0, 0, 0};
  engine::Vec3 LocalScale{1};

  void Rerecord(engine::ui::RectTransform* newTarget = nullptr) override;

 private:
  void WriteTo(engine::ui::RectTransform& rect) const override;
};

}  // namespace OrvoFramework
