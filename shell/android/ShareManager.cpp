/*
 * Sends shares to the Android side and logs the outcomes that come back. Both Share overloads call
 * the one method "shareContent": three arguments make a picture share, two a text share. The
 * outcome arrives later through ShareCallback, which unpacks it for OnShareResult. No state links
 * the two halves, so an outcome carries its platform but not the call that caused it.
 */
#include "shell/android/ShareManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "shell/android/AndroidHelper.h"

namespace orvo::shell {

std::string SharePlatformName(SharePlatformType platform) {
  switch (platform) {
    case SharePlatformType::WEIXIN: return "WEIXIN";
    case SharePlatformType::WEIXIN_CIRCLE: return "WEIXIN_CIRCLE";
    case SharePlatformType::QQ: return "QQ";
    case SharePlatformType::SINA: return "SINA";
    case SharePlatformType::Null: break;
  }
  return "";
}

const char* ShareStateName(ShareStateType state) {
  switch (state) {
    case ShareStateType::Start: return "Start";
    case ShareStateType::Result: return "Result";
    case ShareStateType::Cancel: return "Cancel";
    case ShareStateType::OnError: return "OnError";
  }
  // Reached only by a value cast from a number outside the enum.
  return "";
}

bool ShareManager::Share(SharePlatformType platform, const std::vector<uint8_t>& image, const std::string& text) {
  if (image.empty()) return false;
  const std::string name = SharePlatformName(platform);
  engine::Log::Info("分享图片 平台:" + name + " 字节数:" + std::to_string(image.size()) + " 文本:" + text);
  // The argument order is part of the contract with the Android side: platform name, text, then
  // the bytes. A true result says nothing about whether the user finished the share.
  return AndroidHelper::CallAndroidMethod("shareContent", {name, text, image}).ok;
}

bool ShareManager::Share(SharePlatformType platform, const std::string& text) {
  if (text.empty()) return false;
  const std::string name = SharePlatformName(platform);
  engine::Log::Info("分享文本 平台:" + name + " 文本:" + text);
  return AndroidHelper::CallAndroidMethod("shareContent", {name, text}).ok;
}

void ShareManager::ShareCallback(const ShareCallbackData& data) { OnShareResult(data.platform, data.state, data.errorMsg); }

void ShareManager::OnShareResult(SharePlatformType platform, ShareStateType state,
                                 const std::optional<std::string>& errorMsg) {
  const std::string name = SharePlatformName(platform);
  switch (state) {
    case ShareStateType::Start: engine::Log::Info("分享开始 平台:" + name); break;
    case ShareStateType::Result: engine::Log::Info("分享成功 平台:" + name); break;
    case ShareStateType::Cancel: engine::Log::Info("分享取消 平台:" + name); break;
    case ShareStateType::OnError:
      // The error text is optional and read for this state only; without one the line ends after
      // its label.
      engine::Log::Error("分享失败 平台:" + name + " 错误:" + errorMsg.value_or(""));
      break;
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::ShareManager, "ShareManager") { t.Base<engine::Behaviour>(); }
