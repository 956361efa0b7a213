#pragma once
// State of a mini-program platform's SDK: initialised flag, result code, hide and show hooks. Nothing
// raises the hooks on this platform.
#include "engine/core/Component.h"
#include "foundation/runtime/SafeEvent.h"

namespace orvo::services {

class WXModule {
 public:
  using Hook = Dox44::Utils::SafeEvent<>::Handler;
  static inline bool HasInitSDK = false;
  static inline int Code = 0;

  static void SDKInitCompleted(int code) {
    Code = code;
    HasInitSDK = true;
  }
  static void RegisterOnHide(const Hook& hook) { OnHideHooks().Add(hook); }
  static void unregisterOnHide(const Hook& hook) { OnHideHooks().Remove(hook); }
  static void RegisterOnShow(const Hook& hook) { OnShowHooks().Add(hook); }
  static void unregisterOnShow(const Hook& hook) { OnShowHooks().Remove(hook); }
  static Dox44::Utils::SafeEvent<>& OnHideHooks() {
    static Dox44::Utils::SafeEvent<> hooks;
    return hooks;
  }
  static Dox44::Utils::SafeEvent<>& OnShowHooks() {
    static Dox44::Utils::SafeEvent<> hooks;
    return hooks;
  }
};

class WXSDKEntrence : public engine::Behaviour {};

}  // namespace orvo::services
