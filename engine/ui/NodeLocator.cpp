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
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Warning("no main camera to point at world object '" + path + "'");
    return std::nullopt;
  }
  Vec3 world = o->transform().position();
  if (auto* sr = o->GetComponent<SpriteRenderer>()) world = sr->bounds().center();
  return Vec2(cam->WorldToScreenPoint(world));
}

namespace {
[[maybe_unused]] const bool kInstalled = [] {
  InputInjector::SetNodeLocator(LocateNodeOnScreen);
  return true;
}();
}  // namespace

}  // namespace engine::ui
