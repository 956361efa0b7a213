/*
 * Fades a colour cover in and out with a callback after each fade, shows a yes/no panel, and
 * answers whether a network link is up. The panel's Show overloads all end in the shortest one,
 * which stores the actions and activates the object; a click runs the stored action and then
 * closes the panel. Button listeners are attached while the panel is enabled and taken off when it
 * is disabled. Steps that run later hold a reference to their object and test it first, so an
 * object that is gone by then is left alone.
 */
#include "shell/loading/LoadingHelpers.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/tween/UiTweens.h"
#include "foundation/motion/AnimatorHelper.h"
#include "foundation/runtime/Job.h"

namespace orvo::shell {

void HofixTransitionUI::Transition(float fadeoutDuration, std::function<void()> transitionComplete, float fadeIn,
                                   std::function<void()> waitComplete, bool useBlack) {
  onTransitionComplete = std::move(transitionComplete);
  onWaitComplete = std::move(waitComplete);
  fadeinDuration = fadeIn;
  // Without an image neither callback runs, so a caller must not wait for them.
  if (!transitionImage) {
    engine::Log::Error("HofixTransitionUI: no transition image");
    return;
  }
  engine::Color color = useBlack ? black : white;
  // The cover starts at zero alpha before it is activated, otherwise it could flash at the alpha
  // left by its last use.
  color.a = 0.0f;
  transitionImage->color = color;
  transitionImage->object().SetActive(true);
  engine::Ref<HofixTransitionUI> self(this);
  engine::tween::FadeTo(*transitionImage, 1.0f, fadeoutDuration).OnComplete([self] {
    if (!self) return;
    if (self->onTransitionComplete) self->onTransitionComplete();
    if (!self->transitionImage) return;
    // Starting the second fade inside the first one's completion keeps the cover opaque while
    // onTransitionComplete runs, which is the moment to swap what lies behind it.
    engine::tween::FadeTo(*self->transitionImage, 0.0f, self->fadeinDuration).OnComplete([self] {
      if (!self) return;
      if (self->onWaitComplete) self->onWaitComplete();
      // The cover is still active, at zero alpha, while onWaitComplete runs.
      if (self->transitionImage) self->transitionImage->object().SetActive(false);
    });
  });
}

void LoadingYesNoPage::Show(const std::string& info, std::function<void()> ok, std::function<void()> cancel) {
  onOk = std::move(ok);
  onCancel = std::move(cancel);
  // An empty function converts to false. The overload without a No action passes nullptr and so
  // hides the button; an empty `no` hides it too, whatever its caption.
  if (btnNo) btnNo->object().SetActive(static_cast<bool>(onCancel));
  if (textDes) textDes->text = info;
  Activate();
}

void LoadingYesNoPage::Show(const std::string& title, const std::string& info, std::function<void()> ok,
                            const std::string& okCaption) {
  if (textTitle) textTitle->text = title;
  if (okText) okText->text = okCaption;
  Show(info, std::move(ok), nullptr);
}

void LoadingYesNoPage::Show(const std::string& title, const std::string& info, std::function<void()> ok,
                            const std::string& okCaption, std::function<void()> no, const std::string& noCaption) {
  if (textTitle) textTitle->text = title;
  if (okText) okText->text = okCaption;
  if (noText) noText->text = noCaption;
  Show(info, std::move(ok), std::move(no));
}

void LoadingYesNoPage::Activate() {
  // The object goes active before the trigger is set, so the animator receives it on an active
  // object.
  object().SetActive(true);
  if (animator) Dox44::Utils::AnimatorHelper::SetTrigger(animator.get(), "Show");
}

void LoadingYesNoPage::Deactivate() {
  if (!animator) {
    object().SetActive(false);
    return;
  }
  // With an animator the object has to stay active for HideDelay, or the hide motion would be cut
  // off at its start.
  Dox44::Utils::AnimatorHelper::SetTrigger(animator.get(), "Hide");
  engine::Ref<LoadingYesNoPage> self(this);
  Dox44::Utils::JobUtils::Delay(HideDelay, [self] {
    if (self) self->object().SetActive(false);
  });
}

void LoadingYesNoPage::ClickOk() {
  // The action runs while the panel is still open; an unset action still closes it.
  if (onOk) onOk();
  Deactivate();
}

void LoadingYesNoPage::ClickNo() {
  if (onCancel) onCancel();
  Deactivate();
}

void LoadingYesNoPage::OnEnable() {
  using Handler = engine::Delegate<void()>;
  if (btnOk) btnOk->onClick.AddListener(Handler::Bind(this, &LoadingYesNoPage::ClickOk));
  if (btnNo) btnNo->onClick.AddListener(Handler::Bind(this, &LoadingYesNoPage::ClickNo));
}

void LoadingYesNoPage::OnDisable() {
  using Handler = engine::Delegate<void()>;
  // Each pair must mirror OnEnable, or enabling the panel again would add a second listener and
  // one click would run the action twice.
  if (btnOk) btnOk->onClick.RemoveListener(Handler::Bind(this, &LoadingYesNoPage::ClickOk));
  if (btnNo) btnNo->onClick.RemoveListener(Handler::Bind(this, &LoadingYesNoPage::ClickNo));
}

// Judges by the kind of link alone; no server is contacted.
bool GameLoadingProcessNetworkCheckControl::IsNetworkReachability() {
  const auto reach = engine::platform::Platform::Reachability();
  return reach == engine::platform::NetworkReachability::ViaCarrierDataNetwork ||
         reach == engine::platform::NetworkReachability::ViaLocalAreaNetwork;
}

void GameLoadingProcessNetworkCheckControl::OnEnable() {
  if (tileYesNoPage) tileYesNoPage->object().SetActive(false);
  // Clearing the result makes the next HandleCheck query the network again.
  isCheckCompleted = false;
}

engine::Routine GameLoadingProcessNetworkCheckControl::HandleCheck() {
  // A result that is already positive skips both the half-second wait and the query.
  if (!isCheckCompleted) {
    co_await engine::Seconds(0.5);
    CheckAndCompleted();
  }
  if (tileYesNoPage) tileYesNoPage->Deactivate();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::HofixTransitionUI, "HofixTransitionUI") {
  using orvo::shell::HofixTransitionUI;
  t.Base<engine::Behaviour>();
  t.Field("transitionImage", &HofixTransitionUI::transitionImage);
  t.Field("white", &HofixTransitionUI::white);
  t.Field("black", &HofixTransitionUI::black);
  // A registered fadeinDuration lasts until the first Transition, which overwrites it with its own
  // argument.
  t.Field("fadeinDuration", &HofixTransitionUI::fadeinDuration);
}

ENGINE_REGISTER_TYPE(orvo::shell::LoadingYesNoPage, "LoadingYesNoPage") {
  using orvo::shell::LoadingYesNoPage;
  t.Base<engine::Behaviour>();
  t.Field("btnOk", &LoadingYesNoPage::btnOk);
  t.Field("btnNo", &LoadingYesNoPage::btnNo);
  t.Field("textTitle", &LoadingYesNoPage::textTitle);
  t.Field("textDes", &LoadingYesNoPage::textDes);
  t.Field("okText", &LoadingYesNoPage::okText);
  t.Field("noText", &LoadingYesNoPage::noText);
  t.Field("animator", &LoadingYesNoPage::animator);
}

ENGINE_REGISTER_TYPE(orvo::shell::GameLoadingProcessNetworkCheckControl, "GameLoadingProcessNetworkCheckControl") {
  t.Base<engine::Behaviour>();
  // isCheckCompleted is not registered, as OnEnable clears it anyway.
  t.Field("tileYesNoPage", &orvo::shell::GameLoadingProcessNetworkCheckControl::tileYesNoPage);
}
