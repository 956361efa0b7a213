/*
 * Supplies what act 7 adds to the shared clock scenes: a hint hand and a spoken ending for scene
 * 3. It also instantiates the shared templates for Act7Clock and registers the act's classes with
 * the engine, so that their template fields can be filled by name.
 */
#include "subgames/bus/act7/Task7Items.h"

#include "framework/pages/UIType.h"
#include "subgames/bus/act7/ClockScenesImpl.h"
#include "subgames/bus/act7/Task7Page.h"

namespace orvo::bus {

void Task7GameScene3::ShowHintHand(bool shown) {
  if (RotateHand) RotateHand->SetActive(shown);
}

// Runs after the hands have been set to the end position. GameEnd waits for the closing speech,
// which keeps the page on scene 3 until it is over; without an animator the speech still plays.
engine::Routine Task7GameScene3::GameEndAction() {
  if (auto* animator = AniDragClock.get()) {
    animator->SetEnabled(true);
    animator->SetTrigger("Play");
  }
  engine::Routine closing = PlayMultipleAndWaitAudioClip(Constants::Task7Closing);
  co_await closing;
  GameEnd = true;
}

// The one place the shared scene code is made for this act.
template class ClockScene1<Act7Clock>;
template class ClockFace<Act7Clock>;
template class ClockNum<Act7Clock>;
template class ClockScene2<Act7Clock>;
template class ClockScene3<Act7Clock>;
template class MinHandDrag<Act7Clock>;
template class ClockActPage<Act7Clock>;

}  // namespace orvo::bus

using namespace orvo::bus::clock_detail;

ENGINE_REGISTER_TYPE(orvo::bus::Task7GameScene1, "Task7GameScene1") {
  // The shared fields come first; the minutes' animator is added here because its name belongs to
  // this act.
  RegisterScene1(t);
  t.Field("clockNum00Anim", &orvo::bus::Task7GameScene1::clockNum00Anim);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task7GameScene2ClickClock, "Task7GameScene2ClickClock") { RegisterFace(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task7GameScene2ClockNum, "Task7GameScene2ClockNum") { RegisterNum(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task7GameScene2, "Task7GameScene2") { RegisterScene2(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task7GameScene3, "Task7GameScene3") {
  RegisterScene3(t);
  t.Field("RotateHand", &orvo::bus::Task7GameScene3::RotateHand);
  t.Field("AniDragClock", &orvo::bus::Task7GameScene3::AniDragClock);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task7MinHandDrag, "Task7MinHandDrag") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::bus::Task7Page, "Task7Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task7Page.template",
      OrvoFramework::UIType::RootUILayer);
}
