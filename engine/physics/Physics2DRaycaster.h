#pragma once
// Lets pointer events reach objects with 2D colliders. Placed on a camera's object, it registers with
// the UI event system while enabled; for a screen point inside the camera's view it sends the camera
// ray through Physics2D::GetRayIntersection (an orthographic camera makes it a point query) between
// the near and far planes, over the layers both the camera and eventMask take, and reports the
// collider drawn on top. UI hits still win; the event system orders world hits by the reported
// sorting layer, sorting order, then depth (the camera's depth), then distance.
#include "engine/core/Component.h"
#include "engine/ui/UISystem.h"

namespace engine {
class Camera;
}

namespace engine::physics {

class Physics2DRaycaster : public Behaviour, public ui::IRaycaster2D {
 public:
  Physics2DRaycaster();
  ~Physics2DRaycaster() override;

  int eventMask = -1;  // bit per layer

  // The camera on this object (null without one).
  Camera* eventCamera() const;
  // The layers hit: the camera's culling mask and eventMask together.
  uint32_t finalEventMask() const;

  ui::RaycastResult Raycast2D(Vec2 screenPosition) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unregister();
  ui::UISystem* registeredWith_ = nullptr;
};

}  // namespace engine::physics
