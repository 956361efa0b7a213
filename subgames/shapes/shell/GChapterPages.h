#pragma once
// The six chapter pages. Chapters 1 to 4 run one-shot timers and cancel them on close; chapter 6 is
// only its narration and then waits (the child leaves through the hub's overlay).
#include "subgames/shapes/chapter1/GChapter1MainUI.h"
#include "subgames/shapes/chapter2/GChapter2MainUI.h"
#include "subgames/shapes/chapter3/GChapter3MainUI.h"
#include "subgames/shapes/chapter4/GChapter4MainUI.h"
#include "subgames/shapes/chapter5/GChapter5MainUI.h"
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"

namespace orvo::shapes {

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
