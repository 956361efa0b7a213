#pragma once
// The six chapter pages. Chapters 1 to 4 run one-shot timers and cancel them on close; chapter 6 is
// only its narration and then waits (the child leaves through the hub's overlay).
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"
#include "subgames/shapes/chapter4/GChapter4MainUI.h"
#include "subgames/shapes/chapter5/GChapter5MainUI.h"

namespace orvo::shapes {

class GChapter1MainUI : public GChapterPageOf<GChapter1CompleteEvent> {
 public:
  GChapter1MainUI() : GChapterPageOf(1) {}
};

class GChapter2MainUI : public GChapterPageOf<GChapter2CompleteEvent> {
 public:
  GChapter2MainUI() : GChapterPageOf(2) {}
};

class GChapter3MainUI : public GChapterPageOf<GChapter3CompleteEvent> {
 public:
  GChapter3MainUI() : GChapterPageOf(3) {}
};


// The play component of chapter 6: nothing to play.
class GChapter6Play : public OrvoFramework::UILogicBase {
 public:
  void GameStart() {}
};

class GChapter6MainUI : public GChapterPageOf<GChapter6CompleteEvent> {
 public:
  GChapter6MainUI() : GChapterPageOf(6) {}

 protected:
  engine::Routine StartGame() override;
  bool ClearsTimersOnClose() const override { return false; }
};

}  // namespace orvo::shapes
