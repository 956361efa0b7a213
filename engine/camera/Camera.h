#pragma once
// A camera looks along its transform's forward axis (+z), with +x right and +y up on the screen.
// Screen points are pixels from the bottom-left corner; their z is the distance in front of the camera.
// Viewport points run 0..1 across the camera's own rectangle.
#include <functional>
#include <memory>
#include <vector>

#include "engine/camera/CameraRig2D.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RenderTexture;

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour, public ICameraLensTarget {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // cameras draw (and take pointer events) in ascending depth
  int cullingMask = -1;           // bit per layer
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Rect rect{0, 0, 1, 1};          // viewport rectangle on the screen or the target texture

  // The enabled camera tagged "MainCamera" (the first one enabled), or null.
  static Camera* main();
  // Enabled cameras on active objects, in ascending depth (stable for equal depths).
  static std::vector<Camera*> allCameras();

  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  // Draws into `texture` instead of the screen; the texture records the binding.
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture);

  bool CullsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  // Draws this camera now, into its target texture or the screen, through the renderer that installed
  // itself (nothing happens without one).
  void Render();
  static void SetRenderHandler(std::function<void(Camera&)> handler);

  // Pixels covered on the target (the screen, or the target texture).
  Rect pixelRect() const;
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  float aspect() const;

  Vec3 ScreenToViewportPoint(const Vec3& p) const;
  Vec3 ViewportToScreenPoint(const Vec3& p) const;
  Vec3 ViewportToWorldPoint(const Vec3& p) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& p) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Ray from the near plane through a screen point.
  Ray ScreenPointToRay(const Vec3& p) const;
  Ray ScreenPointToRay(const Vec2& p) const { return ScreenPointToRay(Vec3(p, 0)); }
  Ray ViewportPointToRay(const Vec3& p) const;

  // Half extents of the view at `distance` in front of the camera.
  Vec2 HalfExtentsAt(float distance) const;

  // The camera rig hands its lens over here.
  void ApplyLens(const CameraLens& lens) override;
  float LensAspect() const override { return aspect(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
