/*
 * Runs the dressing chapter from the opening animation to the completion event. The page plays its
 * intro and lifts the mask; after that each drop of a piece either completes its slot or, if the
 * piece had touched the target area, shows the error reaction. A completed slot sparkles, switches
 * itself off and asks the level to check the whole set, and the level then narrates and publishes
 * the event. Routines that must outlive a piece or a slot are started on the level, because those
 * objects are deactivated along the way.
 */
#include "subgames/train/chapter3/Chapter3.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {
// Plays a state from its start; a missing animator is logged and the sequence goes on without it.
void PlayState(const engine::Ref<engine::anim::Animator>& animator, const char* state, const char* what) {
  auto* a = animator.get();
  if (a == nullptr) {
    OrvoFramework::Log::Error(std::string("chapter 3: no animator for ") + what);
    return;
  }
  a->Rebind();
  a->Play(state);
}
}  // namespace

// ---- the page ----

Chapter3LevelPlay* Chapter3MainUI::Play() const { return MainPlayAs<Chapter3LevelPlay>(); }

void Chapter3MainUI::ResolveNodes() {
  roleAnim = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("roleAnim"));
  guideDrag = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("guideDrag"));
}

engine::Routine Chapter3MainUI::StartGame() {
  // The narration runs beside the animations and is not waited for. The waits alone set the pace:
  // the role animation starts at 0.2 s, the hand appears at 2.7 s, and the mask goes at 4.7 s even
  // if the clip is still playing.
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter3KCB));
  co_await engine::Seconds(kRoleAfter);
  PlayState(roleAnim, "RoleScaleAnim", "the driver");
  co_await engine::Seconds(kRoleSeconds);
  if (auto* hand = guideDrag.get()) hand->sceneObject()->SetActive(true);
  PlayState(guideDrag, "Chapter3HandDragAnim", "the drag hand");
  co_await engine::Seconds(kHandSeconds);
  if (auto* hand = guideDrag.get()) hand->sceneObject()->SetActive(false);
  SetMaskActive(false);
}

// ---- a slot ----

void Chapter3ResponseItem::Awake() {
  canvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

void Chapter3ResponseItem::Succ() {
  if (auto* image = Image.get()) image->sceneObject()->SetActive(true);
  // Set before the sparkles, so a check started by another slot in the meantime already counts
  // this one.
  isComplete = true;
  // The outline is only made transparent here, since the object stays active until PlayStar has
  // finished with it.
  if (auto* group = canvasGroup.get()) group->alpha = 0.0f;
  // The slot's own object goes when the sparkles end, so the level runs the sparkles.
  if (auto* level = play.get()) {
    level->StartRoutine(PlayStar());
  } else {
    OrvoFramework::Log::Error("chapter 3: a slot without its play");
  }
}

void Chapter3ResponseItem::SetStarActive(bool active) {
  Show(effNode1, active);
  Show(effNode2, active);
}

engine::Routine Chapter3ResponseItem::PlayStar() {
  // The slot may be destroyed during the wait, so it is held by a reference and looked up again
  // before any member is touched.
  engine::Ref<Chapter3ResponseItem> self(this);
  SetStarActive(true);
  co_await engine::Seconds(kStarSeconds);
  auto* slot = self.get();
  if (slot == nullptr) co_return;
  slot->SetStarActive(false);
  slot->sceneObject()->SetActive(false);
  if (auto* level = slot->play.get()) level->CheckComplete();
}

// ---- the play ----

void Chapter3LevelPlay::CheckComplete() {
  // An unset entry in items counts as not dressed, so it keeps the chapter from ending.
  const bool dressed = std::all_of(items.begin(), items.end(), [](const auto& slot) { return slot && slot->isComplete; });
  if (!dressed || completing_) return;
  // Two slots can both find the set complete. If the last two pieces drop 0.4 s apart, the first
  // check at 1.0 s sees both flags set, and so does the second at 1.4 s; this flag lets only the
  // first start the ending.
  completing_ = true;
  StartRoutine(CompleteLevel());
}

engine::Routine Chapter3LevelPlay::CompleteLevel() {
  co_await engine::Seconds(kBeforeEnd);
  engine::Routine narration = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter3End);
  co_await narration;
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter3CompleteEvent::Create(true));
}

engine::Routine Chapter3LevelPlay::SetDragErrorEff() {
  // Copies of the references let the pictures be hidden after the sound without reading the level
  // again.
  engine::Ref<engine::SceneObject> role = errorRole;
  engine::Ref<engine::SceneObject> img = errorImg;
  Show(role, true);
  Show(img, true);
  engine::Routine sound = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter3Error);
  co_await sound;
  Show(role, false);
  Show(img, false);
}

// ---- a piece ----

void Chapter3DragItem::Raise() {
  engine::Transform& self = transform();
  // Index and parent are read before the move, because SetParent changes both. Without a scroll
  // view the piece stays under its parent and only becomes the last sibling.
  originalSiblingIndex = self.GetSiblingIndex();
  originalParent = engine::Ref<engine::Transform>(self.parent());
  if (auto* view = scrollViewRect()) self.SetParent(view, true);
  self.SetAsLastSibling();
}

void Chapter3DragItem::Lower() {
  engine::Transform& self = transform();
  if (auto* parent = originalParent.get()) {
    // The parent comes first, since the sibling index counts within it.
    self.SetParent(parent, true);
    self.SetSiblingIndex(originalSiblingIndex);
  }
}

engine::Transform* Chapter3DragItem::scrollViewRect() const {
  auto* level = play.get();
  auto* view = level != nullptr ? level->scrollViewRect.get() : nullptr;
  return view != nullptr ? &view->transform() : nullptr;
}

void Chapter3DragItem::Touch(engine::physics::Collider2D* other) {
  // The flag is not cleared when the piece leaves the area; it holds until the drop, so a piece
  // that touched the area and is let go elsewhere still brings the error reaction.
  if (other != nullptr && other->sceneObject()->name() == kTargetArea) _isEnterTargetArea = true;
  TdSingleDragItem::Touch(other);
}

void Chapter3DragItem::OnDropped() {
  Chapter3ResponseItem* slot = CheckEquals();
  auto* level = play.get();
  if (slot != nullptr) {
    _isEnterTargetArea = false;
    // The sound is no condition of the drop: a clip that does not load leaves the piece placed.
    IsSucc = true;
    // Started on the level because this piece is deactivated a few lines below.
    if (level != nullptr) level->StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::SuccSound));
    slot->Succ();
    sceneObject()->SetActive(false);
    return;
  }
  // A piece that never touched the area is dropped without any reaction.
  if (!_isEnterTargetArea) return;
  _isEnterTargetArea = false;
  if (level != nullptr) level->StartRoutine(level->SetDragErrorEff());
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter3MainUI, "Chapter3MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter3Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter3ResponseItem, "Chapter3ResponseItem") {
  using R = T::Chapter3ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("Image", &R::Image);
  t.Field("play", &R::play);
  t.Field("effNode1", &R::effNode1);
  t.Field("effNode2", &R::effNode2);
}
ENGINE_REGISTER_TYPE(T::Chapter3LevelPlay, "Chapter3LevelPlay") {
  using L = T::Chapter3LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("items", &L::items);
  t.Field("errorRole", &L::errorRole);
  t.Field("errorImg", &L::errorImg);
  t.Field("scrollViewRect", &L::scrollViewRect);
}
ENGINE_REGISTER_TYPE(T::Chapter3DragItem, "Chapter3DragItem") {
  using D = T::Chapter3DragItem;
  t.Base<T::TdDragItemBase>();
  // Posobj is inherited, but the base registered above is the plain TdDragItemBase, so the field
  // is listed here.
  t.Field("Posobj", &D::Posobj);
  t.Field("play", &D::play);
}
