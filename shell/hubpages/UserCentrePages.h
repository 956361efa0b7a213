#pragma once
// The pages the user centre opens: the account page (user id and masked phone number, sign-out on the
// server or on this device only), the about page (eight links and panels in the order of its buttons,
// the feedback form, the registry link) and the game list, from which any sub-game can be entered.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "foundation/elements/ElementParts.h"
#include "services/ui/forms/UIFormLogic.h"
#include "shell/config/HubConfigAssets.h"
#include "shell/home/Home.h"

namespace engine::ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine::ui

namespace orvo::shell {

class UserIDInfoUI : public UI::Framework::UIFormLogic {
 public:
  engine::Ref<engine::ui::Text> phoneText;
  engine::Ref<engine::ui::Text> idText;
  engine::Ref<engine::ui::Button> QuitUserIDBtn;
  engine::Ref<engine::ui::Button> LogoutUserIDBtn_yes;

  // Shorter than 7 characters (or empty): unchanged; otherwise the first 3, "****" and the last 4.
  static std::string MaskPhone(const std::string& phone);

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  // The confirmed sign-out: the server request, then the local data.
  void LogoutUserIDBtn_yesOnClickEvent();
  // Leaves the account on this device only.
  void QuitIDOnClickEvent();
};

class AboutUSUI : public engine::Behaviour {
 public:
  static constexpr const char* ThanksToast = "非常感谢您的宝贵建议！";

  engine::Ref<engine::Transform> content;  // the link buttons, in index order
  engine::Ref<engine::SceneObject> maObj;
  engine::Ref<engine::SceneObject> keFuObj;  // customer service
  engine::Ref<engine::SceneObject> touSuObj;  // feedback
  engine::Ref<engine::SceneObject> icpObj;
  engine::Ref<engine::ui::InputField> TouSuInputField;
  engine::Ref<engine::ui::Button> TouSuBtn;
  engine::Ref<engine::ui::Button> ICPBtn;

  void Awake() override;
  void OnButtonClicked(int index);
  // The typed text is neither sent nor stored.
  void TouSuBtnEvent();
  void icpBtnEvent();
};

class SubGameItem : public Dox44::SElement::ElementBehavior<Home> {
 public:
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Image> Iocn;
  engine::Ref<engine::ui::Button> openButton;
  engine::Ref<engine::ui::Text> connectText;
  std::optional<SubTaskData> taskData;

  void SetItemData(const SubTaskData& data);
  // Enters the entry's project as a hub entrance does, without cool-down or delay; nothing without data.
  void HandleEnterScene();

  void OnEnable() override;
  void OnDisable() override;
};

class GameInfoUI : public UI::Framework::UIFormLogic {
 public:
  engine::Ref<engine::SceneObject> SubGameItemObj;  // the item template
  engine::Ref<engine::Transform> contentParent;

  // The list is built once per page instance.
  void OnInit(const std::any& userData) override;
};

}  // namespace orvo::shell
