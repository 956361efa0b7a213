/*
 * Starts chapter 2 in two steps: StartPlay has the play set up its pictures, then StartGame speaks
 * the opening clip, lifts the mask and asks the first question.
 */
#include "subgames/shapes/chapter2/GChapter2MainUI.h"

#include "engine/core/SceneObject.h"
#include "framework/assets/GameUtility.h"
#include "subgames/shapes/chapter2/GChapter2Play.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

GChapter2Play* GChapter2MainUI::Play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<GChapter2Play>() : nullptr;
}

void GChapter2MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine GChapter2MainUI::StartGame() {
  engine::Ref<GChapter2Play> play(Play());
  engine::Routine opening = OrvoFramework::GameUtility::PlayAndWaitAudioClip(GraphConstants::GChapter2KCB);
  co_await opening;
  SetMaskActive(false);
  // Tested again after the wait, since the play was looked up before it.
  if (auto* p = play.get()) {
    p->quesstionIndex = 0;
    p->StartRoutine(p->PlayQuesstionVoice());
  }
}

}  // namespace orvo::shapes
