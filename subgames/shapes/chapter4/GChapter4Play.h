#pragma once
// The play of chapter 4: two strip-puzzle levels shown one at a time, a clock of the seconds taken since
// the intro, and the end (praise, then the chapter's completion event).
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"

namespace engine::ui {
class Text;
}

namespace orvo::shapes {

class GChapter4LevelPlay;
class GChapter4MainUI;

class GChapter4Play : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kTickSeconds = 1.0f;

  std::vector<engine::Ref<GChapter4LevelPlay>> levels;
  engine::Ref<GChapter4MainUI> mainUI;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> yellowStar;
  engine::Ref<engine::ui::Text> timeTmp;
  int curLevelIndex = 0;
  int timer = 0;
  bool isTiming = false;

  void GameStart();
  void SwitchLevel(int value);
  void SetShowLevel();
  int GetCurLevelIndex() const { return curLevelIndex; }

  void StartTimer();
  void StopTimer();
  void ResetTimer();
  void UpdateTimerText();
  // "mm:ss" with minutes growing past 99.
  static std::string FormatClock(int seconds);

  void PlayGameEndEff();
  engine::Routine GameEnd();

 private:
  void ScheduleTick();
};

}  // namespace orvo::shapes
