#pragma once
// The hub's manager for the whole process: the references to the shell's managers, the current
// sub-task, the platform name, and the end of a sub-game. A copy that arrives with a later scene load
// removes itself.
#include <string>

#include "engine/core/Object.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace orvo::shell {

class ActivityManager;
class ConfigObjectManager;
class NetworkManager;
class ShareManager;
class SubTaskOpenManager;

class OrvoGameManager : public Dox44::Utils::BehaviourSingleton<OrvoGameManager> {
 public:
  static constexpr const char* HomeTaskName = "Home";

  engine::Ref<ConfigObjectManager> configObjectManager;
  engine::Ref<ActivityManager> activityManager;
  engine::Ref<NetworkManager> networkManager;
  engine::Ref<ShareManager> shareManager;
  engine::Ref<SubTaskOpenManager> subTaskOpenManager;

  std::string curSubTaskName;
  std::string curSubTaskEnName;
  std::string curSubTaskEntranceScenePath;
  std::string platformName;

  // The end of a sub-game: the overlay page closes when open, the result page opens with the current
  // English name. The sub-game's scene and the current sub-task stay.
  void SubTaskOver();
  // Back to "Home" with no entrance scene; the end of every hub set-up.
  void OnInit();
  // "ios" or "Android" from the app configuration's platform type; empty (and derived again on the next
  // read) for any other type.
  const std::string& GetPlatformName();

  // The manager the hub manager holds in `member`; none without a hub manager or when it holds none.
  template <class T>
  static T* Held(engine::Ref<T> OrvoGameManager::*member) {
    OrvoGameManager* manager = Instance();
    return manager ? (manager->*member).get() : nullptr;
  }

  // The instance takes the sub-games' end and back-to-hub calls and gives the web client its platform
  // name.
  void HandleAwake() override;
  void OnEnable() override;

 private:
  bool placed_ = false;
};

}  // namespace orvo::shell
