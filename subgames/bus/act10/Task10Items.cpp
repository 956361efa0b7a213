/*
 * Runs act 10's recognising scenes, in which a position counter decides what comes next. In the
 * wallet scene DragID selects the note's small, big and board pictures and its clip, and a drop on
 * the board moves it on. In the coin scene _isCanClickIndex names the one coin that may be tapped,
 * and StartClick has to set it to 0 before any tap counts. Both report their end through a success
 * event, which their panels turn into a delayed close, while the summary is a plain routine that
 * its caller awaits.
 */
#include "subgames/bus/act10/Task10Items.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;

using task10::SetShown;

// Null is accepted, so callers can pass on a missing picture, hand or guide without checking it.
void task10::SetShown(engine::SceneObject* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

// The hand is looked up again after the wait, so one destroyed in the meantime is simply skipped.
engine::Routine task10::ShowGuideFor(engine::Ref<engine::SceneObject> hand, float seconds) {
  SetShown(hand.get(), true);
  co_await engine::Seconds(seconds);
  SetShown(hand.get(), false);
}

namespace {

// The picture of six, one per denomination, at `index`.
engine::SceneObject* PictureAt(int index, std::initializer_list<const engine::Ref<engine::SceneObject>*> pictures) {
  // Index 6 is a real case: DragID stands there once all six notes are laid, and null then makes
  // SetShown do nothing.
  if (index < 0 || index >= static_cast<int>(pictures.size())) return nullptr;
  return (*(pictures.begin() + index))->get();
}

}  // namespace

// ---------------------------------------------------------------- scene 1: the wallet

std::string Task10Denominations::Clip(int index) {
  // The order has to match the picture lists below, since one DragID indexes them all; index 2 is
  // the 10 yuan clip, Money10, SMoney10 and BMoney10.
  static const char* const kClips[kCount] = {C::Task10Yuan1,  C::Task10Yuan5,  C::Task10Yuan10,
                                             C::Task10Yuan20, C::Task10Yuan50, C::Task10Yuan100};
  return index >= 0 && index < kCount ? kClips[index] : "";
}

engine::SceneObject* Task10Scene1ResponseItem::MoneyAt(int index) const {
  return PictureAt(index, {&Money1, &Money5, &Money10, &Money20, &Money50, &Money100});
}

void Task10Scene1ResponseItem::ShowMoney(int index) { SetShown(MoneyAt(index), true); }

engine::SceneObject* Task10Scene1DragItem::SmallAt(int index) const {
  return PictureAt(index, {&SMoney1, &SMoney5, &SMoney10, &SMoney20, &SMoney50, &SMoney100});
}

engine::SceneObject* Task10Scene1DragItem::BigAt(int index) const {
  return PictureAt(index, {&BMoney1, &BMoney5, &BMoney10, &BMoney20, &BMoney50, &BMoney100});
}

void Task10Scene1DragItem::OnPicked() {
  // The note on top comes out of the wallet.
  SetShown(SmallAt(DragID), false);
  SetShown(BigAt(DragID), true);
}

void Task10Scene1DragItem::OnDropped() {
  // The held picture goes away whether or not the drop counts.
  SetShown(BigAt(DragID), false);
  if (!(_isTrigger && Touches(Posobj.get()))) {
    // Back into the wallet: the same note is offered again.
    SetShown(SmallAt(DragID), true);
    return;
  }
  Posobj->ShowMoney(DragID);
  SetShown(SmallAt(DragID), false);
  const std::string clip = Task10Denominations::Clip(DragID);
  if (!clip.empty()) StartRoutine(GameUtility::PlayMultipleSoundAudioClip(clip));
  // Moved on only after the board picture, the wallet picture and the clip have used the old
  // value. Laying the 100 yuan note takes DragID from 5 to 6, which is past kCount - 1, and the
  // scene reports success.
  ++DragID;
  if (DragID > Task10Denominations::kCount - 1) {
    IsSucc = true;
    BusTaskPage::Publish(Task10Scene1DragSuccEvent::Create(true));
  }
}

void Task10Scene1Panel::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

// Asked for by Task10DragScene, a second after the success event.
std::string Task10Scene1Panel::ClosingClip() const { return C::CommonTaiBangLa; }

// The notes are released about 3 seconds after the start: 1 second of waiting and 2 seconds of the
// hand.
engine::Routine Task10Scene1Panel::IEStart() {
  co_await engine::Seconds(kWaitSeconds);
  engine::Routine guide = task10::ShowGuideFor(Scene1Hand, kHandSeconds);
  co_await guide;
  BusTaskPage::Publish(Task10Scene1DragBusyEvent::Create(false));
}

// ---------------------------------------------------------------- new scene 2: the coins

std::string Task10NewScene2ClickItem::CoinClip(int index) {
  static const char* const kClips[] = {C::Task10Jiao1, C::Task10Jiao5, C::Task10Yuan1, C::Task10Jiao5, C::Task10ErYuan};
  return index >= 0 && index < static_cast<int>(std::size(kClips)) ? kClips[index] : "";
}

void Task10NewScene2ClickItem::Awake() {
  // The index is still -1 here, so this hides all the guides until StartClick.
  UpdateGuide();
  engine::Ref<Task10NewScene2ClickItem> self(this);
  for (size_t i = 0; i < _btns.size(); ++i) {
    if (auto* button = _btns[i].get()) {
      const int index = static_cast<int>(i);
      // The listener holds a reference that it checks, so a click arriving after this object is
      // gone does nothing. The index is copied for each button, as the loop variable will have
      // moved on.
      button->onClick.AddListener([self, index] {
        if (self) self->onClickHandle(index);
      });
    }
  }
}

void Task10NewScene2ClickItem::OnDestroy() {
  for (const auto& button : _btns) {
    // This clears the button's whole listener list, including listeners added elsewhere.
    if (button) button->onClick.RemoveAllListeners();
  }
}

void Task10NewScene2ClickItem::UpdateGuide() {
  for (size_t i = 0; i < _anim.size(); ++i) SetShown(_anim[i].get(), static_cast<int>(i) == _isCanClickIndex);
}

// With five buttons, tapping coin 0 sets the index to 1 and marks coin 1; tapping coin 4 sets it
// to 5, which equals the button count, and success is published. Before StartClick the index is
// -1, which no button has, so early taps are ignored.
void Task10NewScene2ClickItem::onClickHandle(int index) {
  // Only the marked coin counts; a second tap on it is already out of order.
  if (index != _isCanClickIndex) return;
  // Hidden explicitly because UpdateGuide is not called after the last coin, whose guide would
  // otherwise stay on.
  if (index < static_cast<int>(_anim.size())) SetShown(_anim[static_cast<size_t>(index)].get(), false);
  SetHighLight(index);
  const std::string clip = CoinClip(index);
  if (!clip.empty()) StartRoutine(GameUtility::PlayMultipleSoundAudioClip(clip));
  ++_isCanClickIndex;
  if (_isCanClickIndex < static_cast<int>(_btns.size())) {
    UpdateGuide();
  } else {
    BusTaskPage::Publish(Task10NewScene2ClickSuccEvent::Create(true));
  }
}

void Task10NewScene2ClickItem::SetHighLight(int index) {
  // Lighting one coin puts out the one before; the last coin tapped keeps its highlight.
  for (size_t i = 0; i < _highLight.size(); ++i) SetShown(_highLight[i].get(), static_cast<int>(i) == index);
}

void Task10NewScene2ClickItem::StartClick() {
  _isCanClickIndex = 0;
  UpdateGuide();
}

void Task10NewScene2Panel::Awake() {
  listeners_.Add<Task10NewScene2ClickSuccEvent>(this, &Task10NewScene2Panel::OnClickSucc);
}

void Task10NewScene2Panel::StartGame() {
  TaskNodeBase::StartGame();
  if (auto* coins = _clickItem.get()) {
    coins->StartClick();
  } else {
    engine::Log::Error("[bus] act 10 has no coins to tap");
    // With nothing to tap no success event would come, so the scene is ended at once.
    GameEnd = true;
  }
}

void Task10NewScene2Panel::OnClickSucc(OrvoFramework::EventHandlerBase& event) {
  auto* succ = dynamic_cast<Task10NewScene2ClickSuccEvent*>(&event);
  if (succ == nullptr || !succ->Succ || closing_) return;
  // Set before the timers start, so a repeated success event cannot begin a second close.
  closing_ = true;
  engine::Ref<Task10NewScene2Panel> self(this);
  const engine::Ref<engine::Object> owner(this);
  // Two timers in a row: the praise starts 1 second after the success event and the scene ends 1
  // second later. The second delay is fixed and does not follow the clip's length, unlike the
  // close in Task10DragScene.
  kit::TimeToolkit::SetTimeout(
      kPraiseDelaySeconds,
      [self, owner] {
        if (!self) return;
        self->StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonTaiBangLa));
        kit::TimeToolkit::SetTimeout(
            kEndDelaySeconds,
            [self] {
              if (self) self->GameEnd = true;
            },
            owner);
      },
      owner);
}

// ---------------------------------------------------------------- new scene 4: the summary

void Task10NewScene4Panel::ShowText() {
  // Lines up to and including ShowIndex are shown, so at 1 the first two are visible and the rest
  // are hidden.
  for (size_t i = 0; i < Txts.size(); ++i) SetShown(Txts[i].get(), static_cast<int>(i) <= ShowIndex);
}

engine::Routine Task10NewScene4Panel::StartGame4() {
  const char* const lines[] = {C::Task10Denominations, C::Task10YuanIsTenJiao, C::Task10CommonExchanges};
  // The narration list sets the number of steps. With fewer texts the clips still play; texts
  // beyond the third stay hidden.
  for (int line = 0; line < static_cast<int>(std::size(lines)); ++line) {
    ShowIndex = line;
    ShowText();
    // Each clip is awaited before the next line appears, which keeps text and voice together.
    engine::Routine said = GameUtility::PlayAndWaitAudioClip(lines[line]);
    co_await said;
  }
  co_await engine::Seconds(kEndSeconds);
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task10Scene1ResponseItem, "Task10Scene1ResponseItem") {
  using T = orvo::bus::Task10Scene1ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("Money1", &T::Money1);
  t.Field("Money5", &T::Money5);
  t.Field("Money10", &T::Money10);
  t.Field("Money20", &T::Money20);
  t.Field("Money50", &T::Money50);
  t.Field("Money100", &T::Money100);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10Scene1DragItem, "Task10Scene1DragItem") {
  using T = orvo::bus::Task10Scene1DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("isDrag", &T::isDrag);
  t.Field("Posobj", &T::Posobj);
  t.Field("DragID", &T::DragID);
  t.Field("SMoney1", &T::SMoney1);
  t.Field("SMoney5", &T::SMoney5);
  t.Field("SMoney10", &T::SMoney10);
  t.Field("SMoney20", &T::SMoney20);
  t.Field("SMoney50", &T::SMoney50);
  t.Field("SMoney100", &T::SMoney100);
  t.Field("BMoney1", &T::BMoney1);
  t.Field("BMoney5", &T::BMoney5);
  t.Field("BMoney10", &T::BMoney10);
  t.Field("BMoney20", &T::BMoney20);
  t.Field("BMoney50", &T::BMoney50);
  t.Field("BMoney100", &T::BMoney100);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10Scene1Panel, "Task10Scene1Panel") {
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("Scene1Hand", &orvo::bus::Task10Scene1Panel::Scene1Hand);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10NewScene2ClickItem, "Task10NewScene2ClickItem") {
  using T = orvo::bus::Task10NewScene2ClickItem;
  t.Base<engine::Behaviour>();
  t.Field("_btns", &T::_btns);
  t.Field("_anim", &T::_anim);
  // _isCanClickIndex is not registered; it starts at -1 and changes only through StartClick and
  // counted taps.
  t.Field("_highLight", &T::_highLight);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10NewScene2Panel, "Task10NewScene2Panel") {
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("_clickItem", &orvo::bus::Task10NewScene2Panel::_clickItem);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10NewScene4Panel, "Task10NewScene4Panel") {
  t.Base<engine::Behaviour>();
  // ShowIndex is left out, as StartGame4 sets it before each use.
  t.Field("Txts", &orvo::bus::Task10NewScene4Panel::Txts);
}
