#pragma once
// A scaled screenshot of one camera: the camera renders once into a temporary target, which is read
// back into the image. Without a renderer the image holds the camera's background colour, opaque.
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/ui/Texture2D.h"

namespace OrvoFramework {

class CameraHelper {
 public:
  // The screen's size times scale, cut to whole pixels; named "<active scene>_<width>_<height>_<local time
  // yyyy-MM-dd-HH-mm-ss>". The camera draws to its usual target again afterwards. Null for a missing
  // camera or a size below one pixel.
  static std::shared_ptr<engine::ui::Texture2D> GetCaptureScreenshot(engine::Camera* main, float scale);
};

}  // namespace OrvoFramework
