/*
 * Leads the child through dressing the driver, one wardrobe stage at a time. CurrentEquipmentIndex
 * is the shared state: a right answer raises it and SetEquipmentIndex then shows the group of that
 * number behind a closing and opening door. Results arrive as events, and each is handled by a
 * routine that marks dragging as busy, waits for the piece's clip and then frees the same stage,
 * starts the next one or closes the act.
 */
#include "subgames/bus/act6/Task6Page.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"

namespace orvo::bus {

using C = Constants;

void Task6Page::SetOpenDoor(bool open) {
  openDoor_ = open;
  for (size_t i = 0; i < DoorsSprites.size() && i < 2; ++i) {
    // The first picture is the open door and the second the closed one. With open false, the first
    // compares false with true and is hidden, while the second compares false with false and is
    // shown.
    if (auto* door = DoorsSprites[i].get()) door->SetActive(open == (i == 0));
  }
}

// Finds a piece by its object name inside a stage's group. A stage out of range, an empty entry, a
// missing child or a child without the component gives null.
Task6DragItem* Task6Page::Piece(int stage, const char* name) const {
  if (stage < 0 || static_cast<size_t>(stage) >= DragItems.size() || !DragItems[static_cast<size_t>(stage)])
    return nullptr;
  engine::Transform* piece = DragItems[static_cast<size_t>(stage)]->transform().Find(name);
  return piece == nullptr ? nullptr : piece->object().GetComponent<Task6DragItem>();
}

void Task6Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  CurrentEquipmentIndex = 0;
  if (DragItems.size() < static_cast<size_t>(kStages) || DoorsSprites.size() < 2)
    engine::Log::Error("[bus] act 6 has " + std::to_string(DragItems.size()) + " stages and " +
                       std::to_string(DoorsSprites.size()) + " wardrobe pictures");
  StartRoutine(SetEquipmentIndex());
  Listen<Task6DragResponseEvent>(&Task6Page::OnTask6DragResponseEvent);
  for (const auto& place : Task6ResponseItems) {
    if (place) place->RestItem();
  }
  for (int stage = 0; stage < static_cast<int>(DragItems.size()); ++stage) {
    // Only the right pieces need restoring, since a wrong one shows itself again after its clip
    // and does not set IsSucc.
    if (auto* right = Piece(stage, Task6DragItem::kRightName)) {
      right->SetShown(true);
      right->IsSucc = false;
    }
  }
  StartRoutine(Intro());
}

// The old group stays active behind the closed door and is swapped after the wait. The index is
// read at that moment, so callers have to set it before they start this routine.
engine::Routine Task6Page::SetEquipmentIndex() {
  SetOpenDoor(false);
  co_await engine::Seconds(kClosedSeconds);
  SetOpenDoor(true);
  for (size_t i = 0; i < DragItems.size(); ++i) {
    if (auto* group = DragItems[i].get()) group->SetActive(static_cast<int>(i) == CurrentEquipmentIndex);
  }
}

engine::Routine Task6Page::Intro() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  // The busy state covers the spoken intro and starts once StartTask has succeeded, not when the
  // page opens.
  Publish(Task6DragBusyEvent::Create(true));
  engine::Routine intro = PlayAndWaitAudioClip(C::Task6HuanGongZuoFu);
  co_await intro;
  Publish(Task6DragBusyEvent::Create(false));
}

void Task6Page::OnTask6DragResponseEvent(OrvoFramework::EventHandlerBase& event) {
  if (auto* response = dynamic_cast<Task6DragResponseEvent*>(&event))
    StartRoutine(AudioClipWaitEnd(response->WaitTime, response->IsWin));
}

engine::Routine Task6Page::AudioClipWaitEnd(float waitTime, bool right) {
  Publish(Task6DragBusyEvent::Create(true));
  co_await engine::Seconds(waitTime);
  if (!right) {
    Publish(Task6DragBusyEvent::Create(false));
    co_return;
  }
  // The last index is kStages - 1, so a right answer there falls through to the ending and any
  // earlier one moves a stage on.
  if (CurrentEquipmentIndex < kStages - 1) {
    ++CurrentEquipmentIndex;
    StartRoutine(SetEquipmentIndex());
    // Dragging is released as soon as the door change has been started, without waiting for the
    // door to open.
    Publish(Task6DragBusyEvent::Create(false));
    co_return;
  }
  // No not-busy event is sent on this path, so the closing line plays with dragging still marked
  // as busy.
  engine::Routine closing = PlayAndWaitAudioClip(C::Task6QuanBuChuanHao);
  co_await closing;
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task6Page, "Task6Page") {
  using P = orvo::bus::Task6Page;
  t.Base<orvo::bus::BusTaskPage>();
  t.Field("DoorsSprites", &P::DoorsSprites);
  // The position in this list is the stage number, so its order decides the order of dressing.
  t.Field("DragItems", &P::DragItems);
  t.Field("Task6ResponseItems", &P::Task6ResponseItems);
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task6Page.template",
      OrvoFramework::UIType::RootUILayer);
}
