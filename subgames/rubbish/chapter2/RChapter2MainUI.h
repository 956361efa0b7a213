#pragma once
// Chapter 2: pieces of clothing come out of a blind box, one per tap, into a scrolling list, and are
// dragged to their places. A guide finger and a voice prompt the child once if the box is not tapped
// within 10 s of the start.
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"

namespace orvo::rubbish {

class RChapter2MainPlay;

class RChapter2MainUI : public RChapterPageOf<RChapter2CompleteEvent> {
 public:
  static constexpr double kFingerSeconds = 2.0;
  static constexpr float kHintSeconds = 10.0f;

  RChapter2MainUI();

  engine::SceneObject* finger = nullptr;

  // Restarts the hint: cancels a pending one and sets one for kHintSeconds from now.
  void RefreshTimer();
  // Cancels every pending framework timer (a pending hint with them) and hides the finger.
  void StopTimer();
  engine::Routine PlayGuideVoice();

  RChapter2MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;
};

}  // namespace orvo::rubbish
