#pragma once
// The daily sign-in: on each local calendar day a signed-in user may sign in once, up to eight days in
// all. The web service keeps the count and the time of the last sign-in; this component reads and writes
// them and decides whether a sign-in is possible now.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "shell/network/ApiRecords.h"

namespace orvo::shell {

class NetworkManager;

class SigninActivity : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kFailedToast = "签到失败";
  static constexpr const char* kSucceededToast = "签到成功";
  // Above this a stored time counts as Unix milliseconds, else as seconds.
  static constexpr int64_t kMillisecondsFrom = 1000000000000;

  bool isActive = true;
  std::optional<SigninData> signinData;  // none until the first successful read
  int MaxSigninDayNum = 8;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Init() { isActive = true; }
  // Whether the user may sign in now (local dates of the wall clock).
  bool isSigin() const;

  void UpdateSigin(const UserIDRequest& user);
  // Reads the count; `onSuccess` runs after a reply that was accepted.
  void GetSignin(Action onSuccess = nullptr);
  // Signs in; `onSuccess` after the service accepted, `onFailure` after a refusal or a failed request
  // (both already toasted "签到失败").
  void PostSignin(Action onSuccess = nullptr, Action onFailure = nullptr);

  // The web client the requests go through; by default the game manager's, else the first in the scenes.
  void SetNetwork(NetworkManager* network);
  NetworkManager* Network() const;

 private:
  engine::Delegate<void(const UserIDRequest&)> userHandler_;
  engine::Ref<NetworkManager> network_;
};

}  // namespace orvo::shell
