/*
 * Builds the set of hooks through which the hub scene's set-up reaches the shell's managers, and
 * holds the one set in use. The default hooks look their manager up when they are called, not when
 * the set is built, so the set can be made before the managers exist. A hook whose manager is
 * absent does nothing, and the routine ones still return something to await, so the set-up carries
 * on.
 */
#include "shell/home/HubServices.h"

#include "engine/core/Log.h"
#include "framework/assets/GameUtility.h"
#include "services/audio/AudioManager.h"
#include "services/audio/HomeAudio.h"
#include "shell/activity/ActivityManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/login/UmManager.h"
#include "shell/patch/SubTaskOpenManager.h"

namespace orvo::shell {

namespace {

ConfigObjectManager* Configs() {
  ConfigObjectManager* configs = OrvoGameManager::Held(&OrvoGameManager::configObjectManager);
  if (!configs) engine::Log::Error("The hub's game manager holds no configuration objects manager");
  return configs;
}

// Stands in for a manager's routine when there is none: it ends without doing anything, and the
// caller's co_await needs no special case.
engine::Routine Nothing() { co_return; }

}  // namespace

HubServices HubServices::Defaults() {
  HubServices s;
  s.clearClipCache = [] { OrvoFramework::GameUtility::ClearAudioClips(); };
  s.configInit = []() -> engine::Routine {
    if (ConfigObjectManager* configs = Configs()) return configs->ConfigInit();
    return Nothing();
  };
  s.umInit = [] {
    if (UmManager* um = UmManager::Instance()) um->UmInit();
    else engine::Log::Error("There is no carrier login manager");
  };
  s.userDataInit = []() -> engine::Routine {
    if (ConfigObjectManager* configs = Configs()) return configs->UserDataInit();
    return Nothing();
  };
  s.audioInit = []() -> engine::Routine {
    if (auto* audio = services::AudioManager::Instance()) return audio->Init();
    return Nothing();
  };
  s.playBGM = [] {
    if (auto* audio = services::HomeAudio::Instance()) audio->PlayBGM();
  };
  s.playClickBubble = [] {
    if (auto* audio = services::HomeAudio::Instance()) audio->PlayClickBubble();
  };
  s.resetOpener = []() -> engine::Routine {
    // Reset is called as the hook is invoked; the empty routine returned below only meets the
    // hook's signature.
    if (SubTaskOpenManager* opener = OrvoGameManager::Held(&OrvoGameManager::subTaskOpenManager)) opener->Reset();
    else engine::Log::Error("The hub's game manager holds no sub-game opener");
    return Nothing();
  };
  s.activityInit = [] {
    if (ActivityManager* activities = OrvoGameManager::Held(&OrvoGameManager::activityManager))
      activities->ActivityInit();
    else engine::Log::Error("The hub's game manager holds no activity manager");
  };
  return s;
}

HubServices& HubServices::Current() {
  // Built on the first call and shared from then on. HomeScene::SetUp keeps this reference across
  // its waits, so an Install in between changes the hooks its later steps call.
  static HubServices services = Defaults();
  return services;
}

void HubServices::Install(HubServices services) {
  // Gaps are filled from fresh defaults, not from the set in use. If an earlier set replaced
  // umInit and the new one sets only playBGM, umInit goes back to its default.
  HubServices d = Defaults();
  if (!services.clearClipCache) services.clearClipCache = d.clearClipCache;
  if (!services.configInit) services.configInit = d.configInit;
  if (!services.umInit) services.umInit = d.umInit;
  if (!services.userDataInit) services.userDataInit = d.userDataInit;
  if (!services.audioInit) services.audioInit = d.audioInit;
  if (!services.playBGM) services.playBGM = d.playBGM;
  if (!services.playClickBubble) services.playClickBubble = d.playClickBubble;
  if (!services.resetOpener) services.resetOpener = d.resetOpener;
  if (!services.activityInit) services.activityInit = d.activityInit;
  Current() = std::move(services);
}

}  // namespace orvo::shell
