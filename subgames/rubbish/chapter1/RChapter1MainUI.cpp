/*
 * Sets up the chapter's page, starts its background music on init and passes the start of play on
 * to the RChapter1MainPlay component. That play calls back into StartGuide once the bedroom's
 * clean effect has run.
 */
#include "subgames/rubbish/chapter1/RChapter1MainUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/chapter1/RChapter1MainPlay.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

RChapter1MainUI::RChapter1MainUI()
    : RChapterPageOf({1, "rChapter1", {C::Chapter1KCB1, C::Chapter1KCB2}, kStopSingleSound}) {}

void RChapter1MainUI::OnInit() {
  RChapterPageOf::OnInit();
  StartRoutine(PlayBGM());
}

engine::Routine RChapter1MainUI::PlayBGM() {
  ClipPtr clip;
  co_await LoadClip(C::RubbishCarBGM, &clip);
  // Without a clip the routine ends here and leaves the current music alone.
  if (!clip) co_return;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayBackgroundMusic(clip, true, 1.0f);
}

// Looked up on each call; null when mainPlay is unset or lacks the component, so callers check it.
RChapter1MainPlay* RChapter1MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter1MainPlay>() : nullptr;
}

void RChapter1MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

// The mask covers the loading only: the button appears as the voice starts, without waiting for
// its end.
engine::Routine RChapter1MainUI::StartGuide() {
  SetMaskActive(true);
  ClipPtr clip;
  co_await LoadClip(C::Chapter1ClickDoorVoice, &clip);
  PlaySingle(clip);
  if (auto* p = play()) p->SetGuideBtnShow(true);
  SetMaskActive(false);
}

}  // namespace orvo::rubbish

ENGINE_REGISTER_TYPE(orvo::rubbish::RChapter1MainUI, "RChapter1MainUI") {
  t.Base<orvo::rubbish::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), orvo::rubbish::RubbishCarConstants::TemplateOf("RChapter1UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
