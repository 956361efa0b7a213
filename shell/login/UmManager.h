#pragma once
// The carrier one-tap login through the Android side: start-up of the carrier SDK and the handling of its
// result codes. While it lives it receives the carrier results of AndroidAddListener. A bridge call that
// fails never leaves sign-in locked: the SMS code is offered instead.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "shell/android/UMTokenRet.h"

namespace orvo::shell {

class UmManager : public engine::Behaviour {
 public:
  static UmManager* Instance();

  bool isEnvAvailable = false;  // the carrier one-tap login can be offered
  int32_t initNum = 0;
  bool isFristInitUm = false;  // the carrier SDK was started in this run

  void Awake() override;
  void OnDestroy() override;

  // Starts the carrier SDK once per run (not on the GOOGLE channel).
  void UmInit();
  // True when the carrier's page was asked to open.
  bool OpenUmPhoneLogin();
  void CloseUmPhoneLogin();
  void CloseLogin();
  void OtherLogin();
  void EnvAvailableResult(const UMTokenRet& result);

 private:
  engine::Routine InitRoutine();
};

}  // namespace orvo::shell
