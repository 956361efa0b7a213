#pragma once
// Task 14, the end of the farm day: the child drags the clothes that may be washed into the washing
// machine (the others are refused, each with its own line); after the fourth the machine's green button
// is pointed out, the wash runs, the dog is wished good night under a closing spotlight, night falls and
// the closing line ends the sub-game.
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/kit/guide/GuideControl.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorDragItem.h"
#include "subgames/tractor/shell/TractorEvents.h"

namespace orvo::tractor {

class Task14WashDragItem : public TractorDragItemOf<Task14WashClothesBusyEvent>, public engine::physics::ITriggerStay2D {
 public:
  engine::Ref<engine::SceneObject> TriggerObj;
  engine::Ref<engine::ui::CanvasGroup> Group;
  bool IsHide = true;

  void Awake() override;
  void SetCanvasGroupAlpha(float alpha);

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 protected:
  void OnDropped() override;

 private:
  bool IsDropZone(const engine::physics::Collider2D* other) const;
  engine::Routine Answer(bool win);
};

class Task14WashClothesPage : public TaskPage {
 public:
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr int kBlinkLoops = 5;
  static constexpr float kHandSeconds = 1.0f;
  static constexpr int kWashable = 4;
  static constexpr float kSparkleSeconds = 2.0f;
  static constexpr float kAfterWash = 3.0f;
  static constexpr float kNightSeconds = 2.0f;
  static constexpr float kHintPause = 8.0f;

  Task14WashClothesPage() : TaskPage(14) {}

  engine::ui::CanvasGroup* ItemsGroup = nullptr;
  engine::RoutineHandle cortinue;
  int CurrentCount = 0;
  kit::GuideControl* DogControl = nullptr;
  kit::BigToSmallGuideControl* FullControl = nullptr;
  bool IsStartWash = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void BtnStartWashClicked();
  void ReStartCheckHand();

  engine::Routine StartScene();
  engine::Routine EndScene();

 private:
  engine::Routine CheckHand();
  engine::Routine Outcome(float waitTime, bool win);
  void OnResponse(OrvoFramework::EventHandlerBase& e);

  OrvoFramework::EventObjectCallback response_;
  bool listening_ = false;
  bool ending_ = false;
};

}  // namespace orvo::tractor
