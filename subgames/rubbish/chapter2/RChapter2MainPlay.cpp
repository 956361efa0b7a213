/*
 * Plays the clothing game from the tap on the box to the completion event. A tap runs
 * PlayBoxVoice, _LoadFlyImg and FlyEff in turn, and the last of them shows the next slot of the
 * list and scrolls to it. A piece dropped on its place goes through OnCorrectDrop to the place's
 * Succ, which shows the worn piece, plays a sound and then asks CheckAll whether every place is
 * full. isCanClick locks the box during a run, and flyIndex is both the number of pieces already
 * out and the index of the next one. GameStart must come first, since it fills the picture list
 * and binds the buttons.
 */
#include "subgames/rubbish/chapter2/RChapter2MainPlay.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/rubbish/chapter2/RChapter2MainUI.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {
void SetPageMask(const engine::Ref<RChapter2MainUI>& page, bool active) {
  if (auto* p = page.get()) p->SetMaskActive(active);
}
}  // namespace

// ---- a place ----

const char* RChapter2ResponseItem::VoiceOf(int targetType) {
  switch (targetType) {
    case 1: return C::Chapter2Yifu;
    case 2: return C::Chapter2Wazi;
    case 3: return C::Chapter2Maozi;
    default: return C::Chapter2ChangYifu;
  }
}

// The first piece in a place plays the place's narration behind the page mask, and later ones play
// the short correct sound without it. Whether it is the first is read before completeCount goes
// up.
void RChapter2ResponseItem::Succ(EClothType type) {
  const bool first = completeCount == 0;
  RChapter2MainPlay* p = play.get();
  if (first && p != nullptr) SetPageMask(p->mainUI, true);
  if (p != nullptr) p->SetClothActive(type);
  ++completeCount;
  // The length of succType is the place's capacity: with two entries the first drop gives 1 and
  // leaves it open, the second gives 2 and completes it.
  if (completeCount >= static_cast<int>(succType.size())) isComplete = true;
  StartRoutine(first ? PlaySuccVoice(targetType) : PlayEffect());
}

engine::Routine RChapter2ResponseItem::PlaySuccVoice(int type) {
  ClipPtr clip;
  co_await LoadClip(VoiceOf(type), &clip);
  PlaySingle(clip);
  co_await WaitLength(clip);
  // The mask raised in Succ comes down here, once the narration has ended. CheckAll also waits for
  // that point, so the closing voice does not start over this clip.
  if (auto* p = play.get()) {
    SetPageMask(p->mainUI, false);
    p->CheckAll();
  }
}

engine::Routine RChapter2ResponseItem::PlayEffect() {
  ClipPtr clip;
  co_await LoadClip(C::CorrectVoice, &clip);
  PlaySingle(clip);
  co_await WaitLength(clip);
  // The place was already marked complete in Succ; the check is put off until the sound is over.
  if (auto* p = play.get()) p->CheckAll();
}

// ---- a piece in the list ----

void RChapter2DragItem::Awake() {
  // The slot is remembered at the start because a drag moves the piece under dragParent, after
  // which its parent is no longer the slot.
  if (auto* slot = transform().parent()) {
    parentTrans = engine::Ref<engine::SceneObject>(&slot->object());
    parentCanvGroup = engine::Ref<engine::ui::CanvasGroup>(slot->object().GetComponent<engine::ui::CanvasGroup>());
  }
}

void RChapter2DragItem::OnDragBegun() {
  // Under the drag layer the piece leaves the scrolling list, and it swaps its list icon for the
  // full picture.
  if (auto* layer = dragParent.get()) transform().SetParent(&layer->transform(), true);
  SetActive(ShowImg, true);
  SetActive(IconImg, false);
}

// Undoes OnDragBegun: the icon returns and the piece goes back under the slot remembered in Awake.
void RChapter2DragItem::OnReleased() {
  SetActive(ShowImg, false);
  SetActive(IconImg, true);
  if (auto* slot = parentTrans.get()) transform().SetParent(&slot->transform(), true);
}

engine::Routine RChapter2DragItem::OnCorrectDrop(RResponseItem& target) {
  // The slot turns transparent at once but stays active for another 0.5 s. Once deactivated it no
  // longer counts in GetActiveItemCount.
  if (auto* group = parentCanvGroup.get()) group->alpha = 0.0f;
  engine::Ref<RResponseItem> place(&target);
  if (auto* t = dynamic_cast<RChapter2ResponseItem*>(place.get())) t->Succ(type);
  co_await engine::Seconds(kHideSlotSeconds);
  SetActive(parentTrans, false);
}

engine::Routine RChapter2DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the play ----

void RChapter2MainPlay::Bind(const engine::Ref<engine::ui::Button>& button, void (RChapter2MainPlay::*method)()) {
  auto* b = button.get();
  if (b == nullptr) return;
  // A button and method pair already bound is skipped, so a repeated GameStart does not make one
  // tap act twice.
  for (const auto& [done, m] : bound_)
    if (done.get() == b && m == method) return;
  b->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, method));
  bound_.emplace_back(button, method);
}

void RChapter2MainPlay::OnDestroy() {
  for (const auto& [button, method] : bound_) {
    // The handler is rebuilt from the same object and method to find the listener, which is why
    // bound_ stores the pair and not the handler.
    if (auto* b = button.get()) b->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, method));
  }
  bound_.clear();
  UILogicBase::OnDestroy();
}

void RChapter2MainPlay::GameStart() {
  isCanClick = true;
  flyIndex = 0;
  if (auto* image = flyImg.get())
    flyAnim = engine::Ref<engine::anim::Animator>(image->sceneObject()->GetComponent<engine::anim::Animator>());
  if (auto* box = boxBtn.get())
    boxAnim = engine::Ref<engine::anim::Animator>(box->sceneObject()->GetComponent<engine::anim::Animator>());
  // The list has to be filled before PieceCount is used, as an empty list would make the count 0
  // and the box look used up.
  _InitList();
  Bind(boxBtn, &RChapter2MainPlay::_HandleClickBox);
  Bind(leftBtn, &RChapter2MainPlay::_HandleClickLeftBtn);
  Bind(rightBtn, &RChapter2MainPlay::_HandleClickRightBtn);
  // With 12 slots and 11 pictures PieceCount gives 11, so the last slot would stay unused; this is
  // logged and the game goes on.
  if (static_cast<size_t>(PieceCount()) < uiItems.size()) {
    OrvoFramework::Log::Error("[rubbish] chapter 2 has " + std::to_string(uiItems.size()) + " slots for " +
                              std::to_string(list.size()) + " pictures; the box gives " +
                              std::to_string(PieceCount()));
  }
}

void RChapter2MainPlay::_InitList() {
  list = {C::Chapter2Img1, C::Chapter2Img2, C::Chapter2Img3, C::Chapter2Img4,  C::Chapter2Img5, C::Chapter2Img6,
          C::Chapter2Img7, C::Chapter2Img8, C::Chapter2Img9, C::Chapter2Img10, C::Chapter2Img11};
}

int RChapter2MainPlay::PieceCount() const { return static_cast<int>(std::min(uiItems.size(), list.size())); }

void RChapter2MainPlay::_HandleClickBox() {
  // The hint is cancelled before the lock is looked at, so a tap that is otherwise ignored still
  // counts as the child having found the box.
  if (auto* page = mainUI.get()) page->StopTimer();
  if (!isCanClick) return;
  // With 11 pieces, flyIndex runs from 0 to 10 for taps that give a piece; at 11 the box only says
  // that it is empty.
  StartRoutine(PlayBoxVoice(flyIndex >= PieceCount()));
}

engine::Routine RChapter2MainPlay::PlayBoxVoice(bool isOver) {
  // The lock is set before the first wait, so a second tap cannot start a parallel run with the
  // same flyIndex. It is released below when the box is empty, otherwise at the end of FlyEff.
  isCanClick = false;
  ClipPtr clip;
  co_await LoadClip(isOver ? C::Chapter2ClickOver : C::Chapter2MangHe, &clip);
  PlaySingle(clip);
  // No flight follows an empty box, so this branch waits for the whole clip and unlocks the box
  // itself.
  if (isOver) {
    co_await WaitLength(clip);
    isCanClick = true;
    co_return;
  }
  if (auto* animator = boxAnim.get()) {
    animator->Rebind();
    animator->Play("BoxAnim", -1, 0.0f);
  }
  // The flight starts 0.2 s after the box animation and does not wait for the clip to end.
  co_await engine::Seconds(kBeforeFlySeconds);
  _LoadFlyImg();
}

void RChapter2MainPlay::_LoadFlyImg() {
  // The index is in range because PlayBoxVoice gets here only while flyIndex is below PieceCount,
  // which is at most the size of the list.
  const std::string address = list[static_cast<size_t>(flyIndex)];
  engine::Ref<RChapter2MainPlay> self(this);
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(address, [self, address](std::shared_ptr<engine::ui::Sprite> sprite) {
    // Loading is asynchronous, so the play may be gone by the time the picture arrives.
    if (!self) return;
    if (!sprite) {
      // The piece still comes out, without its flying picture.
      OrvoFramework::Log::Error("[rubbish] chapter 2: no picture at " + address);
    } else if (auto* image = self->flyImg.get()) {
      image->sprite = std::move(sprite);
      image->SetNativeSize();
    }
    // The flight runs whether or not the picture loaded; otherwise the box would stay locked.
    self->StartRoutine(self->FlyEff());
  });
}

engine::Routine RChapter2MainPlay::FlyEff() {
  if (auto* animator = flyAnim.get()) animator->Rebind();
  if (auto* image = flyImg.get()) image->sceneObject()->SetActive(true);
  if (auto* animator = flyAnim.get()) animator->Play("FlyAnim", -1, 0.0f);
  co_await engine::Seconds(kFlySeconds);
  // flyIndex is still the index of the piece in flight, because the box is locked and the count
  // rises only at the end.
  const size_t index = static_cast<size_t>(flyIndex);
  if (index < uiItems.size() && uiItems[index]) {
    engine::SceneObject* slot = uiItems[index].get();
    slot->SetActive(true);
    // ScrollTo reads the slot's corners, so the layout is rebuilt right away to give the newly
    // shown slot its final position.
    if (auto* group = layoutGroup.get()) {
      if (auto* rt = group->sceneObject()->GetComponent<engine::ui::RectTransform>())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
    if (auto* rt = slot->GetComponent<engine::ui::RectTransform>()) ScrollTo(*rt);
  }
  OrvoFramework::Log::Info("[rubbish] chapter 2 piece " + std::to_string(flyIndex + 1) + " out");
  isCanClick = true;
  // Nothing waits between the unlocking and this increment, so no tap can come in between and see
  // the old index.
  ++flyIndex;
}

int RChapter2MainPlay::GetActiveItemCount() const {
  return static_cast<int>(std::count_if(uiItems.begin(), uiItems.end(), [](const auto& s) { return s && s->activeSelf(); }));
}

// One press of an arrow moves the list by a slot and its gap: a width of 200 and a spacing of 20
// give 220. Without a first slot the step is 0 and the list stays put.
float RChapter2MainPlay::GetItemStep() const {
  if (uiItems.empty() || !uiItems.front()) return 0.0f;
  auto* rt = uiItems.front()->GetComponent<engine::ui::RectTransform>();
  if (rt == nullptr) return 0.0f;
  return rt->rect().width + (layoutGroup ? layoutGroup->spacing : 0.0f);
}

// A content width of 1500 in a window of 900 hides 600. The scroll view's own rectangle stands in
// when no viewport is set, and a missing part gives 0, which the arrows treat as nothing to
// scroll.
float RChapter2MainPlay::HiddenWidth() const {
  auto* scroll = scrollRect.get();
  if (scroll == nullptr || !scroll->content) return 0.0f;
  engine::ui::RectTransform* view = scroll->viewport ? scroll->viewport.get()
                                                     : scroll->sceneObject()->GetComponent<engine::ui::RectTransform>();
  if (view == nullptr) return 0.0f;
  return scroll->content->rect().width - view->rect().width;
}

void RChapter2MainPlay::ScrollLeft() {
  const float w = HiddenWidth();
  // A list no wider than its window has nowhere to go (and 0/0 is no position).
  if (w <= 0.0f || !scrollRect) return;
  const float p = scrollRect->horizontalNormalizedPosition();
  // The normalized position is turned into a distance, moved and turned back. With 600 hidden,
  // position 0.5 and a step of 220, 300 becomes 80 and the new position is about 0.13; a negative
  // distance stops at 0.
  scrollRect->SetHorizontalNormalizedPosition(std::max(w * p - GetItemStep(), 0.0f) / w);
}

void RChapter2MainPlay::ScrollRight() {
  const float w = HiddenWidth();
  if (w <= 0.0f || !scrollRect) return;
  const float p = scrollRect->horizontalNormalizedPosition();
  // The same sum to the right: 300 plus 220 is 520, or about 0.87. A further press would reach 740
  // and is held at 600, which is position 1.
  scrollRect->SetHorizontalNormalizedPosition(std::min(w * p + GetItemStep(), w) / w);
}

void RChapter2MainPlay::ScrollTo(engine::ui::RectTransform& target) {
  auto* scroll = scrollRect.get();
  if (scroll == nullptr || !scroll->content) return;
  const auto list = scroll->content->GetWorldCorners();
  const auto item = target.GetWorldCorners();
  const float width = list[2].x - list[0].x;
  // A list without width would make the division below meaningless, so the position is left alone.
  if (width <= 0.0f) return;
  scroll->SetHorizontalNormalizedPosition(std::clamp((item[0].x - list[0].x) / width, 0.0f, 1.0f));
}

void RChapter2MainPlay::_HandleClickLeftBtn() {
  if (GetActiveItemCount() == 0) return;
  ScrollLeft();
}

void RChapter2MainPlay::_HandleClickRightBtn() {
  if (GetActiveItemCount() == 0) return;
  ScrollRight();
}

void RChapter2MainPlay::SetClothActive(EClothType type) {
  // The order must match the values of EClothType, since the value is used as the index: Hat1 is 6
  // and picks hat1. A new type needs its entry at the same position.
  const engine::Ref<engine::SceneObject>* looks[] = {&dress1, &dress2, &cloth1, &cloth2, &cloth3, &cloth4,
                                                     &hat1,   &hat2,   &wazi1,  &wazi2,  &wazi3};
  const int i = static_cast<int>(type);
  if (i >= 0 && i < static_cast<int>(std::size(looks))) SetActive(*looks[i], true);
}

void RChapter2MainPlay::CheckAll() {
  // Several places can finish their sounds after the last drop and each calls this, so the flag
  // lets the ending start once.
  if (_isCompleteAll) return;
  // An unset reference counts as full, so a gap in the list does not block the ending.
  if (!std::all_of(responseItems.begin(), responseItems.end(), [](const auto& r) { return !r || r->IsComplete(); }))
    return;
  _isCompleteAll = true;
  OrvoFramework::Log::Info("[rubbish] chapter 2 every place is full");
  StartRoutine(PlayEndVoice());
}

// The two clips play one after the other. The effect stays up for the first clip and 1 s more, and
// the completion event goes out 3 s after the second clip.
engine::Routine RChapter2MainPlay::PlayEndVoice() {
  ClipPtr clean;
  co_await LoadClip(C::Chapter1AllCleanVoice, &clean);
  PlaySingle(clean);
  SetActive(effNode, true);
  co_await WaitLength(clean);
  co_await engine::Seconds(kEffectSeconds);
  SetActive(effNode, false);
  ClipPtr praise;
  co_await LoadClip(C::Chapter2End, &praise);
  PlaySingle(praise);
  co_await WaitLength(praise);
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter2CompleteEvent::Create(true));
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter2ResponseItem, "RChapter2ResponseItem") {
  t.Base<R::RResponseItem>();
  t.Field("succType", &R::RChapter2ResponseItem::succType);
  t.Field("play", &R::RChapter2ResponseItem::play);
  t.Field("targetType", &R::RChapter2ResponseItem::targetType);
}
ENGINE_REGISTER_TYPE(R::RChapter2DragItem, "RChapter2DragItem") {
  // The registered base is RDragItem itself, not the RDragItemOf template that the class derives
  // from in C++.
  t.Base<R::RDragItem>();
  t.Field("ShowImg", &R::RChapter2DragItem::ShowImg);
  t.Field("IconImg", &R::RChapter2DragItem::IconImg);
  t.Field("dragParent", &R::RChapter2DragItem::dragParent);
  // "type" names the component in a template entry, so content sets this field as "clothType".
  t.Field("clothType", &R::RChapter2DragItem::type);
}
// These names are the ones content uses to fill the references. flyAnim and boxAnim are left out
// because GameStart looks them up on the picture and the box.
ENGINE_REGISTER_TYPE(R::RChapter2MainPlay, "RChapter2MainPlay") {
  using P = R::RChapter2MainPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("leftBtn", &P::leftBtn);
  t.Field("rightBtn", &P::rightBtn);
  t.Field("boxBtn", &P::boxBtn);
  t.Field("flyImg", &P::flyImg);
  t.Field("uiItems", &P::uiItems);
  t.Field("scrollRect", &P::scrollRect);
  t.Field("dress1", &P::dress1);
  t.Field("dress2", &P::dress2);
  t.Field("cloth1", &P::cloth1);
  t.Field("cloth2", &P::cloth2);
  t.Field("cloth3", &P::cloth3);
  t.Field("cloth4", &P::cloth4);
  t.Field("hat1", &P::hat1);
  t.Field("hat2", &P::hat2);
  t.Field("wazi1", &P::wazi1);
  t.Field("wazi2", &P::wazi2);
  t.Field("wazi3", &P::wazi3);
  t.Field("effNode", &P::effNode);
  t.Field("responseItems", &P::responseItems);
  t.Field("mainUI", &P::mainUI);
  t.Field("layoutGroup", &P::layoutGroup);
}
