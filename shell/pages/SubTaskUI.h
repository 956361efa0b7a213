#pragma once
// The in-game overlay "subTaskMain" that stays above a running sub-game: its home button (only inside a
// sub-game) and its task-information button.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "services/ui/forms/UIFormLogic.h"

namespace engine::ui {
class Button;
}

namespace orvo::shell {

class SubTaskUI : public UI::Framework::UIFormLogic {
 public:
  engine::Ref<engine::ui::Button> BackHomeBtn;
  engine::Ref<engine::ui::Button> TaskInfoBtn;
  // The English name of the running sub-game; none until a text argument arrives.
  std::optional<std::string> currentSubtask;

  void Awake() override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  // Opens the task-information page for the current sub-game (with no argument when there is none).
  void OpenTaskInfoPlan();
  // Inside a sub-game: closes every page, loaded or loading, and goes back to the hub. Otherwise nothing.
  static void ClickBackHomeEntry();
};

}  // namespace orvo::shell
