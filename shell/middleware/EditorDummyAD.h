#pragma once
// The on-screen test ad panels on the middleware host: a banner, an interstitial, a rewarded panel and a
// medium rectangle, with their close buttons. Every reference is scene data.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Dox44::PMiddleWare {

class EditorDummyAD : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> _btnCloseInterstitial;
  engine::Ref<engine::ui::Button> _btnCloseRewarded;
  engine::Ref<engine::ui::Button> _btnCloseAndGetRewarded;
  engine::Ref<engine::ui::Button> _btnCloseMRec;
  engine::Ref<engine::SceneObject> _bannerPanel;
  engine::Ref<engine::SceneObject> _interstitialPanel;
  engine::Ref<engine::SceneObject> _rewardedPanel;
  engine::Ref<engine::SceneObject> _mrecPanel;
  // Shown only while no ad service is installed.
  std::vector<engine::Ref<engine::SceneObject>> _hasImplementObjects;

  void OnEnable() override;
  void OnDisable() override;

  void ShowInterstitial(std::function<void()> onCompleted);
  void ShowRewarded(std::function<void(bool)> onCompleted);
  // Each close reports its panel's completion once.
  void CloseInterstitial();
  void CloseRewarded();
  void CloseRewardedAndGet();
  void CloseMrec();
  void ShowBanner();
  void HideBanner();

 private:
  void ShowImplementMarkers();
  void CloseRewardedWith(bool rewarded);

  std::function<void()> _onPlayInterstitialCompleted;
  std::function<void(bool)> _onPlayRewardedCompleted;
};

}  // namespace Dox44::PMiddleWare
