#pragma once
// Chapter 1: tidying the bedroom, then (through the guide button) the bathroom. The page starts the
// sub-game's background music when it is created.
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"

namespace orvo::rubbish {

class RChapter1MainPlay;

class RChapter1MainUI : public RChapterPageOf<RChapter1CompleteEvent> {
 public:
  RChapter1MainUI();

  void OnInit() override;
  engine::Routine PlayBGM();
  // The voice that points to the bathroom; the guide button shows as it starts.
  engine::Routine StartGuide();

  RChapter1MainPlay* play() const;

 protected:
  void StartPlay() override;
};

}  // namespace orvo::rubbish
