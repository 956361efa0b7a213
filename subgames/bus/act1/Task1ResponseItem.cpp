/*
 * Shows the state of one place on the clock and plays its reaction to an answer. Child objects
 * found by name in Awake are switched on and off to make the open, filled and highlighted looks.
 * The page calls OnDragCorrect or OnDragError and then waits on IsBusy before it frees the pieces.
 */
#include "subgames/bus/act1/Task1ResponseItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {
namespace {

engine::Ref<engine::SceneObject> Child(engine::Transform& parent, const char* name) {
  engine::Transform* child = parent.Find(name);
  // A missing child gives an empty Ref, which Show skips, so a place can do without any of these
  // children.
  return engine::Ref<engine::SceneObject>(child == nullptr ? nullptr : &child->object());
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

}  // namespace

void Task1ResponseItem::Awake() {
  defaultState_ = Child(transform(), "DefaultState");
  icon_ = Child(transform(), "Icon");
  highlightState_ = Child(transform(), "HighlightState");
  starObject_ = Child(transform(), "SmallBoomStarSkeletonControl");
  if (auto* star = starObject_.get())
    star_ = engine::Ref<kit::SkeletonControl>(star->GetComponent<kit::SkeletonControl>());
}

// The star stays hidden until a correct answer shows it.
void Task1ResponseItem::Start() { Show(starObject_, false); }

void Task1ResponseItem::SetDefaultState() {
  Show(defaultState_, true);
  Show(icon_, false);
  Show(highlightState_, false);
}

void Task1ResponseItem::SetEndState() {
  Show(defaultState_, false);
  Show(icon_, true);
  Show(highlightState_, false);
}

void Task1ResponseItem::SetHighlight(bool shown) { Show(highlightState_, shown); }

// Lights the place and clears it again by timer, so callers such as the closing narration need not
// turn it off.
void Task1ResponseItem::SetRemindState() {
  SetHighlight(true);
  engine::Ref<Task1ResponseItem> self(this);
  kit::TimeToolkit::SetTimeout(
      kRemindSeconds,
      [self] {
        if (self) self->SetHighlight(false);
      },
      engine::Ref<engine::Object>(this));
}

// IsBusy is set and cleared within this one call, so the page's wait ends at its first check and
// does not cover the sound or the star.
void Task1ResponseItem::OnDragCorrect() {
  IsBusy = true;
  StartRoutine(OrvoFramework::GameUtility::PlayMultipleSoundAudioClip(Constants::CommonSucc));
  Show(starObject_, true);
  if (auto* star = star_.get()) star->SkeletonPlay(0, "animation", false);
  SetEndState();
  IsBusy = false;
}

// Unlike the correct case, IsBusy stays set after the return and is cleared when the shake
// completes, which keeps the pieces locked meanwhile.
void Task1ResponseItem::OnDragError() {
  IsBusy = true;
  StartRoutine(OrvoFramework::GameUtility::PlayMultipleSoundAudioClip(Constants::CommonError));
  engine::Ref<Task1ResponseItem> self(this);
  // The strength has only an x part of 10, so the place shakes sideways.
  engine::tween::ShakePosition(transform(), kShakeSeconds, engine::Vec3(10, 0, 0), 10, 90.0f, false, true)
      .OnComplete([self] {
        // The place may be destroyed during the shake, so the callback checks it before starting
        // the follow-up clip.
        if (!self) return;
        self->StartRoutine(
            OrvoFramework::GameUtility::PlayMultipleSoundAudioClip(Constants::CommonZaiXCiangXiangBa));
        self->IsBusy = false;
      });
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task1ResponseItem, "Task1ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("ID", &orvo::bus::Task1ResponseItem::ID);
}
