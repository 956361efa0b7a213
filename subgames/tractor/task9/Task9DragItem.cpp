/*
 * Matches dropped arrow pieces with path targets. Trigger callbacks keep a list of the targets a
 * piece is touching; on a drop, OnDropped lets Choose pick one from it, has that target show its
 * arrow, and starts Answer, which plays a sound and publishes the result. The target's Succ flag
 * is the lasting state: once set, Choose passes that target over.
 */
#include "subgames/tractor/task9/Task9DragItem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "framework/kernel/GameMain.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

// ---- Task9ResponseItem ----

void Task9ResponseItem::Start() { Utility::SetActive(Icon, false); }

// Succ is set at once, not after the effect, so a drop during the 0.5 s effect already finds this
// target taken.
void Task9ResponseItem::ShowIcon() {
  Utility::SetActive(Icon, true);
  Succ = true;
  StartRoutine(ShowEffect());
}

engine::Routine Task9ResponseItem::ShowEffect() {
  // Hidden first so that an effect still showing starts over.
  Utility::SetActive(Effect, false);
  Utility::SetActive(Effect, true);
  co_await engine::Seconds(kEffectSeconds);
  Utility::SetActive(Effect, false);
}

// ---- Task9DragItem ----

void Task9DragItem::Touch(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  auto* target = touched == nullptr ? nullptr : touched->GetComponent<Task9ResponseItem>();
  if (target == nullptr) return;
  _isTrigger = true;
  // Keeps one entry per target, in the order of touching, although Stay calls this repeatedly.
  // Choose relies on that order.
  if (std::none_of(TriggrtObjs.begin(), TriggrtObjs.end(), [&](const auto& t) { return t.get() == target; }))
    TriggrtObjs.emplace_back(target);
}

void Task9DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) { Touch(other); }

// Leaving one of two touched targets clears _isTrigger; the next Stay from the other sets it
// again.
void Task9DragItem::OnTriggerStay2D(engine::physics::Collider2D* other) { Touch(other); }

void Task9DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  if (touched == nullptr || touched->GetComponent<Task9ResponseItem>() == nullptr) return;
  _isTrigger = false;
  // Also drops entries whose target no longer exists.
  std::erase_if(TriggrtObjs, [&](const auto& t) { return !t || t->sceneObject() == touched; });
}

// For a Right piece touching a Left target, a placed Right one and a free Right one, the third is
// returned.
Task9ResponseItem* Task9DragItem::Choose() const {
  for (const auto& t : TriggrtObjs) {
    if (auto* target = t.get(); target != nullptr && target->DirectionType == DirectionType && !target->Succ)
      return target;
  }
  return nullptr;
}

void Task9DragItem::OnDropped() {
  if (TriggrtObjs.empty()) return;
  Task9ResponseItem* chosen = Choose();
  // Placed before the answer starts, so a sound that fails to load does not undo the placement.
  if (chosen != nullptr) chosen->ShowIcon();
  StartRoutine(Answer(chosen != nullptr));
}

engine::Routine Task9DragItem::Answer(bool right) {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await TaskPage::LoadClip(right ? Constants::CommonSucc : Constants::Task9WrongDirection, &clip);
  // Nothing is answered for a clip that cannot be loaded (its load logged why).
  if (!clip) co_return;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  // Carries the clip's length along with the result, so a listener can tell how long the answer
  // sounds.
  Utility::Publish(
      Task9ResponseEvent::Create(right, static_cast<float>(engine::audio::AudioClip::LengthOf(clip))));
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task9ResponseItem, "Tractor.Task9ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("Icon", &T::Task9ResponseItem::Icon);
  t.Field("Effect", &T::Task9ResponseItem::Effect);
  t.Field("DirectionType", &T::Task9ResponseItem::DirectionType);
}
// The touched targets are left out: they are gathered at run time.
ENGINE_REGISTER_TYPE(T::Task9DragItem, "Tractor.Task9DragItem") {
  t.Base<T::TractorDragItem>();
  t.Field("DirectionType", &T::Task9DragItem::DirectionType);
}
