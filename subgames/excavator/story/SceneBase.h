#pragma once
// Scene scripts of the excavator: set up when they start; when the scene goes, all audio stops, the
// played-clip list is cleared and the script tidies up, each failure logged without stopping the rest.
#include "engine/core/Component.h"

namespace orvo::excavator {

class SceneBase : public engine::Behaviour {
 public:
  virtual void InitScene() = 0;
  virtual void ExitScene() = 0;

  void Start() override { InitScene(); }
  void OnDestroy() override;
};

class StoryScene : public SceneBase {
 public:
  void InitScene() override;
  void ExitScene() override;
};

}  // namespace orvo::excavator
