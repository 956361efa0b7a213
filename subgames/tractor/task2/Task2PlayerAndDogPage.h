#pragma once
// Task 2, meeting the farm's friends: three people and the dog stand on the page; a tap on one that is
// not busy performing makes it greet the child (its animator's "Play" trigger and its recorded line) for
// at least its performance time; when the performance that completes the fourth ends the task records
// itself and moves on. After 10 s without a tap the hands point at everyone not yet met, for 3 s.
#include <array>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor {

class Task2PlayerAndDogPage : public TaskPage {
 public:
  static constexpr float kHintWait = 10.0f;
  static constexpr float kHintShown = 3.0f;
  static constexpr float kDogClipDelay = 1.0f;

  struct Character {
    const char* key;
    const char* button;
    const char* animator;
    const char* clip;
    float minimumSeconds;  // the performance lasts at least this long
    float clipDelay;       // seconds from the trigger to the line
  };
  static const std::array<Character, 4> kCharacters;

  Task2PlayerAndDogPage() : TaskPage(2) {}

  engine::anim::Animator* Role1Ani = nullptr;
  engine::anim::Animator* Role2Ani = nullptr;
  engine::anim::Animator* Role3Ani = nullptr;
  engine::anim::Animator* DogAni = nullptr;
  bool IsPlay = false;
  engine::Ref<engine::SceneObject> DogHand;
  engine::Ref<engine::SceneObject> Role1Hand;
  engine::Ref<engine::SceneObject> Role2DogHand;
  engine::Ref<engine::SceneObject> Role3DogHand;
  engine::RoutineHandle cortinue;
  std::map<std::string, bool> Finished;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void BtnRole1Clicked() { Meet(0); }
  void BtnRole2Clicked() { Meet(1); }
  void BtnRole3Clicked() { Meet(2); }
  void BtnDogClicked() { Meet(3); }

  void InitDic();
  bool CkeckFinished() const;
  void ReStartCheckHand();

 private:
  void Meet(size_t index);
  engine::Routine Perform(size_t index);
  engine::Routine StartCheckHand();
  void HideHands();
  engine::anim::Animator* AnimatorOf(size_t index) const;
  engine::SceneObject* HandOf(size_t index) const;
};

}  // namespace orvo::tractor
