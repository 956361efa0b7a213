#pragma once
// Controllers that animate the hole of a CGuideImage on the same object over 2 s (scaled time, the
// tweens' default ease). Their routines are started by the caller on a host of its choice; each redraws
// the hole at once and then once per frame until its tween has completed, then calls the action. A
// routine whose controller is gone ends quietly, without the action.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace orvo::kit {

class CGuideImage;

struct GuideMotion {
  static constexpr double kSeconds = 2.0;
  static constexpr float kTargetRadius = 0.03f;
  static constexpr float kOpenRadius = 3.0f;
};

class GuideControl : public engine::Behaviour {
 public:
  engine::Ref<CGuideImage> GuideImage;
  engine::Vec2 myVector{0.0f, 0.0f};
  float myR = 10.0f;

  // Closes the hole onto `point`, seen through the UI camera.
  engine::Routine CricleMove(engine::SceneObject* point, std::function<void()> drfAction = {});
  // Widens the hole in the middle of the screen.
  engine::Routine SmallTiBig(std::function<void()> drfAction = {});

  // The camera whose view the overlay covers: the scene's UI camera.
  static engine::Camera* ViewCamera();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void Redraw();
};

class BigToSmallGuideControl : public engine::Behaviour {
 public:
  engine::Ref<CGuideImage> GuideImage;
  float myR = 0.0f;

  // Opens the overlay from the centre.
  engine::Routine SmallToBig(std::function<void()> drfAction = {});

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void Close();
};

}  // namespace orvo::kit
