#pragma once
// The one static facade through which the hub and every sub-game load assets, template instances and
// scenes from the current default content package, and reach the platform services (ads, rating,
// sharing, analytics, leaving a sub-level, sound and vibration switches). Main thread only.
//
// Loads run as routines on the persistent host. The IE... forms return the routine unstarted; a caller
// runs it inside its own routine (name the callback before the co_await: GCC 12 destroys a temporary
// made inside a co_await expression twice). Every load calls its callback exactly once when it ends,
// with none when nothing of the type could be loaded; an empty callback is allowed and nothing is called.
// Without a host the load is not started and its callback never runs. The facade keeps no cache: two
// loads of one address are two loads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Template.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "shell/middleware/MiddleWareServices.h"
#include "shell/middleware/OrvolandMiddleWareSceneObject.h"

namespace Dox44::PMiddleWare {

class OrvolandMiddleWare {
 public:
  template <class T>
  using AssetCallback = std::function<void(std::shared_ptr<T>)>;
  // The file's bytes; none when it could not be read.
  using RawFileCallback = std::function<void(std::optional<std::string>)>;
  using InstanceCallback = std::function<void(engine::SceneObject*)>;

  OrvolandMiddleWare() = delete;

  template <class T>
  static void LoadAsync(std::string location, AssetCallback<T> onCompleted) {
    StartOnHost(IELoadAsync<T>(std::move(location), std::move(onCompleted)));
  }
  template <class T>
  static engine::Routine IELoadAsync(std::string location, AssetCallback<T> onCompleted) {
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<T>(location);
    co_await handle;
    std::shared_ptr<T> asset = handle->template GetAsset<T>();
    handle->Release();
    if (onCompleted) onCompleted(std::move(asset));
  }

  static void LoadRawFileAsync(std::string location, RawFileCallback onCompleted);
  static engine::Routine IELoadRawFileAsync(std::string location, RawFileCallback onCompleted);

  // Loads a template and instantiates it without a parent; the callback gets the new instance.
  static void InstantiateSceneObjectAsync(std::string location, InstanceCallback onCompleted);
  static engine::Routine IEInstantiateSceneObjectAsync(std::string location, InstanceCallback onCompleted);

  static void LoadSceneAsync(std::string location, engine::LoadSceneMode mode);
  static engine::Routine IELoadSceneAsync(std::string location, engine::LoadSceneMode mode);

  // Releases the assets no longer in use of the package registered as the main package.
  static void Unload();
  // The first name set wins.
  static void SetMainPackageName(const std::string& name);
  static const std::string& MainPackageName() { return _mainPackageName(); }

  // Services.
  static void SetADDelegate(std::shared_ptr<IAD> service) { IADDelegate::SetDelegate(std::move(service)); }
  // Returns at once; no banner is shown.
  static void ShowBanner() {}
  static void HideBanner() { IADDelegate::GetCurrentDelegate().HideBanner(); }
  static bool IsBannerShowing() { return IADDelegate::GetCurrentDelegate().IsBannerShowing(); }
  static void ShowInterstitialAds(const std::string& pos, const std::string& param, BoolAction callBack) {
    IADDelegate::GetCurrentDelegate().ShowInterstitialAds(pos, param, std::move(callBack));
  }
  static void ShowRewardedAd(const std::string& pos, const std::string& param, BoolAction callBack) {
    IADDelegate::GetCurrentDelegate().ShowRewardedAd(pos, param, std::move(callBack));
  }
  static bool IsInterstitialReady() { return IADDelegate::GetCurrentDelegate().IsInterstitialReady(); }
  static bool IsRewardedAdReady() { return IADDelegate::GetCurrentDelegate().IsRewardedAdReady(); }
  static void ShowDebugger() { IADDelegate::GetCurrentDelegate().ShowDebugger(); }

  static void SetRatingDelegate(std::shared_ptr<IRating> service) { IRatingDelegate::SetDelegate(std::move(service)); }
  static void ShowRating() { IRatingDelegate::GetCurrentDelegate().ShowRating(); }

  static void SetShareDelegate(std::shared_ptr<IShare> service) { IShareDelegate::SetDelegate(std::move(service)); }
  static void DoShare(const std::string& shareLink, BoolAction callBack) {
    IShareDelegate::GetCurrentDelegate().DoShare(shareLink, std::move(callBack));
  }

  static void SetStaticDelegate(std::shared_ptr<IStatic> service) { IStaticDelegate::SetDelegate(std::move(service)); }
  static void ReportEvent(const std::string& name) { IStaticDelegate::GetCurrentDelegate().LogEvent(name); }
  static void ReportEvent(const std::string& name, const std::string& parameterName, int value) {
    IStaticDelegate::GetCurrentDelegate().LogEvent(name, parameterName, value);
  }
  static void ReportEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    IStaticDelegate::GetCurrentDelegate().LogEvent(name, parameterName, value);
  }
  static void ReportEvent(const std::string& name, const std::vector<StaticParameter>& parameters) {
    IStaticDelegate::GetCurrentDelegate().LogEvent(name, parameters);
  }
  static void ReportBeginStage(const std::string& stageId) { IStaticDelegate::GetCurrentDelegate().BeginStage(stageId); }
  static void ReportCompletedStage(const std::string& stageId) {
    IStaticDelegate::GetCurrentDelegate().CompletedStage(stageId);
  }
  static void ReportFailedStage(const std::string& stageId, const std::string& cause) {
    IStaticDelegate::GetCurrentDelegate().FailedStage(stageId, cause);
  }
  static void ReportUserBehaviorBranch(const std::string& branchId, const std::string& branchDim, int eventType) {
    IStaticDelegate::GetCurrentDelegate().ReportUserBehaviorBranchAnalytics(branchId, branchDim, eventType);
  }

  static void SetLifeCycleDelegate(std::shared_ptr<IOrvolandLifeCycleDelegate> service) {
    OrvolandLifeCycleDelegate::SetDelegate(std::move(service));
  }
  static void ExitSubLevel() { OrvolandLifeCycleDelegate::GetCurrentDelegate().ExitSubLevel(); }

  static void SetSoundVibDelegate(std::shared_ptr<ISoundVib> service) { SoundVibDelegate::SetDelegate(std::move(service)); }
  static void SetSoundOpenOrClose(bool isOpen) { SoundVibDelegate::GetCurrentDelegate().SetSoundOpenOrClose(isOpen); }
  static void SetBGMOpenOrClose(bool isOpen) { SoundVibDelegate::GetCurrentDelegate().SetBGMOpenOrClose(isOpen); }
  static void SetVibrationOpenOrClose(bool isOpen) {
    SoundVibDelegate::GetCurrentDelegate().SetVibrationOpenOrClose(isOpen);
  }

  // Forgets the main package name (a test's fresh start).
  static void ResetForTests() { _mainPackageName().clear(); }

 private:
  // Starts the routine on the host; without one it is dropped unstarted.
  static void StartOnHost(engine::Routine routine);
  static std::string& _mainPackageName();
};

}  // namespace Dox44::PMiddleWare
