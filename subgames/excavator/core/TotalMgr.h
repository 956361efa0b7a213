#pragma once
// The overlay over the excavator's scenes: a settings panel opened only on the host's parental-gate
// answer, a back button and the public buttons of the menu scenes.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "subgames/excavator/core/EventDispatcher.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class TotalMgr : public Singleton<TotalMgr> {
 public:
  static constexpr std::string_view kTypeName = "TotalMgr";

  std::vector<engine::Ref<engine::SceneObject>> _publicButtonList;
  engine::Ref<engine::SceneObject> _settingPanel;
  engine::Ref<engine::SceneObject> _androidPanel;

  void Start() override;
  void OnDestroy() override;

  void ClickSettingBtn();
  void OpenSettingPanel(const EventArgs& objs);
  void ClickBackBtn();
  void GoStartState(const EventArgs& objs);
  void HidePublicButton();
  void ShowPublicButton() {}
  void ShowBackButton();
  void HideBackButton();

  void Sharing();
  void AboutUs();
  void ExitAccount();
  void OpenPrivacy();
  void UserProtocol();
  void ChildPrivacy();
  void DestoryAccount();
  void ComplaintDialog();
  void Review() {}

 private:
  MyEventHandler OpenHandler();
  MyEventHandler ExitHandler();
  bool registered_ = false;
};

}  // namespace orvo::excavator
