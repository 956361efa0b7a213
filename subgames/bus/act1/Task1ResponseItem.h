#pragma once
// One place of act 1's clock face: its empty look, the piece drawn in place, its highlight and a star
// burst. A right drop draws the piece with the burst; a wrong one shakes the place and asks the child
// to think again, busy until the shake has ended.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

class Task1ResponseItem : public engine::Behaviour {
 public:
  static constexpr float kRemindSeconds = 1.0f;
  static constexpr float kShakeSeconds = 0.5f;

  int ID = 0;
  bool IsBusy = false;

  void Awake() override;
  void Start() override;

  void OnDragCorrect();
  void OnDragError();
  // Shows the highlight for a second.
  void SetRemindState();
  void SetDefaultState();
  void SetEndState();
  void SetHighlight(bool shown);

  engine::SceneObject* DefaultState() const { return defaultState_.get(); }
  engine::SceneObject* Icon() const { return icon_.get(); }
  engine::SceneObject* HighlightState() const { return highlightState_.get(); }
  engine::SceneObject* Star() const { return starObject_.get(); }

 private:
  engine::Ref<engine::SceneObject> defaultState_;
  engine::Ref<engine::SceneObject> icon_;
  engine::Ref<engine::SceneObject> highlightState_;
  engine::Ref<engine::SceneObject> starObject_;
  engine::Ref<kit::SkeletonControl> star_;
};

}  // namespace orvo::bus
