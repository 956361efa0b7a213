/*
 * Holds the rules of chapter 1: which slot a dropped part fills, when a part type is full and when
 * the level changes. A hit runs from OnDropped through Succ and SetPartsCount to a delayed
 * CheckComplete, which either lowers the mask or starts the star and moves to the next type. The
 * level's type counter is the shared state: Accepts, CheckComplete and the page's hint all read
 * it. The mask raised by a hit must be lowered on both branches of CheckComplete, or it would stay
 * up.
 */
#include "subgames/train/chapter1/Chapter1Play.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdLevels.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- a slot ----

void Chapter1ResponseItem::Succ() {
  if (auto* p = part.get()) p->sceneObject()->SetActive(true);
  // SwitchPart skips completed slots when it shows a type, so this flag keeps a filled slot hidden
  // for good.
  isComplete = true;
  sceneObject()->SetActive(false);
}

// ---- a level ----

void Chapter1LevelPlay::SetDesignImgActive(int view) {
  Show(DesignUpImg, view == 0);
  Show(DesignLeftImg, view == 1);
  Show(DesignRightImg, view == 2);
}

// Empty references in the list are not counted, so an unset entry cannot hold a type open.
int Chapter1LevelPlay::EmptySlots(int t) const {
  return static_cast<int>(std::count_if(targetsObj.begin(), targetsObj.end(), [t](const auto& slot) {
    return slot && slot->Type == t && !slot->isComplete;
  }));
}

void Chapter1LevelPlay::SetPartsCount() {
  for (size_t k = 0; k < partsNum.size(); ++k) {
    if (auto* text = partsNum[k].get()) text->text = std::to_string(EmptySlots(static_cast<int>(k) + 1));
  }
}

// Runs after a hit, with the mask still up. If slots of this type remain, the mask falls at once;
// otherwise PlayCompleteStarEffect lowers it when the star ends.
void Chapter1LevelPlay::CheckComplete() {
  auto* p = play.get();
  if (EmptySlots(type) > 0) {
    if (p != nullptr) p->SetMask(false);
    return;
  }
  if (p != nullptr) p->StartRoutine(p->PlayCompleteStarEffect());
  SwitchPart();
}

void Chapter1LevelPlay::SwitchPart() {
  ++type;
  for (const auto& slot : targetsObj) {
    if (auto* s = slot.get()) s->sceneObject()->SetActive(s->Type == type && !s->isComplete);
  }
  // Types count from 1, so with three parts the level is done when type reaches 4. The wait before
  // the next level equals the star's 2 s, so both end at about the same time.
  if (static_cast<int>(parts.size()) < type) {
    if (auto* p = play.get()) p->StartRoutine(NextLevel());
  }
}

engine::Routine Chapter1LevelPlay::NextLevel() {
  // The reference is copied into the routine before the wait, so nothing of this level is read
  // once the wait is over.
  engine::Ref<Chapter1Play> owner = play;
  co_await engine::Seconds(kNextLevelSeconds);
  if (auto* p = owner.get()) p->NextLevel();
}

// The end effect stays on for the whole whistle and 1 s more. NextLevel then adds its own 2 s, so
// the play moves on about 3 s after the whistle ends.
engine::Routine Chapter1LevelPlay::SetGameOver() {
  engine::Ref<Chapter1Play> owner = play;
  engine::Routine whistle = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter1TrainVoice);
  if (auto* p = owner.get()) p->SetEndEffActive(true);
  co_await whistle;
  co_await engine::Seconds(kAfterWhistleSeconds);
  if (auto* p = owner.get()) {
    p->SetEndEffActive(false);
    p->StartRoutine(NextLevel());
  }
}

// ---- the play ----

Chapter1LevelPlay* Chapter1Play::CurrentLevel() const {
  if (levels.empty()) return nullptr;
  // The index is clamped into the list: with three levels, -1 gives the first and 5 gives the
  // last. The result can still be null if that entry is unset, so callers check it.
  const size_t index = std::min(static_cast<size_t>(std::max(levelIndex, 0)), levels.size() - 1);
  return levels[index].get();
}

void Chapter1Play::StartLevel() {
  ShowOnlyLevel(levels, levelIndex);
  // No clamping here, unlike CurrentLevel: an index past the end is logged and nothing starts,
  // instead of the last level being replayed.
  Chapter1LevelPlay* level = levelIndex < static_cast<int>(levels.size()) ? levels[levelIndex].get() : nullptr;
  if (level == nullptr) {
    OrvoFramework::Log::Error("chapter 1: no level " + std::to_string(levelIndex));
    return;
  }
  level->SetDesignImgActive(0);
  level->SetPartsCount();
  // The last entry is the closing scene: with three levels, index 2 stops the hint timer and goes
  // straight to SetGameOver.
  if (levelIndex + 1 == static_cast<int>(levels.size())) {
    if (auto* page = mainUI.get()) page->ClearTimer();
    StartRoutine(level->SetGameOver());
  }
}

void Chapter1Play::NextLevel() {
  if (NextLevelOrComplete<Chapter1CompleteEvent>(levelIndex, levels.size(), completed_)) StartLevel();
}

void Chapter1Play::SetDesignImgActive(int view) {
  if (auto* level = CurrentLevel()) level->SetDesignImgActive(view);
}

// The mask falls after the star is hidden, not when it appears, so it covers the whole effect.
engine::Routine Chapter1Play::PlayCompleteStarEffect() {
  Show(effectNode, true);
  co_await engine::Seconds(kStarSeconds);
  Show(effectNode, false);
  SetMask(false);
}

void Chapter1Play::SetEndEffActive(bool active) { Show(endEffNode, active); }

void Chapter1Play::SetMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMaskActive(active);
}

// ---- a palette part ----

bool ChapterPartDragItem::Accepts(const Chapter1ResponseItem& slot) const {
  const auto* level = levelCtrl.get();
  // The level's type is read at the time of the check, so the same palette part stops matching as
  // soon as SwitchPart moves on.
  return level != nullptr && slot.Type == level->type && !slot.isComplete;
}

void ChapterPartDragItem::OnDragBegan() {
  if (auto* page = mainUI.get()) page->RefreshTimer();
}

void ChapterPartDragItem::OnDropped() {
  Chapter1ResponseItem* slot = CheckEquals();
  engine::Ref<ChapterPartDragItem> self(this);
  if (slot == nullptr) {
    StartRoutine(PlaySingleThen(TdConstants::ErrorSound, [self](double length) {
      // The follow-up clip is timed from the error sound's own length: a 1 s sound gives a delay
      // of 0.8 s. The mask is not raised on a miss.
      kit::TimeToolkit::SetTimeout(
          static_cast<float>(kRetryAfter * length),
          [self] {
            if (auto* item = self.get()) item->StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::ZaiXX));
          },
          engine::Ref<engine::Object>(self.get()));
    }));
    return;
  }
  // The slot must be completed before the counters are refreshed, since EmptySlots would otherwise
  // still count it.
  slot->Succ();
  engine::Ref<Chapter1LevelPlay> level = levelCtrl;
  if (auto* l = level.get()) l->SetPartsCount();
  if (auto* page = mainUI.get()) page->SetMaskActive(true);
  StartRoutine(PlaySingleThen(TdConstants::SuccSound, [self, level](double length) {
    // Praise and the completeness check come halfway through the success sound, so a 1.2 s sound
    // gives 0.6 s. Until then the mask raised above stays up.
    kit::TimeToolkit::SetTimeout(
        static_cast<float>(kGreatAfter * length),
        [self, level] {
          if (auto* item = self.get()) item->StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::Great));
          if (auto* l = level.get()) l->CheckComplete();
        },
        engine::Ref<engine::Object>(self.get()));
  }));
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter1ResponseItem, "Chapter1ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("Type", &T::Chapter1ResponseItem::Type);
  t.Field("part", &T::Chapter1ResponseItem::part);
}
// The type counter is not registered here; it starts at 1 from its initializer, so a level begins
// with the first part type.
ENGINE_REGISTER_TYPE(T::Chapter1LevelPlay, "Chapter1LevelPlay") {
  using L = T::Chapter1LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("targetsObj", &L::targetsObj);
  t.Field("parts", &L::parts);
  t.Field("partsNum", &L::partsNum);
  t.Field("play", &L::play);
  t.Field("DesignUpImg", &L::DesignUpImg);
  t.Field("DesignLeftImg", &L::DesignLeftImg);
  t.Field("DesignRightImg", &L::DesignRightImg);
}
ENGINE_REGISTER_TYPE(T::Chapter1Play, "Chapter1Play") {
  using P = T::Chapter1Play;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("levels", &P::levels);
  t.Field("effectNode", &P::effectNode);
  t.Field("endEffNode", &P::endEffNode);
  t.Field("mainUI", &P::mainUI);
}
ENGINE_REGISTER_TYPE(T::ChapterPartDragItem, "ChapterPartDragItem") {
  using D = T::ChapterPartDragItem;
  t.Base<T::TdDragItemBase>();
  t.Field("Posobj", &D::Posobj);
  t.Field("mainUI", &D::mainUI);
  t.Field("levelCtrl", &D::levelCtrl);
}
