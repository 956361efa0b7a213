#pragma once
// The sub-game's small helpers: showing or hiding a group of objects, and flashing a control three
// times to point the child at it.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/EventHandlerBase.h"

namespace orvo::tractor {

class Utility {
 public:
  Utility() = delete;

  static constexpr float kPulseSeconds = 0.5f;
  static constexpr int kPulseLoops = 6;  // three shrink-and-grow pulses, 3 s

  static void SetSceneObjectGroupActive(const std::vector<engine::SceneObject*>& objects, bool active);
  // Shows or hides the object when it is there.
  static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
  static bool IsShown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }
  // Publishes on the scene's event component (dropped, with the pool, when there is none).
  static void Publish(OrvoFramework::EventHandlerBase* e);
  // Shows `obj`, plays the flash sound looped while its image pulses in scale (to 0.6) and alpha (to 0.5)
  // three times, then leaves it hidden, at scale 1, its image white and clear, and stops the sound. Ends
  // then; an object without an image still shows, waits and hides.
  static engine::Routine BtnShining(engine::Ref<engine::SceneObject> obj);
  // The pulses alone: its image opaque white, then three pulses in scale and alpha, then white and clear
  // at scale 1 (an object without an image waits as long). No sound; the object is neither shown nor
  // hidden.
  static engine::Routine Pulse(engine::Ref<engine::SceneObject> obj);
};

}  // namespace orvo::tractor
