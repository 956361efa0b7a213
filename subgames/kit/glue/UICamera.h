#pragma once
// Holds the camera that renders the UI, set in the scene; reached through the singleton's Instance.
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "framework/kernel/GameFrameworkSingleton.h"

namespace orvo::kit {

class UICamera : public OrvoFramework::GameFrameworkBehaviourSingleton<UICamera> {
 public:
  engine::Ref<engine::Camera> Camera;
};

}  // namespace orvo::kit
