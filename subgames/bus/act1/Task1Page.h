#pragma once
// Act 1, the broken clock: the child wakes the sleeping boy, who knocks the clock off the wall, and
// drags its missing pieces back (five numbers drawn each time the act opens, and the two hands). With
// all seven back, the narration names the parts of the clock face while each lights up.
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

class Task1DragItem;
class Task1ResponseItem;

class Task1Page : public BusTaskPage {
 public:
  static constexpr int kNumberCount = 12;
  static constexpr int kDrawnNumbers = 5;
  static constexpr int kPieceCount = 7;
  static constexpr int kLitTargets = 14;
  static constexpr float kIdleHintSeconds = 10.0f;
  static constexpr float kYawnSeconds = 4.0f;
  static constexpr float kClockFallSeconds = 1.0f;

  Task1Page() : BusTaskPage(1) {}

  kit::SkeletonControl* BoySkeletonControl = nullptr;
  std::vector<engine::Ref<Task1ResponseItem>> NumResponseItems;
  std::vector<engine::Ref<Task1ResponseItem>> AllResponseItems;
  std::vector<engine::Ref<Task1DragItem>> NumDragItems;
  std::vector<engine::Ref<Task1DragItem>> AllDragItems;
  bool BoyDownClicked = false;
  int CurrentCorrectCount = 0;
  int ContinuousErrorCount = 0;
  bool IsTimer = false;
  engine::RoutineHandle TimerCor;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnUpdate() override;

  // Draws the five numbers and gives each number piece its place; the numbers drawn, in draw order.
  std::vector<int> RandomClockID();
  void OnBodyDownClicked();
  void OnTask1ResponseEvent(OrvoFramework::EventHandlerBase& event);

  const std::vector<int>& DrawnNumbers() const { return drawn_; }

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine IEBodyDownClicked();
  engine::Routine IdleHint();
  engine::Routine Task1DragResponse(bool correct, engine::Ref<Task1DragItem> dragItem,
                                    engine::Ref<Task1ResponseItem> responseItem);
  engine::Routine ClosingNarration();
  void RestartIdleHint();
  static void PublishBusy(bool busy);

  std::vector<int> drawn_;
  bool waking_ = false;
};

}  // namespace orvo::bus
