/*
 * Each step eases the rig's own position towards the followed object, pulls it inside the
 * confiner, then copies x and y to the camera object and hands over the lens. The order matters:
 * confining must see the eased position, and the camera must receive the confined one. Free
 * helpers do the polygon geometry, the damping and the search for a lens taker. SnapToTarget and
 * LateUpdate share this path and differ only in the time step they pass.
 */
#include "engine/camera/CameraRig2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Writes catalogue fields outside a template load.
class FieldWriteContext : public LoadContext {
 public:
  SceneObject* ResolvePath(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(const std::string&) override { return nullptr; }
  [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
  void Warn(const std::string&) override {}
};

// A component without type info or without the field is skipped silently, while a setter that
// throws, including through Fail, ends as a warning.
void WriteField(Component& component, const char* name, const nlohmann::json& value) {
  const TypeInfo* type = component.GetTypeInfo();
  const FieldInfo* field = type ? type->FindField(name) : nullptr;
  if (!field) return;
  FieldWriteContext context;
  try {
    field->set(component, value, context);
  } catch (const std::exception& error) {
    Log::Warning(std::string("CameraRig2D: camera field '") + name + "' not written: " + error.what());
  }
}

// ICameraLensTarget is not a Component, so each component is cross-cast; the first match wins.
ICameraLensTarget* LensTargetOn(SceneObject& object) {
  for (const auto& component : object.components())
    if (auto* target = dynamic_cast<ICameraLensTarget*>(component.get())) return target;
  return nullptr;
}

// Even-odd test: an odd number of edges to the right of p means inside. For the square 0..10 and p
// (5, 5) only the edge at x = 10 is crossed, so the result flips once, to true.
bool Inside(const std::vector<Vec2>& polygon, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[i], b = polygon[j];
    // The first comparison passes only when a.y and b.y differ, so the division never has a zero
    // divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Vec2 NearestOnOutline(const std::vector<Vec2>& polygon, Vec2 p) {
  Vec2 best = polygon.front();
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const Vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Projection of p onto the edge, clamped to its ends; a repeated point makes a zero-length
    // edge, which takes t = 0 instead of dividing by zero.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + ab * t;
    const float d = glm::dot(p - q, p - q);
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

// The remaining gap shrinks by exp(-3 * dt / damping), so two half steps towards a still target
// land where one full step does. With dt equal to damping the move covers 1 - exp(-3), about 0.95.
// A dt of 0 returns the target, which SnapToTarget relies on.
float Follow(float current, float target, float damping, float dt) {
  if (damping <= 0.0f || dt <= 0.0f) return target;
  return current + (target - current) * (1.0f - std::exp(-3.0f * dt / damping));
}

}  // namespace

// A confiner component of the wrong kind logs a warning and falls through to confinerPoints.
std::vector<Vec2> CameraRig2D::Polygon() const {
  if (Component* shape = confinerShape.get()) {
    if (auto* provider = dynamic_cast<IConfinerShape*>(shape)) return provider->ConfinerPolygon();
    Log::Warning("CameraRig2D on '" + objectName() + "': confiner component has no polygon");
  }
  return confinerPoints;
}

Vec2 CameraRig2D::ViewHalfExtents() const {
  float viewAspect = aspect;
  SceneObject* cameraObject = camera.get();
  if (cameraObject)
    if (ICameraLensTarget* target = LensTargetOn(*cameraObject)) viewAspect = target->LensAspect();
  float halfHeight = lens.orthographicSize;
  if (!lens.orthographic) {
    // Perspective: the view of the z = 0 plane from the camera's distance.
    const float distance = cameraObject ? std::abs(cameraObject->transform().position().z) : 10.0f;
    // At 60 degrees and distance 10 this is 10 * tan(30), about 5.77.
    halfHeight = distance * std::tan(glm::radians(lens.fieldOfView) * 0.5f);
  }
  return {halfHeight * viewAspect, halfHeight};
}

Rect CameraRig2D::ViewRect() const {
  const Vec2 half = ViewHalfExtents();
  const Vec2 centre = camera ? Vec2(camera->transform().position()) : Vec2(transform().position());
  return {centre.x - half.x, centre.y - half.y, half.x * 2.0f, half.y * 2.0f};
}

Vec2 CameraRig2D::Confine(Vec2 centre) const {
  const std::vector<Vec2> polygon = Polygon();
  if (polygon.size() < 3) return centre;
  // A centre outside a concave outline first comes back onto it.
  if (!Inside(polygon, centre)) centre = NearestOnOutline(polygon, centre);
  Vec2 low = polygon.front(), high = polygon.front();
  for (const Vec2& p : polygon) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // The whole view stays inside the bounds; a view larger than the bounds is centred on them.
  const Vec2 half = ViewHalfExtents();
  for (int axis = 0; axis < 2; ++axis) {
    const float from = low[axis] + half[axis], to = high[axis] - half[axis];
    // With bounds 0..20 and half width 8.89 the centre may range over 8.89..11.11. With bounds
    // 0..10, from is 8.89 and to is 1.11, so the centre becomes 5; std::clamp must not be given
    // reversed limits.
    centre[axis] = from <= to ? std::clamp(centre[axis], from, to) : (low[axis] + high[axis]) * 0.5f;
  }
  return centre;
}

void CameraRig2D::Step(float dt) {
  Transform& rig = transform();
  Vec3 position = rig.position();
  if (SceneObject* target = follow.get()) {
    const Vec2 goal = Vec2(target->transform().position()) + followOffset;
    position.x = Follow(position.x, goal.x, damping.x, dt);
    position.y = Follow(position.y, goal.y, damping.y, dt);
  }
  // Runs without a follow target too, so a rig moved by other means is still confined.
  const Vec2 confined = Confine(Vec2(position));
  position.x = confined.x;
  position.y = confined.y;
  if (position != rig.position()) rig.SetPosition(position);
  ApplyToCamera();
}

void CameraRig2D::ApplyToCamera() {
  SceneObject* cameraObject = camera.get();
  if (!cameraObject) return;
  Transform& cameraTransform = cameraObject->transform();
  const Vec3 rig = transform().position();
  const Vec3 current = cameraTransform.position();
  const Vec3 next(rig.x, rig.y, current.z);
  if (next != current) cameraTransform.SetPosition(next);
  if (ICameraLensTarget* target = LensTargetOn(*cameraObject)) {
    target->ApplyLens(lens);
  } else if (Component* component = cameraObject->GetComponentByName("Camera")) {
    WriteField(*component, "orthographic", lens.orthographic);
    WriteField(*component, "orthographicSize", lens.orthographicSize);
    WriteField(*component, "fieldOfView", lens.fieldOfView);
  }
}

void CameraRig2D::SnapToTarget() { Step(0.0f); }

// With a target set, the rig begins on it instead of easing in from where it was placed.
void CameraRig2D::Start() { SnapToTarget(); }

void CameraRig2D::LateUpdate() { Step(Time::deltaTime()); }

ENGINE_REGISTER_TYPE(CameraRig2D, "CameraRig2D") {
  t.Base<Behaviour>();
  t.Field("camera", &CameraRig2D::camera);
  t.Field("follow", &CameraRig2D::follow);
  t.Field("followOffset", &CameraRig2D::followOffset);
  t.Field("damping", &CameraRig2D::damping);
  t.Field("lens", &CameraRig2D::lens);
  t.Field("aspect", &CameraRig2D::aspect);
  t.Field("confinerPoints", &CameraRig2D::confinerPoints);
  t.Field("confinerShape", &CameraRig2D::confinerShape);
  t.Method("SnapToTarget", &CameraRig2D::SnapToTarget);
}

}  // namespace engine
