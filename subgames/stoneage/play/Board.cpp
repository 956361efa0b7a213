/*
 * Plays the visible side of a two-player board turn and keeps its counters current. The order of
 * mCellItems is the track: positions wrap round it, and a move is turned into a list of cells that
 * the marker then visits one by one. Roll, walk and star bursts are routines started on their
 * component, whereas the reward sequence is a free task that has to check after each wait whether
 * its window still exists. The counters hold no numbers of their own and read the data model again
 * on each change event.
 */
#include "subgames/stoneage/play/Board.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "framework/kernel/GameMain.h"
#include "subgames/stoneage/pages/PageHelpers.h"

namespace orvo::stoneage {

using detail::PlaySingle;

namespace {
// Takes null, so callers can pass what a ref yields after a wait, when the object may be gone.
void Show(engine::Component* c, bool shown) {
  if (c != nullptr) c->object().SetActive(shown);
}
void PlayOnce(engine::anim::SkeletonComponent* skeleton, const std::string& name) {
  auto* state = skeleton == nullptr ? nullptr : skeleton->state();
  if (state != nullptr) state->SetAnimation(0, name, false);
}
// Shows the stars, plays their burst `count` times 1.5 s apart, then hides them.
engine::Routine Bursts(engine::Ref<kit::SkeletonControl> stars, int count) {
  if (!stars) co_return;
  Show(stars.get(), true);
  for (int burst = 0; burst < count; ++burst) {
    // The stars are checked again on each pass because they can be destroyed during the wait; the
    // waits still run, so two bursts take 3 s either way.
    if (stars) stars->SkeletonPlay(0, "animation", false);
    co_await engine::Seconds(PVPAnimalItem::kBurstSeconds);
  }
  Show(stars.get(), false);
}
}  // namespace

// With 10 cells, step 12 gives 12 % 10 = 2, the third cell. Negative steps are turned away first
// because % keeps the sign in C++ and would yield a negative index.
PVPCellItem* PVPGlobalControl::GetTargetCell(int playerStep) const {
  const int count = static_cast<int>(mCellItems.size());
  if (count == 0 || playerStep < 0) return nullptr;
  return mCellItems[static_cast<size_t>(playerStep % count)].get();
}

// Compares by identity and gives -1 for a cell that is not on the track. The null test keeps a
// null argument from matching an empty slot of the list.
int PVPGlobalControl::IndexOf(const PVPCellItem* cell) const {
  for (size_t i = 0; i < mCellItems.size(); ++i) {
    if (cell != nullptr && mCellItems[i].get() == cell) return static_cast<int>(i);
  }
  return -1;
}

// With 10 cells, a range from index 8 to index 1 visits 8, 9, 0, 1. Equal ends give that single
// cell, not a full lap, and an end that is not on the track gives an empty range.
std::vector<PVPCellItem*> PVPGlobalControl::GetCellRange(const PVPCellItem* start, const PVPCellItem* end) const {
  const int i = IndexOf(start);
  const int j = IndexOf(end);
  std::vector<PVPCellItem*> range;
  if (i < 0 || j < 0) return range;
  const int count = static_cast<int>(mCellItems.size());
  for (int k = i;; k = (k + 1) % count) {
    range.push_back(mCellItems[static_cast<size_t>(k)].get());
    // Tested after the push, so the end cell is included. The loop is sure to stop: j is a valid
    // index and k runs through all of them.
    if (k == j) break;
  }
  return range;
}

engine::RoutineHandle PVPGlobalControl::PlayRollAnimation(int mPlayerID, int randomStep) {
  return StartRoutine(Roll(mPlayerID, randomStep));
}

engine::Routine PVPGlobalControl::Roll(int mPlayerID, int randomStep) {
  // Player 1 rolling 3 plays "up_roll3"; any other player id takes the "down" set.
  const std::string name = std::string(mPlayerID == 1 ? "up" : "down") + "_roll" + std::to_string(randomStep);
  engine::Log::Info("[dice] " + name);
  PlayOnce(rollRet.get(), name);
  PlaySingle(rollAudio);
  if (rollRet) {
    rollRet->object().SetActive(true);
    auto& t = rollRet->transform();
    const engine::Vec3 s = t.localScale();
    // The x scale is set to 1 or -1 outright rather than multiplied, so repeated rolls cannot flip
    // the die back; y and z keep their values.
    t.SetLocalScale({mPlayerID == 1 ? 1.0f : -1.0f, s.y, s.z});
  }
  co_await engine::Seconds(kRollSeconds);
}

engine::RoutineHandle PVPGlobalControl::GlobalMoveTween(int mPlayerID, PVPCellItem* sourceCell, PVPCellItem* targetCell) {
  return StartRoutine(Walk(mPlayerID, engine::Ref<PVPCellItem>(sourceCell), engine::Ref<PVPCellItem>(targetCell)));
}

// Takes one step per cell after the first, plus the arrival. Three steps last 3 x 1 s + 1 s = 4 s,
// and a move onto the same cell has the arrival alone.
engine::Routine PVPGlobalControl::Walk(int mPlayerID, engine::Ref<PVPCellItem> sourceCell,
                                       engine::Ref<PVPCellItem> targetCell) {
  if (mPlayerMoveItem) {
    mPlayerMoveItem->color = mPlayerID == 1 ? mPlayer1MoveItemColor : mPlayer2MoveItemColor;
    Show(mPlayerMoveItem.get(), true);
  }
  Show(mPlayerMoveEndSkeleton.get(), false);
  std::vector<PVPCellItem*> range = GetCellRange(sourceCell.get(), targetCell.get());
  // The raw pointers are copied into refs before the first wait, since a cell may be destroyed
  // while the marker is on its way. Index 0 is left out because the marker is placed there
  // directly.
  std::vector<engine::Ref<PVPCellItem>> rest;
  for (size_t k = 1; k < range.size(); ++k) rest.emplace_back(range[k]);
  if (!range.empty() && mPlayerMoveItem) mPlayerMoveItem->transform().SetPosition(range.front()->transform().position());
  for (const auto& cell : rest) {
    // A step's wait can end in the frame before its move does; the marker lands on each cell exactly.
    markerTween_.Kill(true);
    // A cell that has gone is not moved to, but its sound and wait still happen, so the length of
    // the walk stays the same.
    if (cell && mPlayerMoveItem) {
      markerTween_ = engine::tween::Move(mPlayerMoveItem->transform(), cell->transform().position(), kStepSeconds);
    }
    PlaySingle(moveAudio);
    co_await engine::Seconds(kStepSeconds);
  }
  if (mPlayerMoveEndSkeleton) {
    Show(mPlayerMoveEndSkeleton.get(), true);
    PlayOnce(mPlayerMoveEndSkeleton.get(), "show");
  }
  PlaySingle(moveEndAudio);
  co_await engine::Seconds(kArrivalSeconds);
  Show(mPlayerMoveItem.get(), false);
  Show(mPlayerMoveEndSkeleton.get(), false);
}

void PVPGlobalControl::OnDestroy() {
  // Killed without completing, unlike in Walk: the marker need not land any more. The calls below
  // also end tweens that others started on these two transforms.
  markerTween_.Kill();
  if (mPlayerMoveItem) engine::tween::KillTweens(&mPlayerMoveItem->transform());
  if (mPlayerMoveEndSkeleton) engine::tween::KillTweens(&mPlayerMoveEndSkeleton->transform());
}

void RewardWindow::InitRewardWindow(PVPCellItem* targetCell, engine::Transform* playerAnim) {
  mTargetCell = engine::Ref<PVPCellItem>(targetCell);
  mTargetTransform = engine::Ref<engine::Transform>(playerAnim);
  // Kind 0 stands for no cell and matches no picture, so all four are hidden. The same happens for
  // kinds 905 to 907; kind 103 shows Zhu alone.
  const int kind = targetCell == nullptr ? 0 : static_cast<int>(targetCell->CellType);
  const std::pair<engine::SceneObject*, int> pictures[] = {{Ji.get(), 101}, {yang.get(), 102}, {Zhu.get(), 103}, {Niu.get(), 104}};
  for (const auto& [picture, id] : pictures) {
    if (picture != nullptr) picture->SetActive(id == kind);
  }
  // GlobalMoveTween leaves Ani at the target's position, so it is brought back before the window
  // is used again.
  if (Ani) {
    Ani->SetLocalScale({1, 1, 1});
    Ani->SetLocalPosition({0, 0, 0});
  }
}

// Timeline: growth from 0 to 1 s, flight from 3 to 3.5 s, target shrinking at 3.4 s, just before
// the landing, and growing back from 3.6 s. The task ends at 3.6 s, while that last tween still
// has 0.2 s to run.
engine::Task<> RewardWindow::GlobalMoveTween() {
  // The task can outlive the window, so members are reached through this ref after each wait and
  // not through `this`.
  engine::Ref<RewardWindow> self(this);
  if (mSkeletonControl) mSkeletonControl->SkeletonPlay(0, "show", false);
  if (Ani) {
    Ani->SetLocalScale({0, 0, 1});
    engine::tween::Scale(*Ani, 1.0f, kGrowSeconds);
  }
  co_await engine::Seconds(kShowSeconds);
  if (self && self->Ani && self->mTargetTransform) {
    engine::tween::Move(*self->Ani, self->mTargetTransform->position(), kFlySeconds);
  }
  co_await engine::Seconds(kLandSeconds);
  if (self && self->mTargetTransform) engine::tween::Scale(*self->mTargetTransform, 0.8f, kPulseSeconds);
  co_await engine::Seconds(kPulseSeconds);
  if (self && self->mTargetTransform) engine::tween::Scale(*self->mTargetTransform, 1.0f, kPulseSeconds);
}

void PVPAnimalItem::Start() {
  engine::Ref<PVPAnimalItem> self(this);
  // Kept in a member because OnDestroy must hand the same callback back to the event manager. It
  // captures a ref, so a late event finds an empty ref and not a dead object.
  onChange_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase& e) {
    if (self) self->HandleChange(e);
  });
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<EventPVPItemsChange>(onChange_);
  UpdateCnt();
}

void PVPAnimalItem::OnDestroy() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<EventPVPItemsChange>(onChange_);
}

void PVPAnimalItem::UpdateCnt() {
  auto* model = detail::Model<PVPDataModel>();
  // The count is 0 until the model has its PVP data; GetItemNum is not called before that.
  const int n = model == nullptr || !model->mPVPData ? 0 : model->GetItemNum(mPlayerID, id);
  if (cntObj) cntObj->SetActive(n > 0);
  if (cnt) cnt->text = std::to_string(n);
}

engine::RoutineHandle PVPAnimalItem::StarShow() { return StartRoutine(Bursts(StarSkeleton, 2)); }

void PVPDiceTween::StartAnimation() {
  // Ends a running pulse first, so a second start does not leave two loops working on the same
  // scale.
  StopAnimation();
  auto& t = transform();
  t.SetLocalScale({kHigh, kHigh, kHigh});
  auto& pulse = engine::tween::CreateSequence(this);
  // The zero-length step sets 1.2 at the start of each loop. The loop lasts 4 x 0.5 = 2 s and also
  // ends at 1.2, so the restart does not jump.
  pulse.Append(engine::tween::Scale(t, kHigh, 0.0));
  pulse.Append(engine::tween::Scale(t, kLow, kHalfBeat));
  pulse.Append(engine::tween::Scale(t, kHigh, kHalfBeat));
  pulse.Append(engine::tween::Scale(t, kLow, kHalfBeat));
  pulse.Append(engine::tween::Scale(t, kHigh, kHalfBeat));
  // Loops without end; StopAnimation or OnDestroy has to kill it.
  pulse.SetLoops(-1, engine::tween::LoopType::Restart);
  scaleTween = pulse;
}

void PVPDiceTween::StopAnimation() {
  scaleTween.Kill();
  scaleTween = {};
  // A killed pulse stops at whatever scale it had reached, so the normal size is set by hand.
  transform().SetLocalScale({1, 1, 1});
}

engine::RoutineHandle StarAnimation::StarShow() { return StartRoutine(Bursts(StarSkeleton, 1)); }

// Runs on each activation, so the object can be shown again and gets a new 4 s wait.
void AutoDisable::OnEnable() { StartRoutine(HideLater()); }

engine::Routine AutoDisable::HideLater() {
  co_await engine::Seconds(kSeconds);
  object().SetActive(false);
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;

ENGINE_REGISTER_TYPE(S::PVPCellItem, "PVPCellItem") {
  t.Base<engine::Behaviour>();
  t.Field("Step", &S::PVPCellItem::Step);
  // The kinds lie beyond the engine's enum range (905 to 907), so the field is read as a number; a number
  // that is no kind is logged and leaves the cell a chicken cell.
  t.FieldAccessor(
      "CellType",
      [](S::PVPCellItem& cell, int kind) {
        for (int known : {101, 102, 103, 104, 905, 906, 907}) {
          if (kind == known) {
            cell.CellType = static_cast<S::EPVPCellType>(kind);
            return;
          }
        }
        engine::Log::Error("PVPCellItem: no cell kind " + std::to_string(kind));
      },
      [](const S::PVPCellItem& cell) { return static_cast<int>(cell.CellType); });
}
ENGINE_REGISTER_TYPE(S::PVPGlobalControl, "PVPGlobalControl") {
  using G = S::PVPGlobalControl;
  t.Base<engine::Behaviour>();
  t.Field("mCellItems", &G::mCellItems);
  t.Field("mPlayer1MoveItemColor", &G::mPlayer1MoveItemColor);
  t.Field("mPlayer2MoveItemColor", &G::mPlayer2MoveItemColor);
  t.Field("mPlayerMoveItem", &G::mPlayerMoveItem);
  t.Field("mPlayerMoveEndSkeleton", &G::mPlayerMoveEndSkeleton);
  t.Field("rollRet", &G::rollRet);
  t.Field("rollAudio", &G::rollAudio);
  t.Field("moveAudio", &G::moveAudio);
  t.Field("moveEndAudio", &G::moveEndAudio);
}
// mTargetCell and mTargetTransform are not registered because InitRewardWindow sets them for each
// reward.
ENGINE_REGISTER_TYPE(S::RewardWindow, "RewardWindow") {
  using R = S::RewardWindow;
  t.Base<engine::Behaviour>();
  t.Field("mSkeletonControl", &R::mSkeletonControl);
  t.Field("Ji", &R::Ji);
  t.Field("yang", &R::yang);
  t.Field("Zhu", &R::Zhu);
  t.Field("Niu", &R::Niu);
  t.Field("Ani", &R::Ani);
}
ENGINE_REGISTER_TYPE(S::PVPAnimalItem, "PVPAnimalItem") {
  using A = S::PVPAnimalItem;
  t.Base<engine::Behaviour>();
  t.Field("cnt", &A::cnt);
  t.Field("cntObj", &A::cntObj);
  t.Field("id", &A::id);
  t.Field("mPlayerID", &A::mPlayerID);
  t.Field("StarSkeleton", &A::StarSkeleton);
}
ENGINE_REGISTER_TYPE(S::PVPDiceTween, "PVPDiceTween") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(S::StarAnimation, "StarAnimation") {
  t.Base<engine::Behaviour>();
  t.Field("StarSkeleton", &S::StarAnimation::StarSkeleton);
}
ENGINE_REGISTER_TYPE(S::AutoDisable, "AutoDisable") { t.Base<engine::Behaviour>(); }
