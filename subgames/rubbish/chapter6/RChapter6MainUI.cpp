/*
 * Leads the child through three buttons, where each step's end triggers the next. StartGuide sets
 * the state and plays the step's voice, after which the step's button appears; a click hides it,
 * runs its effect and starts the following step, until the map sequence publishes the completion
 * event. Button, step and voice share one index, so guideBtns, guideVoices and HandlerOf must keep
 * the same order. GameStart has to run before the page's StartGame reaches the first step, since
 * it fills the voices and hides the buttons.
 */
#include "subgames/rubbish/chapter6/RChapter6MainUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {

// Rebinding and then playing from time 0 makes the state start at its beginning even if the
// animator is already in it.
void Replay(const engine::Ref<engine::anim::Animator>& animator, const char* state) {
  if (auto* a = animator.get()) {
    a->Rebind();
    a->Play(state, -1, 0.0f);
  }
}

}  // namespace

// ---- the play ----

RChapter6MainPlay::Handler RChapter6MainPlay::HandlerOf(size_t index) {
  // Gives the same member function for the same index on adding and on removing. Buttons past the
  // third get null and are left unbound.
  switch (index) {
    case 0: return &RChapter6MainPlay::OnEngineClicked;
    case 1: return &RChapter6MainPlay::OnHornClicked;
    case 2: return &RChapter6MainPlay::OnMapClicked;
    default: return nullptr;
  }
}

void RChapter6MainPlay::GameStart() {
  // The horn's entry keeps its place in the list although its step loads no voice; dropping it
  // would move the map's voice to step 1 and make StartGuide refuse step 2.
  guideVoices = {C::Chapter6Guide1, "", C::Chapter6Guide2};
  SetupGuideButtonListeners();
  SetGuideBtnShow(-1);
}

void RChapter6MainPlay::SetupGuideButtonListeners() {
  // A filled bound_ means the listeners are already on, so a second GameStart does not double
  // them. It is a copy of the whole list, gaps included, so OnDestroy can find each handler by the
  // same index.
  if (!bound_.empty()) return;
  for (size_t i = 0; i < guideBtns.size(); ++i) {
    Handler handler = HandlerOf(i);
    auto* button = guideBtns[i].get();
    if (handler == nullptr || button == nullptr) continue;
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, handler));
  }
  bound_ = guideBtns;
}

void RChapter6MainPlay::OnDestroy() {
  for (size_t i = 0; i < bound_.size(); ++i) {
    Handler handler = HandlerOf(i);
    if (auto* button = bound_[i].get(); button != nullptr && handler != nullptr)
      button->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, handler));
  }
  // The shake has no end of its own and would otherwise go on moving the background after this
  // object is gone.
  _shakeTween.Kill();
  UILogicBase::OnDestroy();
}

void RChapter6MainPlay::SetGuideBtnShow(int index) {
  for (size_t i = 0; i < guideBtns.size(); ++i) {
    if (auto* button = guideBtns[i].get()) button->sceneObject()->SetActive(static_cast<int>(i) == index);
  }
}

void RChapter6MainPlay::StartGuide(int step) {
  // Also covers a start before GameStart: guideVoices is still empty then, so every step is out of
  // range and nothing plays.
  if (step < 0 || step >= static_cast<int>(guideVoices.size())) return;
  // Must be set before the routine starts, because PlayGuideVoice reads the state to decide
  // whether the step has a voice.
  state = static_cast<EProcessState>(step);
  StartRoutine(PlayGuideVoice(guideVoices[static_cast<size_t>(step)], step));
}

engine::Routine RChapter6MainPlay::PlayGuideVoice(std::string audioName, int step) {
  // The horn's step has no voice: its button comes at once, while the engine still sounds.
  if (state != EProcessState::Guide2) {
    ClipPtr voice;
    co_await LoadClip(std::move(audioName), &voice);
    PlaySingle(voice);
    co_await WaitLength(voice);
  }
  SetGuideBtnShow(step);
}

void RChapter6MainPlay::HandleGuideButtonClick(int index) {
  // Hiding every button first means a step cannot be clicked twice while its sound or animation
  // runs.
  SetGuideBtnShow(-1);
  OrvoFramework::Log::Info("[rubbish] chapter 6 button " + std::to_string(index));
  switch (index) {
    case 0:
      StartRoutine(PlayBtnVoice(C::Chapter6Start));
      Replay(clock1Anim, "clock1_in");
      Replay(clock2Anim, "clock2_in");
      CarStartPower();
      // Step 1 follows at once, without waiting for the engine sound. The horn differs: its
      // callback starts step 2 only when the horn clip has ended.
      StartGuide(1);
      break;
    case 1: StartRoutine(SoundCtrl(C::Chapter6Laba, [this] { StartGuide(2); })); break;
    case 2: StartRoutine(WaitPlayMapAnim()); break;
    default: break;
  }
}

void RChapter6MainPlay::CarStartPower() {
  // Stops an earlier shake before a new one begins, so two endless tweens never pull at the same
  // transform.
  _shakeTween.Kill(false);
  auto* bg = shakeBg.get();
  if (bg == nullptr) return;
  _shakeTween = engine::tween::ShakePositionEndless(bg->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                                    kShakeRandomness, false);
}

engine::Routine RChapter6MainPlay::PlayBtnVoice(std::string audioName) {
  engine::Routine play = LoadAndPlaySingle(std::move(audioName));
  co_await play;
}

engine::Routine RChapter6MainPlay::SoundCtrl(std::string audioName, std::function<void()> cb) {
  ClipPtr clip;
  co_await LoadClip(std::move(audioName), &clip);
  PlaySingle(clip);
  co_await WaitLength(clip);
  if (cb) cb();
}

// The map has 2 seconds to itself, then the go sign and the wheel play together for 3, so the
// event comes 5 seconds after the animation starts. The times are fixed and do not follow the
// length of the animations.
engine::Routine RChapter6MainPlay::WaitPlayMapAnim() {
  Replay(mapAnim, "Map_in");
  co_await engine::Seconds(kMapSeconds);
  Replay(goAnim, "go_in");
  Replay(fAnim, "fangxiangpan_in");
  co_await engine::Seconds(kGoSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter6CompleteEvent::Create(true));
}

// ---- the page ----

RChapter6MainUI::RChapter6MainUI() : RChapterPageOf({6, "rChapter6", {C::Chapter6KCB}, kCloseNothing}) {}

RChapter6MainPlay* RChapter6MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter6MainPlay>() : nullptr;
}

void RChapter6MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

engine::Routine RChapter6MainUI::StartGame() {
  engine::Routine narration = RChapterPageOf::StartGame();
  // The first guide voice waits for the chapter's narration, so the two do not overlap.
  co_await narration;
  if (auto* p = play()) p->StartGuide(0);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter6MainPlay, "RChapter6MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("guideBtns", &R::RChapter6MainPlay::guideBtns);
  t.Field("shakeBg", &R::RChapter6MainPlay::shakeBg);
  t.Field("mapAnim", &R::RChapter6MainPlay::mapAnim);
  t.Field("goAnim", &R::RChapter6MainPlay::goAnim);
  t.Field("clock1Anim", &R::RChapter6MainPlay::clock1Anim);
  t.Field("clock2Anim", &R::RChapter6MainPlay::clock2Anim);
  t.Field("fAnim", &R::RChapter6MainPlay::fAnim);
}
ENGINE_REGISTER_TYPE(R::RChapter6MainUI, "RChapter6MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter6UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
