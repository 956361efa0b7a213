#pragma once
// The result page "result" after a sub-game ends: the finished sub-game's name and description, play
// again, back to the hub, and entrances to other sub-games behind a cool-down.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/ui/forms/UIFormLogic.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace orvo::shell {

class SubTaskEndUI : public UI::Framework::UIFormLogic {
 public:
  static constexpr float EnterDelay = 1.5f;

  engine::Ref<engine::ui::Button> BackHomeBtn;
  engine::Ref<engine::ui::Button> PlayAgainBtn;
  engine::Ref<engine::ui::Text> m_TaskNameText;
  engine::Ref<engine::ui::Text> m_TaskInfoText;
  // Entrances to other sub-games; each object is named by the English name of the sub-game it opens.
  std::vector<engine::Ref<engine::SceneObject>> subLevelEntrance;
  // Real time since start-up of the last tap that passed the cool-down.
  float lastClickedTime = 0;
  float intervalTime = 5;

  void Awake() override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void SetContent(const std::string& subTaskName);
  void OnClickEntrance(const std::string& subName);
  void PlayAgainGame();
  static void ClickBackHomeEntry();

 private:
  // Counts the openings, so a delayed entrance knows whether its opening of the page has ended.
  int openings_ = 0;
};

}  // namespace orvo::shell
