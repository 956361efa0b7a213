/*
 * Implements the built-in services: ad calls drive the host's test panels, while rating, sharing,
 * sound and analytics calls only write to the log. Each ad call looks the panels up afresh, and a
 * full-screen ad hands them a wrapper around the caller's callback that runs when the panel
 * closes.
 */
#include "shell/middleware/MiddleWareServices.h"

#include "engine/core/Log.h"
#include "shell/middleware/OrvolandMiddleWareSceneObject.h"

namespace Dox44::PMiddleWare {

namespace {
// The host's test panels; none (and a warning) when no host or panels are there.
EditorDummyAD* Panels() {
  auto* host = OrvolandMiddleWareSceneObject::Instance();
  // No warning is needed here: Instance() has logged an error already, unless the application is
  // quitting.
  if (!host) return nullptr;
  if (!host->DummyAD) engine::Log::Warning("The middleware host has no test ad panels");
  return host->DummyAD.get();
}
}  // namespace

void EditorADDelegate::ShowBanner() {
  if (auto* panels = Panels()) panels->ShowBanner();
  // Set even when there are no panels, so the flag records the last request, not what is on
  // screen.
  _isBannerShow = true;
}

void EditorADDelegate::HideBanner() {
  if (auto* panels = Panels()) panels->HideBanner();
  _isBannerShow = false;
}

void EditorADDelegate::ShowInterstitialAds(const std::string&, const std::string&, BoolAction callBack) {
  if (auto* panels = Panels()) panels->ShowInterstitial([callBack = std::move(callBack)] {
      // An interstitial has no outcome to choose, so closing it reports true; the rewarded panel
      // passes on which button was used.
      if (callBack) callBack(true);
    });
}

void EditorADDelegate::ShowRewardedAd(const std::string&, const std::string&, BoolAction callBack) {
  if (auto* panels = Panels()) panels->ShowRewarded([callBack = std::move(callBack)](bool rewarded) {
      if (callBack) callBack(rewarded);
    });
}

void EmptyRatingDelegate::ShowRating() {
  if (!IRatingDelegate::HasImplement()) engine::Log::Warning("You Has not Implement IRating delegate.");
  engine::Log::Info("Show Rating ....");
}

void EmptyShareDelegate::DoShare(const std::string& shareLink, BoolAction) {
  if (!IShareDelegate::HasImplement()) engine::Log::Warning("You Has not Implement IShare delegate.");
  engine::Log::Info("DoShare link:" + shareLink);
}

void EmptySoundVibDelegate::SetSoundOpenOrClose(bool isOpen) {
  engine::Log::Info(std::string("EmptySoundVibDelegate set isOpen:") + (isOpen ? "True" : "False") +
                    " you need imp ISoundVib");
}

void EmptyStaticDelegate::Warn() {
  // Through the holder this default is current only while nothing is installed, which gives the
  // second text.
  engine::Log::Warning(IStaticDelegate::HasImplement() ? "Report event simulate"
                                                       : "You Has not Implement IStatic delegate.");
}

}  // namespace Dox44::PMiddleWare
