/*
 * Walks and edits the engine's scene graph and tests boxes against a camera's view. Layer changes
 * first gather the objects into a list and then set the layer, so the tree walk is over before
 * anything changes. Name searches end in EngineTransformExtension::FindChildName, and removing
 * children goes through DestroyObject with its delay. Visibility is plain geometry: the box
 * corners are moved into camera space and tested against six planes.
 */
#include "framework/scene/SceneObjectHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/utility/StringExtension.h"

namespace OrvoFramework {

namespace {

// Appends the object and then its children, depth first. The list is not cleared here, so it must
// come in empty.
void CollectAll(engine::SceneObject* object, std::vector<engine::SceneObject*>& out) {
  out.push_back(object);
  for (size_t i = 0; i < object->childCount(); ++i) CollectAll(object->GetChild(i), out);
}

// Stops at an inactive object without looking below it, since nothing under an inactive parent is
// active in the hierarchy.
void CollectActive(engine::SceneObject* object, std::vector<engine::SceneObject*>& out) {
  if (!object->activeInHierarchy()) return;
  out.push_back(object);
  for (size_t i = 0; i < object->childCount(); ++i) CollectActive(object->GetChild(i), out);
}

// In seconds. Until they pass the object still exists, so code after a removal must not count on
// it being gone.
constexpr float kDestroyDelay = 0.1f;

}  // namespace

engine::Component* EngineEngageSceneObjectExtension::GetOrAddComponent(engine::SceneObject* self,
                                                                       const engine::TypeInfo& type) {
  // The match is on the exact type, so a component of a derived type does not count and a new one
  // is added beside it.
  if (engine::Component* existing = self->GetComponentExact(type)) return existing;
  return self->AddComponent(type);
}

bool EngineEngageSceneObjectExtension::InScene(const engine::SceneObject* self) {
  return self != nullptr && self->scene() != nullptr && !self->scene()->name().empty();
}

void EngineEngageSceneObjectExtension::SetLayerRecursively(engine::SceneObject* self, int layer) {
  // Kept between calls to reuse its capacity, hence the clear at the end: leftovers would be given
  // the next call's layer too.
  static std::vector<engine::SceneObject*> objects;
  CollectAll(self, objects);
  for (engine::SceneObject* object : objects) object->SetLayer(layer);
  objects.clear();
}

// Reads the whole vector, changes one axis (0 is x, 1 is y, 2 is z) and writes it back, so getter
// and setter must use the same space. Adding 2 on axis 1 to (1, 5, 3) gives (1, 7, 3).
void EngineTransformExtension::Set(engine::Transform& t, engine::Vec3 (engine::Transform::*get)() const,
                                   void (engine::Transform::*set)(const engine::Vec3&), int axis, float value,
                                   bool add) {
  engine::Vec3 v = (t.*get)();
  v[axis] = add ? v[axis] + value : value;
  (t.*set)(v);
}

void EngineTransformExtension::SetLocal(engine::Transform& t, int axis, float value, bool add) {
  engine::Vec3 v = t.localPosition();
  v[axis] = add ? v[axis] + value : value;
  t.SetLocalPosition(v);
}

void EngineTransformExtension::SetScale(engine::Transform& t, int axis, float value, bool add) {
  engine::Vec3 v = t.localScale();
  v[axis] = add ? v[axis] + value : value;
  t.SetLocalScale(v);
}

engine::Transform* EngineTransformExtension::FindChildName(const engine::Transform& self,
                                                           const std::string& name) {
  // Each level visited tries the direct lookup first, so a direct child wins over an equal name
  // deeper inside an earlier sibling.
  if (engine::Transform* direct = self.Find(name)) return direct;
  for (size_t i = 0; i < self.childCount(); ++i) {
    engine::Transform* child = self.GetChild(i);
    if (StringExtension::EqualsFast(child->sceneObject()->name(), name)) return child;
    if (engine::Transform* found = FindChildName(*child, name)) return found;
  }
  return nullptr;
}

void EngineTransformExtension::LookAt2D(engine::Transform& self, const engine::Vec2& point) {
  const engine::Vec3 position = self.position();
  // The 2D point's y is the world z, and the zero height keeps the turn about the vertical axis.
  // From position (1, 5, 1) the point (4, 5) gives d = (3, 0, 4), length 5 and direction (0.6, 0,
  // 0.8).
  const engine::Vec3 d(point.x - position.x, 0, point.y - position.z);
  const float length = glm::length(d);
  if (length == 0) return;
  // Too short for a dependable direction, so the rotation becomes the identity.
  if (length <= 1e-5f) {
    self.SetRotation(engine::Quat(1, 0, 0, 0));
    return;
  }
  self.SetRotation(glm::quatLookAtLH(d / length, engine::Vec3(0, 1, 0)));
}

engine::SceneObject* SceneObjectHelper::Create(engine::Transform* parent, const std::string& name) {
  return Create(parent != nullptr ? parent->sceneObject() : nullptr, name);
}

engine::SceneObject* SceneObjectHelper::Create(engine::SceneObject* parentObject, const std::string& name) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  if (parentObject != nullptr) object->SetParent(parentObject, true);
  return object;
}

void SceneObjectHelper::DestroyObject(engine::SceneObject* sceneObject) {
  if (sceneObject == nullptr) return;
  engine::Object::Destroy(sceneObject, kDestroyDelay);
}

void SceneObjectHelper::DestroyComponent(engine::Component* component) {
  if (component == nullptr) return;
  engine::Object::Destroy(component, kDestroyDelay);
}

void SceneObjectHelper::RemoveChildren(engine::SceneObject* sceneObject) {
  if (sceneObject == nullptr) return;
  // Going down from the last index keeps the remaining indices right even if a child leaves the
  // list. Testing before the decrement suits the unsigned index: three children give 2, 1, 0, and
  // none gives no pass.
  for (size_t i = sceneObject->childCount(); i-- > 0;) DestroyObject(sceneObject->GetChild(i));
}

engine::SceneObject* SceneObjectHelper::FindChildSceneObjectByName(engine::SceneObject* sceneObject,
                                                                   const std::string& name) {
  if (sceneObject == nullptr) return nullptr;
  engine::Transform* found = EngineTransformExtension::FindChildName(sceneObject->transform(), name);
  return found != nullptr ? found->sceneObject() : nullptr;
}

engine::SceneObject* SceneObjectHelper::FindChildSceneObjectByName(const std::string& nodeName,
                                                                   const std::string& sceneName) {
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  if (runtime == nullptr) return nullptr;
  engine::Scene* scene = StringExtension::IsNullOrWhiteSpace(sceneName)
                             ? runtime->scenes().activeScene()
                             : runtime->scenes().GetSceneByName(sceneName);
  if (scene == nullptr || !scene->isLoaded()) return nullptr;
  for (engine::SceneObject* root : scene->GetRootGameObjects()) {
    if (engine::SceneObject* found = FindChildSceneObjectByName(root, nodeName)) return found;
  }
  return nullptr;
}

void SceneObjectHelper::ResetTransform(engine::SceneObject* sceneObject) {
  engine::Transform& t = sceneObject->transform();
  t.SetLocalScale(engine::Vec3(1));
  t.SetLocalPosition(engine::Vec3(0));
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void SceneObjectHelper::SetLayer(engine::SceneObject* sceneObject, int layer, bool children) {
  // Done apart from the walk below, because CollectActive yields nothing for an inactive object,
  // which must still get its own layer. Its children then keep theirs.
  if (sceneObject->layer() != layer) sceneObject->SetLayer(layer);
  if (!children) return;
  std::vector<engine::SceneObject*> objects;
  CollectActive(sceneObject, objects);
  for (engine::SceneObject* object : objects) object->SetLayer(layer);
}

void SceneObjectHelper::SetSortingGroupLayer(engine::SceneObject* sceneObject,
                                             const std::string& sortingLayer) {
  for (auto* group : sceneObject->GetComponentsInChildren<engine::ui::SortingGroup>(false)) {
    group->sortingLayerName = sortingLayer;
  }
}

bool EngineRendererHelper::IsVisibleFrom(const engine::ui::Renderer& renderer, const engine::Camera& camera) {
  return IsVisibleFrom(renderer.bounds(), camera);
}

bool EngineRendererHelper::IsVisibleFrom(const engine::ui::Bounds& bounds, const engine::Camera& camera) {
  const engine::Transform& view = camera.sceneObject()->transform();
  const engine::Quat toCamera = glm::inverse(view.rotation());
  const engine::Vec3 eye = view.position();
  const engine::Vec3 lo = bounds.min(), hi = bounds.max();
  std::array<engine::Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the end per axis: i = 5 is binary 101 and gives hi.x, lo.y,
    // hi.z.
    const engine::Vec3 world((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    corners[i] = toCamera * (world - eye);
  }
  const engine::Rect pixels = camera.pixelRect();
  const float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
  // The field of view is the full vertical angle in degrees. At 60 the slope is about 0.577, so at
  // depth 10 the half height is about 5.77.
  const float halfHeightSlope = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
  // Each plane as a test "this corner lies outside"; the box is hidden when all corners fail one plane.
  auto outside = [&](int plane, const engine::Vec3& p) {
    // An orthographic view has the same half size at any depth. In perspective, p.z and the half
    // sizes turn negative behind the camera, which continues each side as one flat plane through
    // the eye.
    const float halfHeight = camera.orthographic ? camera.orthographicSize : p.z * halfHeightSlope;
    const float halfWidth = halfHeight * aspect;
    switch (plane) {
      case 0:
        return p.z < camera.nearClipPlane;
      case 1:
        return p.z > camera.farClipPlane;
      case 2:
        return p.x < -halfWidth;
      case 3:
        return p.x > halfWidth;
      case 4:
        return p.y < -halfHeight;
      default:
        return p.y > halfHeight;
    }
  };
  for (int plane = 0; plane < 6; ++plane) {
    if (std::all_of(corners.begin(), corners.end(), [&](const engine::Vec3& p) { return outside(plane, p); }))
      return false;
  }
  return true;
}

void ApplicationHelper::Quit() { engine::platform::Platform::Quit(); }

}  // namespace OrvoFramework
