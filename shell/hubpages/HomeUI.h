#pragma once
// The hub page "home": the entrances (handed to the hub scene's entrance controller), the user-centre
// and activity buttons behind the parental gate, the registry link and the age-rating image, each shown
// or hidden by the distribution channel.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/elements/GenericSceneElement.h"
#include "shell/home/Home.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace orvo::shell {

class HomeUserCenterUI;
class HomeActivityCenterUI;
class MathQuiz;

class HomeUI : public Dox44::SElement::GenericSceneElement<HomeUI, HomeState> {
 public:
  static constexpr const char* PictureBookProject = "HarwickGoodStory";
  static constexpr const char* HomeObjectName = "Home";

  engine::Ref<orvo::shell::MathQuiz> MathQuiz;  // the parental gate
  engine::Ref<engine::ui::Button> UserCenterBtn;
  engine::Ref<engine::ui::Button> GiftBtn;  // opens the activity centre
  engine::Ref<engine::ui::Button> ICPBtn;
  engine::Ref<engine::ui::Image> CADPAImage;  // the age rating
  engine::Ref<HomeUserCenterUI> UserCenterUI;
  engine::Ref<HomeActivityCenterUI> ActivityCenterUI;
  std::vector<engine::Ref<SubLevelEntrance>> subLevelEntrance;
  engine::Ref<HomeInputController> homeInput;
  int m_ActivityIndex = 0;

  void OnInit(std::any) override {}
  void Awake() override;

  void LinkIcp();
  // Hands the entrances to the hub scene's controller (the object "Home" when none is set) and wires them.
  void HomeInputControllerInit();
  void UserCenterBtnOnClick();
  void GiftBtnOnClick();

  int GetCurActivityIndex() const;
  void setActivityIndex(int index);
  void openActivityUI();

 private:
  // Shows the gate in front of `target`; the target is shown after a right answer.
  void ShowGateFor(engine::SceneObject* target);
};

}  // namespace orvo::shell
