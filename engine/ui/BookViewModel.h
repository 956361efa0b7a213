#pragma once
// The logical model of a page-curl book: which paper is open, and the turn in progress, whether the
// user drags a page corner or the book turns by itself. Time comes in through Update(dt).
//
// Papers are numbered 0..paperCount-1. A turn from the right side (the right page curls over to the
// left) opens the next paper; a turn from the left side opens the previous one. The curl drawing reads
// turnProgress(): 0 is the page flat where it started, 1 is the page laid down on the other side.
#include <functional>
#include <vector>

namespace engine::ui {

enum class FlipSide { Right, Left };

class BookViewModel {
 public:
  enum class State { Idle, Dragging, Settling, AutoTurning };

  static constexpr float kDefaultTurnDuration = 0.5f;
  // A released drag completes the turn past this progress and falls back below it.
  static constexpr float kCompleteThreshold = 0.5f;

  explicit BookViewModel(int paperCount = 0);

  int paperCount() const { return paperCount_; }
  // Clamps the current paper into the new range; a turn in progress is dropped.
  void SetPaperCount(int count);
  int currentPaper() const { return currentPaper_; }

  // Seconds a full automatic turn takes; a released drag settles at the same speed.
  float turnDuration() const { return turnDuration_; }
  void SetTurnDuration(float seconds);

  bool CanFlip(FlipSide side) const;

  // Opens a paper at once, raising flip-start and flip-complete with it. Drops a turn in progress.
  // False (and nothing raised) when the paper is out of range or already open.
  bool JumpTo(int paper);
  // Opens a paper at once and raises nothing (a reader putting its book back on the cover must not
  // look like a turn). Drops a turn in progress and stops auto-flip. False when out of range.
  bool SetPaperSilently(int paper);

  // Dragged turn: Start raises flip-start with the paper the turn would open; Update sets the progress
  // (clamped to 0..1); Release settles forward to completion past kCompleteThreshold, otherwise back.
  // Start is refused while another turn runs or at the end the side would turn past.
  bool StartDrag(FlipSide side);
  void UpdateDrag(float progress);
  void ReleaseDrag();

  // Automatic turn over `turnDuration`, raising flip-start now and flip-complete when done.
  bool StartTurn(FlipSide side);
  bool TurnNext() { return StartTurn(FlipSide::Right); }
  bool TurnPrevious() { return StartTurn(FlipSide::Left); }

  // Auto-flip helper: after `startDelay`, starts a turn every `interval` seconds (start to start, never
  // before the previous turn ends) until the book reaches its end on that side. A drag stops it.
  void StartAutoFlip(float interval, FlipSide side = FlipSide::Right, float startDelay = 0.0f);
  void StopAutoFlip();
  bool IsAutoFlipping() const { return autoFlip_; }

  void Update(float dt);

  State state() const { return state_; }
  bool IsTurning() const { return state_ != State::Idle; }
  float turnProgress() const { return progress_; }
  FlipSide turnSide() const { return side_; }
  // Paper the running turn opens when it completes.
  int targetPaper() const { return targetPaper_; }

  // Each listener gets the paper index the turn opens (flip-start, flip-complete) or keeps (cancelled).
  std::vector<std::function<void(int paper)>> onFlipStart;
  std::vector<std::function<void(int paper)>> onFlipComplete;
  std::vector<std::function<void(int paper)>> onFlipCancelled;

 private:
  bool BeginTurn(FlipSide side, State state);
  void Finish(bool completed);
  static void Raise(const std::vector<std::function<void(int)>>& listeners, int paper);

  int paperCount_ = 0;
  int currentPaper_ = 0;
  float turnDuration_ = kDefaultTurnDuration;
  State state_ = State::Idle;
  FlipSide side_ = FlipSide::Right;
  float progress_ = 0.0f;
  bool settleForward_ = false;
  int targetPaper_ = 0;
  bool autoFlip_ = false;
  FlipSide autoSide_ = FlipSide::Right;
  float autoInterval_ = 0.0f;
  float autoCountdown_ = 0.0f;
};

}  // namespace engine::ui
