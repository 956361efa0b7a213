#pragma once
// The page of chapter 1: the opening shows the drag hand and the drawings, then an idle hint (the drag
// hand) comes back 10 s after the last drag started.
#include <string>

#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim

namespace orvo::train {

class Chapter1Play;

class Chapter1MainUI : public TdChapterPageOf<Chapter1CompleteEvent> {
 public:
  static constexpr float kHintSeconds = 10.0f;

  Chapter1MainUI() : TdChapterPageOf(1, "mMask") {}

  engine::Ref<engine::anim::Animator> guideClick;
  engine::Ref<engine::anim::Animator> guideDrag;

  Chapter1Play* Play() const;
  void RefreshTimer();
  void StopDragGuide();
  void ClearTimer();
  void PlayDragGuide(int animType);
  void SetDesignImgActive(int view);

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override { ClearTimer(); }

 private:
  void ShowGuide(const engine::Ref<engine::anim::Animator>& guide, bool active);
};

}  // namespace orvo::train
