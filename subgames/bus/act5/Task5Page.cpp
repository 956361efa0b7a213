/*
 * Runs act 5 from the reset of the board to the end animation. Opening empties the places and
 * brings the parts back, then the intro is spoken between a busy and a not-busy event. After that
 * the page listens for drop results; each result gets its own routine, which waits for the drop's
 * sound and adds a right one to CurrentCount. The seventh right drop plays the praise, shows the
 * end node and leads to the next task.
 */
#include "subgames/bus/act5/Task5Page.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;

void Task5Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  CurrentCount = 0;
  // Too few parts are only logged; the act opens anyway, although it still needs seven right drops
  // to end.
  if (DragItems.size() < static_cast<size_t>(kPartsToPlace))
    engine::Log::Error("[bus] act 5 has " + std::to_string(DragItems.size()) + " parts for " +
                       std::to_string(kPartsToPlace) + " places to fill");
  for (const auto& place : ResponseItems) {
    if (place) place->HideItem();
  }
  for (const auto& part : DragItems) {
    if (!part) continue;
    part->SetCanvasGroupAlpha(1.0f);
    // Clears the mark a right drop left on the part, alongside the alpha that the same drop set to
    // 0.
    part->IsSucc = false;
  }
  StartRoutine(Intro());
}

engine::Routine Task5Page::Intro() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  Publish(Task5DragBusyEvent::Create(true));
  engine::Routine intro = PlayAndWaitAudioClip(C::Task5JieXiaLai);
  co_await intro;
  Publish(Task5DragBusyEvent::Create(false));
  // Listening begins after the intro, so a result published earlier is not counted.
  Listen<Task5DragResponseEvent>(&Task5Page::OnTask5DragResponseEvent);
}

void Task5Page::OnTask5DragResponseEvent(OrvoFramework::EventHandlerBase& event) {
  if (auto* response = dynamic_cast<Task5DragResponseEvent*>(&event))
    StartRoutine(AudioClipWaitEnd(response->WaitTime, response->IsWin));
}

engine::Routine Task5Page::AudioClipWaitEnd(float waitTime, bool right) {
  // WaitTime is the length of the drop's sound. Drops made close together wait side by side and
  // share CurrentCount.
  co_await engine::Seconds(waitTime);
  if (!right) co_return;
  ++CurrentCount;
  // The count has already been raised, so the sixth right drop compares 6 with 7 and stops, and
  // the seventh goes on. Testing for equality keeps a further right drop from starting the ending
  // again.
  if (CurrentCount != kPartsToPlace) co_return;
  engine::Routine praise = PlaySingleSoundAudioClip(C::Task5ZuZhuangWanCheng);
  co_await praise;
  SetNodeActive("mEnd", true);
  engine::Routine effect = PlayMultipleSoundAudioClip(C::CommonBuLing);
  co_await effect;
  engine::Ref<Task5Page> self(this);
  // The end node stays up for 6 more seconds after the effect step. The page may be gone by then,
  // so the callback tests its Ref before it hides the node and moves on.
  kit::TimeToolkit::SetTimeout(
      kEndSeconds,
      [self] {
        if (!self) return;
        self->SetNodeActive("mEnd", false);
        self->AutoNextTask();
      },
      engine::Ref<engine::Object>(this));
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task5Page, "Task5Page") {
  using P = orvo::bus::Task5Page;
  t.Base<orvo::bus::BusTaskPage>();
  // The places are listed for the reset on opening; a dropped part finds its place through its own
  // contacts and Posobj.
  t.Field("ResponseItems", &P::ResponseItems);
  t.Field("DragItems", &P::DragItems);
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task5Page.template",
      OrvoFramework::UIType::RootUILayer);
}
