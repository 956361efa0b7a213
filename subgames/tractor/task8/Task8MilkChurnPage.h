#pragma once
// Task 8, milk churns and number tracing: after the opening line and the question which churn is the
// white one, a tap on any churn runs the number cards one after another: each comes to the middle, shows
// how to trace its number and waits until the child has traced most of it; it sparkles and goes. After
// the last card the end line plays and the task records itself and moves on.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScratchMask.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor {

// One number card over a paint-in surface: filled it is clear, the child's strokes bring its cover back,
// and it counts as traced once no more than 30 % of it is still clear.
class CardController : public engine::Behaviour {
 public:
  static constexpr float kTraced = 0.3f;
  static constexpr float kHintWait = 10.0f;
  static constexpr float kMoveSeconds = 1.0f;
  static constexpr float kScale = 4.0f;
  static constexpr float kAfterTraced = 0.5f;
  static constexpr engine::Vec2 kCentre{0, -100};

  engine::Ref<engine::ui::ScratchMask> cardManager;
  engine::Ref<engine::SceneObject> Num;
  bool IsStart = false;
  bool IsEnd = false;
  engine::Ref<engine::anim::Animation> Ani;
  engine::Ref<engine::SceneObject> Hand;
  std::string Clip;
  engine::RoutineHandle hint;
  engine::Ref<engine::SceneObject> PaySys;
  // The camera strokes are mapped with (the UI camera), and whether the surface's own managing is on.
  engine::Ref<engine::Camera> camera;
  bool managing = true;

  void Awake() override;
  void Start() override;

  engine::Routine MoveAndOption();
  engine::Routine PlayAnition();
  void OnEraseProgress(float value);
  float Progress() const;

 private:
  void RestartHint();
};

class Task8MilkChurnPage : public TaskPage {
 public:
  static constexpr float kHintWait = 10.0f;
  static constexpr int kChurns = 5;

  Task8MilkChurnPage() : TaskPage(8) {}

  std::vector<engine::Ref<CardController>> CardCtls;
  bool IsStart = false;

  void OnOpen(const OrvoFramework::UIArgs& args) override;

  engine::Routine StartScene();
  engine::Routine IECheckStart();
  engine::Routine BtnMilkClicked();

 private:
  void OnChurnTapped();
};

}  // namespace orvo::tractor
