/*
 * Runs the truck scene as a loop of three steps and then reports the chapter complete. After the
 * narration the page calls StartGuide, which raises guideStep and shows the button; a press hides
 * the button, plays the machine sound and then the truck's stage for that step. The end of the
 * animation leads back to StartGuide or, at step 3, to PlayEnd. guideStep is the shared state that
 * picks the stage and decides when to stop. GameStart has to run before the first step, because it
 * zeroes guideStep and binds the button.
 */
#include "subgames/rubbish/chapter19/RChapter19MainUI.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RButtons.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

std::string RChapter19MainPlay::StageOf(int step) {
  return step >= 1 && step <= 3 ? "up" + std::to_string(step) : std::string();
}

// The click binding and the animation listener are both taken back before the base class tears
// down, so neither calls into a destroyed play.
void RChapter19MainPlay::OnDestroy() {
  if (bound_) BindClicks<RChapter19MainPlay>(this, {{guideBtn.get(), &RChapter19MainPlay::HandleGuideClick}}, false);
  bound_ = false;
  StopListening();
  OrvoFramework::UILogicBase::OnDestroy();
}

void RChapter19MainPlay::GameStart() {
  guideStep = 0;
  // bound_ keeps a second GameStart from adding the same handler twice, which would run two voices
  // for one press.
  if (!bound_) BindClicks<RChapter19MainPlay>(this, {{guideBtn.get(), &RChapter19MainPlay::HandleGuideClick}}, true);
  bound_ = true;
}

void RChapter19MainPlay::StartGuide() {
  // The step counts from 1 while its button is waiting, so the first press plays "up1".
  guideStep += 1;
  OrvoFramework::Log::Info("[rubbish] chapter 19 step " + std::to_string(guideStep));
  if (auto* b = guideBtn.get()) b->sceneObject()->SetActive(true);
}

void RChapter19MainPlay::HandleGuideClick() {
  // Hiding the button first means one press per step; it returns only when StartGuide runs again.
  if (auto* b = guideBtn.get()) b->sceneObject()->SetActive(false);
  StartRoutine(PlayGuideVoice());
}

engine::Routine RChapter19MainPlay::PlayGuideVoice() {
  engine::Routine machine = LoadAndPlaySingle(C::Chapter19Voice);
  // The stage starts after the sound's routine has finished, not along with it.
  co_await machine;
  PlaySkeleton();
}

// An id of 0 means that no listener is registered, so a repeated call does nothing.
void RChapter19MainPlay::StopListening() {
  auto* s = CarSkeleton.get();
  auto* state = s != nullptr ? s->state() : nullptr;
  if (state != nullptr && completeHandler_ != 0) state->Complete.Remove(completeHandler_);
  completeHandler_ = 0;
}

void RChapter19MainPlay::PlaySkeleton() {
  const std::string stage = StageOf(guideStep);
  auto* s = CarSkeleton.get();
  auto* state = s != nullptr ? s->state() : nullptr;
  if (state == nullptr || state->SetAnimation(0, stage, false) == nullptr) {
    // The stage is not played; the guide goes on so the chapter can still be finished.
    OrvoFramework::Log::Error("[rubbish] chapter 19: the truck cannot play " + stage);
    if (guideStep > 2) {
      StartRoutine(PlayEnd());
    } else {
      StartGuide();
    }
    return;
  }
  // One listener serves one stage: OnAnimationComplete removes it, and the next stage adds it
  // anew.
  if (completeHandler_ == 0) {
    engine::Ref<RChapter19MainPlay> self(this);
    completeHandler_ = state->Complete.Add([self](engine::anim::TrackEntry& entry) {
      if (self) self->OnAnimationComplete(entry);
    });
  }
}

void RChapter19MainPlay::OnAnimationComplete(engine::anim::TrackEntry& entry) {
  const std::string& name = entry.animationName();
  // The end of another animation is ignored and leaves the listener in place for the stage.
  if (name != "up1" && name != "up2" && name != "up3") return;
  StopListening();
  // guideStep was raised before the press, so it is 3 when "up3" ends and the chapter closes; at 1
  // or 2 the button comes back.
  if (guideStep > 2) {
    StartRoutine(PlayEnd());
  } else {
    StartGuide();
  }
}

engine::Routine RChapter19MainPlay::PlayEnd() {
  SetActive(succImg, true);
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter19CompleteEvent::Create(true));
}

// ---- the page ----

RChapter19MainUI::RChapter19MainUI() : RChapterPageOf({19, "rChapter19", {C::Chapter19KCB}, kCloseNothing}) {}

RChapter19MainPlay* RChapter19MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter19MainPlay>() : nullptr;
}

void RChapter19MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

// The mask stays up: the guide button lies above it.
engine::Routine RChapter19MainUI::StartGame() {
  engine::Routine narration = PlayNarration();
  co_await narration;
  if (auto* p = play()) p->StartGuide();
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter19MainPlay, "RChapter19MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("guideBtn", &R::RChapter19MainPlay::guideBtn);
  t.Field("CarSkeleton", &R::RChapter19MainPlay::CarSkeleton);
  t.Field("succImg", &R::RChapter19MainPlay::succImg);
}
ENGINE_REGISTER_TYPE(R::RChapter19MainUI, "RChapter19MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter19UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
