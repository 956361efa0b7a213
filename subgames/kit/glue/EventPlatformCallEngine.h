#pragma once
// A pooled event carrying a message from the platform to the engine side.
#include <string>

#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::kit {

class EventPlatformCallEngine : public OrvoFramework::EventHandlerBase {
 public:
  std::string Message;

  static EventPlatformCallEngine* Create(const std::string& msg) {
    auto* event = OrvoFramework::ReferencePool::Acquire<EventPlatformCallEngine>();
    event->Message = msg;
    return event;
  }
  void Clear() override { Message.clear(); }
};

}  // namespace orvo::kit
