#pragma once
// Task 10, the way to the upland: the walkie-talkie rings, the farm's upland needs help; the cab's
// satellite navigation opens large and the child is asked to press its yellow button, the colour the
// walkie-talkie showed. The yellow button shows the route and ends the task; the other one is answered
// with a hint and a flashing mark, after which both buttons open again. Without an answer the prompt
// comes back every 10 s plus its length.
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "subgames/kit/animation/KvAnimation.h"
#include "subgames/tractor/cabs/TractorCabs.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor {

// The cab of task 10: its navigation panel goes into the cab's navigation slot.
class GoUpCab : public CreatCab {
 public:
  engine::Ref<engine::SceneObject> mNavigation;
  void StartLab() override;
};

class Task10GoUplandPage : public TaskPage {
 public:
  static constexpr float kRingScale = 7.0f;
  static constexpr float kRingMoveSeconds = 0.2f;
  static constexpr engine::Vec3 kRingAt{-394, 92, 0};
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr int kBlinkLoops = 3;
  static constexpr float kShakeDegrees = 30.0f;
  static constexpr int kShakeLoops = 3;
  static constexpr float kNavigationScale = 2.0f;
  static constexpr float kNavigationSeconds = 0.2f;
  static constexpr engine::Vec2 kNavigationAt{-868, 598};
  static constexpr float kHintWait = 10.0f;

  Task10GoUplandPage() : TaskPage(10) {}

  engine::Transform* mArticle = nullptr;
  engine::ui::Image* mArticleAlpha = nullptr;
  engine::ui::Button* ShinBtn = nullptr;
  engine::SceneObject* mError = nullptr;
  engine::SceneObject* mArrow = nullptr;
  engine::Ref<kit::KvAnimation> Ani;
  bool IsClicked = false;
  engine::RoutineHandle hint;
  bool CanClick = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  engine::Routine StartScene();
  engine::Routine IECheckClick();
  engine::Routine ShinBtnClicked();
  engine::Routine BtnErrorClicked();
  // The page's own flash: three pulses of the object's image, no sound, the object neither shown nor
  // hidden; 3 s.
  static engine::Routine BtnShining(engine::Ref<engine::SceneObject> obj);

 private:
  void OnRightPressed() { StartRoutine(ShinBtnClicked()); }
  void OnErrorPressed() { StartRoutine(BtnErrorClicked()); }
  engine::Routine Ring();
  void RestartHint();

  bool rung_ = false;
};

}  // namespace orvo::tractor
