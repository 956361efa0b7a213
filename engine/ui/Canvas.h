#pragma once
// A canvas roots a tree of UI elements. A root canvas in a screen-space mode drives its own rect
// transform: size = screen / scale factor, pivot in the middle, and
//   overlay: world units are screen pixels (the centre at (w/2, h/2, 0));
//   screen-space camera: placed planeDistance in front of its camera, facing it, scaled so that the
//   canvas fills the camera's view (without a camera it behaves as overlay);
//   world space: the transform is left as content sets it.
// Nested canvases take their parent's placement; with overrideSorting they sort on their own.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";
  bool pixelPerfect = false;

  RectTransform& rectTransform() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting applies here: this one when root or overriding, else the parent's.
  const Canvas* sortingCanvas() const;
  int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }
  int effectiveSortingLayer() const;
  // Scale applied by the scaler of the root canvas (1 without one).
  float scaleFactor() const;
  // Camera through which screen points reach this canvas: null for overlay (and for screen-space
  // camera without a camera); the canvas camera or the main camera for world space.
  Camera* eventCamera() const;

  // Fits a root canvas to the screen and its camera now.
  void Refresh();
  // Refreshes every root canvas.
  static void ForceUpdateCanvases();
  // Enabled canvases on active objects, in the order they were enabled.
  static const std::vector<Canvas*>& enabledCanvases();
  // Bumped whenever a canvas is enabled or disabled (graphics cache their canvas against it).
  static uint64_t structureVersion();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine::ui
