#pragma once
// An in-page scene of an act: the page shows it, calls StartGame and polls EndGame each frame until the
// scene has played its closing step. GameEnd is never reset, so a scene runs once per page object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace orvo::bus {

// Shows or hides a node of a scene when it is there.
inline void SetShown(const engine::Ref<engine::SceneObject>& node, bool shown) {
  if (auto* n = node.get()) n->SetActive(shown);
}

// Loads the clip, plays it on the single or the multiple channel and hands its length to `clipLength`
// (0 when the clip cannot be found, so what follows still happens).
engine::Routine PlayClipThen(std::string clipName, bool single, std::function<void(float)> clipLength);

class TaskNodeBase : public engine::Behaviour {
 public:
  bool GameEnd = false;

  virtual void StartGame() {}
  virtual bool EndGame() { return GameEnd; }

  // The scene's sound routines. A clip that cannot be found ends its wait at once, and a `clipLength`
  // callback then gets 0, so the scene's script goes on.
  engine::Routine PlayAndWaitAudioClip(std::string clipName);
  engine::Routine PlayMultipleAndWaitAudioClip(std::string clipName);
  engine::Routine PlaySingleAudioClip(std::string clipName, std::function<void(float)> clipLength = {});
  engine::Routine PlayMultipleAudioClip(std::string clipName, std::function<void(float)> clipLength = {});

 protected:
  // The opening of a scene's routine: a frame for the scene to settle, then its prompt played to its end.
  engine::Routine FrameThenPrompt(std::string clipName);
  // A frame and `seconds` later the scene closes (CloseScene).
  engine::Routine CloseAfter(float seconds);
  // The scene's last step: GameEnd set, every tween killed, the single channel stopped, the kit timers
  // cancelled and the scene's routines stopped (the calling one too, so nothing may follow it there).
  void CloseScene();
};

}  // namespace orvo::bus
