#pragma once
// Position, rotation and scale relative to the parent; world values derived through the parents.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 lossyScale() const;

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Mat4 LocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;
  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);

  // Hierarchy, as on the owner object.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const;
  Transform* GetChild(size_t index) const;
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;

  // Renewed on every change of this transform's local values; parent changes renew it too. Versions are
  // stamps from one counter shared by all transforms, so a newer change always has a larger version.
  uint64_t version() const { return version_; }
  // The newest version up to the root: changes when this or any parent moved or changed parent. (A sum of
  // the versions could come back to an earlier value when a parent left the chain and this one moved.)
  uint64_t HierarchyVersion() const;

 protected:
  // Rect transforms recompute their derived values here.
  virtual void OnLocalChanged() {}
  void Touch() { version_ = NextVersion(); }

 private:
  friend class SceneObject;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  static uint64_t NextVersion();
  uint64_t version_ = NextVersion();
};

}  // namespace engine
