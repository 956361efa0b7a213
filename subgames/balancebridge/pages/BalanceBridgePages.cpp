/*
 * Drives the game's interface pages: taps go to the car or the scene, and times, rules and
 * warnings come back from the level model and the current stage. Pages with buttons attach their
 * handlers in OnEnable and detach the same ones in OnDisable, so the two must be changed together.
 * The transition cover is a routine with a cancellation token, and a new start or a stop cancels
 * the one before. The countdown keeps no time of its own and shows what its caller passes in.
 */
#include "subgames/balancebridge/pages/BalanceBridgePages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

namespace {
using Handler = engine::ListenerEvent<>::Handler;

// Removal binds a new handler instead of keeping the old one, so it relies on two handlers with
// the same page and method comparing equal. An unset button is skipped.
template <class Page>
void Wire(const engine::Ref<engine::ui::Button>& button, Page* page, void (Page::*method)(), bool on) {
  if (!button) return;
  auto handler = Handler::Bind(page, method);
  if (on)
    button->onClick.AddListener(handler);
  else
    button->onClick.RemoveListener(handler);
}

// The same pairing as Wire, for the press and release events of the drive buttons.
template <class Page>
void WirePress(engine::MulticastDelegate<void()>& event, Page* page, void (Page::*method)(), bool on) {
  auto handler = engine::MulticastDelegate<void()>::Handler::Bind(page, method);
  if (on)
    event.Add(handler);
  else
    event.Remove(handler);
}

// A missing text is logged by page and field name, and the page goes on without it.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value, const char* page, const char* field) {
  if (text)
    text->text = value;
  else
    engine::Log::Warning(std::string("[balancebridge] ") + page + " has no " + field);
}
}  // namespace

// Control bar.

std::string BalanceBridgeControlUI::FormatTime(int totalSeconds) {
  // 125 seconds give 02 and 05 around the separator, and negative values count as 0. Minutes are
  // not capped: 6000 seconds give 100 and 00.
  totalSeconds = std::max(0, totalSeconds);
  char buffer[32];
  // The temporary string lives until the call is over, so its c_str() is valid throughout.
  std::snprintf(buffer, sizeof buffer, "%02d%s%02d", totalSeconds / 60, std::string(kTimeFormatSeparator).c_str(),
                totalSeconds % 60);
  return buffer;
}

void BalanceBridgeControlUI::SetNextBtnActive(bool active) {
  if (mNextBtn) mNextBtn->object().SetActive(active);
}

// The drive buttons show only in a level that uses the car; without a scene they are hidden.
void BalanceBridgeControlUI::RefreshCarControlUI() {
  const bool car = _context && _context->UsesCar();
  for (auto* b : {static_cast<engine::Behaviour*>(mMoveLeft.get()), static_cast<engine::Behaviour*>(mMoveRight.get())})
    if (b) b->object().SetActive(car);
}

// Driving lasts as long as a button is held, so the drive buttons need both a press and a release
// handler, where the others need just a click.
void BalanceBridgeControlUI::OnEnable() {
  if (mMoveLeft) {
    WirePress(mMoveLeft->OnButtonDown, this, &BalanceBridgeControlUI::LeftDown, true);
    WirePress(mMoveLeft->OnButtonUp, this, &BalanceBridgeControlUI::Released, true);
  }
  if (mMoveRight) {
    WirePress(mMoveRight->OnButtonDown, this, &BalanceBridgeControlUI::RightDown, true);
    WirePress(mMoveRight->OnButtonUp, this, &BalanceBridgeControlUI::Released, true);
  }
  Wire(mRuleBtn, this, &BalanceBridgeControlUI::RuleClicked, true);
  Wire(mRestartBtn, this, &BalanceBridgeControlUI::RestartClicked, true);
  Wire(mNextBtn, this, &BalanceBridgeControlUI::NextClicked, true);
}

// Must name each handler added in OnEnable; one left out would stay attached after the bar is
// hidden.
void BalanceBridgeControlUI::OnDisable() {
  if (mMoveLeft) {
    WirePress(mMoveLeft->OnButtonDown, this, &BalanceBridgeControlUI::LeftDown, false);
    WirePress(mMoveLeft->OnButtonUp, this, &BalanceBridgeControlUI::Released, false);
  }
  if (mMoveRight) {
    WirePress(mMoveRight->OnButtonDown, this, &BalanceBridgeControlUI::RightDown, false);
    WirePress(mMoveRight->OnButtonUp, this, &BalanceBridgeControlUI::Released, false);
  }
  Wire(mRuleBtn, this, &BalanceBridgeControlUI::RuleClicked, false);
  Wire(mRestartBtn, this, &BalanceBridgeControlUI::RestartClicked, false);
  Wire(mNextBtn, this, &BalanceBridgeControlUI::NextClicked, false);
}

void BalanceBridgeControlUI::HandleUpdate() {
  if (_context && _context->LevelModel && mTimerText)
    mTimerText->text = FormatTime(_context->LevelModel->IntegerCurrentTimer());
}

namespace {
// Ignores the press when there is no scene, no car or no move model, as in levels without a car.
void SetInput(BalanceBridgeScene* scene, float value) {
  if (scene && scene->Car && scene->Car->MoveModel) scene->Car->MoveModel->SetInputEngine(value);
}
}  // namespace

// Left is positive because a positive motor speed turns the wheels counter-clockwise. The last
// event wins: with both buttons held, letting go of either one sets the input to 0.
void BalanceBridgeControlUI::LeftDown() { SetInput(_context, 1.0f); }
void BalanceBridgeControlUI::RightDown() { SetInput(_context, -1.0f); }
void BalanceBridgeControlUI::Released() { SetInput(_context, 0.0f); }
void BalanceBridgeControlUI::RuleClicked() {
  if (_context) _context->GetView<BalanceBridgeRuleUI>()->Activate();
}
void BalanceBridgeControlUI::RestartClicked() {
  if (_context) _context->RestartCurrentLevel();
}
// Loads nothing itself: it reports a win of type Manual, and the scene decides what follows.
void BalanceBridgeControlUI::NextClicked() {
  if (_context) _context->SetGameWin(EBalanceBridgeWinType::Manual);
}

// Rule page.

void BalanceBridgeRuleUI::OnEnable() {
  // All panels are hidden first, since the one of an earlier map may still be showing.
  for (auto& rule : LevelRules)
    if (rule) rule->SetActive(false);
  const int mapID = BalanceBridgeGameStage::IsInited() ? BalanceBridgeGameStage::Instance()->mapID : -1;
  // Maps count from 1 and the list from 0, so map 3 shows entry 2. Without a stage the index is -2
  // and falls into the warning below.
  const int index = mapID - 1;
  if (index < 0 || index >= static_cast<int>(LevelRules.size()) || !LevelRules[index]) {
    engine::Log::Warning("[balancebridge] no rule panel for map " + std::to_string(mapID));
  } else {
    LevelRules[index]->SetActive(true);
  }
  // All three buttons are wired whichever panel is showing, as they share one handler.
  for (auto* b : {&Level1CloseButton, &Level2CloseButton, &Level3CloseButton})
    Wire(*b, this, &BalanceBridgeRuleUI::Close, true);
}
void BalanceBridgeRuleUI::OnDisable() {
  for (auto* b : {&Level1CloseButton, &Level2CloseButton, &Level3CloseButton})
    Wire(*b, this, &BalanceBridgeRuleUI::Close, false);
}
void BalanceBridgeRuleUI::Close() { Deactivate(); }

// Settlement page.

void BalanceBridgeSettlementUI::OnEnable() {
  // Without a level model the page shows 0 seconds.
  const int seconds = _context && _context->LevelModel ? _context->LevelModel->IntegerCurrentTimer() : 0;
  SetText(timerTxt, std::string(kSettlementTimeBefore) + std::to_string(seconds) + std::string(kSettlementTimeAfter),
          "BalanceBridgeSettlementUI", "timerTxt");
  // The percentage is drawn anew each time the page opens and does not depend on the time taken.
  // The + 1 lets the maximum itself be drawn.
  const int percent = engine::Random::Range(kSettlementPercentMin, kSettlementPercentMax + 1);
  SetText(percentTxt,
          std::string(kSettlementPercentBefore) + std::to_string(percent) + std::string(kSettlementPercentAfter),
          "BalanceBridgeSettlementUI", "percentTxt");
}

// Warning hint.

std::string BalanceBridgeWarningHintUI::TextFor(int mapID, BalanceBridgeWarningHintType warningType) {
  // The map picks the row and the type the column: map 2 with type 1 reads kWarningTexts[1][1].
  // Anything outside the table gives the unknown text, including the -1 used when there is no
  // stage.
  const int type = static_cast<int>(warningType);
  if (mapID < 1 || mapID > static_cast<int>(kWarningTexts.size()) || type < 0 || type > 1)
    return std::string(kUnknownWarning);
  return std::string(kWarningTexts[mapID - 1][type]);
}

// The text is set before the page is activated, so it never appears with the words of an earlier
// warning.
void BalanceBridgeWarningHintUI::ShowWarning(BalanceBridgeWarningHintType warningType) {
  const int mapID = BalanceBridgeGameStage::IsInited() ? BalanceBridgeGameStage::Instance()->mapID : -1;
  const std::string text = TextFor(mapID, warningType);
  SetText(WarningText, text, "BalanceBridgeWarningHintUI", "WarningText");
  Activate();
  engine::Log::Info("[balancebridge] warning: " + text);
}

// Both buttons do the same thing and close the page.
void BalanceBridgeWarningHintUI::OnEnable() {
  Wire(CloseButton, this, &BalanceBridgeWarningHintUI::Close, true);
  Wire(RestartButton, this, &BalanceBridgeWarningHintUI::Close, true);
}
void BalanceBridgeWarningHintUI::OnDisable() {
  Wire(CloseButton, this, &BalanceBridgeWarningHintUI::Close, false);
  Wire(RestartButton, this, &BalanceBridgeWarningHintUI::Close, false);
}
void BalanceBridgeWarningHintUI::Close() { Deactivate(); }

// Transition cover.

engine::RoutineHandle LoaderMapTransitionUI::StartTransition(std::function<void()> middle, std::function<void()> end) {
  // An earlier run stops at its next token check. It keeps its own cancelled token, so the new run
  // needs a new source.
  if (_source) _source->Cancel();
  _source = std::make_unique<engine::CancellationTokenSource>();
  _running = false;
  // Here neither callback runs and the returned handle is empty, so a caller must not count on
  // `middle` having been called.
  if (!TransitionImage || !sceneObject() || !object().activeInHierarchy()) {
    engine::Log::Warning("[balancebridge] the transition has no cover to show");
    return {};
  }
  return StartRoutine(Run(_source->Token(), std::move(middle), std::move(end)));
}

// The cover goes at once, while the routine ends when it next checks its token. Callbacks that
// have not run by then are dropped.
void LoaderMapTransitionUI::StopTransition() {
  if (_source) _source->Cancel();
  _running = false;
  if (TransitionImage) TransitionImage->object().SetActive(false);
}

// Keeps a routine that is still waiting from going on with a destroyed page.
void LoaderMapTransitionUI::OnDestroy() {
  if (_source) _source->Cancel();
}

// Moves the fill from its present value to `to` in proportion to the time passed. With
// TransitionTime 0.5 and frames of 0.1 s, going from 1 to 0, the fill is 0.6 after two frames.
engine::Routine LoaderMapTransitionUI::Fill(engine::CancellationToken token, float to) {
  const float from = TransitionImage ? TransitionImage->fillAmount() : to;
  const double duration = std::max(0.0f, TransitionTime);
  double elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame();
    // Checked after each wait and before the image is touched, because the page may have been
    // stopped or the image destroyed in between.
    if (token.IsCancellationRequested() || !TransitionImage) co_return;
    elapsed += engine::Time::deltaTime();
    const float k = static_cast<float>(std::min(1.0, elapsed / duration));
    TransitionImage->SetFillAmount(from + (to - from) * k);
  }
  // Also does the whole job when the time is 0 or negative, since the loop is then skipped.
  if (TransitionImage) TransitionImage->SetFillAmount(to);
}

// Pauses, covers the screen, runs `middle`, pauses, uncovers and runs `end`. Each wait is followed
// by a check of the token, and a cancelled run leaves the image and flag to whoever cancelled it.
engine::Routine LoaderMapTransitionUI::Run(engine::CancellationToken token, std::function<void()> middle,
                                           std::function<void()> end) {
  _running = true;
  // The plain pointer is used only up to the first wait; after that the reference is checked
  // again, as the image may be gone.
  auto* image = TransitionImage.get();
  image->type = engine::ui::Image::Type::Filled;
  image->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  image->fillOrigin = 1;  // from the right
  image->SetFillAmount(0);
  image->object().SetActive(true);
  co_await engine::Seconds(kTransitionPause);
  if (token.IsCancellationRequested()) co_return;
  co_await Fill(token, 1.0f);
  if (token.IsCancellationRequested() || !TransitionImage) co_return;
  // Runs with the cover completely filled, so changes made here are not seen.
  if (middle) middle();
  co_await engine::Seconds(kTransitionPause);
  if (token.IsCancellationRequested() || !TransitionImage) co_return;
  // At full fill the origin makes no visible difference, so it can be switched without a jump.
  TransitionImage->fillOrigin = 0;  // towards the left
  co_await Fill(token, 0.0f);
  if (token.IsCancellationRequested() || !TransitionImage) co_return;
  TransitionImage->object().SetActive(false);
  // Cleared before `end`, so that a transition started from that callback does not have its flag
  // overwritten.
  _running = false;
  if (end) end();
}

// Level-3 countdown.

std::string Level3TimerUI::FormatRemaining(float remaining) {
  // A frame may run past the end; a child should never read a negative count.
  const double seconds = std::isfinite(remaining) ? std::max(0.0, static_cast<double>(remaining)) : 0.0;
  char buffer[48];
  // From 100 on the decimal is dropped: 123.4 reads "123". Just below, 99.96 rounds up and reads
  // "100.0". Rounding first sends halves away from zero, so 9.25 reads "9.3" where printf alone
  // may give "9.2".
  if (seconds >= 100.0)
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(seconds));
  else
    std::snprintf(buffer, sizeof buffer, "%.1f", std::round(seconds * 10.0) / 10.0);
  return buffer;
}

// Total 60 and current 15 give the text "45.0" and a bar filled to 0.75. Text and bar are optional
// independently of each other.
void Level3TimerUI::UpdateTimer(float totalTimer, float currentTimer) {
  if (TotalTimerText) TotalTimerText->text = FormatRemaining(totalTimer - currentTimer);
  // Without a positive total there is no time to show: the bar is empty.
  const float fill = totalTimer > 0.0f ? 1.0f - currentTimer / totalTimer : 0.0f;
  if (!TimerImage) return;
  // A bar that shortens from its right end.
  TimerImage->type = engine::ui::Image::Type::Filled;
  TimerImage->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  TimerImage->fillOrigin = 0;
  // A time that is not a number would pass through the division, so it empties the bar instead.
  TimerImage->SetFillAmount(std::isfinite(fill) ? fill : 0.0f);
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

ENGINE_REGISTER_TYPE(B::BalanceBridgeControlUI, "BalanceBridgeControlUI") {
  t.Base<engine::Behaviour>();
  t.Field("mMoveLeft", &B::BalanceBridgeControlUI::mMoveLeft);
  t.Field("mMoveRight", &B::BalanceBridgeControlUI::mMoveRight);
  t.Field("mRuleBtn", &B::BalanceBridgeControlUI::mRuleBtn);
  t.Field("mRestartBtn", &B::BalanceBridgeControlUI::mRestartBtn);
  t.Field("mNextBtn", &B::BalanceBridgeControlUI::mNextBtn);
  t.Field("mTimerText", &B::BalanceBridgeControlUI::mTimerText);
}
// The order of LevelRules matters: its first entry belongs to map 1.
ENGINE_REGISTER_TYPE(B::BalanceBridgeRuleUI, "BalanceBridgeRuleUI") {
  t.Base<engine::Behaviour>();
  t.Field("Level1CloseButton", &B::BalanceBridgeRuleUI::Level1CloseButton);
  t.Field("Level2CloseButton", &B::BalanceBridgeRuleUI::Level2CloseButton);
  t.Field("Level3CloseButton", &B::BalanceBridgeRuleUI::Level3CloseButton);
  t.Field("LevelRules", &B::BalanceBridgeRuleUI::LevelRules);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeSettlementUI, "BalanceBridgeSettlementUI") {
  t.Base<engine::Behaviour>();
  t.Field("timerTxt", &B::BalanceBridgeSettlementUI::timerTxt);
  t.Field("percentTxt", &B::BalanceBridgeSettlementUI::percentTxt);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeWarningHintUI, "BalanceBridgeWarningHintUI") {
  t.Base<engine::Behaviour>();
  t.Field("CloseButton", &B::BalanceBridgeWarningHintUI::CloseButton);
  t.Field("RestartButton", &B::BalanceBridgeWarningHintUI::RestartButton);
  t.Field("WarningText", &B::BalanceBridgeWarningHintUI::WarningText);
}
// The token source and the running flag are not registered, as they belong to a transition in
// progress.
ENGINE_REGISTER_TYPE(B::LoaderMapTransitionUI, "LoaderMapTransitionUI") {
  t.Base<engine::Behaviour>();
  t.Field("TransitionImage", &B::LoaderMapTransitionUI::TransitionImage);
  t.Field("TransitionTime", &B::LoaderMapTransitionUI::TransitionTime);
}
// The image's fill type, method and origin need no setup in the scene, because UpdateTimer sets
// them on each call.
ENGINE_REGISTER_TYPE(B::Level3TimerUI, "Level3TimerUI") {
  t.Base<engine::Behaviour>();
  t.Field("TotalTimerText", &B::Level3TimerUI::TotalTimerText);
  t.Field("TimerImage", &B::Level3TimerUI::TimerImage);
}
