#pragma once
// Act 2, frying the pancakes: a pan holds two, each press of the lever fries one side of both (one
// minute), and once all three are done on both sides the child answers on a keypad how many minutes it
// took at least ("3"). Frying the same two twice leaves exactly two done, and only the restart helps.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace engine {
class SceneObject;
}  // namespace engine
namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

class Task2DragItem;
class Task2ResponseItem;

class Task2Page : public BusTaskPage {
 public:
  static constexpr float kGreetSeconds = 5.0f;
  static constexpr float kTutorialSeconds = 10.0f;
  static constexpr float kHintSeconds = 10.0f;
  static constexpr float kErrorPauseSeconds = 2.0f;
  static constexpr int kAnswerShownFrom = 3;
  static constexpr const char* kAnswer = "3";

  Task2Page() : BusTaskPage(2) {}

  Task2ResponseItem* PotItem = nullptr;
  int CurTime = 0;
  engine::RoutineHandle FlatbreadHighLit;
  engine::RoutineHandle AudioLoopHint;
  engine::RoutineHandle InputError;
  kit::SkeletonControl* Skeleton1Ctrl = nullptr;
  kit::SkeletonControl* Skeleton2Ctrl = nullptr;
  bool FirstOp = false;
  std::vector<engine::Ref<Task2DragItem>> Flatbreads;
  std::vector<engine::Ref<engine::SceneObject>> TanbleGroup;
  int InputErrorCount = 0;
  bool FlatbreadEnd = false;
  float timer = 0.0f;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnUpdate() override;

  void OnBtnStartClicked();
  void BtnRestartGameClicked();
  void OnmBtnInputClicked();
  void NumInpit(const std::string& text);
  // Exactly two pancakes done on both sides: the third cannot be fried alone any more.
  bool GameError() const;
  bool FlatbreadGameEnd() const;
  bool Frying() const { return frying_; }

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine IEStartClick();
  engine::Routine IeFlatbreadHighLit();
  engine::Routine IeAudioLoopHint();
  engine::Routine IEInputError();
  engine::Routine ProcedureEnd();
  void StartHints();
  void OnResponse(OrvoFramework::EventHandlerBase& event);
  void OnItemReset(OrvoFramework::EventHandlerBase& event);
  void OnStartHand(OrvoFramework::EventHandlerBase& event);
  void OnRestart(OrvoFramework::EventHandlerBase& event);
  void OnKeypad(OrvoFramework::EventHandlerBase& event);
  void ShowSkeleton(kit::SkeletonControl* skeleton, bool shown);

  bool frying_ = false;    // a turn (or its two-pancake hint) runs: the lever waits for it
  bool answered_ = false;  // "3" was accepted: the keypad is done
};

}  // namespace orvo::bus
