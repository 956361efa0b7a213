/*
 * Takes the messages the Android side sends over the platform bridge and turns them into typed
 * results. Awake registers the component under its object's name, Receive picks the entry, and
 * Handle passes carrier sign-in results to one sink and share callbacks to the other. The sinks
 * are static and outlive any listener, so they can be set before one wakes. A result that cannot
 * be parsed still reaches its sink, as a default carrier result or an OnError share result.
 */
#include "shell/android/AndroidAddListener.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::shell {
namespace {

using engine::platform::BridgeMessage;

// A function-local static is built on first use, so no other static's start-up order matters; the
// two sinks work the same way.
engine::Ref<AndroidAddListener>& Current() {
  static engine::Ref<AndroidAddListener> current;
  return current;
}

// Only the code and the message: the result can carry the carrier token.
void LogCarrierResult(const UMTokenRet& ret) {
  engine::Log::Info("运营商登录结果 code:" + ret.code + " msg:" + ret.msg);
}

AndroidAddListener::CarrierResultSink& CarrierSink() {
  static AndroidAddListener::CarrierResultSink sink = LogCarrierResult;
  return sink;
}

// The share manager is looked up at each delivery, so one created after the listener is found too.
void DeliverToShareManager(const ShareCallbackData& data) {
  if (auto* manager = engine::SceneObject::FindObjectOfType<ShareManager>()) {
    manager->ShareCallback(data);
    return;
  }
  engine::Log::Warning(std::string("分享结果无人接收: ") + ShareStateName(data.state) + " " +
                       SharePlatformName(data.platform));
}

AndroidAddListener::ShareResultSink& ShareSink() {
  static AndroidAddListener::ShareResultSink sink = DeliverToShareManager;
  return sink;
}

// rfind from position 0 can match only at the start, so the rest of the text is not searched.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Undoes the bridge's split: type "a" with body "b:c" becomes "a:b:c" again. Without a separator
// the type already holds the whole text.
std::string WholeText(const BridgeMessage& message) {
  return message.hasSeparator ? message.type + ":" + message.body : message.type;
}

}  // namespace

void AndroidAddListener::SetCarrierResultSink(CarrierResultSink sink) {
  // An empty function restores the default, so a sink can be called without a check.
  CarrierSink() = sink ? std::move(sink) : CarrierResultSink(LogCarrierResult);
}
void AndroidAddListener::SetShareResultSink(ShareResultSink sink) {
  ShareSink() = sink ? std::move(sink) : ShareResultSink(DeliverToShareManager);
}

AndroidAddListener* AndroidAddListener::Instance() { return Current().get(); }

void AndroidAddListener::Awake() {
  if (auto* other = Current().get(); other && other != this) {
    // A second listener removes its whole object and leaves Current and the registration to the
    // first.
    Destroy(sceneObject());
    return;
  }
  Current() = this;
  if (!object().parent()) DontDestroyOnLoad(sceneObject());
  // Kept because OnDestroy must unregister this very name, even if the object has been renamed
  // since.
  registeredName_ = objectName();
  engine::platform::BridgeReceivers::Register(
      registeredName_, [self = engine::Ref<AndroidAddListener>(this)](const std::string& method,
                                                                      const BridgeMessage& message) {
        if (auto* listener = self.get()) listener->Receive(method, message);
      });
}

void AndroidAddListener::OnDestroy() {
  // A duplicate destroyed by Awake comes through here too; without this check it would remove the
  // live listener's registration when both share a name.
  if (Current().get() != this) return;
  engine::platform::BridgeReceivers::Unregister(registeredName_);
  Current() = nullptr;
}

void AndroidAddListener::Receive(const std::string& method, const BridgeMessage& message) {
  if (method == "OnAndroidMessage")
    Handle(message);
  else if (method == "SendMsgToEngineNoJson")
    SendMsgToEngineNoJson(WholeText(message));
  else if (method == "OnAndroidMessageLog")
    OnAndroidMessageLog(WholeText(message));
  else
    engine::Log::Warning("AndroidAddListener: unknown entry " + method);
}

void AndroidAddListener::OnAndroidMessage(const std::string& text) { Handle(BridgeMessage::Parse(text)); }

void AndroidAddListener::Handle(const BridgeMessage& message) {
  // Without a separator there is no type to sort by, so the message is dropped.
  if (!message.hasSeparator) return;
  const std::string& type = message.type;
  // The body is not logged: carrier results carry the token.
  engine::Log::Info("OnAndroidMessage-1 收到 Android 消息 messageType :" + type);
  if (type == "umOnTokenSuccess" || type == "umOnTokenFailed") {
    umCallback(message.body);
  } else if (type == "umLoginClickOther") {
    UMTokenRet other;
    // This message's body is not read; a result is built here and sent through the same JSON path
    // as a real one, so the sink sees a single form.
    other.code = "100000";
    other.msg = "其他方式登录";
    umCallback(other.ToJson());
  } else if (type.find("shareOn") != std::string::npos) {
    ParseMessageShareCallbackData(type, message.body);
  }
}

void AndroidAddListener::SendMsgToEngineNoJson(const std::string& text) {
  engine::Log::Info("SendMsgToEngineNoJson 收到 Android 消息:" + text);
}

void AndroidAddListener::OnAndroidMessageLog(const std::string& text) {
  engine::Log::Info("OnAndroidMessageLog 收到 Android 消息:" + text);
}

void AndroidAddListener::umCallback(const std::string& json) {
  std::string error;
  std::optional<UMTokenRet> ret = UMTokenRet::FromJson(json, &error);
  if (!ret) {
    engine::Log::Error("运营商登录结果解析失败: " + error);
    // The sink is called even after a parse failure, so whoever waits for the result gets an
    // answer.
    ret = UMTokenRet{};
  }
  CarrierSink()(*ret);
}

void AndroidAddListener::ParseMessageShareCallbackData(const std::string& type, const std::string& body) {
  ShareCallbackData data;
  try {
    data.state = ParseStateType(type);
    if (data.state == ShareStateType::OnError) {
      const auto underscore = type.find('_');
      data.platform = SharePlatformType::Null;
      if (underscore != std::string::npos) {
        try {
          // For errors the platform sits in the type and the body is the message. The cut is at
          // the first underscore, so "shareOnError_A_B" yields "A_B" whole. The inner try means an
          // unknown name costs only the platform, not the message.
          data.platform = ParsePlatformType(type.substr(underscore + 1));
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("平台解析异常: ") + e.what());
        }
      }
      data.errorMsg = body.empty() ? std::string("未知错误") : body;
    } else {
      data.platform = ParseJsonToPlatform(body);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("分享回调解析失败: ") + e.what());
    // Replaces everything, so no half-filled result is delivered.
    data = ShareCallbackData{SharePlatformType::Null, ShareStateType::OnError, std::string(e.what())};
  }
  // The one exit for success and failure alike: each share message leads to one sink call.
  ShareSink()(data);
}

ShareStateType AndroidAddListener::ParseStateType(const std::string& type) {
  engine::Log::Info(" 解析状态类型:" + type);
  // Matched by prefix because an error type can carry a platform suffix.
  if (StartsWith(type, "shareOnStart")) return ShareStateType::Start;
  if (StartsWith(type, "shareOnResult")) return ShareStateType::Result;
  if (StartsWith(type, "shareOnCancel")) return ShareStateType::Cancel;
  if (StartsWith(type, "shareOnError")) return ShareStateType::OnError;
  throw std::runtime_error("未知消息类型: " + type);
}

SharePlatformType AndroidAddListener::ParseJsonToPlatform(const std::string& json) {
  // With exceptions turned off, bad JSON comes back as a discarded value, and the check below
  // reports it in its own words.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) throw std::runtime_error("分享结果不是 JSON 对象");
  PlatformInfo info;
  if (auto it = parsed.find("info"); it != parsed.end() && !it->is_null())
    info.info = it->is_string() ? it->get<std::string>() : it->dump();
  try {
    return ParsePlatformType(info.info);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("平台解析异常: ") + e.what());
    // An unknown platform does not spoil the result; the state already parsed is kept.
    return SharePlatformType::Null;
  }
}

SharePlatformType AndroidAddListener::ParsePlatformType(const std::string& name) {
  // No name means no platform and is not an error; any other unknown name throws, and both callers
  // catch that and use Null.
  if (name.empty()) return SharePlatformType::Null;
  for (auto platform : {SharePlatformType::WEIXIN, SharePlatformType::WEIXIN_CIRCLE, SharePlatformType::QQ,
                        SharePlatformType::SINA})
    if (name == SharePlatformName(platform)) return platform;
  throw std::runtime_error("未知平台类型: " + name);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::AndroidAddListener, "AndroidAddListener") { t.Base<engine::Behaviour>(); }
