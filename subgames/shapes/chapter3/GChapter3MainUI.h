#pragma once
// Chapter 3: a picture of dark outlines and a scrolling list of shape icons; the child drags each icon
// onto its own outline.
#include "engine/core/Routine.h"
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"

namespace engine::anim {
class Animator;
}

namespace orvo::shapes {

class GChapter3Play;

class GChapter3MainUI : public GChapterPageOf<GChapter3CompleteEvent> {
 public:
  GChapter3MainUI() : GChapterPageOf(3) {}

  // The drag-guide hand ("mGuideDrag").
  engine::Ref<engine::anim::Animator> guideDrag;

  GChapter3Play* Play() const;
  // The idle hint: the instruction again and the guide hand for a second.
  engine::Routine GuideEff();
  void ShowGuide(bool active);

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::shapes
