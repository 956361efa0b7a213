/*
 * Runs a track puzzle: the child turns cells, and the start button checks whether the train can
 * get through. A cell keeps its picture's rotation and its dir entries in step; the level copies
 * those entries into search_ for each check. A passed check starts the skeleton animation and a
 * chain of voices, and the end of the voices, not of the animation, moves Chapter2MainPlay to the
 * next level.
 */
#include "subgames/train/chapter2/Chapter2Play.h"

#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdLevels.h"

namespace orvo::train {

using OrvoFramework::GameUtility;
using C = TdConstants;

// ---- a cell ----

void Chapter2CellItem::Awake() {
  rotate = -90;
  SetHighLight(false);
  if (auto* button = clickBtn.get()) {
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter2CellItem::OnClickSelectBtn));
    // The button that got the listener is remembered, so OnDestroy removes it from that same one
    // even if clickBtn has changed since.
    bound_ = clickBtn;
  }
}

void Chapter2CellItem::OnDestroy() {
  if (auto* button = bound_.get())
    button->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter2CellItem::OnClickSelectBtn));
}

// The flag follows the highlight and is set even if the image is missing, so selection still works
// without it.
void Chapter2CellItem::SetHighLight(bool active) {
  if (auto* image = highLight.get()) image->sceneObject()->SetActive(active);
  isSelected = active;
}

// The first click only selects the cell; further clicks turn it. Selecting goes through the level
// so that the other cells lose their highlight. A cell without a level just selects itself.
void Chapter2CellItem::OnClickSelectBtn() {
  if (!isSelected) {
    if (auto* level = levelPlay.get()) {
      level->SetCellActive(cellID);
    } else {
      SetHighLight(true);
    }
    return;
  }
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Chapter2Click));
  // Each click adds a turn of -90 degrees, so four clicks bring the picture back. Every dir entry
  // must be changed along with it, because the check reads dir and not the rotation.
  transform().SetLocalRotation(transform().localRotation() *
                               engine::QuatFromEuler({0.0f, 0.0f, static_cast<float>(rotate)}));
  for (auto& d : dir) d = FixDir(d);
}

// ---- a level ----

void Chapter2LevelPlay::Awake() {
  // The search works on a grid of 7 columns and 5 rows, with the level's own entry and end cells
  // copied in before the reset.
  search_.column = 7;
  search_.rows = 5;
  search_.trainsInCellID = trainsInCellID;
  search_.trainsEndPointID = trainsEndPointID;
  search_.Reset();
  weiQiVoices = {C::Chapter2WeiQi1, C::Chapter2WeiQi2, C::Chapter2WeiQi3, C::Chapter2WeiQi4};
  if (auto* button = startBtn.get()) {
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter2LevelPlay::OnClickStartBtn));
    bound_ = startBtn;
  }
}

void Chapter2LevelPlay::OnDestroy() {
  Unsubscribe();
  if (auto* button = bound_.get())
    button->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter2LevelPlay::OnClickStartBtn));
  UILogicBase::OnDestroy();
}

// Passes over all cells, so highlighting one also clears the one selected before.
void Chapter2LevelPlay::SetCellActive(int cellID) {
  for (const auto& cell : cells) {
    if (auto* c = cell.get()) c->SetHighLight(c->cellID == cellID);
  }
}

int Chapter2LevelPlay::LevelIndex() const {
  const auto* owner = play.get();
  return owner != nullptr ? owner->levelIndex : 0;
}

void Chapter2LevelPlay::OnClickStartBtn() {
  // A second success would start a second chain of voices and move on twice.
  if (passed_) return;
  // Rebuilt on each click, because the cells may have been turned since the last check.
  search_.cells.clear();
  for (const auto& cell : cells) {
    if (auto* c = cell.get()) search_.cells.push_back({c->cellID, c->dir, c->correctDir});
  }
  if (!search_.Check()) {
    // Puts the train's search position back at the entry cell for the next try. passed_ stays
    // false, so the button keeps working.
    search_.trainsCurPosID = search_.trainsInCellID;
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Chapter2Error));
    return;
  }
  passed_ = true;
  for (const auto& cell : cells) {
    if (auto* c = cell.get()) c->SetHighLight(false);
  }
  // Keeps the index inside the four voices: a level index of 5 would use voice 3. The animation
  // name uses the unclamped index plus one, so index 0 gives "Levels01".
  const int index = std::clamp(LevelIndex(), 0, static_cast<int>(weiQiVoices.size()) - 1);
  const std::string name = "Levels0" + std::to_string(LevelIndex() + 1);
  engine::anim::AnimationState* state = skeletonAnim ? skeletonAnim->state() : nullptr;
  // A missing skeleton is only logged; the voices below still run and carry the game on.
  if (state == nullptr) {
    OrvoFramework::Log::Error("chapter 2: level " + std::to_string(LevelIndex() + 1) + " has no skeleton for " + name);
  } else if (state->SetAnimation(0, name, false) != nullptr) {
    // Drops an earlier handler first, so completeHandler_ does not lose the id of one that is
    // still attached.
    Unsubscribe();
    engine::Ref<Chapter2LevelPlay> self(this);
    completeHandler_ = state->Complete.Add([self](engine::anim::TrackEntry& entry) {
      if (auto* level = self.get()) level->OnAnimationComplete(entry);
    });
  }
  StartRoutine(StartPlayVoice(weiQiVoices[static_cast<size_t>(index)]));
}

// An id of 0 means nothing is attached, so repeated calls do no harm. The id is cleared even when
// the skeleton is already gone.
void Chapter2LevelPlay::Unsubscribe() {
  if (completeHandler_ == 0) return;
  if (engine::anim::AnimationState* state = skeletonAnim ? skeletonAnim->state() : nullptr)
    state->Complete.Remove(completeHandler_);
  completeHandler_ = 0;
}

void Chapter2LevelPlay::OnAnimationComplete(engine::anim::TrackEntry& entry) {
  // The handler hears every completed entry of this state, so entries with another name are
  // ignored.
  if (entry.animationName() != "Levels0" + std::to_string(LevelIndex() + 1)) return;
  Unsubscribe();
  search_.Reset();
}

// First link of the ending: the level's voice, then PlayEndVoice with the celebration and a pause,
// then NextLevel on the owner.
engine::Routine Chapter2LevelPlay::StartPlayVoice(std::string path) {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(path));
  co_await voice;
  StartRoutine(PlayEndVoice());
}

engine::Routine Chapter2LevelPlay::PlayEndVoice() {
  engine::Routine celebration = GameUtility::PlayAndWaitAudioClip(C::Chapter2EndVoice);
  co_await celebration;
  co_await engine::Seconds(kPauseSeconds);
  if (auto* owner = play.get()) owner->NextLevel();
}

// ---- the levels ----

void Chapter2MainPlay::StartLevel() { ShowOnlyLevel(levels, levelIndex); }

// The next level is shown only when the helper returns true; after the last level it completes the
// chapter instead.
void Chapter2MainPlay::NextLevel() {
  if (NextLevelOrComplete<Chapter2CompleteEvent>(levelIndex, levels.size(), completed_)) StartLevel();
}

}  // namespace orvo::train

namespace T = orvo::train;

// rotate is not registered, because Awake sets it for each cell.
ENGINE_REGISTER_TYPE(T::Chapter2CellItem, "Chapter2CellItem") {
  using I = T::Chapter2CellItem;
  t.Base<engine::Behaviour>();
  t.Field("dir", &I::dir);
  t.Field("cellID", &I::cellID);
  t.Field("clickBtn", &I::clickBtn);
  t.Field("highLight", &I::highLight);
  t.Field("levelPlay", &I::levelPlay);
  t.Field("correctDir", &I::correctDir);
}
ENGINE_REGISTER_TYPE(T::Chapter2LevelPlay, "Chapter2LevelPlay") {
  using L = T::Chapter2LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("cells", &L::cells);
  t.Field("startBtn", &L::startBtn);
  t.Field("trainsInCellID", &L::trainsInCellID);
  t.Field("trainsEndPointID", &L::trainsEndPointID);
  t.Field("play", &L::play);
  t.Field("skeletonAnim", &L::skeletonAnim);
}
ENGINE_REGISTER_TYPE(T::Chapter2MainPlay, "Chapter2MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("levels", &T::Chapter2MainPlay::levels);
}
