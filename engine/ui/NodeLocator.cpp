#include "engine/ui/NodeLocator.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine::ui {

std::optional<Vec2> LocateNodeOnScreen(const std::string& path) {
  SceneObject* o = SceneObject::Find(path);
  if (!o) {
    Log::Warning("no active node at '" + path + "' to point at");
    return std::nullopt;
  }
  Canvas::ForceUpdateCanvases();
  if (auto* rt = dynamic_cast<RectTransform*>(&o->transform())) {
    Canvas* canvas = o->GetComponentInParent<Canvas>();
    const Camera* cam = canvas ? canvas->eventCamera() : Camera::main();
    return RectTransformUtility::WorldToScreenPoint(cam, rt->WorldCenter());
  }
  Vec3 world = o->transform().position();
  if (auto* sr = o->GetComponent<SpriteRenderer>()) world = sr->bounds().center();
  // The camera that shows the object on the screen, the one drawn last first (a map or board scene has
  // a camera of its own beside the main one); the main camera when none frames it.
  const std::vector<Camera*> cameras = Camera::allCameras();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* cam = *it;
    if (cam->targetTexture() || !cam->CullsLayer(o->layer())) continue;
    const Vec3 v = cam->WorldToViewportPoint(world);
    if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= cam->nearClipPlane && v.z <= cam->farClipPlane)
      return Vec2(cam->WorldToScreenPoint(world));
  }
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Warning("no main camera to point at world object '" + path + "'");
    return std::nullopt;
  }
  return Vec2(cam->WorldToScreenPoint(world));
}

namespace {
[[maybe_unused]] const bool kInstalled = [] {
  InputInjector::SetNodeLocator(LocateNodeOnScreen);
  return true;
}();
}  // namespace

}  // namespace engine::ui
