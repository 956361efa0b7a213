#pragma once
// The user-centre panel inside the hub page: the game list, sign-in or the account page, the about page
// and, on the GOOGLE and APPLE channels, the language switch instead of sign-in and about.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace orvo::shell {

class HomeUserCenterUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> CloseBtn;
  engine::Ref<engine::ui::Button> GameButton;
  engine::Ref<engine::ui::Button> LoginRegisterButton;
  engine::Ref<engine::ui::Button> ABoutUSButton;
  engine::Ref<engine::ui::Button> LanagerSet;  // its first child holds the label text

  void Awake() override;
  // Switches between Chinese and English and labels the button with the language a tap switches to.
  void changeLanguage();
};

}  // namespace orvo::shell
