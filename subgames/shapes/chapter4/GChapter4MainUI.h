#pragma once
// Chapter 4's page: the strip puzzle starts on level 0 behind the mask, the intro narrates three clips,
// then the mask goes and the clock starts.
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"

namespace orvo::shapes {

class GChapter4Play;

class GChapter4MainUI : public GChapterPageOf<GChapter4CompleteEvent> {
 public:
  GChapter4MainUI() : GChapterPageOf(4) {}
  GChapter4Play* play() const { return play_.get(); }

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;

 private:
  engine::Ref<GChapter4Play> play_;
};

}  // namespace orvo::shapes
