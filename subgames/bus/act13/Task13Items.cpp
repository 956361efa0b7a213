/*
 * Runs act 13's two games: colouring two cars and turning a steering wheel to the left. In the
 * first, a colour dropped on a car marks it finished, and the start routine waits for both cars.
 * In the second, the wheel and the scene talk only through events: the wheel publishes the
 * direction of each turn, and the scene answers with busy events that lock or free the wheel.
 */
#include "subgames/bus/act13/Task13Items.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/ClockHandStep.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;

// ---------------------------------------------------------------- game 1: colouring

void Task13Game1ResponseItem::AddColor(int colorId) {
  // Ids count from 1 in this order, so id 3 picks layers[2], the Red3 node.
  const engine::Ref<engine::SceneObject>* layers[] = {&Blue1, &Green2, &Red3, &Yellow4};
  if (colorId >= 1 && colorId <= 4) {
    // Clears the earlier colour first, so a car coloured twice shows only the latest one.
    HideCarColor();
    SetShown(*layers[colorId - 1], true);
  }
  // Set even for an id outside 1 to 4, which leaves the picture as it was but still counts the car
  // as done.
  finished_ = true;
}

void Task13Game1ResponseItem::HideCarColor() {
  for (const auto* layer : {&Blue1, &Green2, &Red3, &Yellow4}) SetShown(*layer, false);
}

Task13Game1ResponseItem* Task13Game1DragItem::CheckEquals() const { return LastTouchedOf(Posobjs); }

void Task13Game1DragItem::OnDropped() {
  Task13Game1ResponseItem* car = CheckEquals();
  // Null means the colour was let go away from the cars: a clip plays and no car changes.
  if (car == nullptr) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonZaiXCiangXiangBa));
    return;
  }
  car->AddColor(ColorID);
  engine::Log::Info("[bus] act 13 " + car->sceneObject()->name() + " coloured " + std::to_string(ColorID));
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonTaiBangLa));
  BusTaskPage::Publish(Task13Game2DragStartEvent::Create());
}

void Task13Game1::Awake() {
  listeners_.Add<Task13Game2DragStartEvent>(this, &Task13Game1::StartDragColorItem);
}

void Task13Game1::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

engine::Routine Task13Game1::IEStart() {
  engine::Routine prompt = FrameThenPrompt(C::Task13Colour);
  co_await prompt;
  // The effects appear before busy is lifted, and stay until a colour has landed on a car.
  for (const auto& effect : colorEffItems) SetShown(effect, true);
  BusTaskPage::Publish(Task13Game1BusyEvent::Create(false));
  // A car missing from the scene cannot be coloured; it does not hold the game up.
  auto coloured = engine::Until([this] { return (!Car1 || Car1->Finished()) && (!Car2 || Car2->Finished()); });
  co_await coloured;
  // Leaves the second car's new colour in view before the game starts to end.
  co_await engine::Seconds(kAfterBothSeconds);
  StartRoutine(SetGameEnd());
}

void Task13Game1::StartDragColorItem(OrvoFramework::EventHandlerBase&) {
  // OnDropped publishes this event after a hit, so the effects go with the first coloured car and
  // not when a finger starts to move.
  for (const auto& effect : colorEffItems) SetShown(effect, false);
}

void Task13Game1::HideDragColor() { SetShown(DragItems, false); }

engine::Routine Task13Game1::SetGameEnd() { return CloseAfter(kEndSeconds); }

// ---------------------------------------------------------------- game 2: steering

void Task12SteeringWheelDrag::Awake() {
  listeners_.Add<Task13Game2BusyEvent>(this, &Task12SteeringWheelDrag::OnBusy);
}

void Task12SteeringWheelDrag::OnBusy(OrvoFramework::EventHandlerBase& event) {
  // The wheel follows the busy state in reverse: busy false frees it, busy true locks it.
  if (auto* busy = dynamic_cast<Task13Game2BusyEvent*>(&event)) CanDrag = !busy->IsBusy;
}

void Task12SteeringWheelDrag::OnDrag(engine::ui::PointerEventData& eventData) {
  if (CanDrag) SetDraggedRotation(eventData);
}

void Task12SteeringWheelDrag::SetDraggedRotation(const engine::ui::PointerEventData& eventData) {
  const engine::Vec2 centre =
      engine::ui::RectTransformUtility::WorldToScreenPoint(eventData.pressEventCamera.get(), transform().position());
  const engine::Vec2 before = centre - eventData.position;
  // The turn that carries the direction from the finger to the centre over this step's movement.
  const auto from = ClockHandStep::PointingAt(before);
  // Example: centre (100, 100), finger at (100, 50), delta (10, 0). The direction to the centre
  // goes from (0, 50) to (-10, 50), a turn of about 11 degrees anticlockwise.
  const auto to = ClockHandStep::PointingAt(before - eventData.delta);
  // No usable direction, no turn: the wheel just keeps its rotation for this step.
  if (!from || !to) return;
  // Undoing from and then applying to gives the turn between them, which is added to the present
  // rotation, so the steps build up over the drag.
  transform().SetRotation(transform().rotation() * (*to * glm::inverse(*from)));
}

void Task12SteeringWheelDrag::OnEndDrag(engine::ui::PointerEventData& eventData) {
  // A drag that ends while the wheel is locked gives no result.
  if (!CanDrag) return;
  // Only where the finger let go counts: to the left of where it went down is the turn to the left.
  const bool left = eventData.position.x - eventData.pressPosition.x < 0.0f;
  BusTaskPage::Publish(Task13Game2DragResultEvent::Create(left));
  // The wheel swings back to zero after either result, so the next try starts from the same
  // position.
  engine::tween::Rotate(transform(), {0.0f, 0.0f, 0.0f}, kBackSeconds);
}

void Task13Game2::Awake() {
  listeners_.Add<Task13Game2DragResultEvent>(this, &Task13Game2::OnTask13Game2DragResultEvent);
}

void Task13Game2::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

engine::Routine Task13Game2::IEStart() {
  engine::Routine prompt = FrameThenPrompt(C::Task13Steer);
  co_await prompt;
  // Sent after the prompt, so the wheel is freed only once the task has been explained.
  BusTaskPage::Publish(Task13Game2BusyEvent::Create(false));
}

void Task13Game2::OnTask13Game2DragResultEvent(OrvoFramework::EventHandlerBase& event) {
  auto* result = dynamic_cast<Task13Game2DragResultEvent*>(&event);
  if (result == nullptr) return;
  // Locks the wheel before any answer plays. After a right turn the scene leaves it locked; after
  // a wrong one the timer below frees it.
  BusTaskPage::Publish(Task13Game2BusyEvent::Create(true));
  engine::Log::Info(std::string("[bus] act 13 steering ") + (result->IsCorrect ? "right" : "wrong"));
  if (result->IsCorrect) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonTaiBangLa));
    StartRoutine(SetGameEnd());
    return;
  }
  engine::Ref<engine::Object> owner(this);
  // The callback receives the clip's length and waits that long before lifting busy, so the next
  // try begins when the clip is over. The scene is handed to the timer as its owner.
  StartRoutine(PlaySingleAudioClip(C::CommonZaiXCiangXiangBa, [owner](float length) {
    kit::TimeToolkit::SetTimeout(
        length, [] { BusTaskPage::Publish(Task13Game2BusyEvent::Create(false)); }, owner);
  }));
}

engine::Routine Task13Game2::SetGameEnd() { return CloseAfter(kEndSeconds); }

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task13Game1ResponseItem, "Task13Game1ResponseItem") {
  using T = orvo::bus::Task13Game1ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("Blue1", &T::Blue1);
  t.Field("Green2", &T::Green2);
  t.Field("Red3", &T::Red3);
  t.Field("Yellow4", &T::Yellow4);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task13Game1DragItem, "Task13Game1DragItem") {
  using T = orvo::bus::Task13Game1DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("ColorID", &T::ColorID);
  t.Field("Posobjs", &T::Posobjs);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task13Game1, "Task13Game1") {
  using T = orvo::bus::Task13Game1;
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("DragItems", &T::DragItems);
  t.Field("Car1", &T::Car1);
  t.Field("Car2", &T::Car2);
  t.Field("colorEffItems", &T::colorEffItems);
}
// Neither the wheel nor its scene has fields to fill in, as they find each other through events.
ENGINE_REGISTER_TYPE(orvo::bus::Task12SteeringWheelDrag, "Task12SteeringWheelDrag") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::bus::Task13Game2, "Task13Game2") { t.Base<orvo::bus::TaskNodeBase>(); }
