/*
 * Plays tweens that take a target from a ready pose to an end pose and report when done. A derived
 * PlayAnim first calls the base one, which stores the callback, marks the player as playing and
 * applies the ready pose; it then checks its target if it has one, builds the tween and hands it
 * to Run. When the tween completes, EndPlay clears the state and runs the callbacks. Killing the
 * tween skips EndPlay, so whoever waits on the callback is not told.
 */
#include "services/effects/EffectPlayers.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orvo::services {

namespace tw = engine::tween;

// ---- the base ----

void DX44F_Base::PlayAnim(Action onCompleted) {
  _onPlayEnd = std::move(onCompleted);
  IsPlaying = true;
  // A virtual call, so the derived ready pose is in place before the derived PlayAnim builds the
  // tween that starts from it.
  EnterReadyPlay();
}

void DX44F_Base::InterruptPlay() { _tween.Kill(); }

// Ends a play silently: OnEndPlay, OnComplete and the caller's callback are not run.
void DX44F_Base::StopPlaying() {
  if (!IsPlaying) return;
  InterruptPlay();
  IsPlaying = false;
}

void DX44F_Base::EndPlay() {
  // The hook runs before the callbacks, so a player that switches its object off here has done so
  // by the time they look at it.
  OnEndPlay();
  // Cleared before the callbacks, so one that starts a new play does not have its IsPlaying reset
  // afterwards.
  IsPlaying = false;
  if (OnComplete) OnComplete();
  // Taken out before it runs, so a callback that plays again keeps its own new callback.
  Action onPlayEnd = std::move(_onPlayEnd);
  _onPlayEnd = nullptr;
  if (onPlayEnd) onPlayEnd();
}

void DX44F_Base::OnEnable() {
  if (!EnablePlay) return;
  // A play still marked as running is killed first, so that two tweens do not drive the same
  // target.
  if (IsPlaying) {
    InterruptPlay();
    IsPlaying = false;
  }
  PlayAnim(nullptr);
}

tw::TweenCallback DX44F_Base::EndPlayWhenDone() {
  return [self = engine::Ref<DX44F_Base>(this)] {
    if (DX44F_Base* player = self.get()) player->EndPlay();
  };
}

void DX44F_Base::Run(tw::Tween& tween, bool endless) {
  // An endless tween gets no completion, so IsPlaying stays true until the play is stopped from
  // outside.
  if (!endless) tween.OnComplete(EndPlayWhenDone());
  _tween = tween;
}

// Has to follow the base PlayAnim, which stores the callback that EndPlay runs here. That callback
// therefore runs before PlayAnim returns to its caller.
bool DX44F_Base::EndIfMissing(bool present, const char* field) {
  if (present) return false;
  // typeid of the object itself yields the derived class, so the warning names the actual player
  // and not the base.
  engine::Log::Warning(object().name() + ": " + engine::TypeNameOf(typeid(*this)) + " has no " + field +
                       "; its play ends at once");
  EndPlay();
  return true;
}

// ---- the players ----

void DX44F_BlinkScroll::EnterReadyPlay() {
  if (TargetBgRect) TargetBgRect->SetLocalScale(engine::Vec3(0, ScrollUpHeight, 0));
  if (Content) Content->alpha = 0;
}

void DX44F_BlinkScroll::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(TargetBgRect && Content, "TargetBgRect or Content")) return;
  tw::Sequence& sequence = tw::TweenSystem::Manager().CreateSequence();
  // Read after the ready pose, so y is ScrollUpHeight. With the defaults the background widens to
  // (1, 0.2, 0) in 0.5 s, grows to (1, 1, 1) in 0.3 s, and the content fades in over another 0.3
  // s: 1.1 s in all.
  const float y = TargetBgRect->localScale().y;
  sequence.Append(tw::Scale(*TargetBgRect, engine::Vec3(1, y, 0), SpandDuration).SetEase(Ease01));
  sequence.Append(tw::Scale(*TargetBgRect, engine::Vec3(1, 1, 1), SpandDuration2).SetEase(Ease02));
  sequence.Append(tw::FadeTo(*Content, 1.0f, FadeDuration));
  Run(sequence);
}

void DX44F_GameActive::EnterReadyPlay() {
  if (TargetObj) TargetObj->SetActive(Zero);
}

void DX44F_GameActive::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(static_cast<bool>(TargetObj), "TargetObj")) return;
  tw::Sequence& sequence = tw::TweenSystem::Manager().CreateSequence();
  sequence.AppendInterval(Duartion);
  // Target and final state are copied into the callback, so changing One during the wait does not
  // affect this play, and a target destroyed meanwhile is skipped.
  sequence.AppendCallback([target = TargetObj, one = One] {
    if (target) target->SetActive(one);
  });
  Run(sequence);
}

void DX44F_ImageColor::EnterReadyPlay() {
  if (TargetObj) TargetObj->color = RemapZero;
}

void DX44F_ImageColor::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(static_cast<bool>(TargetObj), "TargetObj")) return;
  tw::Tween& tween = tw::ColorTo(*TargetObj, RemapOne, Duartion).SetEase(Ease);
  // -1 repeats without end, from RemapZero to RemapOne and back. A DX44F_Sequence that reaches a
  // looping player does not move past it, since EndPlay is what hands on.
  if (IsLoop) tween.SetLoops(-1, tw::LoopType::Yoyo);
  Run(tween, IsLoop);
}

void DX44F_MaskScale::EnterReadyPlay() {
  // Black with zero alpha, so the fade brings up a black mask and the target starts out invisible.
  if (ImageTarget) ImageTarget->color = engine::Color(0, 0, 0, 0);
  if (ScaleTarget) ScaleTarget->SetLocalScale(engine::Vec3(0));
}

void DX44F_MaskScale::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(ScaleTarget && ImageTarget, "ScaleTarget or ImageTarget")) return;
  tw::Sequence& sequence = tw::TweenSystem::Manager().CreateSequence();
  // The mask comes up to alpha 0.8 before the scaling begins; with the default fade that is 0.4 s
  // and then 0.3 s, 0.7 s in all.
  sequence.Append(tw::FadeTo(*ImageTarget, kMaskAlpha, FadeDuartion));
  sequence.Append(tw::Scale(*ScaleTarget, 1.0f, kScaleSeconds).SetEase(Ease));
  Run(sequence);
}

void DX44F_Pos::EnterReadyPlay() {
  // The remap values give x and y; local z becomes 0 here and in the tween's end point, whatever
  // the target had before.
  if (TargetObj) TargetObj->SetLocalPosition(engine::Vec3(RemapZero, 0));
}

void DX44F_Pos::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(static_cast<bool>(TargetObj), "TargetObj")) return;
  Run(tw::LocalMove(*TargetObj, engine::Vec3(RemapOne, 0), Duartion).SetEase(Ease));
}

void DX44F_RectPos::EnterReadyPlay() {
  if (TargetObj) TargetObj->SetAnchoredPosition(RemapZero);
}

void DX44F_RectPos::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(static_cast<bool>(TargetObj), "TargetObj")) return;
  Run(tw::AnchorMove(*TargetObj, RemapOne, Duartion).SetEase(Ease));
}

void DX44F_Scale::EnterReadyPlay() {
  if (TargetObj) TargetObj->SetLocalScale(engine::Vec3(RemapZero));
}

void DX44F_Scale::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  if (EndIfMissing(static_cast<bool>(TargetObj), "TargetObj")) return;
  Run(tw::Scale(*TargetObj, RemapOne, Duartion).SetEase(Ease));
}

void DX44F_Scale::OnEndPlay() {
  // Switches off the player's own object, which need not be TargetObj. Enabling it again replays
  // the effect while EnablePlay is set.
  if (StopDisable) object().SetActive(false);
}

void DX44F_WaitDuration::PlayAnim(Action onCompleted) {
  DX44F_Base::PlayAnim(std::move(onCompleted));
  // There is no target to check and no ready pose: the bare interval can serve as a pause between
  // other players of a sequence.
  tw::Sequence& sequence = tw::TweenSystem::Manager().CreateSequence();
  sequence.AppendInterval(Duartion);
  Run(sequence);
}

}  // namespace orvo::services

using namespace orvo::services;

ENGINE_REGISTER_TYPE(DX44F_Base, "DX44F_Base") {
  t.Base<engine::Behaviour>();
  t.Abstract();
  // IsPlaying and the callbacks are not registered; they are set up at run time.
  t.Field("EnablePlay", &DX44F_Base::EnablePlay);
}
ENGINE_REGISTER_TYPE(DX44F_BlinkScroll, "DX44F_BlinkScroll") {
  t.Base<DX44F_Base>();
  t.Field("TargetBgRect", &DX44F_BlinkScroll::TargetBgRect);
  t.Field("Content", &DX44F_BlinkScroll::Content);
  t.Field("ScrollUpHeight", &DX44F_BlinkScroll::ScrollUpHeight);
  t.Field("Ease01", &DX44F_BlinkScroll::Ease01);
  t.Field("SpandDuration", &DX44F_BlinkScroll::SpandDuration);
  t.Field("SpandDuration2", &DX44F_BlinkScroll::SpandDuration2);
  t.Field("Ease02", &DX44F_BlinkScroll::Ease02);
  t.Field("FadeDuration", &DX44F_BlinkScroll::FadeDuration);
}
ENGINE_REGISTER_TYPE(DX44F_GameActive, "DX44F_GameActive") {
  t.Base<DX44F_Base>();
  t.Field("TargetObj", &DX44F_GameActive::TargetObj);
  t.Field("Zero", &DX44F_GameActive::Zero);
  t.Field("One", &DX44F_GameActive::One);
  t.Field("Duartion", &DX44F_GameActive::Duartion);
}
ENGINE_REGISTER_TYPE(DX44F_ImageColor, "DX44F_ImageColor") {
  t.Base<DX44F_Base>();
  t.Field("TargetObj", &DX44F_ImageColor::TargetObj);
  t.Field("Duartion", &DX44F_ImageColor::Duartion);
  t.Field("RemapZero", &DX44F_ImageColor::RemapZero);
  t.Field("RemapOne", &DX44F_ImageColor::RemapOne);
  t.Field("IsLoop", &DX44F_ImageColor::IsLoop);
  t.Field("Ease", &DX44F_ImageColor::Ease);
}
ENGINE_REGISTER_TYPE(DX44F_MaskScale, "DX44F_MaskScale") {
  t.Base<DX44F_Base>();
  t.Field("ScaleTarget", &DX44F_MaskScale::ScaleTarget);
  t.Field("ImageTarget", &DX44F_MaskScale::ImageTarget);
  t.Field("Ease", &DX44F_MaskScale::Ease);
  // The mask's alpha and the scaling time are class constants, so they have no entry here.
  t.Field("FadeDuartion", &DX44F_MaskScale::FadeDuartion);
}
ENGINE_REGISTER_TYPE(DX44F_Pos, "DX44F_Pos") {
  t.Base<DX44F_Base>();
  t.Field("TargetObj", &DX44F_Pos::TargetObj);
  t.Field("Duartion", &DX44F_Pos::Duartion);
  t.Field("RemapZero", &DX44F_Pos::RemapZero);
  t.Field("RemapOne", &DX44F_Pos::RemapOne);
  t.Field("Ease", &DX44F_Pos::Ease);
}
ENGINE_REGISTER_TYPE(DX44F_RectPos, "DX44F_RectPos") {
  t.Base<DX44F_Base>();
  t.Field("TargetObj", &DX44F_RectPos::TargetObj);
  t.Field("Duartion", &DX44F_RectPos::Duartion);
  t.Field("RemapZero", &DX44F_RectPos::RemapZero);
  t.Field("RemapOne", &DX44F_RectPos::RemapOne);
  t.Field("Ease", &DX44F_RectPos::Ease);
}
ENGINE_REGISTER_TYPE(DX44F_Scale, "DX44F_Scale") {
  t.Base<DX44F_Base>();
  t.Field("TargetObj", &DX44F_Scale::TargetObj);
  t.Field("Duartion", &DX44F_Scale::Duartion);
  t.Field("RemapZero", &DX44F_Scale::RemapZero);
  t.Field("RemapOne", &DX44F_Scale::RemapOne);
  t.Field("Ease", &DX44F_Scale::Ease);
  t.Field("StopDisable", &DX44F_Scale::StopDisable);
}
ENGINE_REGISTER_TYPE(DX44F_WaitDuration, "DX44F_WaitDuration") {
  t.Base<DX44F_Base>();
  t.Field("Duartion", &DX44F_WaitDuration::Duartion);
}
