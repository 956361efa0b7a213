/*
 * Turns pointer drags into calls on the book model and passes the model's flip callbacks on to the
 * component's events. Begin-drag picks a side and asks the model for a turn; the later drag and
 * end-drag calls act only if that was granted. Frame time reaches the model through Update, which
 * moves settling and automatic turns along. The registration at the end exposes the events, two
 * settings and the turn commands by name.
 */
#include "engine/ui/BookView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

// The callbacks capture this, so they are valid only while this very object stays at its address.
BookView::BookView() {
  model_.onFlipStart.push_back([this](int p) { onFlipStart.Invoke(p); });
  model_.onFlipComplete.push_back([this](int p) { onFlipComplete.Invoke(p); });
  model_.onFlipCancelled.push_back([this](int p) { onFlipCancelled.Invoke(p); });
}

void BookView::Update() { model_.Update(Time::deltaTime()); }

float BookView::Width() const {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  return rt ? rt->rect().width : 0.0f;
}

void BookView::OnBeginDrag(PointerEventData& e) {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  Vec2 local;
  // The press position decides the side, so a pointer that has crossed the middle since the press
  // still turns the page it took hold of.
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.pressPosition, e.pressCamera(), local))
    return;
  const FlipSide side = local.x >= rt->rect().center().x ? FlipSide::Right : FlipSide::Left;
  // False when the model refuses, for example on the last paper; the rest of the gesture is then
  // ignored.
  dragging_ = model_.StartDrag(side);
}

void BookView::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  const float w = Width();
  if (w <= 0) return;
  const float travel = e.position.x - e.pressPosition.x;
  // Travel towards the opposite side counts as positive. With a width of 800, a right-side drag
  // from x = 700 to 200 gives 500 / 800 = 0.625; dragging the wrong way gives a negative value,
  // which the model clamps to 0.
  const float progress = model_.turnSide() == FlipSide::Right ? -travel / w : travel / w;
  model_.UpdateDrag(progress);
}

void BookView::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  // Cleared first because ReleaseDrag can finish the turn at once and run listeners.
  dragging_ = false;
  model_.ReleaseDrag();
}

ENGINE_REGISTER_TYPE(BookView, "BookView") {
  t.Base<Behaviour>();
  t.Field("onFlipStart", &BookView::onFlipStart);
  t.Field("onFlipComplete", &BookView::onFlipComplete);
  t.Field("onFlipCancelled", &BookView::onFlipCancelled);
  t.FieldAccessor("paperCount", [](BookView& b, int n) { b.SetPaperCount(n); }, [](const BookView& b) { return b.paperCount(); });
  t.FieldAccessor("turnDuration", [](BookView& b, float s) { b.model().SetTurnDuration(s); },
                  [](const BookView& b) { return const_cast<BookView&>(b).model().turnDuration(); });
  t.Method("JumpToPaper", &BookView::JumpToPaper);
  t.Method("TurnNext", &BookView::TurnNext);
  t.Method("TurnPrevious", &BookView::TurnPrevious);
  t.Method("StartAutoFlip", &BookView::StartAutoFlip);
  t.Method("StopAutoFlip", &BookView::StopAutoFlip);
}

}  // namespace engine::ui
