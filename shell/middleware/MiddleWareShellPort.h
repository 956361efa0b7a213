#pragma once
// The shell's side of the sub-games' shell interface: loads, unload and the rewarded advert go to the
// middleware facade; the hub's visit calls (end of a sub-game, the overlay's home button, back to the hub)
// go to the handlers the hub's game manager installs, and until then only log. The middleware host
// installs it when it wakes and removes it when it goes.
#include <functional>
#include <memory>
#include <string>

#include "subgames/kit/shellapi/ShellPort.h"

namespace Dox44::PMiddleWare {

class MiddleWareShellPort : public orvo::kit::IShellPort {
 public:
  struct VisitHandlers {
    std::function<void()> subTaskOver;
    std::function<void()> clickBackHomeEntry;
    std::function<void()> backHome;
  };
  // Where the hub's visit calls go; empty handlers log.
  static void SetVisitHandlers(VisitHandlers handlers);

  void LoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) override;
  engine::Routine IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) override;
  void InstantiateSceneObjectAsync(std::string location, SceneObjectCallback onCompleted) override;
  void LoadSceneAsync(std::string location, engine::LoadSceneMode mode) override;
  engine::Routine IELoadSceneAsync(std::string location, engine::LoadSceneMode mode) override;
  void Unload() override;
  void ShowRewardedAd(std::string placement, std::string parameter, AdCallback onResult) override;
  bool IsInited() override;
  void SubTaskOver() override;
  void ClickBackHomeEntry() override;
  void BackHome() override;

 private:
  static VisitHandlers& Handlers();
};

}  // namespace Dox44::PMiddleWare
