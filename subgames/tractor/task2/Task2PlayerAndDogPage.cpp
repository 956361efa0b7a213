/*
 * Lets the child greet four characters in any order, one performance at a time. A tap goes through
 * Meet, which restarts the hint loop and, if nobody is performing, starts Perform; that marks the
 * character as met, triggers the animation and the line, and sets a timer that frees the page
 * again. The same timer checks whether all four are met and then leaves the task. One index links
 * a button handler, its row in kCharacters, its animator and its hand, so their orders must agree.
 */
#include "subgames/tractor/task2/Task2PlayerAndDogPage.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/tractor/shell/DataStore.h"
#include "subgames/tractor/shell/GameConstants.h"

namespace orvo::tractor {

// The row order is the index passed to Meet: 0 to 2 for the people, 3 for the dog. The last two
// numbers are the minimum duration and the delay before the line.
const std::array<Task2PlayerAndDogPage::Character, 4> Task2PlayerAndDogPage::kCharacters = {{
    {"Role1", "mBtnRole1", "mRole1Ani", Constants::TaskPeople1, 4.41f, 0.0f},
    {"Role2", "mBtnRole2", "mRole2Ani", Constants::TaskPeople2, 4.41f, 0.0f},
    {"Role3", "mBtnRole3", "mRole3Ani", Constants::TaskPeople3, 4.7f, 0.0f},
    {"Dog", "mBtnDog", "mDogAni", Constants::Task2Dog, 5.8f, kDogClipDelay},
}};

void Task2PlayerAndDogPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  DataStore::Instance()->SetTask2BGActive(false);
  InitDic();
  IsPlay = false;
  Role1Ani = GetVariableComponent<engine::anim::Animator>("mRole1Ani");
  Role2Ani = GetVariableComponent<engine::anim::Animator>("mRole2Ani");
  Role3Ani = GetVariableComponent<engine::anim::Animator>("mRole3Ani");
  DogAni = GetVariableComponent<engine::anim::Animator>("mDogAni");
  StartRoutine(PlayNarration(Constants::Task2Prologue));
  AddButtonClick("mBtnRole1", Action::Bind(this, &Task2PlayerAndDogPage::BtnRole1Clicked));
  AddButtonClick("mBtnRole2", Action::Bind(this, &Task2PlayerAndDogPage::BtnRole2Clicked));
  AddButtonClick("mBtnRole3", Action::Bind(this, &Task2PlayerAndDogPage::BtnRole3Clicked));
  AddButtonClick("mBtnDog", Action::Bind(this, &Task2PlayerAndDogPage::BtnDogClicked));
  HideHands();
  cortinue = StartRoutine(StartCheckHand());
}

void Task2PlayerAndDogPage::OnClose() {
  InitDic();
  engine::tween::KillAllTweens();
  TaskPage::OnClose();
}

// Besides resetting, this creates the four entries. CkeckFinished would return true for an empty
// map, so it must run before any check.
void Task2PlayerAndDogPage::InitDic() {
  for (const auto& character : kCharacters) Finished[character.key] = false;
}

bool Task2PlayerAndDogPage::CkeckFinished() const {
  return std::all_of(Finished.begin(), Finished.end(), [](const auto& entry) { return entry.second; });
}

engine::anim::Animator* Task2PlayerAndDogPage::AnimatorOf(size_t index) const {
  const std::array<engine::anim::Animator*, 4> animators = {Role1Ani, Role2Ani, Role3Ani, DogAni};
  return animators[index];
}

engine::SceneObject* Task2PlayerAndDogPage::HandOf(size_t index) const {
  const std::array<engine::SceneObject*, 4> hands = {Role1Hand.get(), Role2DogHand.get(), Role3DogHand.get(),
                                                     DogHand.get()};
  return hands[index];
}

void Task2PlayerAndDogPage::HideHands() {
  for (size_t i = 0; i < kCharacters.size(); ++i) {
    if (auto* hand = HandOf(i)) hand->SetActive(false);
  }
}

// Loops until stopped: hands show from 10 to 13 s, then from 23 to 26 s, and so on. Who is still
// unmet is read afresh each round.
engine::Routine Task2PlayerAndDogPage::StartCheckHand() {
  for (;;) {
    co_await engine::Seconds(kHintWait);
    for (size_t i = 0; i < kCharacters.size(); ++i) {
      if (auto* hand = HandOf(i)) hand->SetActive(!Finished[kCharacters[i].key]);
    }
    co_await engine::Seconds(kHintShown);
    HideHands();
  }
}

// Hiding comes first because the stopped loop may have been in its 3 s showing phase and would
// leave the hands up.
void Task2PlayerAndDogPage::ReStartCheckHand() {
  HideHands();
  StopRoutine(cortinue);
  cortinue = StartRoutine(StartCheckHand());
}

// Even a tap during a performance counts as activity and restarts the 10 s wait, though it starts
// nothing else.
void Task2PlayerAndDogPage::Meet(size_t index) {
  ReStartCheckHand();
  if (IsPlay) return;
  // Busy from the tap on: a second tap while the line still loads would start a second performance.
  IsPlay = true;
  StartRoutine(Perform(index));
}

engine::Routine Task2PlayerAndDogPage::Perform(size_t index) {
  const Character& character = kCharacters[index];
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await LoadClip(character.clip, &clip);
  // Marked at the start, so the hints skip whoever is performing, while the move to the next task
  // still waits for the timer below.
  Finished[character.key] = true;
  if (auto* animator = AnimatorOf(index)) animator->SetTrigger("Play");
  engine::Ref<engine::Object> self(this);
  auto play = [clip] {
    auto* audio = OrvoFramework::GameMain::Audio();
    if (clip && audio != nullptr) audio->PlaySingleSound(clip, false, 1.0f);
  };
  // The delay and the timer below run from the same moment, so the dog's 1 s is part of its
  // duration, not added to it.
  if (character.clipDelay > 0) {
    kit::TimeToolkit::SetTimeout(character.clipDelay, play, self);
  } else {
    play();
  }
  // A line that cannot be loaded counts 0 s: the performance still lasts its minimum.
  const float length = static_cast<float>(engine::audio::AudioClip::LengthOf(clip));
  engine::Ref<Task2PlayerAndDogPage> page(this);
  // The longer time wins: with a minimum of 4.41 s, a 3 s line lasts 4.41 s and a 6 s line lasts 6
  // s.
  kit::TimeToolkit::SetTimeout(
      std::max(length, character.minimumSeconds),
      [page] {
        // The page is reached through a reference that is checked again, since it may be gone when
        // the timer fires.
        if (auto* p = page.get()) {
          p->IsPlay = false;
          if (p->CkeckFinished()) p->EnterNextTask();
        }
      },
      self);
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task2PlayerAndDogPage, "Tractor.Task2PlayerAndDogPage") {
  t.Base<T::TaskPage>();
  t.Field("DogHand", &T::Task2PlayerAndDogPage::DogHand);
  t.Field("Role1Hand", &T::Task2PlayerAndDogPage::Role1Hand);
  t.Field("Role2DogHand", &T::Task2PlayerAndDogPage::Role2DogHand);
  t.Field("Role3DogHand", &T::Task2PlayerAndDogPage::Role3DogHand);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task2PlayerAndDogPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
