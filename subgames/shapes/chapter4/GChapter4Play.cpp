/*
 * Shows one level object at a time, keeps a clock in whole seconds, and runs the chapter's end.
 * GameStart and SwitchLevel both set curLevelIndex and leave the rest to SetShowLevel, which also
 * starts the level it shows. The clock is a chain of one-shot timeouts in which a tick books its
 * successor for as long as isTiming holds. GameEnd logs the time through the same FormatClock that
 * feeds the label.
 */
#include "subgames/shapes/chapter4/GChapter4Play.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "framework/kernel/CompositeFormatter.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/shapes/chapter4/GChapter4LevelPlay.h"
#include "subgames/shapes/chapter4/GChapter4MainUI.h"
#include "subgames/shapes/play/ChapterEnd.h"
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

void GChapter4Play::GameStart() {
  curLevelIndex = 0;
  SetShowLevel();
}

void GChapter4Play::SwitchLevel(int value) {
  curLevelIndex = value;
  SetShowLevel();
}

void GChapter4Play::SetShowLevel() {
  // A null entry is skipped but keeps its index. An index outside the list hides all the levels
  // and starts none.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i]) continue;
    const bool shown = static_cast<int>(i) == curLevelIndex;
    levels[i]->object().SetActive(shown);
    if (shown) levels[i]->GameStart(static_cast<int>(i));
  }
}

std::string GChapter4Play::FormatClock(int seconds) {
  // 75 seconds gives 75 / 60 = 1 and 75 % 60 = 15, so "01:15"; 6000 gives "100:00".
  const std::array<OrvoFramework::FormatArg, 2> args = {OrvoFramework::FormatArg(seconds / 60),
                                                        OrvoFramework::FormatArg(seconds % 60)};
  std::string text;
  OrvoFramework::CompositeFormatter::AppendFormat(text, "{0:00}:{1:00}", args);
  return text;
}

void GChapter4Play::UpdateTimerText() {
  if (timeTmp) timeTmp->text = FormatClock(timer);
}

void GChapter4Play::StartTimer() {
  // A second start while running would add another chain of ticks, and the clock would count twice
  // as fast.
  if (isTiming) return;
  isTiming = true;
  ScheduleTick();
}

void GChapter4Play::ScheduleTick() {
  engine::Ref<GChapter4Play> self(this);
  kit::TimeToolkit::SetTimeout(
      kTickSeconds,
      [self] {
        // The page object may be gone, or the clock stopped, by the time the timeout fires;
        // returning here ends the chain.
        if (!self || !self->isTiming) return;
        ++self->timer;
        self->UpdateTimerText();
        self->ScheduleTick();
      },
      engine::Ref<engine::Object>(this));
}

void GChapter4Play::StopTimer() {
  isTiming = false;
  kit::TimeToolkit::ClearAllTimer();
}

void GChapter4Play::ResetTimer() {
  StopTimer();
  timer = 0;
  UpdateTimerText();
}

void GChapter4Play::PlayGameEndEff() { StartRoutine(GameEnd()); }

engine::Routine GChapter4Play::GameEnd() {
  engine::Log::Info("[shapes] chapter 4 done in " + FormatClock(timer));
  engine::Routine end = ChapterEnd::Play<GChapter4CompleteEvent>(ChapterEnd::Objects({succImg, yellowStar}),
                                                                 GraphConstants::GChapter4EndVoice);
  co_await end;
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

ENGINE_REGISTER_TYPE(S::GChapter4Play, "GChapter4Play") {
  t.Base<OrvoFramework::UILogicBase>();
  // A level's position in this list is the index that SwitchLevel takes.
  t.Field("levels", &S::GChapter4Play::levels);
  t.Field("mainUI", &S::GChapter4Play::mainUI);
  t.Field("succImg", &S::GChapter4Play::succImg);
  t.Field("yellowStar", &S::GChapter4Play::yellowStar);
  t.Field("timeTmp", &S::GChapter4Play::timeTmp);
}
