/*
 * Runs act 12's two games. In the first a tap on the wallet brings up the notes, taps on notes
 * toggle their highlight, and the confirm button adds up the highlighted values and accepts exact,
 * not yet used combinations. In the second a tap cuts the melon, each piece dropped on the target
 * publishes a result event, and the scene counts these events up to three. Both games follow one
 * pattern: a start routine plays the prompt and polls a flag that a button handler sets, then
 * publishes a busy event with false once the pieces are on view.
 */
#include "subgames/bus/act12/Task12Items.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusMessageBoxPage.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/glue/Utility.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;

namespace {

// Takes a null node quietly, so a picture or panel missing from the template does not stop a game.
void SetShown(engine::SceneObject* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

// Binds a button to `handler` of `owner` while the owner lives.
template <class Owner>
void Bind(engine::ui::Button* button, Owner* owner, void (Owner::*handler)()) {
  if (button == nullptr) return;
  // The listener holds a Ref and tests it on each click, so a click after the owner has gone does
  // nothing.
  engine::Ref<Owner> self(owner);
  button->onClick.AddListener([self, handler] {
    if (self) (self.get()->*handler)();
  });
}

// Moves `rt` to x over `seconds`, then fades `group` in over `seconds`; `done` once both have run.
engine::Routine MoveThenFadeIn(engine::ui::RectTransform* rt, float x, engine::ui::CanvasGroup* group, float seconds,
                               std::function<void()> afterMove = {}) {
  if (rt != nullptr) {
    // The flag lives on the heap because the tween callback and the waiting condition each hold a
    // copy, and neither can count on the other's lifetime.
    auto moved = std::make_shared<bool>(false);
    engine::tween::AnchorMoveX(*rt, x, seconds).OnComplete([moved] { *moved = true; });
    auto waitMove = engine::Until([moved] { return *moved; });
    co_await waitMove;
  }
  // Runs between move and fade, and also when a null rt skipped the move. The callable was taken
  // by value, so the coroutine still owns it after the wait.
  if (afterMove) afterMove();
  if (group != nullptr) {
    auto faded = std::make_shared<bool>(false);
    engine::tween::FadeTo(*group, 1.0f, seconds).OnComplete([faded] { *faded = true; });
    auto waitFade = engine::Until([faded] { return *faded; });
    co_await waitFade;
  }
}

}  // namespace

// ---------------------------------------------------------------- game 1: the banknotes

void Task12Game1ClickItem::Start() {
  // The animator sits on the button's own node. Without a button it stays null, and PlayAnim and
  // StopAnim do nothing.
  if (auto* button = moneyBtn.get())
    _flyAnimator = engine::Ref<engine::anim::Animator>(button->sceneObject()->GetComponent<engine::anim::Animator>());
  ResetItem();
  Bind(moneyBtn.get(), this, &Task12Game1ClickItem::ClickHandler);
}

void Task12Game1ClickItem::OnDestroy() {
  if (auto* button = moneyBtn.get()) button->onClick.RemoveAllListeners();
}

void Task12Game1ClickItem::ClickHandler() {
  // The highlight is the selection: a second tap takes the note out of the scheme again.
  _highLightActive = !_highLightActive;
  SetHighLight();
}

void Task12Game1ClickItem::SetHighLight() { SetShown(highLight.get(), _highLightActive); }

void Task12Game1ClickItem::ResetItem() {
  _highLightActive = false;
  SetHighLight();
}

void Task12Game1ClickItem::PlayAnim() {
  if (auto* animator = _flyAnimator.get()) animator->SetTrigger("Fly");
}

void Task12Game1ClickItem::StopAnim() {
  if (auto* animator = _flyAnimator.get()) animator->ResetTrigger("Fly");
}

void Task12Game1DragItem::Start() {
  BusDragItem::Start();
  CanvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

bool Task12Game1DragItem::Counts(const Task12Game1ResponseItem& target) const { return BearsPosobjName(target); }

void Task12Game1DragItem::OnDropped() {
  // A miss ends here without a sound, unlike game 2, which plays a clip.
  if (!Touches(Posobj.get())) return;
  IsSucc = true;
  // The piece turns transparent while its node stays active.
  if (auto* group = CanvasGroup.get()) group->alpha = 0.0f;
}

// ---------------------------------------------------------------- game 1: paying

int Task12GameScene1::GetMoneyPriceByIndex(int index) {
  // The slot in clickMoneyItems decides the value, so that list must keep this order. The price of
  // 12 can be reached in two ways: 10 + 1 + 1 (slot 2 or 3 with 4 and 5) and 5 + 5 + 1 + 1 (slots
  // 0, 1, 4 and 5). An index outside 0 to 5 is worth 0.
  static constexpr int kValues[] = {5, 5, 10, 10, 1, 1};
  return index >= 0 && index < 6 ? kValues[index] : 0;
}

void Task12GameScene1::Awake() {
  Bind(BtnSureScheme.get(), this, &Task12GameScene1::BtnSureSchemeClicked);
  // The wallet's field is a RectTransform because it gets moved; its button is looked up on the
  // same node.
  if (auto* wallet = QianBao.get()) {
    if (auto* button = wallet->sceneObject()->GetComponent<engine::ui::Button>())
      Bind(button, this, &Task12GameScene1::BtnQianBaoClicked);
  }
}

void Task12GameScene1::StartGame() {
  TaskNodeBase::StartGame();
  CanClick = true;
  StartRoutine(IEStart());
}

engine::Routine Task12GameScene1::IEStart() {
  engine::Routine task = PlayAndWaitAudioClip(C::Task12Pay);
  co_await task;
  SetShown(GuideClickObj.get(), true);
  auto tapped = engine::Until([this] { return ClickedQianBao; });
  co_await tapped;
  engine::Routine open = MoveThenFadeIn(QianBao.get(), kWalletX, DragItems.get(), kMoveSeconds);
  co_await open;
  // Sent only after the fade has ended, so busy is not lifted while the notes are still appearing.
  BusTaskPage::Publish(Task12Game1BusyEvent::Create(false));
}

void Task12GameScene1::BtnQianBaoClicked() {
  if (!CanClick) return;
  SetShown(GuideClickObj.get(), false);
  // Each accepted tap on the wallet also clears the highlighted notes, so it works as a reset
  // after the first tap.
  ResetItem();
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonSelect));
  ClickedQianBao = true;
}

void Task12GameScene1::ResetItem() {
  for (const auto& note : clickMoneyItems) {
    if (note) note->ResetItem();
  }
}

bool Task12GameScene1::CurrentSchemeCorrect() {
  // Besides giving the answer, this rebuilds CurrentScheme, which CurrentSchemeExisted and
  // OnNewScheme read afterwards. It has to run before them.
  CurrentScheme.clear();
  int sum = 0;
  for (size_t i = 0; i < clickMoneyItems.size(); ++i) {
    // Empty slots are skipped without closing the gap, so i still matches the value table.
    if (!clickMoneyItems[i] || !clickMoneyItems[i]->isSelect()) continue;
    const int value = GetMoneyPriceByIndex(static_cast<int>(i));
    CurrentScheme.push_back(value);
    sum += value;
  }
  return sum == kPrice;
}

bool Task12GameScene1::CurrentSchemeExisted() const {
  // Values are compared, not slots: paying with the other 10 note gives 10, 1, 1 again and counts
  // as the same scheme. Before the first success CompleteScheme is empty, and an exact scheme
  // never is, so the first one always passes.
  return kit::Utility::AreListsEqualIgnoreOrder(CurrentScheme, CompleteScheme);
}

void Task12GameScene1::BtnSureSchemeClicked() {
  // A new scheme is being praised: a second press would count it twice.
  if (schemePending_ || ending_) return;
  const bool exact = CurrentSchemeCorrect();
  std::string values;
  for (int v : CurrentScheme) values += (values.empty() ? "" : " + ") + std::to_string(v);
  engine::Log::Info("[bus] act 12 scheme " + (values.empty() ? std::string("none") : values));
  // Too much is refused like too little: 10 + 5 = 15 does not pay a price of 12. The highlights
  // stay, so the child can correct the choice.
  if (!exact) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonZaiXCiangXiangBa));
    return;
  }
  if (CurrentSchemeExisted()) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Task12Existed));
    return;
  }
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonTaiBangLa));
  for (const auto& note : clickMoneyItems) {
    if (note && note->isSelect()) note->PlayAnim();
  }
  // Set before the timer starts, so further presses are ignored until OnNewScheme clears it.
  schemePending_ = true;
  engine::Ref<Task12GameScene1> self(this);
  kit::TimeToolkit::SetTimeout(
      kSchemeSeconds,
      [self] {
        if (self) self->OnNewScheme();
      },
      engine::Ref<engine::Object>(this));
}

void Task12GameScene1::OnNewScheme() {
  // Cleared first, so the confirm button works again when the child goes on to look for a second
  // scheme.
  schemePending_ = false;
  for (const auto& note : clickMoneyItems) {
    if (note && note->isSelect()) note->StopAnim();
  }
  // A filled CompleteScheme means this is the second way of paying, so the game ends without
  // asking.
  if (!CompleteScheme.empty()) {
    ResetItem();
    StartEnd();
    return;
  }
  // Takes the values gathered at the press a second ago, not the notes highlighted now.
  CompleteScheme = CurrentScheme;
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Task12Another));
  engine::Ref<Task12GameScene1> self(this);
  // Asks whether to try another scheme. Yes clears the notes for a second attempt, no ends the
  // game with one scheme found.
  OpenMessageBox(
      "你还想试试别的方案吗？",
      [self] {
        engine::Log::Info("是");
        if (self) self->ResetItem();
      },
      [self] {
        engine::Log::Info("否");
        if (self) self->StartEnd();
      },
      "是", "否", "");
}

void Task12GameScene1::OpenMessageBox(const std::string& message, std::function<void()> sure,
                                      std::function<void()> cancel, const std::string& sureText,
                                      const std::string& cancelText, const std::string& title) {
  auto* ui = OrvoFramework::GameMain::UI();
  // Without a UI manager no box opens and neither action runs.
  if (ui == nullptr) return;
  // The box's actions belong to this game: once it is gone they only close the box.
  ui->OpenUI<BusMessageBoxPage>({0, title, message, sureText, std::move(sure), cancelText, std::move(cancel),
                                 engine::Ref<engine::Object>(this)});
}

void Task12GameScene1::StartEnd() {
  // Both the second scheme and the answer no lead here; the flag lets the closing routine start
  // once and also blocks the confirm button.
  if (ending_) return;
  ending_ = true;
  StartRoutine(SetGameEnd());
}

engine::Routine Task12GameScene1::SetGameEnd() {
  co_await engine::NextFrame();
  SetShown(GamePanel.get(), false);
  SetShown(EndPanel.get(), true);
  // The end picture stays in view for this time before the scene closes.
  co_await engine::Seconds(kEndViewSeconds);
  CloseScene();
}

// ---------------------------------------------------------------- game 2: the watermelon

void Task12Game2ResponseItem::SetImgActive(int index) {
  // An index outside the list falls back to picture 0. With four pictures, 2 shows imgs[2] and 4
  // shows imgs[0]; an empty list shows nothing.
  const size_t shown = index >= 0 && static_cast<size_t>(index) < imgs.size() ? static_cast<size_t>(index) : 0;
  for (size_t i = 0; i < imgs.size(); ++i) SetShown(imgs[i].get(), i == shown);
}

void Task12Game2DragItem::Start() {
  BusDragItem::Start();
  CanvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

bool Task12Game2DragItem::Counts(const Task12Game2ResponseItem& target) const { return BearsPosobjName(target); }

void Task12Game2DragItem::OnDropped() {
  // A miss leaves IsSucc and the count untouched, so the piece is not used up.
  if (!Touches(Posobj.get())) {
    StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonZaiXCiangXiangBa));
    return;
  }
  IsSucc = true;
  if (auto* group = CanvasGroup.get()) group->alpha = 0.0f;
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonTaiBangLa));
  // The piece does not know the scene; this event is how the scene learns of a hit.
  BusTaskPage::Publish(Task12Game2DragResultEvent::Create());
}

void Task12GameScene2::Awake() {
  Count = 0;
  listeners_.Add<Task12Game2DragResultEvent>(this, &Task12GameScene2::OnTask12Game2DragResultEvent);
  if (auto* melon = XiGua.get()) {
    if (auto* button = melon->sceneObject()->GetComponent<engine::ui::Button>())
      Bind(button, this, &Task12GameScene2::BtnXiGuaClicked);
  }
}

void Task12GameScene2::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

engine::Routine Task12GameScene2::IEStart() {
  engine::Routine task = PlayAndWaitAudioClip(C::Task12Melon);
  co_await task;
  SetShown(GuideClickObj.get(), true);
  co_await engine::Seconds(0.5);
  // Taps before this point are ignored, so the melon cannot be cut before its prompt has ended and
  // the guide has been visible for half a second.
  CanClick = true;
  auto tapped = engine::Until([this] { return ClickedXiGua; });
  co_await tapped;
  co_await engine::Seconds(0.5);
  // This Ref is copied into the callback below, which tests it again because the melon could be
  // gone by the time the move ends.
  engine::Ref<engine::ui::RectTransform> melon = XiGua;
  // The whole melon slides to kMelonX and vanishes there, and only then do the pieces fade in.
  engine::Routine cut = MoveThenFadeIn(melon.get(), kMelonX, DragItems.get(), 1.0f, [melon] {
    if (melon) melon->sceneObject()->SetActive(false);
  });
  co_await cut;
  SetShown(GuideDragObj.get(), true);
  co_await engine::Seconds(0.5);
  BusTaskPage::Publish(Task12Game2BusyEvent::Create(false));
}

void Task12GameScene2::BtnXiGuaClicked() {
  if (!CanClick) return;
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Task12Cut));
  SetShown(GuideClickObj.get(), false);
  // IEStart polls this flag; setting it lets the cutting sequence go on.
  ClickedXiGua = true;
}

void Task12GameScene2::OnTask12Game2DragResultEvent(OrvoFramework::EventHandlerBase& event) {
  if (dynamic_cast<Task12Game2DragResultEvent*>(&event) == nullptr) return;
  ++Count;
  // The count is also the picture index: after the second piece the target shows imgs[2].
  if (auto* target = TargetObj.get()) target->SetImgActive(Count);
  // The first hit shows that dragging is understood, so its guide goes.
  if (Count == 1) SetShown(GuideDragObj.get(), false);
  // Tested for equality, so the end routine starts on the third piece and not again on a later
  // event.
  if (Count == kPieces) StartRoutine(SetGameEnd());
}

engine::Routine Task12GameScene2::SetGameEnd() {
  // Busy is raised before the wait, while the last picture is still on view.
  BusTaskPage::Publish(Task12Game2BusyEvent::Create(true));
  co_await engine::Seconds(kEndSeconds);
  // Set before StopAllRoutines, because this routine was itself started on this object and could
  // be among those stopped.
  GameEnd = true;
  engine::tween::KillAllTweens();
  kit::TimeToolkit::ClearAllTimer();
  StopAllRoutines();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task12Game1ClickItem, "Task12Game1ClickItem") {
  using T = orvo::bus::Task12Game1ClickItem;
  // Only what the template fills in is registered. The selection flag and the animator are left
  // out because Start sets them.
  t.Base<engine::Behaviour>();
  t.Field("moneyBtn", &T::moneyBtn);
  t.Field("highLight", &T::highLight);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task12Game1ResponseItem, "Task12Game1ResponseItem") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::bus::Task12Game1DragItem, "Task12Game1DragItem") {
  using T = orvo::bus::Task12Game1DragItem;
  // The base named here is Behaviour and not the BusDragItem template, so the inherited
  // m_isPrecision has to be listed by hand.
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("MoneyID", &T::MoneyID);
  t.Field("Posobj", &T::Posobj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task12GameScene1, "Task12GameScene1") {
  using T = orvo::bus::Task12GameScene1;
  // Run-time state such as the two scheme lists and the click flags is not registered.
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("QianBao", &T::QianBao);
  t.Field("DragItems", &T::DragItems);
  t.Field("GamePanel", &T::GamePanel);
  t.Field("EndPanel", &T::EndPanel);
  t.Field("BtnSureScheme", &T::BtnSureScheme);
  t.Field("clickMoneyItems", &T::clickMoneyItems);
  t.Field("GuideClickObj", &T::GuideClickObj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task12Game2ResponseItem, "Task12Game2ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("imgs", &orvo::bus::Task12Game2ResponseItem::imgs);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task12Game2DragItem, "Task12Game2DragItem") {
  using T = orvo::bus::Task12Game2DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobj", &T::Posobj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task12GameScene2, "Task12GameScene2") {
  using T = orvo::bus::Task12GameScene2;
  // TargetObj must be filled in for the picture to change; the counting works without it.
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("XiGua", &T::XiGua);
  t.Field("DragItems", &T::DragItems);
  t.Field("GuideClickObj", &T::GuideClickObj);
  t.Field("GuideDragObj", &T::GuideDragObj);
  t.Field("TargetObj", &T::TargetObj);
}
