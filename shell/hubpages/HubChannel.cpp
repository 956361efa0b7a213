/*
 * Answers both channel questions from the channel that AppConfig reports at the moment of the
 * call; nothing is cached here.
 */
#include "shell/hubpages/HubChannel.h"

#include "shell/config/AppConfig.h"

namespace orvo::shell {

bool IsGoogleChannel() { return AppConfig::Instance().ChannelType() == ChannelType::GOOGLE; }

bool IsStoreChannel() {
  const ChannelType channel = AppConfig::Instance().ChannelType();
  return channel == ChannelType::GOOGLE || channel == ChannelType::APPLE;
}

}  // namespace orvo::shell
