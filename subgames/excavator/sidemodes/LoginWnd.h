#pragma once
// The racer's sign-in window: the account name lives in the stored settings under "Acct", the password
// only in the protected credential storage under "Pass". A password that an older build left in the plain
// settings is moved across once. Neither the password nor any part of it reaches the log.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "subgames/excavator/sidemodes/RaceServices.h"
#include "subgames/excavator/sidemodes/RaceWindows.h"

namespace orvo::excavator {

class LoginWnd : public WindowRoot {
 public:
  static constexpr std::string_view kAccountKey = "Acct";
  static constexpr std::string_view kPasswordKey = "Pass";

  engine::Ref<engine::ui::InputField> iptAcct;
  engine::Ref<engine::ui::InputField> iptPass;
  engine::Ref<engine::ui::Button> btnEnter;
  engine::Ref<engine::ui::Button> btnNotice;

  void InitWnd() override;
  // Signing in is not offered yet: a click sound and a tip say so.
  void ClickNoticeBtn();

 private:
  static void MovePlainPassword();
};

// The name window: its buttons sound, and an empty name gets a tip; nothing reads the name further.
class CreateWnd : public WindowRoot {
 public:
  engine::Ref<engine::ui::InputField> iptName;

  void ClickRandBtn();
  void ClickEnterBtn();
};

// The racer's systems keep the services they work with.
class SystemRoot : public engine::Behaviour {
 public:
  engine::Ref<ResSvc> resSvc;
  engine::Ref<AudioSvc> audioSvc;

  virtual void InitSys();
};

class LoginSys : public SystemRoot {
 public:
  engine::Ref<LoginWnd> loginWnd;
  engine::Ref<CreateWnd> createWnd;

  // Published by InitSys.
  static LoginSys* Instance() { return instance_.get(); }

  void InitSys() override;
  void EnterLogin() {}

 private:
  static inline engine::Ref<LoginSys> instance_;
};

}  // namespace orvo::excavator
