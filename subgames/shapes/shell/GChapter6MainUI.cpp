/*
 * Holds the mask until the narration routine has ended, then uncovers the page and publishes no
 * completion event.
 */
#include "framework/assets/GameUtility.h"
#include "subgames/shapes/shell/GChapterPages.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

engine::Routine GChapter6MainUI::StartGame() {
  engine::Routine narration = OrvoFramework::GameUtility::PlayAndWaitAudioClip(GraphConstants::GChapter6KCB1);
  co_await narration;
  SetMaskActive(false);
}

}  // namespace orvo::shapes
