/*
 * Manages the render texture between a map scene's camera and the page's raw image. The caller
 * owns the `target` pointer: MakeMapTarget fills it, ShowMapTarget puts it on the page and
 * ReleaseMapTarget empties it.
 */
#include "subgames/train/shell/TdMapView.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "framework/kernel/Log.h"

namespace orvo::train {

void ReleaseMapTarget(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& target) {
  if (!target) return;
  // A camera that has meanwhile been given another texture keeps it.
  if (camera != nullptr && camera->targetTexture() == target) camera->SetTargetTexture(nullptr);
  target->Release();
  target.reset();
}

void MakeMapTarget(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& target, int width, int height) {
  // The old texture has to be detached and released while `target` still points to it.
  ReleaseMapTarget(camera, target);
  target = engine::RenderTexture::New(width, height, 16);
  target->Create();
  if (camera != nullptr) camera->SetTargetTexture(target);
  OrvoFramework::Log::Info("RenderTexture 分辨率设置为 " + std::to_string(width) + "x" + std::to_string(height));
}

void ShowMapTarget(engine::ui::RawImage* image, const std::shared_ptr<engine::RenderTexture>& target) {
  if (image == nullptr) return;
  image->SetTexture(target);
  image->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace orvo::train
