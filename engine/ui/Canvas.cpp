/*
 * Keeps the list of enabled canvases and fits screen-space root canvases to the pixels they cover.
 * OnEnable lists a canvas and refreshes it at once; ForceUpdateCanvases repeats the fit for the
 * enabled roots. Refresh leaves its scale in the root's scaleFactor_, and nested canvases read it
 * from there through rootCanvas(), so the value is as fresh as the root's last Refresh. Enabling,
 * disabling and destroying all pass through Remove, which also advances the structure version.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

namespace {
uint64_t gStructure = 1;
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}
// Advances the version even when c is not listed. OnEnable depends on that, because its push_back
// adds no bump of its own.
void Remove(Canvas* c) {
  ++gStructure;
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), c), l.end());
}
bool Near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-5f; }
}  // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() { Remove(this); }

const std::vector<Canvas*>& Canvas::enabledCanvases() { return Enabled(); }
uint64_t Canvas::structureVersion() { return gStructure; }

// Adds a RectTransform when the object has none, so even this const getter can change the object.
RectTransform& Canvas::rectTransform() const {
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) return *rt;
  return *object().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
  SceneObject* p = object().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

// Each match on the way up overwrites the last, so the outermost active canvas wins. With none
// above, a canvas is its own root, even while disabled.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (SceneObject* o = object().parent(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) root = c;
  return root;
}

const Canvas* Canvas::sortingCanvas() const {
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    for (Canvas* c : o->GetComponents<Canvas>()) {
      // A disabled canvas is passed over unless it is the one being asked.
      if (!c->isActiveAndEnabled() && c != this) continue;
      if (c->overrideSorting || c->isRootCanvas()) return c;
    }
  }
  return this;
}

int Canvas::effectiveSortingLayer() const { return SortingLayers::ValueOf(sortingCanvas()->sortingLayerName); }

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera.get();
    case RenderMode::WorldSpace:
      return root->worldCamera ? root->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

void Canvas::Refresh() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  const Rect pixels = cam ? cam->pixelRect() : Rect(0, 0, static_cast<float>(Screen::width()),
                                                     static_cast<float>(Screen::height()));
  float scale = 1.0f;
  for (CanvasScaler* s : GetComponents<CanvasScaler>())
    if (s->enabled()) {
      // The first enabled scaler decides; further ones are ignored.
      scale = s->ComputeScaleFactor(pixels.size(), Screen::dpi());
      break;
    }
  scaleFactor_ = scale;
  RectTransform& rt = rectTransform();
  // With both anchors on one point the size delta is the whole size: 1920x1080 pixels at scale 2
  // give a 960x540 rect.
  if (rt.anchorMin() != Vec2(0) || rt.anchorMax() != Vec2(0)) rt.SetAnchors(Vec2(0), Vec2(0));
  if (rt.pivot() != Vec2(0.5f)) rt.SetPivot(Vec2(0.5f));
  rt.SetSizeDelta(pixels.size() / scale);

  Vec3 position, worldScale;
  Quat rotation(1, 0, 0, 0);
  if (cam) {
    const Vec3 centre(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, planeDistance);
    position = cam->ScreenToWorldPoint(centre);
    rotation = cam->transform().rotation();
    // View height at the plane divided by pixel height: a half extent of 5 over 1000 pixels gives
    // 0.01 units per pixel, and a scale of 2 makes the world scale 0.02.
    const float unitsPerPixel = 2.0f * cam->HalfExtentsAt(planeDistance).y / pixels.height;
    worldScale = Vec3(unitsPerPixel * scale);
  } else {
    position = Vec3(pixels.width * 0.5f, pixels.height * 0.5f, 0.0f);
    worldScale = Vec3(scale);
  }
  Transform& t = rt;
  if (!Near(t.position(), position)) t.SetPosition(position);
  // A quaternion and its negative are the same rotation, so the dot product is compared by
  // absolute value.
  if (std::abs(glm::dot(t.rotation(), rotation)) < 1.0f - 1e-7f) t.SetRotation(rotation);
  if (!Near(t.lossyScale(), worldScale)) {
    // The target is a world scale, so the parent's is divided out: 0.02 under a parent scaled by 2
    // becomes 0.01 locally.
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
    t.SetLocalScale(worldScale / parentScale);
  }
}

void Canvas::ForceUpdateCanvases() {
  // Works on a copy, so that a canvas enabled or disabled during a refresh cannot invalidate the
  // loop.
  const auto canvases = Enabled();
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->Refresh();
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable() {
  // Taking it out first prevents duplicates and moves a re-enabled canvas to the end.
  Remove(this);
  Enabled().push_back(this);
  Refresh();
}

void Canvas::OnDisable() { Remove(this); }

ENGINE_REGISTER_TYPE(Canvas, "Canvas") {
  t.Base<Behaviour>();
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("worldCamera", &Canvas::worldCamera);
  t.Field("planeDistance", &Canvas::planeDistance);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("overrideSorting", &Canvas::overrideSorting);
  t.Field("sortingLayerName", &Canvas::sortingLayerName);
  t.Field("pixelPerfect", &Canvas::pixelPerfect);
}

}  // namespace engine::ui
