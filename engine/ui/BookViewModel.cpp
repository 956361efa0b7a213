/*
 * Runs a page turn as a small state machine. BeginTurn is the common entry for dragged and
 * automatic turns, Update advances whatever is not held by the pointer, and Finish returns to Idle
 * and reports the outcome. The current paper changes only when a turn completes, on a jump, or
 * when a new paper count clamps it. Listeners run synchronously inside these calls, so state is
 * written before they are raised wherever they may start another turn.
 */
#include "engine/ui/BookViewModel.h"

#include <algorithm>

namespace engine::ui {

BookViewModel::BookViewModel(int paperCount) : paperCount_(std::max(0, paperCount)) {}

void BookViewModel::SetPaperCount(int count) {
  paperCount_ = std::max(0, count);
  // The inner max keeps the upper bound at 0 for an empty book; clamp needs bounds in order.
  currentPaper_ = std::clamp(currentPaper_, 0, std::max(0, paperCount_ - 1));
  state_ = State::Idle;
  progress_ = 0.0f;
}

void BookViewModel::SetTurnDuration(float seconds) { turnDuration_ = std::max(0.0f, seconds); }

bool BookViewModel::CanFlip(FlipSide side) const {
  // With 5 papers, paper 4 cannot turn right, since 4 + 1 < 5 fails. An empty book fails both
  // tests.
  return side == FlipSide::Right ? currentPaper_ + 1 < paperCount_ : currentPaper_ > 0;
}

void BookViewModel::Raise(const std::vector<std::function<void(int)>>& listeners, int paper) {
  // A copy, so that a listener may add listeners or start the next turn.
  const auto copy = listeners;
  for (const auto& listener : copy) {
    if (listener) listener(paper);
  }
}

bool BookViewModel::JumpTo(int paper) {
  // The open paper is accepted during a turn, because the jump then has a turn to drop. That turn
  // raises no cancel.
  if (paper < 0 || paper >= paperCount_ || (paper == currentPaper_ && !IsTurning())) return false;
  state_ = State::Idle;
  progress_ = 0.0f;
  targetPaper_ = paper;
  Raise(onFlipStart, paper);
  currentPaper_ = paper;
  Raise(onFlipComplete, paper);
  return true;
}

bool BookViewModel::SetPaperSilently(int paper) {
  if (paper < 0 || paper >= paperCount_) return false;
  state_ = State::Idle;
  progress_ = 0.0f;
  autoFlip_ = false;
  targetPaper_ = paper;
  currentPaper_ = paper;
  return true;
}

bool BookViewModel::BeginTurn(FlipSide side, State state) {
  if (IsTurning() || !CanFlip(side)) return false;
  state_ = state;
  side_ = side;
  progress_ = 0.0f;
  // Set before the raise, so a start listener can read the target, while a turn it tries to start
  // is refused.
  targetPaper_ = currentPaper_ + (side == FlipSide::Right ? 1 : -1);
  Raise(onFlipStart, targetPaper_);
  return true;
}

bool BookViewModel::StartDrag(FlipSide side) {
  if (!BeginTurn(side, State::Dragging)) return false;
  autoFlip_ = false;
  return true;
}

void BookViewModel::UpdateDrag(float progress) {
  if (state_ == State::Dragging) progress_ = std::clamp(progress, 0.0f, 1.0f);
}

void BookViewModel::ReleaseDrag() {
  if (state_ != State::Dragging) return;
  // Strictly greater: a release at exactly 0.5 falls back.
  settleForward_ = progress_ > kCompleteThreshold;
  state_ = State::Settling;
  // A drag released at either end needs no settling.
  if (settleForward_ && progress_ >= 1.0f)
    Finish(true);
  else if (!settleForward_ && progress_ <= 0.0f)
    Finish(false);
}

bool BookViewModel::StartTurn(FlipSide side) { return BeginTurn(side, State::AutoTurning); }

void BookViewModel::StartAutoFlip(float interval, FlipSide side, float startDelay) {
  autoFlip_ = true;
  autoSide_ = side;
  autoInterval_ = std::max(0.0f, interval);
  autoCountdown_ = std::max(0.0f, startDelay);
}

void BookViewModel::StopAutoFlip() { autoFlip_ = false; }

void BookViewModel::Finish(bool completed) {
  // Idle before raising, so that a completion listener can begin the next turn.
  state_ = State::Idle;
  progress_ = 0.0f;
  if (completed) {
    currentPaper_ = targetPaper_;
    Raise(onFlipComplete, currentPaper_);
  } else {
    Raise(onFlipCancelled, currentPaper_);
  }
}

void BookViewModel::Update(float dt) {
  dt = std::max(0.0f, dt);
  // A zero duration gives a step of 1, a whole turn in one update; otherwise dt 0.1 over 0.5 s
  // adds 0.2.
  const float step = turnDuration_ > 0.0f ? dt / turnDuration_ : 1.0f;
  if (state_ == State::AutoTurning || (state_ == State::Settling && settleForward_)) {
    progress_ = std::min(1.0f, progress_ + step);
    if (progress_ >= 1.0f) Finish(true);
  } else if (state_ == State::Settling) {
    progress_ = std::max(0.0f, progress_ - step);
    if (progress_ <= 0.0f) Finish(false);
  }

  if (!autoFlip_) return;
  autoCountdown_ -= dt;
  // The countdown keeps running during a turn. With an interval of 0.2 and turns of 0.5 s it drops
  // below zero and the next turn waits for the current one to end, then starts in that same
  // update.
  if (autoCountdown_ > 0.0f || IsTurning()) return;
  if (!CanFlip(autoSide_)) {
    autoFlip_ = false;
    return;
  }
  StartTurn(autoSide_);
  // Restarts from the full interval; any overshoot is not carried over.
  autoCountdown_ = autoInterval_;
}

}  // namespace engine::ui
