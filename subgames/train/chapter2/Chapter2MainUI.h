#pragma once
// The page of chapter 2: its opening voice, then the second voice with the guide hand over the start
// button; the child plays once both are over.
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim

namespace orvo::train {

class Chapter2MainPlay;

class Chapter2MainUI : public TdChapterPageOf<Chapter2CompleteEvent> {
 public:
  Chapter2MainUI() : TdChapterPageOf(2, "mask") {}

  engine::Ref<engine::anim::Animator> guideClick;
  Chapter2MainPlay* Play() const;

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::train
