/*
 * Renders a camera once into a temporary target and copies the pixels into a new texture. The
 * camera's own target is saved first and put back before the temporary one is released.
 */
#include "framework/scene/CameraHelper.h"

#include <cstdio>

#include "engine/camera/RenderTexture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {

namespace {

std::string TargetName(int width, int height) {
  // Without a current runtime the scene part stays empty and the time is a default DateTime.
  std::string scene;
  engine::DateTime now;
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
    if (engine::Scene* active = runtime->scenes().activeScene()) scene = active->name();
    now = runtime->wallClock().LocalNow();
  }
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%04d-%02d-%02d-%02d-%02d-%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return scene + "_" + std::to_string(width) + "_" + std::to_string(height) + "_" + stamp;
}

uint8_t Channel(float value) {
  const float clamped = value < 0 ? 0 : value > 1 ? 1 : value;
  // Adding 0.5 rounds to nearest, since the cast truncates: 0.5 gives 127.5, then 128.
  return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

}  // namespace

std::shared_ptr<engine::ui::Texture2D> CameraHelper::GetCaptureScreenshot(engine::Camera* main, float scale) {
  if (main == nullptr) return nullptr;
  const engine::platform::ScreenSize screen = engine::platform::Platform::Screen();
  const int width = static_cast<int>(static_cast<float>(screen.width) * scale);
  const int height = static_cast<int>(static_cast<float>(screen.height) * scale);
  // Truncation can reach zero: 1920 x 1080 at scale 0.0005 gives 0 x 0.
  if (width < 1 || height < 1) {
    Log::Error("Can not capture a screenshot of {0} x {1} pixels.", width, height);
    return nullptr;
  }
  auto target = engine::RenderTexture::New(width, height, 0);
  target->name = TargetName(width, height);
  target->Create();
  // Must be read before the next line replaces it.
  const auto previous = main->targetTexture();
  main->SetTargetTexture(target);
  main->Render();
  // 24-bit RGB: the copy is opaque whatever the clear colour's alpha. It starts as the clear colour, which
  // is what the camera shows where no renderer can draw or read back (the read-back logs that).
  const engine::Color clear = main->backgroundColor;
  auto image = std::make_shared<engine::ui::Texture2D>(
      width, height, engine::ui::TextureFormat::RGB24,
      engine::ui::Color32{Channel(clear.r), Channel(clear.g), Channel(clear.b), 255});
  // The image takes the target's name, so both carry the same time stamp.
  image->name = target->name;
  image->ReadPixels(*target, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
  // Restoring comes before Release, so the camera never points at a released target.
  main->SetTargetTexture(previous);
  target->Release();
  return image;
}

}  // namespace OrvoFramework
