/*
 * Tracks the enabled cameras and converts points between screen pixels, viewport coordinates (0 to
 * 1 across the camera's area) and world space. Enabling and disabling maintain a shared list, from
 * which main and allCameras choose. Screen conversions pass through viewport space using
 * pixelRect, and world conversions use HalfExtentsAt for the size of the view at a given depth.
 * Rays are built from those same conversions. Drawing itself is left to one handler shared by all
 * cameras.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/RenderTexture.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled. Only one runtime steps at a time, and a camera
// leaves the list when it is disabled or destroyed.
std::vector<Camera*>& Enabled() {
  // Holds plain pointers and owns nothing, so a camera must be removed before its memory goes; the
  // destructor sees to that.
  static std::vector<Camera*> list;
  return list;
}
void Remove(Camera* c) {
  auto& list = Enabled();
  // Does nothing when the camera is absent, so OnDisable followed by the destructor is fine.
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Camera::Camera() = default;
Camera::~Camera() { Remove(this); }

void Camera::OnEnable() {
  // Removing first prevents duplicates and moves a camera that is enabled again to the end of the
  // order.
  Remove(this);
  Enabled().push_back(this);
}
void Camera::OnDisable() { Remove(this); }

void Camera::ApplyLens(const CameraLens& lens) {
  // Copies the projection alone; clip planes, depth and the viewport rect keep their values.
  orthographic = lens.orthographic;
  orthographicSize = lens.orthographicSize;
  fieldOfView = lens.fieldOfView;
}

Camera* Camera::main() {
  // The first match in enable order wins, whatever its depth. The result is null when no active
  // camera has the tag.
  for (Camera* c : Enabled())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Enabled())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps enable order among equal depths: depths 1, 0, 1 become 0, the first 1,
  // the second 1.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
  // Setting the same texture again returns early, so no needless release and bind are recorded.
  if (texture == targetTexture_) return;
  const std::string owner = sceneObject() ? objectName() : std::string();
  // The release is recorded on the old texture before the pointer is replaced, and the binding on
  // the new one after. Either may be null.
  if (targetTexture_) targetTexture_->RecordBinding("Camera", owner, false);
  targetTexture_ = std::move(texture);
  if (targetTexture_) targetTexture_->RecordBinding("Camera", owner, true);
}

namespace {
std::function<void(Camera&)>& RenderHandler() {
  static std::function<void(Camera&)> handler;
  return handler;
}
}  // namespace

void Camera::SetRenderHandler(std::function<void(Camera&)> handler) { RenderHandler() = std::move(handler); }

void Camera::Render() {
  // Without a handler, or after an empty one was set, rendering does nothing.
  if (const auto& h = RenderHandler()) h(*this);
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A target texture replaces the screen as the reference size.
  if (targetTexture_) {
    w = static_cast<float>(std::max(1, targetTexture_->width));
    h = static_cast<float>(std::max(1, targetTexture_->height));
  }
  // A rect of (0.5, 0, 0.5, 1) on 1920 x 1080 gives (960, 0, 960, 1080). Width and height are kept
  // at 1 pixel or more, so aspect and ScreenToViewportPoint do not divide by zero.
  return Rect(rect.x * w, rect.y * h, std::max(1.0f, rect.width * w), std::max(1.0f, rect.height * h));
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width / r.height;
}

Vec2 Camera::HalfExtentsAt(float distance) const {
  // Half the view's height. The field of view is vertical and in degrees: 60 at distance 10 gives
  // 10 * tan(30°), about 5.77. An orthographic view has the same size at any distance.
  const float halfH = orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  return {halfH * aspect(), halfH};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const {
  const Rect r = pixelRect();
  return {(p.x - r.x) / r.width, (p.y - r.y) / r.height, p.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& p) const {
  const Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& p) const {
  const Vec2 half = HalfExtentsAt(p.z);
  // Maps 0..1 to -1..1 before scaling, so 0.5 lies on the camera's axis and 1 on the right or top
  // edge. p.z is the distance along the camera's local z axis.
  const Vec3 local((p.x * 2 - 1) * half.x, (p.y * 2 - 1) * half.y, p.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform& t = transform();
  // Undoes position and rotation in the reverse order of ViewportToWorldPoint. The local z is
  // returned as the depth and is negative behind the camera.
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const Vec2 half = HalfExtentsAt(local.z);
  // In perspective the view shrinks to nothing at depth 0; the centre is returned there instead of
  // dividing by zero.
  if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, local.z};
  return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(const Vec3& p) const {
  // The ray starts on the near plane, not at the camera's position.
  const Vec3 nearPoint = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
  if (orthographic) return {nearPoint, transform().forward()};
  // A second point one unit deeper gives the perspective direction. In an orthographic view the
  // rays are all parallel, so forward is enough.
  const Vec3 farPoint = ViewportToWorldPoint({p.x, p.y, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

ENGINE_REGISTER_TYPE(Camera, "Camera") {
  t.Base<Behaviour>();
  t.Interface<ICameraLensTarget>();
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("rect", &Camera::rect);
  // Goes through the setter instead of the bare member, so that a texture assigned by field name
  // also records its bindings.
  t.FieldAccessor(
      "targetTexture", [](Camera& c, std::shared_ptr<RenderTexture> tex) { c.SetTargetTexture(std::move(tex)); },
      [](const Camera& c) { return c.targetTexture(); });
}

}  // namespace engine
