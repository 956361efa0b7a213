/*
 * Lets the child lead a sheep and a rabbit off the line by dragging each through two zones in
 * order. The page plays the task voice and then lifts its mask, the play owns the zones, bubbles,
 * idle timer and rescue count, and each animal judges its own route. A drag start stops the idle
 * timer and resets the route, contacts move the route forward, and the drop reads the result, so
 * these steps depend on running in that order. The second rescue stops the timer and starts the
 * wait that publishes the completion event.
 */
#include "subgames/train/chapter14/Chapter14.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter14LevelPlay* Chapter14MainUI::Play() const { return MainPlayAs<Chapter14LevelPlay>(); }

void Chapter14MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

// The callback fills length while the sound task is awaited; if it does not run, length stays 0
// and the last wait is empty. The mask lifts 3 s plus the clip length after that await ends.
engine::Routine Chapter14MainUI::StartGame() {
  double length = 0.0;
  engine::Routine task = PlaySingleThen(TdConstants::Chapter14Task, [&length](double l) { length = l; });
  co_await task;
  co_await engine::Seconds(Chapter14LevelPlay::kBeforeBubbles);
  auto* play = Play();
  if (play != nullptr) play->PlayBubbleAnim();
  co_await engine::Seconds(length);
  SetMaskActive(false);
  // The play is looked up again because it may have gone during the wait. Idle time counts only
  // from here, once the child can act.
  if ((play = Play()) != nullptr) play->ReStartTimer();
}

void Chapter14MainUI::OnChapterClosed() { kit::TimeToolkit::ClearAllTimer(); }

// ---- the play ----

EColliderType Chapter14LevelPlay::FirstZone(EAnimalType animal) {
  // The two routes mirror each other: the sheep goes Right then Left, the rabbit Left then Right.
  // This must stay the opposite of TargetZone, or one contact could satisfy both steps.
  return animal == EAnimalType::Sheep ? EColliderType::Right : EColliderType::Left;
}

EColliderType Chapter14LevelPlay::TargetZone(EAnimalType animal) {
  return animal == EAnimalType::Sheep ? EColliderType::Left : EColliderType::Right;
}

// Resets the run state and wires the buttons. It is meant to run once per play, since each call
// adds listeners again and a doubled light listener would switch the light on and straight off.
void Chapter14LevelPlay::GameStart() {
  isLightOpened = false;
  isPlaySound = false;
  CompleteCount = 0;
  Show(lightEff, false);
  engine::Ref<Chapter14LevelPlay> self(this);
  if (auto* light = lightBtn.get()) {
    light->onClick.AddListener([self] {
      if (auto* play = self.get()) play->OnClickLightBtn();
    });
  }
  if (auto* horn = voiceBtn.get()) {
    horn->onClick.AddListener([self] {
      if (auto* play = self.get()) play->OnClickVoiceBtn();
    });
  }
  Show(errorImg, false);
  SetAnimalColliderShow(true, true);
  SetBubbleActive(EAnimalType::Sheep, true);
  SetBubbleActive(EAnimalType::Rabbit, true);
}

void Chapter14LevelPlay::SetTrigger(EColliderType type, bool isOpen) {
  if (auto* zone = GetColliderPos(type)) zone->sceneObject()->SetActive(isOpen);
}

// Returns the first zone of that type, including one that is switched off, which is how SetTrigger
// can find the hidden error zone again. Without a match it returns nullptr, and callers must allow
// for that.
Chapter14ColliderItem* Chapter14LevelPlay::GetColliderPos(EColliderType type) const {
  for (const auto& zone : colliderItem) {
    if (zone && zone->type == type) return zone.get();
  }
  return nullptr;
}

// With isAll both colliders take the value of active. Without it they take opposite values: (true,
// false) leaves only the sheep's on, (false, false) only the rabbit's.
void Chapter14LevelPlay::SetAnimalColliderShow(bool active, bool isAll) {
  if (auto* sheep = sheepCollider.get()) sheep->SetEnabled(active);
  if (auto* rabbit = rabbititCollider.get()) rabbit->SetEnabled(isAll ? active : !active);
}

void Chapter14LevelPlay::SetBubbleActive(EAnimalType animal, bool active) {
  const auto& bubble = animal == EAnimalType::Sheep ? sheepBubbleAnim : rabbitBubbleAnim;
  if (auto* b = bubble.get()) b->sceneObject()->SetActive(active);
}

void Chapter14LevelPlay::PlayBubbleAnim() {
  for (const auto* bubble : {&sheepBubbleAnim, &rabbitBubbleAnim}) {
    auto* b = bubble->get();
    // A bubble hidden by itself or by a parent is skipped, so the idle reminder does not animate
    // the bubble of an animal being dragged.
    if (b == nullptr || !b->sceneObject()->activeInHierarchy()) continue;
    b->Rebind();
    b->Play(kBubbleAnim);
  }
}

// Counts calls, not different animals, so it must be called once per rescue. The first call brings
// the count to 1 and returns; the second brings it to 2 and ends the chapter.
void Chapter14LevelPlay::SetComplete(EAnimalType animal) {
  Show(animal == EAnimalType::Rabbit ? correctRabbit : correctSheep, true);
  ++CompleteCount;
  if (CompleteCount != 2) return;
  // The drop that led here has just restarted the idle timer; without this the task voice could be
  // set off after the last rescue.
  ClearTimer();
  StartRoutine(WaitEnd());
}

void Chapter14LevelPlay::SetItemState(bool isShowCommonState) {
  for (const auto& animal : animals) {
    if (auto* a = animal.get()) a->SwitchState(isShowCommonState);
  }
}

// Clears before setting, so calls in a row leave one pending timer. When it fires, IntroducePlay
// plays the voice and bubbles and then calls this again, which makes the reminder repeat until
// something clears it.
void Chapter14LevelPlay::ReStartTimer() {
  ClearTimer();
  engine::Ref<Chapter14LevelPlay> self(this);
  kit::TimeToolkit::SetTimeout(
      kIdleSeconds,
      [self] {
        if (auto* play = self.get()) play->StartRoutine(play->IntroducePlay());
      },
      engine::Ref<engine::Object>(this));
}

void Chapter14LevelPlay::ClearTimer() { kit::TimeToolkit::ClearAllTimer(); }

void Chapter14LevelPlay::OnClickLightBtn() {
  isLightOpened = !isLightOpened;
  Show(lightEff, isLightOpened);
}

void Chapter14LevelPlay::OnClickVoiceBtn() {
  if (isPlaySound) return;
  StartRoutine(PlayVoice());
}

engine::Routine Chapter14LevelPlay::IntroducePlay() {
  engine::Routine task = GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter14Task);
  co_await task;
  co_await engine::Seconds(kBeforeBubbles);
  PlayBubbleAnim();
  ReStartTimer();
}

engine::Routine Chapter14LevelPlay::SetErrorEff() {
  Show(errorImg, true);
  engine::Routine forbidden = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter14Forbidden);
  co_await forbidden;
  Show(errorImg, false);
  engine::Routine danger = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter14Danger);
  co_await danger;
}

engine::Routine Chapter14LevelPlay::WaitEnd() {
  co_await engine::Seconds(kEndAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter14CompleteEvent::Create(true));
}

engine::Routine Chapter14LevelPlay::PlaySheepVoice() {
  engine::Routine bleat = GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter14Sheep);
  co_await bleat;
}

// isPlaySound stays true until the common look is back, so further taps are ignored and two runs
// cannot switch the look against each other. For a 2 s horn the other look starts 0.1 s after the
// sound task and lasts 2 s.
engine::Routine Chapter14LevelPlay::PlayVoice() {
  isPlaySound = true;
  double horn = 0.0;
  engine::Routine sound = PlaySingleThen(TdConstants::Chapter7Horn, [&horn](double length) { horn = length; });
  co_await sound;
  co_await engine::Seconds(kHornLookAfter);
  SetItemState(false);
  co_await engine::Seconds(horn);
  SetItemState(true);
  isPlaySound = false;
}

// ---- an animal ----

void Chapter14DragItem::Start() {
  TdDragItemBase::Start();
  canvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

// Starts the route afresh: the first zone is expected and the result of an earlier drag is
// dropped. The error zone is off at this stage, so the way to the first zone cannot count as a
// mistake.
void Chapter14DragItem::OnDragBegan() {
  dragging_ = true;
  auto* p = play.get();
  if (p == nullptr) return;
  p->ClearTimer();
  p->SetTrigger(EColliderType::Error, false);
  _curCorrectCollider = Chapter14LevelPlay::FirstZone(type);
  Posobj = engine::Ref<Chapter14ColliderItem>(p->GetColliderPos(_curCorrectCollider));
  TriggrtObj = {};
  // Only the dragged animal's collider meets the zones.
  p->SetAnimalColliderShow(type == EAnimalType::Sheep, false);
  p->SetBubbleActive(type, false);
  if (type == EAnimalType::Sheep) p->StartRoutine(p->PlaySheepVoice());
  triggerCount = 0;
  isPassError = false;
}

// Moves triggerCount from 0 (nothing reached) to 1 (first zone) to 2 (target). For the sheep,
// touching Left first is ignored because Right is expected; Right then makes Left the expected
// zone. An error contact after the first zone sets isPassError, which blocks further contacts
// until the next drag.
void Chapter14DragItem::Touch(engine::physics::Collider2D* other) {
  if (!dragging_ || isPassError || other == nullptr) return;
  auto* zone = other->sceneObject()->GetComponent<Chapter14ColliderItem>();
  auto* p = play.get();
  if (zone == nullptr || p == nullptr) return;
  if (zone->type == EColliderType::Error) {
    if (triggerCount > 0) isPassError = true;
    return;
  }
  if (zone->type != _curCorrectCollider) return;
  if (triggerCount == 0) {
    triggerCount = 1;
    _curCorrectCollider = Chapter14LevelPlay::TargetZone(type);
    Posobj = engine::Ref<Chapter14ColliderItem>(p->GetColliderPos(_curCorrectCollider));
    // Only the stretch between the first zone and the target is guarded, so the error zone comes
    // on here.
    p->SetTrigger(EColliderType::Error, true);
    return;
  }
  triggerCount = 2;
  TriggrtObj = engine::Ref<Chapter14ColliderItem>(zone);
  // Once the target is reached, wandering anywhere keeps the rescue.
  p->SetTrigger(EColliderType::Error, false);
}

// Posobj holds the zone expected next, while TriggrtObj is filled only when the target is reached.
// A drop after the first zone alone therefore gives nullptr.
Chapter14ColliderItem* Chapter14DragItem::CheckEquals() const {
  Chapter14ColliderItem* reached = TriggrtObj.get();
  return reached != nullptr && reached == Posobj.get() ? reached : nullptr;
}

void Chapter14DragItem::OnDropped() {
  // Cleared first, so contacts raised by switching the colliders back on below are ignored by
  // Touch.
  dragging_ = false;
  auto* p = play.get();
  if (p == nullptr) return;
  p->ReStartTimer();
  Chapter14ColliderItem* found = CheckEquals();
  p->SetTrigger(EColliderType::Error, false);
  triggerCount = 0;
  p->SetAnimalColliderShow(true, true);
  p->SetBubbleActive(type, true);
  if (found == nullptr || isPassError) {
    p->StartRoutine(p->SetErrorEff());
    return;
  }
  IsSucc = true;
  StartRoutine(PlayCompleteEffect());
}

// Only the alpha goes to 0 at first, because the object must stay active for this routine to play
// the sound. The rescue is counted before the sound, so after the second one the 3 s end wait runs
// alongside it.
engine::Routine Chapter14DragItem::PlayCompleteEffect() {
  if (auto* group = canvasGroup.get()) group->alpha = 0.0f;
  if (auto* p = play.get()) p->SetComplete(type);
  engine::Routine success = GameUtility::PlayAndWaitAudioClip(TdConstants::SuccSound);
  co_await success;
  // Last: hiding the animal ends this routine.
  sceneObject()->SetActive(false);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter14MainUI, "Chapter14MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter14Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter14ColliderItem, "Chapter14ColliderItem") {
  t.Base<engine::Behaviour>();
  t.Field("type", &T::Chapter14ColliderItem::type);
  // A template's component entry spends "type" on the component's own type, so content names it so.
  t.Field("zoneType", &T::Chapter14ColliderItem::type);
}
ENGINE_REGISTER_TYPE(T::Chapter14ResponseItem, "Chapter14ResponseItem") { T::TwoLooksFields(t); }
ENGINE_REGISTER_TYPE(T::Chapter14LevelPlay, "Chapter14LevelPlay") {
  using L = T::Chapter14LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("voiceBtn", &L::voiceBtn);
  t.Field("lightBtn", &L::lightBtn);
  t.Field("lightEff", &L::lightEff);
  t.Field("animals", &L::animals);
  t.Field("colliderItem", &L::colliderItem);
  t.Field("errorImg", &L::errorImg);
  t.Field("correctRabbit", &L::correctRabbit);
  t.Field("correctSheep", &L::correctSheep);
  t.Field("sheepCollider", &L::sheepCollider);
  t.Field("rabbititCollider", &L::rabbititCollider);
  t.Field("sheepBubbleAnim", &L::sheepBubbleAnim);
  t.Field("rabbitBubbleAnim", &L::rabbitBubbleAnim);
}
ENGINE_REGISTER_TYPE(T::Chapter14DragItem, "Chapter14DragItem") {
  using D = T::Chapter14DragItem;
  t.Base<T::TdDragItemBase>();
  t.Field("type", &D::type);
  // A second content name for the same field, needed for the same reason as zoneType above.
  t.Field("animalType", &D::type);
  t.Field("play", &D::play);
}
