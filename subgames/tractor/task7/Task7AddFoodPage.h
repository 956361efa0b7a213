#pragma once
// Task 7, feeding the cows: after the opening line and the prompt the child taps hay stacks; each tap
// runs the bucket arm's animation carrying hay into the trough, and the third stack ends the task with
// a sparkle and praise. Without a tap for 10 s the prompt plays again and the highlight flashes.
#include "engine/core/Routine.h"
#include "subgames/kit/animation/KvAnimation.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor {

class Task7AddFoodPage : public TaskPage {
 public:
  static constexpr float kIdleSeconds = 10.0f;
  static constexpr float kAnimationSpeed = 0.3f;
  static constexpr float kSparkleSeconds = 3.0f;

  Task7AddFoodPage() : TaskPage(7) {}

  bool CanClicked = false;
  kit::KvAnimation* Animation = nullptr;
  bool Click1 = false;
  bool Click2 = false;
  bool Click3 = false;
  float time = kIdleSeconds;
  bool NotOp = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnUpdate() override;

  void SetNotOp();
  void BtnHay1Clicked() { HayClicked(1); }
  void BtnHay2Clicked() { HayClicked(2); }
  void BtnHay3Clicked();

  engine::Routine StartOpen();
  engine::Routine EndScene();

 private:
  void HayClicked(int stack);
  engine::Routine CarryHay(int stack);
  void Shine();
};

}  // namespace orvo::tractor
