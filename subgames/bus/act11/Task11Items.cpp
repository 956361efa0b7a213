/*
 * Ends act 11 and makes its clock classes known to the engine. The scenes themselves come from act
 * 7's clock templates, instantiated here for Act11Clock. The page looks up the bus picture once in
 * OnInit, and AfterScenes later plays the closing clip, hides scene 3 and slides the bus away.
 */
#include "subgames/bus/act11/Task11Items.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/act7/ClockScenesImpl.h"

namespace orvo::bus {

// The header declares these seven instantiations extern, so their code is made in this source
// file. Dropping one here while its extern line stays leaves its users unresolved at link time.
template class ClockScene1<Act11Clock>;
template class ClockFace<Act11Clock>;
template class ClockNum<Act11Clock>;
template class ClockScene2<Act11Clock>;
template class ClockScene3<Act11Clock>;
template class MinHandDrag<Act11Clock>;
template class ClockActPage<Act11Clock>;

void Task11Page::OnInit() {
  ClockActPage::OnInit();
  Cars = engine::Ref<engine::ui::RectTransform>(GetVariableComponent<engine::ui::RectTransform>("Cars"));
  if (!Cars) engine::Log::Error("[bus] act 11 lacks its bus picture");
}

engine::Routine Task11Page::AfterScenes() {
  engine::Routine closing = PlayMultipleAndWaitAudioClip(Constants::Task11Closing);
  co_await closing;
  SetNodeActive("mGameScene3", false);
  co_await engine::Seconds(1.0);
  // The target is relative to where the bus stands: from x = 100 it would end at 900.
  if (auto* cars = Cars.get()) engine::tween::AnchorMoveX(*cars, cars->anchoredPosition().x + kCarsDistance, kCarsSeconds);
  // The tween is not awaited, so this equal wait keeps the act open until the bus has gone.
  co_await engine::Seconds(kCarsSeconds);
}

}  // namespace orvo::bus

using namespace orvo::bus::clock_detail;

ENGINE_REGISTER_TYPE(orvo::bus::Task11GameScene1, "Task11GameScene1") {
  RegisterScene1(t);
  t.Field("clockNum30Anim", &orvo::bus::Task11GameScene1::clockNum30Anim);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task11GameScene2ClickClock, "Task11GameScene2ClickClock") { RegisterFace(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task11GameScene2ClockNum, "Task11GameScene2ClockNum") { RegisterNum(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task11GameScene2, "Task11GameScene2") { RegisterScene2(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task11GameScene3, "Task11GameScene3") { RegisterScene3(t); }
ENGINE_REGISTER_TYPE(orvo::bus::Task11MinHandDrag, "Task11MinHandDrag") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::bus::Task11Page, "Task11Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task11Page.template",
      OrvoFramework::UIType::RootUILayer);
}
