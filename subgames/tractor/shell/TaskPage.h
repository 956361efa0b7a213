#pragma once
// What every task page does: it knows its task number, finishes by recording the task and pressing
// "next" on the navigator (always in this order), and on close stops the scene's sound channels and
// cancels every pending timer of the scene.
#include <string>

#include "engine/core/Routine.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UILogicBase.h"

namespace orvo::tractor {

class TaskPage : public OrvoFramework::UILogicBase {
 public:
  explicit TaskPage(int task) : task_(task) {}

  // Logs the task the navigator moved to ("[tractor] task N").
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  // Records the task finished and presses "next" on the open navigator.
  void EnterNextTask();
  int Task() const { return task_; }

  // Loads the clip and plays it once on the single-sound channel at speed 1; `length` gets its length
  // in seconds, 0 for a clip that cannot be loaded (the loader has logged it), so the step after it
  // still runs.
  static engine::Routine PlayNarration(std::string address, double* length = nullptr);
  // Loads the clip; `clip` stays empty when it cannot be loaded.
  static engine::Routine LoadClip(std::string address, OrvoFramework::GameUtility::AudioClipPtr* clip);

 private:
  int task_;
};

// A page with nothing of its own: task 1 is registered with the navigator but never shown.
class Task1SelectCarsPage : public TaskPage {
 public:
  Task1SelectCarsPage() : TaskPage(1) {}
};

}  // namespace orvo::tractor
