#pragma once
// Sharing a text or a picture to WeChat, WeChat Moments, QQ or Sina Weibo through the Android side, and the
// outcomes it reports back (which only reach the log: the share's caller is not told).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvo::shell {

enum class SharePlatformType { Null = 0, WEIXIN = 1, WEIXIN_CIRCLE = 2, QQ = 3, SINA = 4 };
enum class ShareStateType { Start = 0, Result = 1, Cancel = 2, OnError = 3 };

// The platform's member name, which is also the name the Android side knows it by ("" for Null).
std::string SharePlatformName(SharePlatformType platform);
const char* ShareStateName(ShareStateType state);

struct ShareCallbackData {
  SharePlatformType platform = SharePlatformType::Null;
  ShareStateType state = ShareStateType::Start;
  std::optional<std::string> errorMsg;
};

class ShareManager : public engine::Behaviour {
 public:
  // A picture share; nothing is sent without bytes. True when the call reached the Android side.
  bool Share(SharePlatformType platform, const std::vector<uint8_t>& image, const std::string& text);
  // A text share; nothing is sent for an empty text.
  bool Share(SharePlatformType platform, const std::string& text);

  void ShareCallback(const ShareCallbackData& data);
  void OnShareResult(SharePlatformType platform, ShareStateType state, const std::optional<std::string>& errorMsg);
};

}  // namespace orvo::shell
