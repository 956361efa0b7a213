#pragma once
// The consent form of the page table: agree starts the carrier login and stores the consent in the
// save-game store, refuse quits, three links open the policy pages.
#include "engine/core/Object.h"
#include "services/ui/forms/UIFormLogic.h"

namespace engine::ui {
class Button;
}

namespace orvo::shell {

class LaunchInfoUI : public UI::Framework::UIFormLogic {
 public:
  engine::Ref<engine::ui::Button> YesBtn;
  engine::Ref<engine::ui::Button> NoBtn;
  engine::Ref<engine::ui::Button> userAgreementBtn;
  engine::Ref<engine::ui::Button> privacyPolicyBtn;
  engine::Ref<engine::ui::Button> childProtectionStatementBtn;

  void OnInit(const std::any& userData) override;
  void AgreeEvent();
};

}  // namespace orvo::shell
