/*
 * Connects the chapter page to its puzzle: the play component is looked up once from mainPlay, and
 * the calls to it are skipped when none was found.
 */
#include "subgames/shapes/chapter4/GChapter4MainUI.h"

#include "engine/core/SceneObject.h"
#include "framework/assets/GameUtility.h"
#include "subgames/shapes/chapter4/GChapter4Play.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using OrvoFramework::GameUtility;
using C = GraphConstants;

void GChapter4MainUI::ResolveNodes() {
  play_ = mainPlay != nullptr ? mainPlay->GetComponent<GChapter4Play>() : nullptr;
}

void GChapter4MainUI::StartPlay() {
  if (!play_) return;
  play_->curLevelIndex = 0;
  play_->SetShowLevel();
}

// Each clip is awaited before the next begins, so the mask and the clock wait for the third to
// end.
engine::Routine GChapter4MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(C::GChapter4KCB1);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(C::GChapter4KCB2);
  co_await second;
  engine::Routine third = GameUtility::PlayAndWaitAudioClip(C::GChapter4KCB3);
  co_await third;
  SetMaskActive(false);
  if (play_) play_->StartTimer();
}

void GChapter4MainUI::OnChapterClosed() {
  if (play_) play_->isTiming = false;
}

}  // namespace orvo::shapes
