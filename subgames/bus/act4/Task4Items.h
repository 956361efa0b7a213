#pragma once
// Act 4's pieces: a car that lights up, shows a wrong mark and shakes, and a board that asks two spoken
// questions in turn and takes the child's tap on the car each one describes.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/bus/shell/BusCar.h"

namespace orvo::bus {

// The board's current question.
enum class Task4CarControlState : int { ONE = 0, TWO = 1 };

class Task4Car : public BusCar {
 public:
  static constexpr float kLightSeconds = 3.0f;

  void Awake() override;
  void Start() override;

  void Highlight();
  void Highlight3Min();
  void HighlightError3Min();
  // Hides both lights and clears every pending one-shot timer.
  void HideAllHighlight();
  void PlayErrorAnim() { PlayErrorAnimator(); }

  engine::SceneObject* ErrorObj() const { return error_.get(); }

 private:
  void ShowError(bool shown);

  engine::Ref<engine::SceneObject> error_;
};

class Task4ClickCarControl : public engine::Behaviour {
 public:
  static constexpr float kIdleHintSeconds = 10.0f;
  static constexpr float kThinkAgainDelaySeconds = 1.0f;
  static constexpr float kFreeAgainSeconds = 1.2f;
  // From this many wrong taps on before a tap, the right car lights up too.
  static constexpr int kShowAnswerAfter = 2;

  Task4CarControlState State = Task4CarControlState::ONE;
  bool FirstOp = false;
  bool GameEnd = false;
  std::string OneStateHintClickClip;
  std::string TwoStateHintClickClip;
  std::string OneEndHintClip;  // may be empty
  std::string TwoEndHintClip;  // may be empty
  int OneStateCorrectID = 0;
  int TwoStateCorrectID = 0;
  std::vector<engine::Ref<Task4Car>> Cars;
  bool IsRoundLoopEnd = false;
  int ErrorCount = 0;
  bool CanClick = false;
  engine::RoutineHandle RunGame;

  void Start() override;

  void StartGame();
  void OnClose();
  bool IsGameEnd() const { return GameEnd; }
  void ResetPlayCurTaskAudio();
  Task4Car* GetCarByID(int id) const { return CarByID(Cars, id); }
  void AddCarsClickedEvent() { AddCarTaps(this, Cars); }
  void RemoveCarsClickedEvent() { RemoveCarTaps(Cars); }

  void OnCarClicked(Task4Car* car);

  const std::string& QuestionClip() const;
  const std::string& EndClip() const;
  int CorrectID() const;

 private:
  engine::Routine IEStartGame();
  engine::Routine IERunGame();
  engine::Routine IECarHighLit();
  engine::Routine RightAnswer(engine::Ref<Task4Car> car);
  engine::Routine WrongAnswer(engine::Ref<Task4Car> car);
};

}  // namespace orvo::bus
