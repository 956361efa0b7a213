#pragma once
// Task 11, the baler stuck in the mud: the child picks where the tractor pushes it, at its left bottom,
// its left centre or its right bottom. Only the left centre works: the tractor drives there, couples to
// the baler and pushes it 40 forward and 10 back, a net 30 a push, and the third push frees it. A wrong
// point sends the tractor there, the pair tips over in the mud and the tractor drives back. Without a
// choice the prompt and the points' flash come back every 10 s plus the prompt's length.
#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor {

// The tractor of task 11: it drives to an anchored place in one tween sequence between the caller's
// callbacks, and turns to face the other way by its world rotation.
class TractorControl : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RectTransform> ThisRect;

  void Start() override;
  void SetRotation(float x, float y, float z);
  void MoveToAim(float x, float y, float time, std::function<void()> begin, std::function<void()> end);
};

class Task11SaveCarPage : public TaskPage {
 public:
  static constexpr float kHintWait = 10.0f;
  static constexpr float kDriveSeconds = 3.0f;
  static constexpr float kDriveBackSeconds = 2.0f;
  static constexpr float kTipDegrees = 15.0f;
  static constexpr float kTipSeconds = 2.0f;
  static constexpr float kTipBackSeconds = 1.0f;
  static constexpr float kLurch = 40.0f;
  static constexpr float kSettle = 30.0f;
  static constexpr float kPushSeconds = 1.5f;
  static constexpr float kFreedX = 404.0f;
  static constexpr float kFreeSeconds = 3.0f;
  static constexpr int kPushesToFree = 3;

  Task11SaveCarPage() : TaskPage(11) {}

  std::vector<engine::Ref<engine::ui::Button>> ShinBtns;
  engine::ui::RectTransform* OldParent = nullptr;
  engine::ui::RectTransform* LeftButtomParent = nullptr;
  engine::ui::RectTransform* RightButtomParent = nullptr;
  engine::ui::RectTransform* Point = nullptr;
  engine::ui::RectTransform* CatTrns = nullptr;
  TractorControl* _tractorControl = nullptr;
  std::vector<engine::Ref<engine::SceneObject>> NiTuList;
  bool CanClick = false;
  int PushCount = 0;
  engine::Vec2 LeftPoint{526, -40};
  engine::Vec2 RightPoint{-525, -112};
  engine::Vec2 CenterPoint{-510, 7};
  engine::Vec2 oldPoint{0, 0};
  engine::RoutineHandle hint;
  bool IsClicked = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void BtnLeftButtomClicked() { Choose([this] { return WrongPoint(true); }); }
  void BtnRightButtomClicked() { Choose([this] { return WrongPoint(false); }); }
  void BtnLeftCenterClicked() { Choose([this] { return Push(); }); }

  // Flashes every button of ShinBtns with the flash sound looped, not waited on; the sound stops when
  // the first flash ends.
  engine::Routine BtnShining();
  engine::Routine StartScene();
  engine::Routine IECheckClick();

 private:
  void Choose(const std::function<engine::Routine()>& play);
  // The tractor's drive to `aim` over `seconds` with the driving sound; `begin` runs at its start.
  engine::Routine Drive(engine::Vec2 aim, float seconds, std::function<void()> begin = {});
  // Runs the tween and waits for its end.
  static engine::Routine Await(engine::tween::Tween& tween);
  engine::Routine WrongPoint(bool left);
  engine::Routine Push();
  engine::Routine DriveBack();
  void ShowMud(bool shown);
  void Reparent(engine::ui::RectTransform* node, engine::ui::RectTransform* parent);
  void RestartHint();
};

}  // namespace orvo::tractor
