#pragma once
// The task-information page "subTaskMain_TaskInfo" over the overlay: the sub-game's name, description
// and a carousel of its pictures with one toggle per picture.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "services/ui/forms/UIFormLogic.h"
#include "shell/config/HubConfigAssets.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace orvo::shell {

class TaskDisplay : public UI::Framework::UIFormLogic {
 public:
  static constexpr float MinInterval = 0.1f;

  std::vector<engine::Ref<engine::ui::Toggle>> toggles;
  engine::Ref<engine::ui::Image> displayImage;
  engine::Ref<engine::ui::Text> m_ImageInfoText;  // optional caption
  engine::Ref<engine::ui::Text> m_TaskNameText;
  engine::Ref<engine::ui::Text> m_TaskInfoText;
  float interval = 3;
  int currentIndex = 0;
  std::vector<SubTaskImageData> imageInfos;

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void SetContent(const std::string& subTaskName);
  void InitToggles();
  void ShowImage(int index);
  engine::Routine AutoPlay();
  engine::Routine RestartAutoPlay();
  // The page's close control.
  void Close();

 private:
  bool switchingToggles_ = false;
  bool TogglesMatchPictures() const { return !toggles.empty() && toggles.size() == imageInfos.size(); }
};

}  // namespace orvo::shell
