/*
 * Runs the drag-and-match play of chapter 3. While an icon is dragged, the trigger callbacks
 * record the outline it touches; on release OnEndDrag compares that with the icon's own outline,
 * returns the icon to its slot and, on a match, calls Succ. Succ raises the mask, reveals the
 * picture and plays the star, whose end leads to StarDone: it either reopens play or starts the
 * chapter end. GameStart has to run first, because it finds the page used for mask and hint and
 * connects the two scroll buttons.
 */
#include "subgames/shapes/chapter3/GChapter3Play.h"

#include <algorithm>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/assets/GameUtility.h"
#include "subgames/kit/drag/DragPiece.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/shapes/chapter3/GChapter3MainUI.h"
#include "subgames/shapes/play/ChapterEnd.h"
#include "subgames/shapes/play/HintTimer.h"
#include "subgames/shapes/play/SceneObjects.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using OrvoFramework::GameUtility;
using C = GraphConstants;

namespace {

// Gives an empty Ref when the child or its Image is missing, so callers test it before use.
engine::Ref<engine::ui::Image> ChildImage(engine::Transform& parent, const char* name) {
  auto* child = parent.Find(name);
  return engine::Ref<engine::ui::Image>(child != nullptr ? child->object().GetComponent<engine::ui::Image>()
                                                         : nullptr);
}

}  // namespace

// Position 1 is the top and 0 the bottom, so h * (1 - position) is the distance scrolled from the
// top. With content 1000, viewport 400, step 150 and position 0.5, h is 600 and the distance 300;
// it shrinks to 150, and the result is 1 - 150 / 600 = 0.75. The max stops the list at the top.
float ScrollUpPosition(float position, float contentHeight, float viewportHeight, float step) {
  const float h = contentHeight - viewportHeight;
  // Content that fits the viewport has no distance to scroll, and h would be an unusable divisor.
  if (h <= 0.0f || step == 0.0f) return position;
  return 1.0f - std::max(h * (1.0f - position) - step, 0.0f) / h;
}

// The counterpart of ScrollUpPosition: with the same numbers the distance grows from 300 to 450,
// giving 1 - 450 / 600 = 0.25. The min keeps the distance within h, so the result does not fall
// below 0.
float ScrollDownPosition(float position, float contentHeight, float viewportHeight, float step) {
  const float h = contentHeight - viewportHeight;
  if (h <= 0.0f || step == 0.0f) return position;
  return 1.0f - std::min(step + h * (1.0f - position), h) / h;
}

// ---- an outline ----

void GChapter3ResponseItem::Awake() {
  img = ChildImage(transform(), "img");
  blackImg = ChildImage(transform(), "blackImg");
}

void GChapter3ResponseItem::Succ() {
  // Set before the star plays, because StarDone reads it to decide whether the picture is
  // finished.
  isComplete = true;
  auto* p = play.get();
  // Stays up until StarDone lowers it, so no other icon is dropped while this one is rewarded.
  if (p != nullptr) p->SetMask(true);
  if (auto* i = img.get()) i->sceneObject()->SetActive(true);
  if (auto* b = blackImg.get()) b->sceneObject()->SetActive(false);
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::GChapter3PutVoice));
  if (p != nullptr) p->PlayShowStar(*this);
}

// ---- an icon ----

void GChapter3DragItem::Awake() {
  m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->GetComponent<engine::ui::RectTransform>());
  canvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
  // Taken while the icon still sits in its slot, as the position OnEndDrag returns it to.
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  if (auto* parent = sceneObject()->parent()) {
    parentTrans = engine::Ref<engine::SceneObject>(parent);
    parentCanvGroup = engine::Ref<engine::ui::CanvasGroup>(parent->GetComponent<engine::ui::CanvasGroup>());
  }
  isDrag = true;
}

void GChapter3DragItem::MoveTo(const engine::ui::PointerEventData& eventData) {
  if (auto* rt = m_rt.get()) kit::DragPiece::Follow(*rt, transform(), eventData, m_offset);
}

void GChapter3DragItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  // The icon leaves its slot for the time of the drag; OnEndDrag puts it back under parentTrans.
  if (auto* layer = dragParent.get()) sceneObject()->SetParent(layer, true);
  // Starting a drag counts as activity, so the wait for the hint begins anew.
  if (auto* p = play.get()) p->RefreshTimer();
  sceneObject()->SetActive(true);
  SetActive(ShowImg, true);
  SetActive(IconImg, false);
  // Grabbed where the finger pressed, so a quick drag does not leave the piece behind (see GrabOffset).
  m_offset = {0, 0, 0};
  if (auto* rt = m_rt.get()) m_offset = kit::DragPiece::GrabOffset(*rt, eventData, m_isPrecision);
}

void GChapter3DragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  MoveTo(eventData);
}

void GChapter3DragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  MoveTo(eventData);
  // Read before the icon goes home: leaving the outline clears TriggrtObj through OnTriggerExit2D,
  // and a right drop could then be taken for a wrong one.
  engine::Ref<GChapter3ResponseItem> result(CheckEquals());
  SetActive(ShowImg, false);
  SetActive(IconImg, true);
  // The parent has to be restored before the position, since StartPos is an anchored position
  // measured within the slot.
  if (auto* slot = parentTrans.get()) sceneObject()->SetParent(slot, false);
  if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(StartPos);
  if (result) {
    // The slot turns invisible at once but stays active until Placed switches it off.
    if (auto* group = parentCanvGroup.get()) group->alpha = 0.0f;
    isDrag = false;
    result->Succ();
    StartRoutine(Placed());
  } else {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::ErrorVoice));
  }
}

engine::Routine GChapter3DragItem::Placed() {
  engine::Ref<engine::SceneObject> slot = parentTrans;
  co_await engine::Seconds(kHideSlotSeconds);
  // Comes last because the slot is the parent of this item, so switching it off takes the item
  // with it.
  if (auto* s = slot.get()) s->SetActive(false);
}

void GChapter3DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (other == nullptr) return;
  if (auto* outline = other->sceneObject()->GetComponent<GChapter3ResponseItem>()) {
    // The outline entered last replaces one recorded earlier.
    TriggrtObj = engine::Ref<GChapter3ResponseItem>(outline);
    _isTrigger = true;
  }
}

void GChapter3DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  // Leaving a collider that is not an outline keeps the recorded one, while a null collider clears
  // it.
  if (other == nullptr || other->sceneObject()->GetComponent<GChapter3ResponseItem>() != nullptr) {
    TriggrtObj = {};
    _isTrigger = false;
  }
}

GChapter3ResponseItem* GChapter3DragItem::CheckEquals() const {
  // The null test matters: without it, an icon that touches nothing and has no Posobj would count
  // as a match.
  auto* touched = TriggrtObj.get();
  return touched != nullptr && touched == Posobj.get() ? touched : nullptr;
}

// ---- the play ----

void GChapter3Play::GameStart() {
  if (!mainUI) {
    if (auto* page = sceneObject()->GetComponentInParent<GChapter3MainUI>())
      mainUI = engine::Ref<GChapter3MainUI>(page);
  }
  // The button already connected is remembered, so a second GameStart does not add the listener
  // again and make one press scroll twice.
  if (auto* up = upBtn.get(); up != nullptr && up != boundUp_.get()) {
    up->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &GChapter3Play::OnUpBtnClick));
    boundUp_ = upBtn;
  }
  if (auto* down = downBtn.get(); down != nullptr && down != boundDown_.get()) {
    down->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &GChapter3Play::OnDownBtnClick));
    boundDown_ = downBtn;
  }
}

void GChapter3Play::OnDestroy() {
  // Uses the remembered button, not upBtn, so the listener is taken off the button that received
  // it even if the field has changed since.
  if (auto* up = boundUp_.get())
    up->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &GChapter3Play::OnUpBtnClick));
  if (auto* down = boundDown_.get())
    down->onClick.RemoveListener(
        engine::ListenerEvent<>::Handler::Bind(this, &GChapter3Play::OnDownBtnClick));
  UILogicBase::OnDestroy();
}

// Called after the opening, when a drag begins and after a star that leaves outlines open. The
// hint itself is a routine of the page, not of this class.
void GChapter3Play::RefreshTimer() {
  HintTimer::Restart(kHintSeconds, mainUI.get(), &GChapter3MainUI::GuideEff, this);
}

void GChapter3Play::StopTimer() { kit::TimeToolkit::ClearAllTimer(); }

void GChapter3Play::SetMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMaskActive(active);
}

// An empty entry counts as inactive, and an empty list gives false.
bool GChapter3Play::AnySlotActive() const {
  return std::any_of(uiItems.begin(), uiItems.end(),
                     [](const engine::Ref<engine::SceneObject>& slot) { return slot && slot->activeSelf(); });
}

// One press moves the list by the first entry's width plus the layout's spacing, for example 120 +
// 10 = 130. The result is 0 when there is no entry to measure, and Scroll then leaves the list
// alone.
float GChapter3Play::Step() const {
  if (uiItems.empty() || !uiItems.front()) return 0.0f;
  auto* rt = uiItems.front()->GetComponent<engine::ui::RectTransform>();
  const float spacing = layoutGroup ? layoutGroup->spacing : 0.0f;
  return rt != nullptr ? rt->rect().width + spacing : 0.0f;
}

void GChapter3Play::Scroll(bool up) {
  auto* scroll = scrollRect.get();
  if (scroll == nullptr || !AnySlotActive()) return;
  const float step = Step();
  if (step == 0.0f) return;
  auto* content = scroll->content.get();
  // Without a separate viewport, the scroll object's own rectangle serves as the visible area.
  auto* viewport = scroll->viewport ? scroll->viewport.get()
                                    : scroll->sceneObject()->GetComponent<engine::ui::RectTransform>();
  if (content == nullptr || viewport == nullptr) return;
  const float p = scroll->verticalNormalizedPosition();
  const float contentHeight = content->rect().height;
  const float viewportHeight = viewport->rect().height;
  const float next = up ? ScrollUpPosition(p, contentHeight, viewportHeight, step)
                        : ScrollDownPosition(p, contentHeight, viewportHeight, step);
  // At either end the clamped result equals the current position, and the scroll view is left
  // untouched.
  if (next != p) scroll->SetVerticalNormalizedPosition(next);
}

void GChapter3Play::OnUpBtnClick() { Scroll(true); }
void GChapter3Play::OnDownBtnClick() { Scroll(false); }

void GChapter3Play::PlayShowStar(GChapter3ResponseItem& target) {
  // Keeps the hint from starting during the star; StarDone begins a new wait if outlines are left.
  kit::TimeToolkit::ClearAllTimer();
  star_.Play(Star, target.transform().position(), engine::Ref<engine::Object>(this), [this] { StarDone(); });
}

void GChapter3Play::StarDone() {
  // Empty entries count as done, so they cannot block the ending; an empty list would also count
  // as finished.
  const bool all =
      std::all_of(targetItems.begin(), targetItems.end(),
                  [](const engine::Ref<GChapter3ResponseItem>& item) { return !item || item->isComplete; });
  if (all) {
    // The mask raised by Succ is not lowered on this path, so no drag starts during the ending.
    StartRoutine(GameEnd());
    return;
  }
  RefreshTimer();
  SetMask(false);
}

engine::Routine GChapter3Play::GameEnd() {
  engine::Routine end = ChapterEnd::Play<GChapter3CompleteEvent>(ChapterEnd::Objects({succImg, yellowStar}),
                                                                 C::GChapter3EndVoice);
  co_await end;
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

// img and blackImg are not registered, because Awake finds them by child name.
ENGINE_REGISTER_TYPE(S::GChapter3ResponseItem, "GChapter3ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("play", &S::GChapter3ResponseItem::play);
}

// The start position, the slot and its canvas group are not registered either; Awake reads them
// from the icon's place in the scene.
ENGINE_REGISTER_TYPE(S::GChapter3DragItem, "GChapter3DragItem") {
  using D = S::GChapter3DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &D::m_isPrecision);
  t.Field("Posobj", &D::Posobj);
  t.Field("ShowImg", &D::ShowImg);
  t.Field("IconImg", &D::IconImg);
  t.Field("dragParent", &D::dragParent);
  t.Field("play", &D::play);
}

// boundUp_ and boundDown_ stay out of the registration, because they record what GameStart has
// connected during this run.
ENGINE_REGISTER_TYPE(S::GChapter3Play, "GChapter3Play") {
  using P = S::GChapter3Play;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("mainUI", &P::mainUI);
  t.Field("Star", &P::Star);
  t.Field("targetItems", &P::targetItems);
  t.Field("succImg", &P::succImg);
  t.Field("yellowStar", &P::yellowStar);
  t.Field("upBtn", &P::upBtn);
  t.Field("downBtn", &P::downBtn);
  t.Field("uiItems", &P::uiItems);
  t.Field("scrollRect", &P::scrollRect);
  t.Field("layoutGroup", &P::layoutGroup);
}
