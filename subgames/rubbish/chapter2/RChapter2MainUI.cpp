/*
 * Leads the child into the blind box game and gives one reminder when the box is left alone.
 * StartPlay finds the finger and starts the play; StartGame then narrates, shows the finger for 2
 * s, lifts the mask and sets the hint timer. The play calls StopTimer on a tap on the box, and
 * closing the page does the same.
 */
#include "subgames/rubbish/chapter2/RChapter2MainUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/rubbish/chapter2/RChapter2MainPlay.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

RChapter2MainUI::RChapter2MainUI() : RChapterPageOf({2, "rChapter2", {C::Chapter2KCB1}, kCloseNothing}) {}

RChapter2MainPlay* RChapter2MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter2MainPlay>() : nullptr;
}

void RChapter2MainUI::StartPlay() {
  // The finger may be missing from the template, so each use tests it for null.
  finger = GetVariable("mGuideFinger");
  if (auto* p = play()) p->GameStart();
}

engine::Routine RChapter2MainUI::StartGame() {
  ClipPtr clip;
  co_await LoadClip(C::Chapter2KCB1, &clip);
  PlaySingle(clip);
  co_await WaitLength(clip);
  if (finger != nullptr) finger->SetActive(true);
  co_await engine::Seconds(kFingerSeconds);
  if (finger != nullptr) finger->SetActive(false);
  SetMaskActive(false);
  // The 10 s begin only now, after the mask is gone and the box can be tapped.
  RefreshTimer();
}

void RChapter2MainUI::RefreshTimer() {
  StopTimer();
  engine::Ref<RChapter2MainUI> self(this);
  kit::TimeToolkit::SetTimeout(
      kHintSeconds,
      [self] {
        // The timer may outlive the page, so the reference is checked before the finger is
        // touched.
        if (!self) return;
        if (self->finger != nullptr) self->finger->SetActive(true);
        self->StartRoutine(self->PlayGuideVoice());
      },
      engine::Ref<engine::Object>(this));
}

void RChapter2MainUI::StopTimer() {
  kit::TimeToolkit::ClearAllTimer();
  if (finger != nullptr) finger->SetActive(false);
}

engine::Routine RChapter2MainUI::PlayGuideVoice() {
  engine::Routine voice = LoadAndPlaySingle(C::Chapter2GuideVoice);
  co_await voice;
}

// A hint still pending must not fire on a closed page.
void RChapter2MainUI::OnChapterClosed() { StopTimer(); }

}  // namespace orvo::rubbish

ENGINE_REGISTER_TYPE(orvo::rubbish::RChapter2MainUI, "RChapter2MainUI") {
  t.Base<orvo::rubbish::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), orvo::rubbish::RubbishCarConstants::TemplateOf("RChapter2UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
