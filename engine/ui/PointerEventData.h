#pragma once
// What the event system tells handlers about a pointer, and what a raycast found.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;

struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;      // null for hits of a 2D raycaster
  Ref<Camera> eventCamera;   // null for overlay canvases
  Vec3 worldPosition{0, 0, 0};
  Vec2 screenPosition{0, 0};
  float distance = 0.0f;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int depth = 0;             // draw position within the canvas or raycaster
  bool isUI = false;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  int pointerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 delta{0, 0};          // since the previous event of this pointer
  Vec2 pressPosition{0, 0};
  Vec2 scrollDelta{0, 0};
  PointerButton button = PointerButton::Left;
  Ref<Camera> pressEventCamera;
  Ref<Camera> enterEventCamera;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  int clickCount = 0;
  float clickTime = -1.0f;   // unscaled time of the last click
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;     // the handler that took the press
  Ref<SceneObject> rawPointerPress;  // the object hit by the press
  Ref<SceneObject> lastPress;
  Ref<SceneObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool pressed = false;
  // A handler may mark the event used; the system does not read it.
  bool used = false;
  void Use() { used = true; }

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  Camera* pressCamera() const;
};

}  // namespace engine::ui
