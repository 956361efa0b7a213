/*
 * Drives act 8 as one long routine: the queue is counted aloud with marks, then the two games open
 * in turn. A busy event carrying false starts a game, and the panel's IsSucc is polled to learn
 * that it is over. Nodes are activated before their game's event is published, because the games'
 * objects subscribe when they wake or start.
 */
#include "subgames/bus/act8/Task8Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"

namespace orvo::bus {

using C = Constants;

// For i = 0 the name ends in "08_2  1.wav", for i = 4 in "08_6  5.wav": the file number runs one
// ahead of the spoken one, and both spaces belong to the name.
std::string Task8Page::CountingClip(int i) {
  return std::string("Assets/ProjectSpace/Bus/BundlePacks/Music/MainTask/Task8/08_") + std::to_string(i + 2) + "  " + std::to_string(i + 1) + ".wav";
}

void Task8Page::OnInit() {
  BusTaskPage::OnInit();
  Game1Panel = GetVariableComponent<Task8Game1Panel>("mGameScene");
  Game2Panel = GetVariableComponent<Task8Game2Panel>("mSuanShu");
  // Logged without stopping: a null panel counts as finished in the waits below, and a null script
  // just leaves out the marks.
  if (Game1Panel == nullptr || Game2Panel == nullptr || !PlayerCtrl)
    engine::Log::Error("[bus] act 8 lacks a game panel or its counting script");
}

void Task8Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  SetNodeActive("mBG", true);
  SetNodeActive("mGScene", false);
  StartRoutine(InitTaskProcedure());
}

engine::Routine Task8Page::PlayAnim() {
  for (int i = 0; i < kCounted; ++i) {
    co_await engine::Seconds(1.0);
    engine::Routine number = PlayAndWaitAudioClip(CountingClip(i));
    co_await number;
    if (auto* ctrl = PlayerCtrl.get()) {
      // The mark follows its spoken number. For i = 2, marks 0 to 2 are shown and animator 2 is
      // triggered.
      ctrl->ShowSort(i + 1);
      ctrl->PlayerSortAnim(i);
    }
  }
}

engine::Routine Task8Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine intro = PlayAndWaitAudioClip(C::Task8Intro);
  co_await intro;
  // Started without being awaited, so the voice runs while mDir is on screen.
  StartRoutine(OrvoFramework::GameUtility::PlaySingleSoundAudioClip(C::Task8FromLeft));
  SetNodeActive("mDir", true);
  co_await engine::Seconds(kDirSeconds);
  engine::Routine counting = PlayAnim();
  co_await counting;
  co_await engine::Seconds(2.0);
  engine::Routine fifth = PlayAndWaitAudioClip(C::Task8Fifth);
  co_await fifth;
  co_await engine::Seconds(1.0);
  engine::Routine three = PlayAndWaitAudioClip(C::Task8ThreeMore);
  co_await three;
  if (auto* ctrl = PlayerCtrl.get()) ctrl->HideAllSort();
  for (const char* node : {"mDir", "mBG", "mDefaultCab"}) SetNodeActive(node, false);
  SetNodeActive("mGScene", true);
  co_await engine::NextFrame();

  Publish(Task8Game1BusyEvent::Create(false));
  auto gameOne = engine::Until([this] { return Game1Panel == nullptr || Game1Panel->IsSucc(); });
  co_await gameOne;
  co_await engine::Seconds(kBeforeGameTwoSeconds);
  SetNodeActive("mDragPlayer", false);
  // Switches off the Image component alone; the node itself stays active.
  if (auto* place = GetVariableComponent<engine::ui::Image>("mPlayerAre")) place->SetEnabled(false);
  SetNodeActive("mSuanShu", true);
  engine::Routine sums = PlayAndWaitAudioClip(C::Task8Sums);
  co_await sums;

  Publish(Task8Game2BusyEvent::Create(false));
  auto gameTwo = engine::Until([this] { return Game2Panel == nullptr || Game2Panel->IsSucc(); });
  co_await gameTwo;
  engine::Routine praise = PlayAndWaitAudioClip(C::CommonTaiBangLa);
  co_await praise;
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task8Page, "Task8Page") {
  t.Base<orvo::bus::BusTaskPage>();
  // PlayerCtrl comes in through this registered field, whereas OnInit looks up the two panels by
  // name.
  t.Field("PlayerCtrl", &orvo::bus::Task8Page::PlayerCtrl);
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task8Page.template",
      OrvoFramework::UIType::RootUILayer);
}
