/*
 * Drives the frying of pancakes in a pan with two places, and a number keypad. A pancake dropped
 * on the pan takes the first free place and can no longer be dragged; OpenFire then takes each
 * pancake in the pan one stage further, frees its place and sends it home. The pancake's
 * IsInThePot and the pan's place flags describe the same fact from two sides and must change
 * together. Pancakes, pan and keypad report through published events, and a restart event resets
 * pancakes and pan.
 */
#include "subgames/bus/act2/Task2Items.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/DragPiece.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/widgets/IDIdentification.h"

namespace orvo::bus {
namespace {

using OrvoFramework::GameUtility;
using C = Constants;

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

}  // namespace

// ---- a pancake ----

void Task2DragItem::Start() {
  m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->GetComponent<engine::ui::RectTransform>());
  // Position and parent are recorded before any drag. They belong together, since an anchored
  // position only has meaning within its parent; ResetItem and OnRestart restore both.
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  StartParent = engine::Ref<engine::SceneObject>(sceneObject()->parent());
  listeners_.Add<EventTask2DragBusy>(this, &Task2DragItem::OnDragBusy);
  listeners_.Add<EventTask2RestartTGame>(this, &Task2DragItem::OnRestart);
}

void Task2DragItem::OnDestroy() { listeners_.RemoveAll(); }

void Task2DragItem::OnDragBusy(OrvoFramework::EventHandlerBase& event) {
  if (auto* busy = dynamic_cast<EventTask2DragBusy*>(&event)) canDrag = !busy->IsBusy;
}

void Task2DragItem::HightLit() { Show(AlphaObj, true); }
void Task2DragItem::UnHightLit() { Show(AlphaObj, false); }

void Task2DragItem::HightLit3Min() {
  HightLit();
  // The timer keeps its own Ref to the highlight, so its callback does not go through the pancake.
  // The delay is kHighlightSeconds, whatever the method's name suggests.
  engine::Ref<engine::SceneObject> alpha = AlphaObj;
  kit::TimeToolkit::SetTimeout(
      kHighlightSeconds, [alpha] { Show(alpha, false); }, engine::Ref<engine::Object>(this));
}

// Restores only the flag and the parent. Position and scale are left to the caller, because
// ResetItem tweens them while OnRestart sets them at once.
void Task2DragItem::GoHome() {
  IsInThePot = false;
  if (auto* parent = StartParent.get()) sceneObject()->SetParent(parent, false);
}

void Task2DragItem::ResetItem() {
  // The parent has to be back before the tweens start, as StartPos is measured within it.
  GoHome();
  if (auto* rt = m_rt.get()) {
    engine::tween::AnchorMove(*rt, StartPos, kReturnSeconds);
    engine::tween::Scale(*rt, 1.0f, kReturnSeconds);
  }
  engine::Log::Info("抛出事件");
  // The event goes out as the tweens start, so listeners must not take it to mean that the pancake
  // has arrived.
  BusTaskPage::Publish(EventTask2DragItemReset::Create(engine::Ref<Task2DragItem>(this)));
}

// Each call moves one stage on: UnRipe to HalfBaked, then HalfBaked to Ripe; a Ripe pancake stays
// as it is. A pancake thus needs two firings, and three pancakes would need six turns, or three
// firings with the pan full. The stage changes even when there is no skeleton to show it.
void Task2DragItem::SkeletonPlay() {
  auto* spine = FlatSpint.get();
  if (_state == FlatbreadState::UnRipe) {
    _state = FlatbreadState::HalfBaked;
    if (spine != nullptr) spine->SkeletonPlay(0, "shengdaobanshu", false);
  } else if (_state == FlatbreadState::HalfBaked) {
    _state = FlatbreadState::Ripe;
    if (spine != nullptr) spine->SkeletonPlay(0, "banshudaoshu", false);
  }
}

void Task2DragItem::OnRestart(OrvoFramework::EventHandlerBase&) {
  _state = FlatbreadState::UnRipe;
  if (auto* spine = FlatSpint.get()) spine->SkeletonPlay(0, "default", false);
  GoHome();
  // Set at once rather than tweened: the page kills every running tween in the same restart.
  if (auto* rt = m_rt.get()) {
    rt->SetAnchoredPosition(StartPos);
    rt->SetLocalScale({1.0f, 1.0f, 1.0f});
  }
}

void Task2DragItem::BackHome() {
  if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(StartPos);
}

void Task2DragItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  // This test comes first, so a pancake that is blocked or in the pan stays silent, while a ripe
  // one answers with a clip. In both cases no StartDrag event is published.
  if (!canDrag || IsInThePot) return;
  if (_state == FlatbreadState::Ripe) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Task2YiJingShuLe));
    return;
  }
  Show(LightObj, true);
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonSelect));
  BusTaskPage::Publish(Task2ResponseEvent::Create(false, 0.0f, engine::Ref<Task2DragItem>(this), {},
                                                  Task2DragType::StartDrag));
  // The offset is taken once per drag and passed to every later Follow.
  if (auto* rt = m_rt.get()) m_offset = DragPiece::GrabOffset(*rt, eventData, m_isPrecision);
  transform().SetAsLastSibling();
}

void Task2DragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!Movable()) return;
  BusTaskPage::Publish(
      Task2ResponseEvent::Create(false, 0.0f, engine::Ref<Task2DragItem>(this), {}, Task2DragType::Draging));
  if (auto* rt = m_rt.get()) DragPiece::Follow(*rt, eventData, m_offset);
}

// A release has four outcomes. On its pan with a free place, the pancake goes in and a success is
// published. On a full pan it returns and the failure names the pan. Touching only some other
// target, it returns and the failure names none. Touching nothing, it returns without an event.
void Task2DragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!Movable()) return;
  Show(LightObj, false);
  if (auto* rt = m_rt.get()) DragPiece::Follow(*rt, eventData, m_offset);
  engine::Ref<Task2DragItem> self(this);
  auto* pan = CorrectItem.get();
  // Targets that are gone must leave the list before the next lines test it.
  DropGoneTargets();
  const bool touching = _isTrigger && !TriggrtObjs.empty();
  const bool onPan = touching && Touches(pan);
  if (onPan) {
    engine::Transform* point = pan->GetCanPlacePoint();
    if (point == nullptr) {
      BackHome();
      BusTaskPage::Publish(
          Task2ResponseEvent::Create(false, 0.0f, self, CorrectItem, Task2DragType::EndDrag));
      return;
    }
    IsInThePot = true;
    // The parent changes first, because the position and scale below are relative to the place in
    // the pan.
    sceneObject()->SetParent(&point->object(), false);
    transform().SetLocalPosition({1.0f, 1.0f, 1.0f});
    transform().SetLocalScale({kScaleInPan, kScaleInPan, kScaleInPan});
    pan->Place(point, this);
    // The count is read after Place so that it includes this pancake: the first gives 1 and no
    // event, the second gives 2 and starts the hint.
    if (pan->GetPlaceCount() == 2) BusTaskPage::Publish(EventBtnStartHandAnimation::Create(true));
    BusTaskPage::Publish(Task2ResponseEvent::Create(true, 0.0f, self, CorrectItem, Task2DragType::EndDrag));
    return;
  }
  if (touching) {
    BusTaskPage::Publish(Task2ResponseEvent::Create(false, 0.0f, self, {}, Task2DragType::EndDrag));
  }
  BackHome();
}

void Task2DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (Task2ResponseItem* pan = TargetOf(other)) Touch(pan);
}
void Task2DragItem::OnTriggerStay2D(engine::physics::Collider2D* other) {
  // This can repeat for the same pan during one contact, so Touch has to cope with being called
  // again.
  if (Task2ResponseItem* pan = TargetOf(other)) Touch(pan);
}
void Task2DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (Task2ResponseItem* pan = TargetOf(other)) Leave(pan);
}

// ---- the pan ----

void Task2ResponseItem::Start() {
  listeners_.Add<EventTask2RestartTGame>(this, &Task2ResponseItem::OnRestart);
  ShowFire(false);
}

void Task2ResponseItem::OnDestroy() { listeners_.RemoveAll(); }

void Task2ResponseItem::ShowFire(bool shown) {
  if (auto* fire = FrieSkeleton.get()) fire->sceneObject()->SetActive(shown);
}

// Place 1 is preferred whenever it is free, even if place 2 is taken. Null is what OnEndDrag
// treats as a full pan.
engine::Transform* Task2ResponseItem::GetCanPlacePoint() const {
  if (!IsPoint1Place) return Point1.get();
  if (!IsPoint2Place) return Point2.get();
  return nullptr;
}

// The flag, the item and the marker object of a place change together here, and Free undoes all
// three. OpenFire reads the item to cook it and the flag to decide what to free. A point that is
// neither of the two changes nothing.
void Task2ResponseItem::Place(engine::Transform* point, Task2DragItem* item) {
  if (point == nullptr) return;
  if (point == Point1.get()) {
    IsPoint1Place = true;
    Point1DragItem = engine::Ref<Task2DragItem>(item);
    Show(point1Obj, true);
  } else if (point == Point2.get()) {
    IsPoint2Place = true;
    Point2DragItem = engine::Ref<Task2DragItem>(item);
    Show(point2Obj, true);
  }
}

void Task2ResponseItem::Free(bool first) {
  if (first) {
    IsPoint1Place = false;
    Point1DragItem = {};
    Show(point1Obj, false);
  } else {
    IsPoint2Place = false;
    Point2DragItem = {};
    Show(point2Obj, false);
  }
}

engine::Routine Task2ResponseItem::OpenFire() {
  // Awaited things are named first: GCC 12 destroys a temporary made inside a co_await expression twice.
  engine::Routine ignite = GameUtility::PlayMultipleSoundAudioClip(C::Task2DianHuo);
  co_await ignite;
  if (auto* lever = BtnStart.get()) engine::tween::LocalRotate(*lever, {0.0f, 0.0f, -90.0f}, kLeverSeconds);
  co_await engine::Seconds(kLeverSeconds);
  ShowFire(true);
  if (auto* fire = FrieSkeleton.get()) fire->SkeletonPlay(0, "jiaocheng", false);
  // The stage advances as the fire starts, so a pancake already counts as HalfBaked or Ripe while
  // it is still frying. An empty place is skipped, so one pancake alone also works.
  for (auto* item : {Point1DragItem.get(), Point2DragItem.get()}) {
    if (item != nullptr) item->SkeletonPlay();
  }
  co_await engine::Seconds(kFrySeconds);
  ShowFire(false);
  if (auto* lever = BtnStart.get()) lever->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  for (bool first : {true, false}) {
    if (!(first ? IsPoint1Place : IsPoint2Place)) continue;
    // The Ref is copied because Free clears the stored one. Free comes before ResetItem, whose
    // event then finds the place already open for the next pancake.
    engine::Ref<Task2DragItem> item = first ? Point1DragItem : Point2DragItem;
    Free(first);
    if (auto* pancake = item.get()) pancake->ResetItem();
  }
  // The pancakes are already on their way home when this clip plays; whoever awaits OpenFire
  // continues one frame after it ends.
  engine::Routine minute = GameUtility::PlayAndWaitAudioClip(C::Task2YongShiYiFenZhong);
  co_await minute;
  co_await engine::NextFrame();
}

void Task2ResponseItem::OnRestart(OrvoFramework::EventHandlerBase&) {
  ShowFire(false);
  if (auto* lever = BtnStart.get()) lever->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  // Only the pan's side is cleared here. The pancakes handle the same event themselves, and
  // neither handler calls the other, so the order in which they run does not matter.
  Free(true);
  Free(false);
}

// ---- the keypad ----

void Task2NumericKeypad::Start() {
  for (const auto& key : Nums) {
    auto* id = key.get();
    auto* button = id == nullptr ? nullptr : id->sceneObject()->GetComponent<engine::ui::Button>();
    // An empty entry or a key without a button is passed over, and the remaining keys still work.
    if (button == nullptr) continue;
    // The ID is copied at Start, so a later change to the component does not alter what the key
    // sends.
    const std::string value = id->ID;
    engine::Ref<Task2NumericKeypad> self(this);
    engine::Delegate<void()> click([self, value] {
      if (!self) return;
      self->StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonSelect));
      BusTaskPage::Publish(EventTask2NumericKeypad::Create(value));
    });
    button->onClick.AddListener(click);
    // The delegate is kept with its button because OnDestroy must hand the same one to
    // RemoveListener. The buttons are separate objects and could otherwise keep a click bound to a
    // keypad that is gone.
    keys_.push_back({engine::Ref<engine::ui::Button>(button), click});
  }
}

void Task2NumericKeypad::OnDestroy() {
  for (const auto& key : keys_) {
    if (auto* button = key.button.get()) button->onClick.RemoveListener(key.click);
  }
  keys_.clear();
}

}  // namespace orvo::bus

namespace B = orvo::bus;

ENGINE_REGISTER_TYPE(B::Task2DragItem, "Task2DragItem") {
  using D = B::Task2DragItem;
  t.Base<engine::Behaviour>();
  // StartPos and StartParent are not listed, since Start records them from the scene.
  t.Field("m_isPrecision", &D::m_isPrecision);
  t.Field("CorrectItem", &D::CorrectItem);
  t.Field("FlatbreadID", &D::FlatbreadID);
  t.Field("FlatSpint", &D::FlatSpint);
  t.Field("AlphaObj", &D::AlphaObj);
  t.Field("LightObj", &D::LightObj);
}
ENGINE_REGISTER_TYPE(B::Task2ResponseItem, "Task2ResponseItem") {
  using R = B::Task2ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("Point1", &R::Point1);
  t.Field("Point2", &R::Point2);
  t.Field("point1Obj", &R::point1Obj);
  t.Field("point2Obj", &R::point2Obj);
  t.Field("BtnStart", &R::BtnStart);
  t.Field("FrieSkeleton", &R::FrieSkeleton);
}
// The registered name has a dotted prefix, unlike the two above, so a lookup by the bare class
// name would not match it.
ENGINE_REGISTER_TYPE(B::Task2NumericKeypad, "UI.MainTask.Task2.Task2NumericKeypad") {
  t.Base<engine::Behaviour>();
  t.Field("Nums", &B::Task2NumericKeypad::Nums);
}
