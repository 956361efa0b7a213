/*
 * Switches objects on and off, publishes pooled events and flashes a control to draw attention to
 * it. BtnShining wraps Pulse: it shows the object, loops a sound while the pulses run, then hides
 * the object again. Pulse runs two tweens of equal length and waits for the fade to report its
 * end. The object can be destroyed during a wait, so both routines test the reference again before
 * touching it.
 */
#include "subgames/tractor/shell/TractorUtility.h"

#include <functional>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ReferencePool.h"
#include "subgames/tractor/shell/GameConstants.h"

namespace orvo::tractor {

void Utility::SetSceneObjectGroupActive(const std::vector<engine::SceneObject*>& objects, bool active) {
  for (auto* object : objects) {
    if (object != nullptr) object->SetActive(active);
  }
}

void Utility::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (auto* o = object.get()) o->SetActive(active);
}

void Utility::Publish(OrvoFramework::EventHandlerBase* e) {
  auto* events = OrvoFramework::GameMain::Event();
  if (events != nullptr) {
    events->Publish(e);
  } else {
    // With no event component to take the event over, it is returned to the pool here.
    OrvoFramework::ReferencePool::Release(e);
  }
}

engine::Routine Utility::Pulse(engine::Ref<engine::SceneObject> obj) {
  if (!obj) co_return;
  auto* image = obj->GetComponent<engine::ui::Image>();
  if (image == nullptr) {
    // 0.5 s times 6 loops gives the same 3 s that the animated path takes.
    co_await engine::Seconds(kPulseSeconds * kPulseLoops);
    co_return;
  }
  auto done = std::make_shared<bool>(false);
  image->color = engine::Color(1, 1, 1, 1);
  // Two yoyo legs make one pulse, so 6 loops give three; an even count ends back at the starting
  // scale.
  engine::tween::Scale(obj->transform(), 0.6f, kPulseSeconds).SetLoops(kPulseLoops, engine::tween::LoopType::Yoyo);
  engine::tween::FadeTo(*image, 0.5f, kPulseSeconds)
      .SetLoops(kPulseLoops, engine::tween::LoopType::Yoyo)
      .OnComplete([done] { *done = true; });
  // If the object is destroyed the completion may not come, so its loss ends the wait too.
  std::function<bool()> finished = [done, obj] { return *done || !obj; };
  co_await engine::Until(finished);
  if (!obj) co_return;
  if (auto* shown = obj->GetComponent<engine::ui::Image>()) shown->color = engine::Color(1, 1, 1, 0);
  obj->transform().SetLocalScale(engine::Vec3(1, 1, 1));
}

engine::Routine Utility::BtnShining(engine::Ref<engine::SceneObject> obj) {
  if (!obj) co_return;
  obj->SetActive(true);
  OrvoFramework::GameUtility::AudioClipPtr clip;
  // Named, not temporaries of the awaited expression: those do not outlive a suspension safely here.
  std::function<void(OrvoFramework::GameUtility::AudioClipPtr)> take = [&clip](OrvoFramework::GameUtility::AudioClipPtr c) {
    clip = std::move(c);
  };
  engine::Routine load = OrvoFramework::GameUtility::GetAudioClipByResources(Constants::CommonShanDong3Ci, take);
  co_await load;
  if (!obj) co_return;
  auto* audio = OrvoFramework::GameMain::Audio();
  if (clip && audio != nullptr) audio->PlayMultipleSound(clip, true, 1.0f);
  co_await Pulse(obj);
  // Stopped before obj is tested, as the looped sound would otherwise play on after the object is
  // gone.
  if (clip && (audio = OrvoFramework::GameMain::Audio()) != nullptr) audio->StopMultipleSound(clip);
  if (!obj) co_return;
  obj->SetActive(false);
}

}  // namespace orvo::tractor
