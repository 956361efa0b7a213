/*
 * Runs the feeding scene as a small state machine over CanClicked, NotOp and one flag per hay
 * stack. StartOpen speaks the opening and then unlocks input. A tap on stack 1 or 2 passes through
 * HayClicked to CarryHay, which locks input until the arm's animation reports its end, while stack
 * 3 leads to EndScene and the next task. OnUpdate counts idle time while NotOp is set and repeats
 * the prompt when it runs out. Work that finishes later, such as animation callbacks, holds a Ref
 * to the page and checks it before use.
 */
#include "subgames/tractor/task7/Task7AddFoodPage.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

void Task7AddFoodPage::OnInit() {
  TaskPage::OnInit();
  // Can be null when the node or component is missing; both carry paths check it and go on without
  // the animation.
  Animation = GetVariableComponent<kit::KvAnimation>("mAnimations");
}

void Task7AddFoodPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  // The buttons are bound before the opening line, but the handlers return early until StartOpen
  // sets CanClicked.
  AddButtonClick("mBtnHay1", Action::Bind(this, &Task7AddFoodPage::BtnHay1Clicked));
  AddButtonClick("mBtnHay2", Action::Bind(this, &Task7AddFoodPage::BtnHay2Clicked));
  AddButtonClick("mBtnHay3", Action::Bind(this, &Task7AddFoodPage::BtnHay3Clicked));
  StartRoutine(StartOpen());
}

// Arms the idle countdown with a full 10 s. It is called when input opens, after the opening and
// after a carried stack.
void Task7AddFoodPage::SetNotOp() {
  NotOp = true;
  time = kIdleSeconds;
  engine::Log::Debug("设置开始计时");
}

void Task7AddFoodPage::Shine() {
  engine::Ref<engine::SceneObject> shining(GetVariable("mShining"));
  StartRoutine(Utility::BtnShining(shining));
}

engine::Routine Task7AddFoodPage::StartOpen() {
  double length = 0;
  co_await PlayNarration(Constants::Task7Opening, &length);
  co_await engine::Seconds(length);
  OrvoFramework::GameUtility::AudioClipPtr prompt;
  co_await LoadClip(Constants::Task7Prompt, &prompt);
  if (prompt) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(prompt, false, 1.0f);
  }
  // Started without waiting, so the flash runs along with the spoken prompt.
  Shine();
  co_await engine::Seconds(engine::audio::AudioClip::LengthOf(prompt));
  CanClicked = true;
  SetNotOp();
}

void Task7AddFoodPage::OnUpdate() {
  TaskPage::OnUpdate();
  // NotOp is clear during the opening and while a stack is being carried, so no idle time is
  // counted then.
  if (!NotOp) return;
  time -= engine::Time::deltaTime();
  // With 0.010 s left, a 0.016 s frame gives -0.006 and fires the reminder. The reset that follows
  // keeps the next frame from starting a second one while this one is loading.
  if (time > 0) return;
  // Cached since the opening, so the prompt and the flash come in this frame.
  time = kIdleSeconds;
  engine::Ref<Task7AddFoodPage> page(this);
  // The page comes in as a parameter, not a capture: parameters are copied into the coroutine
  // frame, while captures live in the lambda object, which is gone after this statement.
  StartRoutine([](engine::Ref<Task7AddFoodPage> self) -> engine::Routine {
    OrvoFramework::GameUtility::AudioClipPtr prompt;
    co_await LoadClip(Constants::Task7Prompt, &prompt);
    auto* p = self.get();
    // A tap may have cleared NotOp during the load; the prompt would then replace the arm's sound
    // on the single-sound channel.
    if (p == nullptr || !p->NotOp) co_return;
    if (prompt) {
      if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(prompt, false, 1.0f);
    }
    p->Shine();
    // Adds the prompt's own length, so the child gets 10 s of quiet after it: a 4 s prompt sets
    // the countdown to 14 s.
    p->time = static_cast<float>(engine::audio::AudioClip::LengthOf(prompt)) + kIdleSeconds;
  }(page));
}

void Task7AddFoodPage::HayClicked(int stack) {
  bool& used = stack == 1 ? Click1 : Click2;
  // An early filter that saves a load. CarryHay repeats the test after its load, since the state
  // can change in between.
  if (!CanClicked || used) return;
  StartRoutine(CarryHay(stack));
}

engine::Routine Task7AddFoodPage::CarryHay(int stack) {
  OrvoFramework::GameUtility::AudioClipPtr arm;
  co_await LoadClip(Constants::Task7BucketArm, &arm);
  bool& used = stack == 1 ? Click1 : Click2;
  // Taken when the clip arrives: a second tap while it loaded is the same tap.
  if (!CanClicked || used) co_return;
  // Played as a loop because the animation sets the duration; the end callback below stops it.
  if (arm) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(arm, true, 1.0f);
  }
  // The lock goes on before the animation starts, because without an Animation the end callback
  // runs at once and reopens input. Locking after that would leave the page stuck.
  CanClicked = false;
  NotOp = false;
  used = true;
  if (Animation == nullptr) engine::Log::Error("[tractor] task 7 has no \"mAnimations\"");
  engine::Ref<Task7AddFoodPage> page(this);
  // Reopens input, silences the arm and restarts the idle countdown. It does nothing when the page
  // is gone.
  auto end = [page] {
    auto* p = page.get();
    if (p == nullptr) return;
    p->CanClicked = true;
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
    p->SetNotOp();
  };
  if (Animation != nullptr) {
    // Stack 2 plays "AddFood2", at 0.3 of normal speed.
    Animation->PlayAnimation("AddFood" + std::to_string(stack), end, kAnimationSpeed);
  } else {
    end();
  }
}

void Task7AddFoodPage::BtnHay3Clicked() {
  // Stacks 1 and 2 need not be used first. The lock is taken before the load, unlike in CarryHay,
  // so a second tap stops here, and a CarryHay still loading its clip finds CanClicked false and
  // gives up.
  if (!CanClicked || Click3) return;
  CanClicked = false;
  NotOp = false;
  Click3 = true;
  engine::Ref<Task7AddFoodPage> page(this);
  StartRoutine([](engine::Ref<Task7AddFoodPage> self) -> engine::Routine {
    OrvoFramework::GameUtility::AudioClipPtr arm;
    co_await LoadClip(Constants::Task7BucketArm, &arm);
    auto* p = self.get();
    if (p == nullptr) co_return;
    if (arm) {
      if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(arm, true, 1.0f);
    }
    auto end = [self] {
      // Started on the page itself, since the coroutine that created this callback has finished by
      // the time the animation ends.
      if (auto* q = self.get()) q->StartRoutine(q->EndScene());
    };
    if (p->Animation != nullptr) {
      p->Animation->PlayAnimation("AddFood3", end, kAnimationSpeed);
    } else {
      engine::Log::Error("[tractor] task 7 has no \"mAnimations\"");
      end();
    }
  }(page));
}

engine::Routine Task7AddFoodPage::EndScene() {
  CanClicked = true;
  // Ends the looping arm sound, which the third stack's end callback leaves running.
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
  SetNodeActive("mParSys", true);
  // No length is asked for here: the sparkle stays for a fixed 3 s, whatever the sound's length.
  co_await PlayNarration(Constants::CommonBuLing);
  co_await engine::Seconds(kSparkleSeconds);
  SetNodeActive("mParSys", false);
  double length = 0;
  co_await PlayNarration(Constants::Task7Praise, &length);
  co_await engine::Seconds(length);
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task7AddFoodPage, "Tractor.Task7AddFoodPage") {
  t.Base<T::TaskPage>();
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task7AddFoodPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
