#pragma once
// The map scenes' view: their camera draws into a render texture of the screen's size that the page
// shows in a raw image.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class RenderTexture;
namespace ui {
class RawImage;
}  // namespace ui
}  // namespace engine

namespace orvo::train {

// Detaches `target` from the camera when it draws into it, releases it and drops it.
void ReleaseMapTarget(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& target);
// Replaces `target` by a new one of the given size with a 16-bit depth buffer that the camera draws into,
// and logs its size.
void MakeMapTarget(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& target, int width, int height);
// The raw image shows the target, opaque white.
void ShowMapTarget(engine::ui::RawImage* image, const std::shared_ptr<engine::RenderTexture>& target);

}  // namespace orvo::train
