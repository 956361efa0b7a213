#pragma once
// Task 9, harvest day: after the opening line the child taps wheat and the harvester drives there,
// cutting every patch it passes; a stage ends once all its wheat is cut. Two stages, then the truck
// drives in, the child lays the direction arrows on the path to it, and the harvester drives over in two
// legs, swings its arm and sprays the grain into the truck, which fills in three steps. The end line
// plays and the task records itself and moves on.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/task9/Task9DragItem.h"
#include "subgames/tractor/task9/Task9Vehicles.h"

namespace orvo::tractor {

class Task9GettingWheatPage : public TaskPage {
 public:
  static constexpr float kSecondsPerWorldUnit = 4.0f;
  static constexpr engine::Vec2 kSecondStageAt{430, 119};
  static constexpr float kHandSeconds = 1.0f;
  static constexpr float kSpraySeconds = 4.0f;
  static constexpr float kLoadStepSeconds = 2.0f;

  Task9GettingWheatPage() : TaskPage(9) {}

  engine::Ref<Task9TractorcONTROL> mTractorParent;
  engine::Ref<Task9TruckControl> mTruck;
  std::vector<engine::Ref<Task9ResponseItem>> ResponseItems;
  std::vector<engine::Ref<engine::ui::Button>> TwoWheatBtns;
  std::vector<engine::Ref<engine::SceneObject>> TwoEffects;
  std::vector<engine::Ref<engine::ui::Button>> ThreeWheatBtns;
  std::vector<engine::Ref<engine::SceneObject>> ThreeEffects;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void AddTwoWheatBtnEvent() { AddWheatBtnEvent(TwoWheatBtns, TwoEffects); }
  void AddThreeWheatBtnEvent() { AddWheatBtnEvent(ThreeWheatBtns, ThreeEffects); }
  void BtnTwoWheatEvent(int index) { DriveTo(TwoWheatBtns, index); }
  void BtnThreeWheatEvent(int index) { DriveTo(ThreeWheatBtns, index); }
  bool IsTwoEnd() const { return AllHarvested(TwoWheatBtns); }
  bool IsThreeEnd() const { return AllHarvested(ThreeWheatBtns); }
  bool IsArrowEnd() const;
  // The arrows' answers need nothing of the page: it follows the path by asking IsArrowEnd each frame.
  void OnTask9ResponseEvent(OrvoFramework::EventHandlerBase&) {}

  // Seconds a drive over `pixels` of screen takes: 4 s per world unit of the UI camera's view.
  static float DriveSeconds(float pixels);

  engine::Routine StartScene();

 private:
  void AddWheatBtnEvent(const std::vector<engine::Ref<engine::ui::Button>>& buttons,
                        const std::vector<engine::Ref<engine::SceneObject>>& effects);
  void DriveTo(const std::vector<engine::Ref<engine::ui::Button>>& buttons, int index);
  static bool AllHarvested(const std::vector<engine::Ref<engine::ui::Button>>& buttons);
  static engine::Routine PlayLooped(const char* address);
  // Runs one of the harvester's legs to the truck with the driving sound; waits for its end.
  engine::Routine Leg(bool second);
  void PutHarvesterBack();

  OrvoFramework::EventObjectCallback response_;
  bool listening_ = false;
  bool driveEnded_ = false;
};

}  // namespace orvo::tractor
