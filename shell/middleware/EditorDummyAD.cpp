/*
 * Plays test ads on scene panels and reports to the caller how each one ended. A show call stores
 * the caller's completion and activates the panel; a click on a close button hides that panel,
 * empties the stored slot and then calls what was in it. Clicks arrive only between OnEnable and
 * OnDisable, which add and remove the same four listeners. Unassigned buttons, panels and markers
 * are skipped, so a scene may carry just some of them.
 */
#include "shell/middleware/EditorDummyAD.h"

#include "engine/core/TypeBuilder.h"
#include "shell/middleware/MiddleWareServices.h"

namespace Dox44::PMiddleWare {

namespace {
using Handler = engine::Delegate<void()>;
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void EditorDummyAD::OnEnable() {
  if (_btnCloseInterstitial) _btnCloseInterstitial->onClick.AddListener(Handler::Bind(this, &EditorDummyAD::CloseInterstitial));
  if (_btnCloseRewarded) _btnCloseRewarded->onClick.AddListener(Handler::Bind(this, &EditorDummyAD::CloseRewarded));
  if (_btnCloseAndGetRewarded)
    _btnCloseAndGetRewarded->onClick.AddListener(Handler::Bind(this, &EditorDummyAD::CloseRewardedAndGet));
  if (_btnCloseMRec) _btnCloseMRec->onClick.AddListener(Handler::Bind(this, &EditorDummyAD::CloseMrec));
}

// No handle is kept from OnEnable, so each removal binds the same object and method again. A
// listener added there needs its counterpart here.
void EditorDummyAD::OnDisable() {
  if (_btnCloseInterstitial)
    _btnCloseInterstitial->onClick.RemoveListener(Handler::Bind(this, &EditorDummyAD::CloseInterstitial));
  if (_btnCloseRewarded) _btnCloseRewarded->onClick.RemoveListener(Handler::Bind(this, &EditorDummyAD::CloseRewarded));
  if (_btnCloseAndGetRewarded)
    _btnCloseAndGetRewarded->onClick.RemoveListener(Handler::Bind(this, &EditorDummyAD::CloseRewardedAndGet));
  if (_btnCloseMRec) _btnCloseMRec->onClick.RemoveListener(Handler::Bind(this, &EditorDummyAD::CloseMrec));
}

void EditorDummyAD::ShowImplementMarkers() {
  // Read again on every interstitial or rewarded show, so the markers follow a service installed
  // or removed since the last one. The banner calls do not refresh them.
  const bool show = !IADDelegate::HasImplement();
  for (const auto& object : _hasImplementObjects) SetActive(object, show);
}

void EditorDummyAD::ShowInterstitial(std::function<void()> onCompleted) {
  ShowImplementMarkers();
  _onPlayInterstitialCompleted = std::move(onCompleted);
  SetActive(_interstitialPanel, true);
}

void EditorDummyAD::ShowRewarded(std::function<void(bool)> onCompleted) {
  ShowImplementMarkers();
  _onPlayRewardedCompleted = std::move(onCompleted);
  SetActive(_rewardedPanel, true);
}

void EditorDummyAD::CloseInterstitial() {
  SetActive(_interstitialPanel, false);
  // The slot is emptied before the call: a completion that opens the next interstitial can store a
  // new callback without losing it, and a second close finds nothing to call.
  if (auto completed = std::exchange(_onPlayInterstitialCompleted, nullptr)) completed();
}

// Shared end of both rewarded buttons; the flag is the only difference between closing early and
// claiming the reward.
void EditorDummyAD::CloseRewardedWith(bool rewarded) {
  SetActive(_rewardedPanel, false);
  if (auto completed = std::exchange(_onPlayRewardedCompleted, nullptr)) completed(rewarded);
}

void EditorDummyAD::CloseRewarded() { CloseRewardedWith(false); }
void EditorDummyAD::CloseRewardedAndGet() { CloseRewardedWith(true); }
// Only hides the panel: no completion is stored for the rectangle.
void EditorDummyAD::CloseMrec() { SetActive(_mrecPanel, false); }
void EditorDummyAD::ShowBanner() { SetActive(_bannerPanel, true); }
void EditorDummyAD::HideBanner() { SetActive(_bannerPanel, false); }

}  // namespace Dox44::PMiddleWare

// Lists the scene references under their member names. The two pending completions are run-time
// state and stay out.
ENGINE_REGISTER_TYPE(Dox44::PMiddleWare::EditorDummyAD, "Dox44.PMiddleWare.EditorDummyAD") {
  using Dox44::PMiddleWare::EditorDummyAD;
  t.Base<engine::Behaviour>();
  t.Field("_btnCloseInterstitial", &EditorDummyAD::_btnCloseInterstitial);
  t.Field("_btnCloseRewarded", &EditorDummyAD::_btnCloseRewarded);
  t.Field("_btnCloseAndGetRewarded", &EditorDummyAD::_btnCloseAndGetRewarded);
  t.Field("_btnCloseMRec", &EditorDummyAD::_btnCloseMRec);
  t.Field("_bannerPanel", &EditorDummyAD::_bannerPanel);
  t.Field("_interstitialPanel", &EditorDummyAD::_interstitialPanel);
  t.Field("_rewardedPanel", &EditorDummyAD::_rewardedPanel);
  t.Field("_mrecPanel", &EditorDummyAD::_mrecPanel);
  t.Field("_hasImplementObjects", &EditorDummyAD::_hasImplementObjects);
}
