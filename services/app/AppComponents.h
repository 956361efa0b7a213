#pragma once
// The scene components around the app object: the starter that makes it, the permanent basic object
// with its hidden developer tools, and a marker.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace orvo::services {

// Makes the app object when its scene object is created.
class AppStarter : public engine::Behaviour {
 public:
  void Awake() override;
};

// Marks its object as permanent on its first frame and hides the developer tools under it.
class BasicComponent : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> _debugObject;

  void Start() override;
  // Shows or hides the developer tools of the loaded basic component; false when there is none.
  static bool CommandOpenDevConsole(bool isOpen);
};

class BasicCheck : public engine::Behaviour {};

class AppEmailDelegate {
 public:
  static void SendFeedbackEmail() {}
};

}  // namespace orvo::services
