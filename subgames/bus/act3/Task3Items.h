#pragma once
// Act 3's pieces: a car on a board (its highlight, faces, own sound, shake and star burst), a board that
// shows a sequence of its cars and takes the child's taps in that order, and the countdown against which
// the boards are played.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "subgames/bus/shell/BusCar.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace orvo::bus {

// The page's phase.
enum class CurTaskProgress : int { Init = 0, StartCar4 = 1, StartCar6 = 2, StartCar9 = 3, End = 4 };

class Task3Car : public BusCar {
 public:
  static constexpr float kShakeSeconds = 0.9f;
  static constexpr float kFlashSeconds = 0.3f;

  std::vector<engine::Ref<engine::SceneObject>> ExpressionList;
  std::string HighLightClip;  // may be empty: the car is highlighted silently

  void ShowHighLit();
  void HideHighLit();
  // The highlight for a moment, as a right tap's answer.
  void ShowHighLit1S();

  // The face now shown, or null.
  engine::SceneObject* ShownFace() const;

 private:
  void RandomExpressionList();
  void HideFaces();

  std::shared_ptr<engine::audio::AudioClip> clip_;
  bool highlighted_ = false;
};

class CarConntrol : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 1.0f;
  static constexpr float kThinkAgainSeconds = 2.0f;
  static constexpr float kTurnEndSeconds = 2.7f;

  int LoopSelectNumberOfTimes = 2;
  int CurrentLoopSelectNumberOfTimes = 0;
  int RandomNumCount = 3;
  std::vector<engine::Ref<Task3Car>> Cars;
  bool GameEnd = false;
  std::vector<int> RandomCarIDs;
  std::vector<int> ClickedCarIDs;
  bool mIsCanRest = false;
  bool IsRoundLoopEnd = false;
  engine::RoutineHandle LoopRunGame;

  void StartGame();
  void OnClose();
  bool IsGameEnd() const { return GameEnd; }
  bool IsCanRest() const { return mIsCanRest; }
  bool CheckLoopEnd() const { return IsRoundLoopEnd; }

  // Draws this turn's sequence; false (after the draw's error line) when the board has too few
  // distinct cars.
  bool SetRandomCarIDs();
  Task3Car* GetCarByID(int id) const;
  // The tap action goes on every car's button once (any earlier one is taken off first).
  void AddCarsClickedEvent();
  void RemoveCarsClickedEvent();
  // Shows the current sequence again; the cars already tapped right stay counted.
  engine::Routine ResetCurTask();

  void OnCarClicked(Task3Car* car);

 private:
  engine::Routine IeLoopRunGame();
  engine::Routine ShowSequence();
};

class Task3TimeControl : public engine::Behaviour {
 public:
  static constexpr float kTotalSeconds = 60.0f;
  static constexpr float kGiveBackSeconds = 5.0f;

  float TotalTime = kTotalSeconds;
  bool StartC = false;
  float CurTime = 0.0f;
  engine::Ref<engine::ui::Text> ProgressTxt;
  engine::Ref<engine::ui::Image> ProgressImage;
  engine::Color CenterColor{1, 0.8f, 0.2f, 1};
  engine::Color EndColor{1, 0.2f, 0.2f, 1};

  void Update() override;
  void StartCounting();
  void AddTime();
  void SetUIElement();

 private:
  int loggedSecond_ = -1;
};

}  // namespace orvo::bus
