#pragma once
// The bridge to a host application: outgoing service requests by fixed method names, incoming answers
// dispatched as bus events. Inside this app the connection is TestEditorConnect, which only logs.
#include <memory>
#include <optional>
#include <string>

#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class TestEditorConnect {
 public:
  std::optional<bool> _isLogin = true;
  std::string WalkingText;

  // The one outgoing call; nothing answers it here.
  void EngineCall(const std::string& methodName, const std::string& message = {});
};

class ConnectMgr : public Singleton<ConnectMgr> {
 public:
  static constexpr std::string_view kTypeName = "ConnectMgr";

  ConnectMgr();

  void PostGameNode(const std::string& eventID) { Call("totalGameScreen", eventID); }
  void JudgeLogin() { Call("isLogin"); }
  void Share() { Call("share"); }
  void GetWalkingText() { Call("getBannerText"); }
  void AboutUs() { Call("showAboutUs"); }
  void OpenParentalGate() { Call("showParentalGate"); }
  void ExitAccount() { Call("exitAccountDialog"); }
  void ShowPrivacy() { Call("openAppPrivate"); }
  void ShowUserProtocol() { Call("openUserPrivate"); }
  void DestoryAccount() { Call("cancellationAccountDialog"); }
  void ChildPrivacy() { Call("openChildPrivate"); }
  void ComplaintDialog() { Call("complaintDialog"); }
  void Review() {}

  bool IsLogin() const { return _Connect->_isLogin.value_or(false); }
  const std::string& WalkingText() const { return _Connect->WalkingText; }

  // The host's entry: the message is an event name, dispatched with no arguments.
  void CallEngine(const std::string& message);

  TestEditorConnect& Connect() { return *_Connect; }

 private:
  void Call(const char* method, const std::string& message = {}) { _Connect->EngineCall(method, message); }
  std::unique_ptr<TestEditorConnect> _Connect;
};

}  // namespace orvo::excavator
