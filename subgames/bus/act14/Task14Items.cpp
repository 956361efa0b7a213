/*
 * Holds the two scenes of act 14: one that only narrates and switches lights on a timer, and one
 * where a face is dragged into a row. In the second, the dragged item judges its own drop and
 * publishes a result event. Task14Game2 answers it by publishing busy, playing the feedback, and
 * then either closing the scene or publishing that it is no longer busy.
 */
#include "subgames/bus/act14/Task14Items.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/CabControl.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/Expand.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;

namespace {

// Runs `then` on `owner` once the clip has played for its length (at once when it cannot be found).
engine::Routine SingleThen(TaskNodeBase& owner, const char* clip, std::function<void()> then) {
  // The timer is tied to the owner through this Ref, and `then` hangs on the timer, not on the end
  // of the returned routine.
  engine::Ref<engine::Object> held(&owner);
  return owner.PlaySingleAudioClip(clip, [held, then = std::move(then)](float length) {
    kit::TimeToolkit::SetTimeout(length, then, held);
  });
}

}  // namespace

// ---------------------------------------------------------------- scene 1: nine o'clock

void Task14Game1::StartGame() {
  TaskNodeBase::StartGame();
  // The light belongs to a sibling view, so it is looked up by name at each start. If the view,
  // its control or its light is missing, NumLight stays null and the scene still runs.
  CabControlBase* cab = nullptr;
  if (engine::SceneObject* view = kit::Expand::FindBrother(*this, "DefaultCab"))
    cab = view->GetComponent<CabControlBase>();
  NumLight = engine::Ref<engine::SceneObject>(cab == nullptr ? nullptr : cab->GetTimeLight());
  if (!NumLight) engine::Log::Warning("[bus] act 14 finds no cab clock light beside its clock; none goes out");
  StartRoutine(IEStart());
}

// Both lights go out together about 3 s after the prompt, and the scene closes 2 s later, so
// roughly 5 s pass between the prompt and CloseScene.
engine::Routine Task14Game1::IEStart() {
  engine::Routine nine = FrameThenPrompt(C::Task14JiuDian);
  co_await nine;
  SetShown(ClockLight, true);
  co_await engine::Seconds(kLightSeconds);
  co_await engine::NextFrame();
  SetShown(ClockLight, false);
  SetShown(NumLight, false);
  co_await engine::Seconds(kEndSeconds);
  CloseScene();
}

// ---------------------------------------------------------------- scene 2: the row of faces

void Task14Game2DragItem::Start() {
  BusDragItem::Start();
  errorAnimator = engine::Ref<engine::anim::Animator>(sceneObject()->GetComponent<engine::anim::Animator>());
  // The flag is static and outlives the items, so it must be cleared here. Otherwise Placed()
  // would already be true when the act is opened a second time.
  IsSucc = false;
}

// A drop is right only when the item is marked Correct and also touches a gap. The correct face
// released beside the row therefore counts as a wrong drop. IsSucc is set before the event goes
// out, so listeners already find the row completed.
void Task14Game2DragItem::OnDropped() {
  Task14Game2ResponseItem* gap = LastTouchedOf(Posobjs);
  const bool right = Correct && gap != nullptr;
  engine::Log::Info("[bus] act 14 " + sceneObject()->name() + (right ? " completes the row" : " does not fit"));
  if (right) {
    IsSucc = true;
    for (const auto& shown : gap->SuccObj) SetShown(shown, true);
    BusTaskPage::Publish(Task14Game2DragResultEvent::Create(true));
    return;
  }
  BusTaskPage::Publish(Task14Game2DragResultEvent::Create(false));
  if (auto* animator = errorAnimator.get()) animator->SetTrigger("Play");
}

void Task14Game2::Start() {
  _count = 0;
  listeners_.Add<Task14Game2DragResultEvent>(this, &Task14Game2::OnTask14Game2DragResultEvent);
}

void Task14Game2::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

// The guide and the not-busy event wait for the spoken prompt to end.
engine::Routine Task14Game2::IEStart() {
  engine::Routine look = FrameThenPrompt(C::Task14GuanCha);
  co_await look;
  SetShown(guideDragObj, true);
  BusTaskPage::Publish(Task14Game2BusyEvent::Create(false));
}

void Task14Game2::OnTask14Game2DragResultEvent(OrvoFramework::EventHandlerBase& event) {
  auto* result = dynamic_cast<Task14Game2DragResultEvent*>(&event);
  if (result == nullptr) return;
  BusTaskPage::Publish(Task14Game2BusyEvent::Create(true));
  // _count counts right and wrong results alike: the first one hides the guide, and later ones
  // find it above 0 and skip this.
  if (_count == 0) SetShown(guideDragObj, false);
  ++_count;
  engine::Ref<Task14Game2> self(this);
  if (result->IsCorrect) {
    StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonSucc));
    if (auto* star = SmallBoomStarSkeletonControl.get()) {
      star->sceneObject()->SetActive(true);
      star->SkeletonPlay(0, "animation", false);
    }
    // The callback runs only after the clip's length, when the scene may already be gone, hence
    // the test of `self`. It starts Closing as a new routine because a plain callback cannot await
    // one.
    StartRoutine(SingleThen(*this, C::CommonTaiBangLa, [self] {
      if (self) self->StartRoutine(self->Closing());
    }));
    return;
  }
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonError));
  // The not-busy event follows once this clip's length has passed. The callback captures nothing,
  // as publishing needs no scene.
  StartRoutine(SingleThen(*this, C::CommonZaiXCiangXiangBa,
                          [] { BusTaskPage::Publish(Task14Game2BusyEvent::Create(false)); }));
}

engine::Routine Task14Game2::Closing() {
  engine::Routine cheer = PlayAndWaitAudioClip(C::Task14JieShu);
  co_await cheer;
  CloseScene();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task14Game1, "Task14Game1") {
  t.Base<orvo::bus::TaskNodeBase>();
  // NumLight is not listed, since StartGame finds it at run time.
  t.Field("ClockLight", &orvo::bus::Task14Game1::ClockLight);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task14Game2ResponseItem, "Task14Game2ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("SuccObj", &orvo::bus::Task14Game2ResponseItem::SuccObj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task14Game2DragItem, "Task14Game2DragItem") {
  using T = orvo::bus::Task14Game2DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Correct", &T::Correct);
  // errorAnimator is not listed either: Start takes it from the item's own object.
  t.Field("Posobjs", &T::Posobjs);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task14Game2, "Task14Game2") {
  using T = orvo::bus::Task14Game2;
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("guideDragObj", &T::guideDragObj);
  t.Field("SmallBoomStarSkeletonControl", &T::SmallBoomStarSkeletonControl);
}
