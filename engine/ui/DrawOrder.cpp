/*
 * Builds sort keys for renderers and canvas elements and compares them field by field, the first
 * difference deciding. The DrawOrderOf functions gather camera, sorting and distance values up
 * front, while the hierarchy position is worked out only when everything before it ties. That last
 * step walks both objects up to their roots, which is why a caller may supply a hierarchyRank
 * instead.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Renderer.h"

namespace engine::ui {

namespace {

template <class T>
int Cmp(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Falls back to 0, the first scene's index, without a runtime or when the scene is not in the
// loaded list.
int SceneIndex(const SceneObject& root) {
  if (Runtime* rt = Runtime::TryCurrent()) {
    const auto scenes = rt->scenes().LoadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == root.scene()) return static_cast<int>(i);
  }
  return 0;
}

// Sibling indices from the root down, led by the scene's index.
void PathOf(const SceneObject* o, std::vector<int>& path) {
  path.clear();
  const SceneObject* top = o;
  for (const SceneObject* p = o; p; p = p->parent()) {
    path.push_back(p->siblingIndex());
    top = p;
  }
  path.push_back(top ? SceneIndex(*top) : 0);
  // Collected from the object upwards, so it is turned round: third child of the first root in the
  // second scene is pushed as 2, 0, 1 and becomes 1, 0, 2.
  std::reverse(path.begin(), path.end());
}

int CameraIndex(const Camera* camera) {
  if (!camera) return 0;
  const auto cameras = Camera::allCameras();
  const auto it = std::find(cameras.begin(), cameras.end(), camera);
  return it == cameras.end() ? 0 : static_cast<int>(it - cameras.begin());
}

// Depth along the view direction, not straight-line distance: points on a plane parallel to the
// screen tie, and points behind the camera are negative.
float ViewDistance(const Camera* camera, const Vec3& world) {
  if (!camera) return 0;
  const Transform& t = camera->transform();
  return glm::dot(world - t.position(), t.forward());
}

}  // namespace

int CompareHierarchy(const SceneObject* a, const SceneObject* b) {
  if (a == b) return 0;
  // A null object sorts before a real one.
  if (!a || !b) return a ? 1 : -1;
  // Kept between calls so that a sort does not allocate two vectors for each comparison.
  thread_local std::vector<int> pa, pb;
  PathOf(a, pa);
  PathOf(b, pb);
  // Lexicographic: a shorter path that is a prefix (an ancestor) comes first.
  return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end()) ? -1 : 1;
}

int CompareDrawOrder(const DrawOrderKey& a, const DrawOrderKey& b) {
  if (int c = Cmp(a.overlay, b.overlay)) return c;
  // Overlay canvases have no camera, so its fields are skipped for them.
  if (!a.overlay) {
    if (int c = Cmp(a.cameraDepth, b.cameraDepth)) return c;
    if (int c = Cmp(a.cameraIndex, b.cameraIndex)) return c;
  }
  if (int c = Cmp(a.sortingLayer, b.sortingLayer)) return c;
  if (int c = Cmp(a.sortingOrder, b.sortingOrder)) return c;
  if (int c = Cmp(b.distance, a.distance)) return c;  // farther first
  // Zero means unknown, so ranks count only when both keys have one.
  if (a.hierarchyRank && b.hierarchyRank) return Cmp(a.hierarchyRank, b.hierarchyRank);
  return CompareHierarchy(a.object, b.object);
}

DrawOrderKey DrawOrderOfRenderer(const Renderer& r, const Camera* camera, int cameraIndex) {
  DrawOrderKey k;
  k.cameraDepth = camera ? camera->depth : 0.0f;
  k.cameraIndex = cameraIndex >= 0 ? cameraIndex : CameraIndex(camera);
  r.EffectiveSorting(k.sortingLayer, k.sortingOrder);
  // Measured to the centre of the bounds, not to the object's position.
  k.distance = ViewDistance(camera, r.bounds().center());
  k.object = &r.object();
  return k;
}

DrawOrderKey DrawOrderOfCanvas(const Canvas& canvas, const SceneObject* object) {
  DrawOrderKey k;
  const Canvas* root = canvas.rootCanvas();
  Camera* camera = canvas.eventCamera();
  // A camera-mode canvas without a camera counts as overlay, matching how Refresh places it. A
  // world-space canvas without one stays in the camera group with depth, index and distance 0.
  k.overlay = root->renderMode == RenderMode::ScreenSpaceOverlay ||
                      (root->renderMode == RenderMode::ScreenSpaceCamera && !camera)
                  ? 1
                  : 0;
  if (!k.overlay) {
    k.cameraDepth = camera ? camera->depth : 0.0f;
    k.cameraIndex = CameraIndex(camera);
    // Every element of a canvas sits at the canvas' distance, so hierarchy order decides inside it.
    k.distance = ViewDistance(camera, root->transform().position());
  }
  // Layer and order come from the nearest sorting canvas, although the distance above is the
  // root's.
  k.sortingLayer = canvas.effectiveSortingLayer();
  k.sortingOrder = canvas.effectiveSortingOrder();
  k.object = object ? object : &canvas.object();
  return k;
}

}  // namespace engine::ui
