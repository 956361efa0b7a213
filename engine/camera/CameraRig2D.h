#pragma once
// A virtual 2D camera: it follows a target (or holds still), eases towards it with damping, keeps the view
// inside a confiner polygon, and in LateUpdate moves the real camera object there and hands it the lens.
// The rig's own transform is the view centre, so it can be parented, animated or tweened like any object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Math.h"

namespace engine {

class SceneObject;

// Implemented by shapes that can bound the view (a polygon collider, ...): the outline in world points.
class IConfinerShape {
 public:
  virtual ~IConfinerShape() = default;
  virtual std::vector<Vec2> ConfinerPolygon() const = 0;
};

struct CameraLens {
  bool orthographic = true;
  float orthographicSize = 5;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees
  static void Describe(StructSchema<CameraLens>& s) {
    s.Field("orthographic", &CameraLens::orthographic);
    s.Field("orthographicSize", &CameraLens::orthographicSize);
    s.Field("fieldOfView", &CameraLens::fieldOfView);
  }
};

// Implemented by a camera component that takes the rig's lens directly. Without one on the camera
// object, the rig writes the "orthographic", "orthographicSize" and "fieldOfView" catalogue fields of
// its "Camera" component, when it has one.
class ICameraLensTarget {
 public:
  virtual ~ICameraLensTarget() = default;
  virtual void ApplyLens(const CameraLens& lens) = 0;
  // Width over height of the view.
  virtual float LensAspect() const = 0;
};

class CameraRig2D : public Behaviour {
 public:
  // Catalogue fields, by these names.
  Ref<SceneObject> camera;  // the object moved (its z is kept)
  Ref<SceneObject> follow;  // null: the rig stays where it is
  Vec2 followOffset{0.0f, 0.0f};
  // Seconds to cover about 95% of the way to the target, per axis; 0 snaps.
  Vec2 damping{0.0f, 0.0f};
  CameraLens lens;
  // Used when the camera does not report its own.
  float aspect = 1920.0f / 1080.0f;
  // World points of the bounding polygon; `confinerShape` (a component implementing IConfinerShape)
  // takes precedence when set. Fewer than three points: no confinement.
  std::vector<Vec2> confinerPoints;
  Ref<Component> confinerShape;

  // Half the view's width and height in world units, for the current lens and camera distance.
  Vec2 ViewHalfExtents() const;
  // The view rectangle the camera shows now.
  Rect ViewRect() const;
  // Jumps to the target (no damping) and applies everything at once.
  void SnapToTarget();

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<Vec2> Polygon() const;
  Vec2 Confine(Vec2 centre) const;
  void Step(float dt);
  void ApplyToCamera();
};

}  // namespace engine
