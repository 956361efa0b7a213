#pragma once
// Helpers over the engine's scene graph: component lookup-or-add, scene membership and layers, per-axis
// transform setters, a deep child search, a ground-plane look, object creation and delayed destruction,
// camera visibility, and the platform the app runs on. Main thread only.
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/math/Math.h"
#include "engine/ui/Renderer.h"

namespace OrvoFramework {

class EngineEngageSceneObjectExtension {
 public:
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject* self) {
    return self->GetOrAddComponent<T>();
  }
  // The object's component of exactly that type, or a new one; null when the type cannot be added.
  static engine::Component* GetOrAddComponent(engine::SceneObject* self, const engine::TypeInfo& type);
  template <class T>
  static void DestroyComponent(engine::SceneObject* self) {
    if (T* component = self->GetComponent<T>()) engine::Object::Destroy(component);
  }
  // Whether the object belongs to a named scene (a template never placed in one does not).
  static bool InScene(const engine::SceneObject* self);
  // The object and every object below it, inactive ones included.
  static void SetLayerRecursively(engine::SceneObject* self, int layer);
};

class EngineTransformExtension {
 public:
  static void SetPositionX(engine::Transform& t, float v) {
    Set(t, &engine::Transform::position, &engine::Transform::SetPosition, 0, v, false);
  }
  static void SetPositionY(engine::Transform& t, float v) {
    Set(t, &engine::Transform::position, &engine::Transform::SetPosition, 1, v, false);
  }
  static void SetPositionZ(engine::Transform& t, float v) {
    Set(t, &engine::Transform::position, &engine::Transform::SetPosition, 2, v, false);
  }
  static void AddPositionX(engine::Transform& t, float d) {
    Set(t, &engine::Transform::position, &engine::Transform::SetPosition, 0, d, true);
  }
  static void AddPositionY(engine::Transform& t, float d) {
    Set(t, &engine::Transform::position, &engine::Transform::SetPosition, 1, d, true);
  }
  static void AddPositionZ(engine::Transform& t, float d) {
    Set(t, &engine::Transform::position, &engine::Transform::SetPosition, 2, d, true);
  }
  static void SetLocalPositionX(engine::Transform& t, float v) { SetLocal(t, 0, v, false); }
  static void SetLocalPositionY(engine::Transform& t, float v) { SetLocal(t, 1, v, false); }
  static void SetLocalPositionZ(engine::Transform& t, float v) { SetLocal(t, 2, v, false); }
  static void AddLocalPositionX(engine::Transform& t, float d) { SetLocal(t, 0, d, true); }
  static void AddLocalPositionY(engine::Transform& t, float d) { SetLocal(t, 1, d, true); }
  static void AddLocalPositionZ(engine::Transform& t, float d) { SetLocal(t, 2, d, true); }
  static void SetLocalScaleX(engine::Transform& t, float v) { SetScale(t, 0, v, false); }
  static void SetLocalScaleY(engine::Transform& t, float v) { SetScale(t, 1, v, false); }
  static void SetLocalScaleZ(engine::Transform& t, float v) { SetScale(t, 2, v, false); }
  static void AddLocalScaleX(engine::Transform& t, float d) { SetScale(t, 0, d, true); }
  static void AddLocalScaleY(engine::Transform& t, float d) { SetScale(t, 1, d, true); }
  static void AddLocalScaleZ(engine::Transform& t, float d) { SetScale(t, 2, d, true); }

  // The child at that path directly below, else the first child (in order, depth first) of that name.
  static engine::Transform* FindChildName(const engine::Transform& self, const std::string& name);
  // Turns the transform towards the ground-plane point (x, 0, y); its own ground position changes nothing.
  static void LookAt2D(engine::Transform& self, const engine::Vec2& lookAtPoint2D);

 private:
  static void Set(engine::Transform& t, engine::Vec3 (engine::Transform::*get)() const,
                  void (engine::Transform::*set)(const engine::Vec3&), int axis, float value, bool add);
  static void SetLocal(engine::Transform& t, int axis, float value, bool add);
  static void SetScale(engine::Transform& t, int axis, float value, bool add);
};

class EngineVectorExtension {
 public:
  static engine::Vec3 ToVector3(const engine::Vec2& v) { return {v.x, 0, v.y}; }
  static engine::Vec3 ToVector3(const engine::Vec2& v, float y) { return {v.x, y, v.y}; }
  static engine::Vec2 ToVector2(const engine::Vec3& v) { return {v.x, v.z}; }
  static engine::Vec3 ToVector3(const glm::ivec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  }
};
using EngineVector2Extension = EngineVectorExtension;
using EngineVector3Extension = EngineVectorExtension;

class SceneObjectHelper {
 public:
  // A new empty object below the parent, keeping its world placement (at the world origin).
  static engine::SceneObject* Create(engine::Transform* parent, const std::string& name);
  static engine::SceneObject* Create(engine::SceneObject* parentObject, const std::string& name);
  // Destroyed 0.1 s later; a missing object does nothing.
  static void DestroyObject(engine::SceneObject* sceneObject);
  static void Destroy(engine::SceneObject* sceneObject) { DestroyObject(sceneObject); }
  static void DestroyComponent(engine::Component* component);
  // Every child, last to first, with DestroyObject.
  static void RemoveChildren(engine::SceneObject* sceneObject);
  static engine::SceneObject* FindChildSceneObjectByName(engine::SceneObject* sceneObject,
                                                         const std::string& name);
  // Below the roots of the named loaded scene (the active one for a blank name or "null"), roots' own
  // names not compared; nothing when that scene is not loaded.
  static engine::SceneObject* FindChildSceneObjectByName(const std::string& nodeName,
                                                         const std::string& sceneName);
  static void ResetTransform(engine::SceneObject* sceneObject);
  // The object's layer; with children also every active object of its hierarchy.
  static void SetLayer(engine::SceneObject* sceneObject, int layer, bool children);
  // Every active sorting group on the object and below it.
  static void SetSortingGroupLayer(engine::SceneObject* sceneObject, const std::string& sortingLayer);
};

class EngineRendererHelper {
 public:
  // Whether the renderer's world box lies at least partly inside the camera's view volume.
  static bool IsVisibleFrom(const engine::ui::Renderer& renderer, const engine::Camera& camera);
  static bool IsVisibleFrom(const engine::ui::Bounds& bounds, const engine::Camera& camera);
};

class ApplicationHelper {
 public:
  // Fixed by the build: this one is for Linux.
  static constexpr bool IsAndroid = false;
  static constexpr bool IsEditor = false;
  static constexpr bool IsIOS = false;
  static constexpr bool IsWebGL = false;
  static constexpr bool IsWindows = false;
  static constexpr bool IsLinux = true;
  static constexpr bool IsMacOsx = false;
  static void Quit();
};

}  // namespace OrvoFramework
