#pragma once
// The one draw order of the engine. The renderer sorts what it draws with it, the UI raycaster sorts
// hits with it and the physics queries pick the top-most collider with it, so that what is drawn on top
// is what a tap reaches. Keys compare, most significant first:
//   1. screen-space overlay canvases draw after everything a camera draws;
//   2. cameras in ascending depth (then the order they were enabled in);
//   3. sorting layer, then order in layer (of the renderer's outermost SortingGroup, or of the nearest
//      root or override-sorting canvas);
//   4. distance from the camera along its view: farther draws first;
//   5. hierarchy order: depth-first over the loaded scenes, parents before children, earlier siblings
//      first.
#include <cstdint>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Renderer;

struct DrawOrderKey {
  int overlay = 0;
  float cameraDepth = 0;
  int cameraIndex = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float distance = 0;
  const SceneObject* object = nullptr;
  // Position in a depth-first walk made by the caller (0: not known, the objects' paths decide).
  uint64_t hierarchyRank = 0;
};

// Negative when `a` is drawn before (under) `b`, positive when after (over), 0 when the keys tie.
int CompareDrawOrder(const DrawOrderKey& a, const DrawOrderKey& b);
inline bool DrawnOver(const DrawOrderKey& a, const DrawOrderKey& b) { return CompareDrawOrder(a, b) > 0; }

// Depth-first hierarchy order across the loaded scenes (scene load order first): negative when `a` comes
// first. An ancestor comes before its descendants.
int CompareHierarchy(const SceneObject* a, const SceneObject* b);

// Keys of the two kinds of drawn things. `camera` may be null (no camera: depth and distance 0).
DrawOrderKey DrawOrderOfRenderer(const Renderer& renderer, const Camera* camera);
// The key of a canvas' elements: `object` is the element (a graphic's object, or the canvas itself).
DrawOrderKey DrawOrderOfCanvas(const Canvas& canvas, const SceneObject* object);

}  // namespace engine::ui
