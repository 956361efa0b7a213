#include "engine/physics/Physics2DRaycaster.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RendererSortingKey.h"

namespace engine::physics {

Physics2DRaycaster::Physics2DRaycaster() = default;
Physics2DRaycaster::~Physics2DRaycaster() { Unregister(); }

Camera* Physics2DRaycaster::eventCamera() const { return GetComponent<Camera>(); }

uint32_t Physics2DRaycaster::finalEventMask() const {
  const Camera* camera = eventCamera();
  const uint32_t culling = camera ? static_cast<uint32_t>(camera->cullingMask) : Physics2D::kAllLayers;
  return culling & static_cast<uint32_t>(eventMask);
}

ui::RaycastResult Physics2DRaycaster::Raycast2D(Vec2 screenPosition) {
  Camera* camera = eventCamera();
  if (!camera || !isActiveAndEnabled() || !camera->isActiveAndEnabled()) return {};
  // A camera drawing into a texture is not on the screen, and a point outside its viewport is not
  // in its view.
  if (camera->targetTexture() || !camera->pixelRect().Contains(screenPosition)) return {};
  const Ray ray = camera->ScreenPointToRay(screenPosition);
  const float reach = camera->farClipPlane - camera->nearClipPlane;
  if (!(reach > 0.0f)) return {};
  const RaycastHit2D hit = Physics2D::GetRayIntersection(ray, reach, finalEventMask());
  if (!hit) return {};

  SceneObject& object = hit.collider->object();
  const SortingKey2D key = RendererSortingKey(object).value_or(SortingKey2D{});
  ui::RaycastResult r;
  r.gameObject = &object;
  r.eventCamera = camera;
  r.worldPosition = Vec3(hit.point, 0.0f);
  r.screenPosition = screenPosition;
  r.distance = hit.distance;
  r.sortingLayer = key.sortingLayer;
  r.sortingOrder = key.sortingOrder;
  // A camera drawn later (greater depth) draws over earlier ones.
  r.depth = static_cast<int>(std::lround(camera->depth));
  r.isUI = false;
  return r;
}

void Physics2DRaycaster::OnEnable() {
  if (registeredWith_) return;
  if (ui::UISystem* ui = ui::UISystem::Current()) {
    ui->AddRaycaster2D(this);
    registeredWith_ = ui;
  }
}

void Physics2DRaycaster::OnDisable() { Unregister(); }
void Physics2DRaycaster::OnDestroy() { Unregister(); }

void Physics2DRaycaster::Unregister() {
  // Only the running system is touched: one of a runtime already gone is not reachable any more.
  if (registeredWith_ && registeredWith_ == ui::UISystem::Current()) registeredWith_->RemoveRaycaster2D(this);
  registeredWith_ = nullptr;
}

ENGINE_REGISTER_TYPE(Physics2DRaycaster, "Physics2DRaycaster") {
  t.Base<Behaviour>();
  t.Interface<ui::IRaycaster2D>();
  t.Field("eventMask", &Physics2DRaycaster::eventMask);
}

}  // namespace engine::physics
