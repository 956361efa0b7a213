#pragma once
// The one receiver of the Android side's messages. It sits on a persistent scene object; the Android side
// addresses it by that object's name. Messages are "type:body": carrier login results go to the carrier
// result sink, share outcomes to the share result sink.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AndroidBridge.h"
#include "shell/android/ShareManager.h"
#include "shell/android/UMTokenRet.h"

namespace orvo::shell {

class AndroidAddListener : public engine::Behaviour {
 public:
  struct PlatformInfo {
    std::string info;
  };

  using CarrierResultSink = std::function<void(const UMTokenRet&)>;
  using ShareResultSink = std::function<void(const ShareCallbackData&)>;
  // Where carrier results go. Null restores the default, which logs the result's code and message only.
  static void SetCarrierResultSink(CarrierResultSink sink);
  // Where share outcomes go. Null restores the default: the first ShareManager in the loaded scenes.
  static void SetShareResultSink(ShareResultSink sink);

  static AndroidAddListener* Instance();

  void Awake() override;
  void OnDestroy() override;

  // The receiver's entry points, by the names the Android side calls.
  void OnAndroidMessage(const std::string& text);
  void SendMsgToEngineNoJson(const std::string& text);
  void OnAndroidMessageLog(const std::string& text);

  void umCallback(const std::string& json);
  void ParseMessageShareCallbackData(const std::string& type, const std::string& body);

  // These throw std::runtime_error with the message the log shows.
  static ShareStateType ParseStateType(const std::string& type);
  static SharePlatformType ParseJsonToPlatform(const std::string& json);
  static SharePlatformType ParsePlatformType(const std::string& name);

 private:
  void Receive(const std::string& method, const engine::platform::BridgeMessage& message);
  void Handle(const engine::platform::BridgeMessage& message);
  std::string registeredName_;
};

}  // namespace orvo::shell
