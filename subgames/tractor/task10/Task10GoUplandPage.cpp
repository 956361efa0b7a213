/*
 * Plays the walkie-talkie call, enlarges the cab's navigation and then takes the child's answer.
 * StartScene runs the introduction in order and opens the buttons only at its end; from there the
 * two click routines and the repeating hint take over. IsClicked tells the hint to stop, while
 * CanClick admits one answer at a time. A wrong answer resets both flags and restarts the hint, a
 * right one leads to EnterNextTask. GoUpCab has to place the navigation panel in the cab's Op10
 * slot beforehand, because StartScene enlarges the panel by enlarging that slot.
 */
#include "subgames/tractor/task10/Task10GoUplandPage.h"

#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

// ---- GoUpCab ----

void GoUpCab::StartLab() {
  auto* cab = CabObj.get();
  auto* panel = mNavigation.get();
  if (cab == nullptr || panel == nullptr) return;
  engine::Transform* slot = cab->transform().Find("Ops/Op10");
  if (slot == nullptr) {
    engine::Log::Error("[tractor] the cab '" + cab->name() + "' has no 'Ops/Op10'; the navigation stays where it is");
    return;
  }
  // The panel becomes a child at the slot's origin, so it moves and grows with the slot.
  panel->transform().SetParent(slot, false);
  panel->transform().SetLocalPosition(engine::Vec3(0, 0, 0));
}

// ---- Task10GoUplandPage ----

void Task10GoUplandPage::OnInit() {
  TaskPage::OnInit();
  if (auto* article = GetVariable("mArticle")) mArticle = &article->transform();
  mArticleAlpha = GetVariableComponent<engine::ui::Image>("mArticleAlpha");
  ShinBtn = GetVariableComponent<engine::ui::Button>("mShinBtn");
  mError = GetVariable("mError");
  mArrow = GetVariable("mArrow");
}

void Task10GoUplandPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  // Reset before the scene starts, so an answer from an earlier opening does not carry over.
  IsClicked = false;
  CanClick = false;
  StartRoutine(StartScene());
}

void Task10GoUplandPage::OnClose() {
  if (hint) StopRoutine(hint);
  TaskPage::OnClose();
}

engine::Routine Task10GoUplandPage::BtnShining(engine::Ref<engine::SceneObject> obj) { co_await Utility::Pulse(obj); }

void Task10GoUplandPage::RestartHint() {
  // The previous hint may still be asleep in its wait; without the stop, clearing IsClicked would
  // leave two hints prompting.
  if (hint) StopRoutine(hint);
  hint = StartRoutine(IECheckClick());
}

engine::Routine Task10GoUplandPage::Ring() {
  rung_ = false;
  // Without the walkie-talkie the call is skipped and StartScene goes on to the opening narration.
  if (mArticle == nullptr) {
    engine::Log::Error("[tractor] task 10 has no walkie-talkie at \"mArticle\"");
    co_return;
  }
  engine::tween::Scale(*mArticle, kRingScale, kRingMoveSeconds);
  SetNodeActive("mMask", true);
  // Held by a shared pointer because the tween's callback may outlive this routine when the page
  // closes.
  auto moved = std::make_shared<bool>(false);
  engine::tween::LocalMove(*mArticle, kRingAt, kRingMoveSeconds).OnComplete([moved] { *moved = true; });
  std::function<bool()> arrived = [moved] { return *moved; };
  co_await engine::Until(arrived);

  auto shaken = std::make_shared<bool>(false);
  // Three legs of 0.5 s end at alpha 0 after 1.5 s, before the shaking stops.
  if (mArticleAlpha != nullptr)
    engine::tween::FadeTo(*mArticleAlpha, 0.0f, kBlinkSeconds).SetLoops(kBlinkLoops, engine::tween::LoopType::Yoyo);
  // One round swings to 30, across to -30 and back to 0 degrees in 0.2 + 0.4 + 0.2 = 0.8 s; three
  // rounds take 2.4 s.
  auto& shake = engine::tween::TweenSystem::Manager().CreateSequence();
  shake.Append(engine::tween::LocalRotate(*mArticle, engine::Vec3(0, 0, kShakeDegrees), 0.2));
  shake.Append(engine::tween::LocalRotate(*mArticle, engine::Vec3(0, 0, -kShakeDegrees), 0.4));
  shake.Append(engine::tween::LocalRotate(*mArticle, engine::Vec3(0, 0, 0), 0.2));
  shake.SetLoops(kShakeLoops, engine::tween::LoopType::Restart).OnComplete([shaken] { *shaken = true; });
  OrvoFramework::GameUtility::AudioClipPtr ring;
  co_await LoadClip(Constants::Task10WalkieTalkieRing, &ring);
  auto* audio = OrvoFramework::GameMain::Audio();
  // The clip loads while the shaking already runs; if it arrives after the end, the looped ring is
  // not started at all.
  if (ring && audio != nullptr && !*shaken) audio->PlayMultipleSound(ring, true, 1.0f);
  std::function<bool()> still = [shaken] { return *shaken; };
  co_await engine::Until(still);
  if (ring && (audio = OrvoFramework::GameMain::Audio()) != nullptr) audio->StopMultipleSound(ring);
  if (mArticleAlpha != nullptr) mArticleAlpha->color.a = 0;
  rung_ = true;
}

engine::Routine Task10GoUplandPage::StartScene() {
  co_await engine::Seconds(1.0);
  co_await Ring();

  double length = 0;
  co_await PlayNarration(Constants::Task10Opening, &length);
  // PlayNarration returns when playback starts, so the length is waited out here: a 4 s clip holds
  // the scene for 5 s with the pause that follows.
  co_await engine::Seconds(length);
  co_await engine::Seconds(1.0);

  co_await PlayNarration(Constants::Task10OpenTheNavigation, &length);
  if (auto* slot = engine::SceneObject::Find("Op10")) {
    engine::tween::Scale(slot->transform(), kNavigationScale, kNavigationSeconds);
    if (auto* rt = slot->GetComponent<engine::ui::RectTransform>())
      engine::tween::AnchorMove(*rt, kNavigationAt, kNavigationSeconds);
  } else {
    // No cab was built: the panel stays as it is and the task goes on.
    engine::Log::Error("[tractor] task 10 finds no active \"Op10\"; the navigation is not enlarged");
  }
  co_await engine::Seconds(length);
  co_await engine::Seconds(1.0);

  co_await PlayNarration(Constants::Task10Prompt, &length);
  co_await engine::Seconds(length);
  // Awaited, so the buttons open only after the 3 s of pulses.
  if (ShinBtn != nullptr) co_await BtnShining(engine::Ref<engine::SceneObject>(ShinBtn->sceneObject()));

  RestartHint();
  engine::Log::Info("注册按钮事件");
  CanClick = true;
  AddButtonClick("mRightBtn", Action::Bind(this, &Task10GoUplandPage::OnRightPressed));
  AddButtonClick("mBtnError", Action::Bind(this, &Task10GoUplandPage::OnErrorPressed));
}

engine::Routine Task10GoUplandPage::IECheckClick() {
  while (!IsClicked) {
    co_await engine::Seconds(kHintWait);
    // The answer may have come during the wait, and the prompt must not start over its narration.
    if (IsClicked) co_return;
    // Not awaited, so flash and prompt run together and the next wait counts from the end of the
    // prompt.
    if (ShinBtn != nullptr) StartRoutine(Utility::BtnShining(engine::Ref<engine::SceneObject>(ShinBtn->sceneObject())));
    double length = 0;
    co_await PlayNarration(Constants::Task10Prompt, &length);
    co_await engine::Seconds(length);
  }
}

engine::Routine Task10GoUplandPage::ShinBtnClicked() {
  // Test and flags come before the first co_await, so a second press, on either button, finds
  // CanClick false and ends.
  if (!CanClick) co_return;
  IsClicked = true;
  CanClick = false;
  engine::Log::Info("注册按钮事件2");
  double length = 0;
  co_await PlayNarration(Constants::Task10RightAnswer, &length);
  if (mArrow != nullptr) {
    mArrow->SetActive(true);
    // Runs beside the narration, whose length alone decides when the arrow is hidden.
    StartRoutine(BtnShining(engine::Ref<engine::SceneObject>(mArrow)));
  }
  co_await engine::Seconds(length);
  if (mArrow != nullptr) mArrow->SetActive(false);
  if (auto* ani = Ani.get()) ani->PlayAnimation();
  EnterNextTask();
}

engine::Routine Task10GoUplandPage::BtnErrorClicked() {
  if (!CanClick) co_return;
  IsClicked = true;
  CanClick = false;
  engine::Log::Info("注册按钮事件1");
  // No length is taken, so the mark starts flashing while the clip is still playing.
  co_await PlayNarration(Constants::Task10WrongAnswer);
  if (mError != nullptr) {
    mError->SetActive(true);
    co_await BtnShining(engine::Ref<engine::SceneObject>(mError));
    mError->SetActive(false);
  }
  // Cleared before RestartHint, whose loop tests IsClicked on entry.
  IsClicked = false;
  CanClick = true;
  RestartHint();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::GoUpCab, "Tractor.GoUpCab") {
  t.Base<T::CreatCab>();
  t.Field("mNavigation", &T::GoUpCab::mNavigation);
}
ENGINE_REGISTER_TYPE(T::Task10GoUplandPage, "Tractor.Task10GoUplandPage") {
  t.Base<T::TaskPage>();
  t.Field("Ani", &T::Task10GoUplandPage::Ani);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task10GoUplandPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
