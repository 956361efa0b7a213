#pragma once
// Chapter 1: a field with crop-circle pictures in which the child taps the plane shapes it sees. Four
// kinds end the first picture, five the second. A button wakes the assistant, who tells one of five
// short facts; a stop button ends the talk.
#include <array>
#include <string>

#include "engine/core/Routine.h"
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"

namespace engine::anim {
class Animator;
}

namespace orvo::shapes {

class GChapter1Play;

class GChapter1MainUI : public GChapterPageOf<GChapter1CompleteEvent> {
 public:
  GChapter1MainUI() : GChapterPageOf(1) {}

  // The tap-guide hand ("mGuideClick").
  engine::Ref<engine::anim::Animator> guideClick;
  std::array<std::string, 5> aiVoice;
  engine::RoutineHandle playAIVoiceCoroutine;
  bool isPlayingAIVoice = false;

  void ClickAiBtnHandle();
  engine::Routine PlayClickAIVoice();
  GChapter1Play* Play() const;
  engine::SceneObject* GuideClickObject() const;

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::shapes
