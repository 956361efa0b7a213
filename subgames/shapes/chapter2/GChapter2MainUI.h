#pragma once
// Chapter 2: three pictures one after the other; for each a voice asks two questions and the child taps
// every shape of the asked kind.
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"

namespace orvo::shapes {

class GChapter2Play;

class GChapter2MainUI : public GChapterPageOf<GChapter2CompleteEvent> {
 public:
  GChapter2MainUI() : GChapterPageOf(2) {}
  GChapter2Play* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::shapes
