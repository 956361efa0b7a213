#include "subgames/shapes/play/ClipPlayback.h"
#include "subgames/shapes/shell/GChapterPages.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

engine::Routine GChapter6MainUI::StartGame() {
  co_await ClipPlayback::PlayAndWait(GraphConstants::GChapter6KCB1);
  SetMaskActive(false);
}

}  // namespace orvo::shapes
