/*
 * Drives the cleaning chapter from the brush's ended overlaps to the completion event.
 * Chapter6DragItem turns such an overlap into Succ on one spot; the spot counts its wipes and on
 * the last one shows its effect and plays its voice. When that routine ends, the spot asks
 * Chapter6LevelPlay whether all spots are done, and the play then runs the ending once. Each spot
 * therefore needs its play reference, or its cleaning is never reported.
 */
#include "subgames/train/chapter6/Chapter6.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter6LevelPlay* Chapter6MainUI::Play() const { return MainPlayAs<Chapter6LevelPlay>(); }

void Chapter6MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter6MainUI::StartGame() { return NarrateThenUnmask({TdConstants::Chapter6KCB}); }

// ---- a spot ----

void Chapter6ResponseItem::Awake() {
  if (auto* group = sceneObject()->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 1.0f;
}

std::string Chapter6ResponseItem::CornerClip(int index) {
  switch (index) {
    case 0: return TdConstants::Chapter6Corner0;
    case 1: return TdConstants::Chapter6Corner1;
    case 2: return TdConstants::Chapter6Corner2;
    case 3: return TdConstants::Chapter6Corner3;
    default: return {};
  }
}

// Wipes one and two only count; the third sets isComplete, and later calls return at once, so
// effect and voice start a single time. The spot is merely made transparent here: its object is
// switched off at the end of PlayAudio, the routine it runs itself.
void Chapter6ResponseItem::Succ() {
  if (completeCounts >= kWipes) return;
  if (++completeCounts < kWipes) return;
  isComplete = true;
  if (auto* group = sceneObject()->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0.0f;
  const std::string clip = CornerClip(index);
  if (clip.empty()) OrvoFramework::Log::Error("chapter 6: spot " + std::to_string(index) + " names no corner");
  if (auto* p = play.get()) p->SetEffNodesActive(index);
  StartRoutine(PlayAudio(clip));
}

engine::Routine Chapter6ResponseItem::PlayAudio(std::string audioName) {
  // A spot without a corner has no voice to wait for; the chapter goes on at once.
  if (!audioName.empty()) {
    engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(audioName));
    co_await voice;
  }
  if (auto* p = play.get()) {
    p->SetEffNodesActive(-1);
    p->CheckCompleteAll();
  }
  sceneObject()->SetActive(false);
}

// ---- the play ----

void Chapter6LevelPlay::GameStart() {
  Show(succImg, false);
  Show(shuaziGo, true);
  Show(endEffNode, false);
  SetEffNodesActive(-1);
}

void Chapter6LevelPlay::SetEffNodesActive(int index) {
  // The position is compared as an int so that -1 matches no effect.
  for (size_t i = 0; i < effNodes.size(); ++i) Show(effNodes[i], static_cast<int>(i) == index);
}

void Chapter6LevelPlay::SetEndEffNodeActive(bool active) { Show(endEffNode, active); }

void Chapter6LevelPlay::CheckCompleteAll() {
  // isComplete is set at the third wipe, before the voice. When the last two spots are cleaned
  // close together, both voices can end with every spot clean, and ending_ keeps the second from
  // starting the ending again. An empty reference in items counts as not clean.
  const bool clean = std::all_of(items.begin(), items.end(), [](const auto& spot) { return spot && spot->isComplete; });
  if (!clean || ending_) return;
  ending_ = true;
  StartRoutine(PlayAudio());
}

// Once the sound routine returns, the fixed waits add up to 0.2 + 1.0 + 2.0 + 0.5 = 3.7 seconds
// before the event. A missing animator is logged, but the chapter still completes.
engine::Routine Chapter6LevelPlay::PlayAudio() {
  Show(shuaziGo, false);
  engine::Routine sound = GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter6AllClean);
  co_await sound;
  co_await engine::Seconds(kEffectsAfter);
  SetEndEffNodeActive(true);
  Show(succImg, true);
  co_await engine::Seconds(kTrainOutAfter);
  if (auto* a = trainMoveAnim.get()) {
    a->Play("Chapter6_che_out");
  } else {
    OrvoFramework::Log::Error("chapter 6: no train animator");
  }
  co_await engine::Seconds(kHideAfter);
  Show(succImg, false);
  SetEndEffNodeActive(false);
  co_await engine::Seconds(kEventAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter6CompleteEvent::Create(true));
}

// ---- the brush ----

void Chapter6DragItem::Untouch(engine::physics::Collider2D* other) {
  Chapter6ResponseItem* left = other != nullptr ? other->sceneObject()->GetComponent<Chapter6ResponseItem>() : nullptr;
  // Leaving a collider that is not a spot is ignored altogether, while a null collider goes on to
  // the wipe below.
  if (other != nullptr && left == nullptr) return;
  // An ended overlap is a wipe of the first dirty spot of the brush's own still listed.
  if (Chapter6ResponseItem* wiped = CheckEquals()) wiped->Succ();
  // The base class handles the leave last, because CheckEquals above must still be able to find
  // the spot just left.
  TdListDragItem::Untouch(other);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter6MainUI, "Chapter6MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter6Template, OrvoFramework::UIType::RootUILayer);
}
// completeCounts and isComplete are play state and stay unregistered.
ENGINE_REGISTER_TYPE(T::Chapter6ResponseItem, "Chapter6ResponseItem") {
  using R = T::Chapter6ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("play", &R::play);
  t.Field("index", &R::index);
}
ENGINE_REGISTER_TYPE(T::Chapter6LevelPlay, "Chapter6LevelPlay") {
  using L = T::Chapter6LevelPlay;
  t.Base<engine::Behaviour>();
  t.Field("items", &L::items);
  t.Field("effNodes", &L::effNodes);
  t.Field("endEffNode", &L::endEffNode);
  t.Field("succImg", &L::succImg);
  t.Field("shuaziGo", &L::shuaziGo);
  t.Field("trainMoveAnim", &L::trainMoveAnim);
}
ENGINE_REGISTER_TYPE(T::Chapter6DragItem, "Chapter6DragItem") {
  t.Base<T::TdDragItemBase>();
  t.Field("Posobj", &T::Chapter6DragItem::Posobj);
}
