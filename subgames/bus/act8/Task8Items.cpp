/*
 * Runs act 8's two drag games and the marks shown while the queue is counted. In the first game,
 * dropped people raise a count on Task8Game1ResponseItem, whose confirm button publishes a result
 * once the count is 3. In the second, Task8Game2Panel draws its sums in Awake and plays them one
 * after another, moving on when a sum's cards have been placed. Both panels turn result events
 * into a flag that is polled through IsSucc. The two events are read in opposite ways: game 1
 * succeeds on Finished == false, game 2 on Finished == true.
 */
#include "subgames/bus/act8/Task8Items.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;

namespace {

void SetShown(engine::SceneObject* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- counting

void Task8PagePlayerCtrl::ShowSort(int count) {
  // The index is compared as a signed int, so a count of zero or less hides the whole row, and a
  // count past the end shows it whole.
  for (size_t i = 0; i < SortObj.size(); ++i) SetShown(SortObj[i].get(), static_cast<int>(i) < count);
}

void Task8PagePlayerCtrl::PlayerSortAnim(int index) {
  // An index without an animator is ignored, so counting goes on when marks and animators differ
  // in number.
  if (index < 0 || index >= static_cast<int>(PlayerAnimators.size())) return;
  if (auto* animator = PlayerAnimators[static_cast<size_t>(index)].get()) animator->SetTrigger("Play");
}

// ---------------------------------------------------------------- game 1

void Task8Game1ResponseItem::Start() {
  if (auto* button = ConfirmBtn.get()) {
    // The callback holds a reference it can test, in case the button fires after this object is
    // gone.
    engine::Ref<Task8Game1ResponseItem> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnConfirm();
    });
  }
}

void Task8Game1ResponseItem::OnDestroy() {
  // Clears the button's whole listener list, including any listener added elsewhere.
  if (auto* button = ConfirmBtn.get()) button->onClick.RemoveAllListeners();
}

void Task8Game1ResponseItem::ShowFigures(int shown) {
  for (size_t i = 0; i < Players.size(); ++i) SetShown(Players[i].get(), static_cast<int>(i) < shown);
}

void Task8Game1ResponseItem::AddPeople() {
  ++ShowCount;
  const int figures = static_cast<int>(Players.size());
  auto* count = PlayerCount.get();
  // With three figures, the third person still gives three figures and no number; a fourth falls
  // through to one figure and "x4".
  if (ShowCount <= figures) {
    ShowFigures(ShowCount);
    if (count != nullptr) count->sceneObject()->SetActive(false);
    return;
  }
  // More people than figures: one figure and the number.
  ShowFigures(1);
  if (count != nullptr) {
    count->text = "x" + std::to_string(ShowCount);
    count->sceneObject()->SetActive(true);
  }
}

// Changes the display and leaves ShowCount as it was, which is why OnConfirm resets that
// separately. Game 2 reuses this to show a sum's ShowPlayerCount. A count above the number of
// figures shows them all, without the "x" text AddPeople would give.
void Task8Game1ResponseItem::RefreshShowPeopleCount(int count) {
  if (auto* text = PlayerCount.get()) text->sceneObject()->SetActive(false);
  ShowFigures(count);
}

void Task8Game1ResponseItem::OnConfirm() {
  if (ShowCount == kRightCount) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonTaiBangLa));
    // false is the success value here: Task8Game1DragItem and Task8Game1Panel both negate
    // Finished. Passing true would leave the page waiting in game 1.
    BusTaskPage::Publish(Task8Game1ResultEvent::Create(false));
    // With the button hidden, the same count cannot be confirmed twice.
    if (auto* button = ConfirmBtn.get()) button->sceneObject()->SetActive(false);
    return;
  }
  engine::Log::Info("[bus] act 8 confirmed with " + std::to_string(ShowCount) + " people");
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonZaiXCiangXiangBa));
  // A wrong count starts over from nobody, and no event is published, so the game stays open.
  // Number and figures are reset together; otherwise the next AddPeople would go on from the old
  // number.
  ShowCount = 0;
  RefreshShowPeopleCount(0);
}

void Task8Game1DragItem::Start() {
  BusDragItem::Start();
  results_.Add<Task8Game1ResultEvent>(this, &Task8Game1DragItem::OnResult);
}

void Task8Game1DragItem::OnDestroy() {
  BusDragItem::OnDestroy();
  results_.RemoveAll();
}

void Task8Game1DragItem::OnResult(OrvoFramework::EventHandlerBase& event) {
  // The confirmed result carries false, so the negation marks this person as done.
  if (auto* result = dynamic_cast<Task8Game1ResultEvent*>(&event)) IsSucc = !result->Finished;
}

bool Task8Game1DragItem::Counts(const Task8Game1ResponseItem& place) const { return BearsPosobjName(place); }

void Task8Game1DragItem::OnDropped() {
  // The contact has to be with this person's own Posobj. A good drop does not set IsSucc; in this
  // class that changes with the confirmed result.
  if (_isTrigger && Touches(Posobj.get())) {
    Posobj->AddPeople();
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonSucc));
  } else {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonZaiXCiangXiangBa));
  }
}

void Task8Game1Panel::Awake() { listeners_.Add<Task8Game1ResultEvent>(this, &Task8Game1Panel::OnResult); }

void Task8Game1Panel::OnResult(OrvoFramework::EventHandlerBase& event) {
  // Negated as in the drag item; the page polls this flag to leave game 1.
  if (auto* result = dynamic_cast<Task8Game1ResultEvent*>(&event)) succ_ = !result->Finished;
}

// ---------------------------------------------------------------- game 2

void Task8Game2ResponseItem::Start() {
  // The text is found by its child name and starts hidden. Without that child the gap can still be
  // filled, since isShow alone records it.
  if (auto* txt = sceneObject()->transform().Find("NumTxt")) NumTxt = engine::Ref<engine::SceneObject>(txt->sceneObject());
  SetShown(NumTxt.get(), false);
}

void Task8Game2ResponseItem::ShowNum() {
  SetShown(NumTxt.get(), true);
  isShow = true;
}

// Row and sum are looked up among the card's parents, so the card has to sit beneath them. Either
// may come back null, and OnDropped then skips that part.
void Task8Game2DragItem::Start() {
  BusDragItem::Start();
  Layout = engine::Ref<engine::ui::LayoutGroup>(GetComponentInParent<engine::ui::LayoutGroup>());
  SuanShuControl = engine::Ref<Task8SuanShuControl>(GetComponentInParent<Task8SuanShuControl>());
}

Task8Game2ResponseItem* Task8Game2DragItem::CheckEquals() const {
  // Goes from the latest contact back to the earliest. If a card touches gap A, then gap B, and
  // fits both, B is taken; once B shows its number, the next such card gets A.
  for (auto it = TriggrtObjs.rbegin(); it != TriggrtObjs.rend(); ++it) {
    Task8Game2ResponseItem* gap = it->get();
    if (gap == nullptr || gap->isShow) continue;
    const bool fits = std::any_of(Posobjs.begin(), Posobjs.end(),
                                  [gap](const engine::Ref<Task8Game2ResponseItem>& p) { return p.get() == gap; });
    if (fits) return gap;
  }
  return nullptr;
}

void Task8Game2DragItem::OnPicked() {
  // The row lays its cards out every frame: it holds still while one of them follows the finger.
  if (auto* layout = Layout.get()) layout->SetEnabled(false);
}

void Task8Game2DragItem::OnDropped() {
  if (auto* sum = SuanShuControl.get()) sum->StopAnim();
  if (auto* layout = Layout.get()) {
    // Rebuilding at once puts the card back in its slot on a miss as well as on a hit, without
    // waiting for a later layout pass.
    layout->SetEnabled(true);
    if (auto* rt = layout->sceneObject()->GetComponent<engine::ui::RectTransform>())
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  }
  Task8Game2ResponseItem* gap = CheckEquals();
  if (gap == nullptr) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonZaiXCiangXiangBa));
    return;
  }
  gap->ShowNum();
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::CommonSucc));
  // Placed: the card cannot fill a second gap while it waits to go.
  isDrag = false;
  engine::Ref<Task8Game2DragItem> self(this);
  // IsSucc is set along with the hiding, not at the drop, so EndOp keeps the sum open for these
  // 0.5 s and the filled gap stays in view. The reference is tested because the card may be gone
  // when the timer fires.
  kit::TimeToolkit::SetTimeout(
      kHideSeconds,
      [self] {
        if (!self) return;
        self->sceneObject()->SetActive(false);
        self->IsSucc = true;
      },
      engine::Ref<engine::Object>(this));
}

void Task8SuanShuControl::StartOp() {
  for (const auto& card : Game2DragItems) {
    if (card) card->isDrag = true;
  }
}

// Each card has to be placed, so a card that fits no gap would keep the sum from ending. Empty
// entries count as done, and a sum without cards ends at once.
bool Task8SuanShuControl::EndOp() const {
  return std::all_of(Game2DragItems.begin(), Game2DragItems.end(),
                     [](const engine::Ref<Task8Game2DragItem>& card) { return !card || card->IsSucc; });
}

// Maps a position in the sum to its animators. StopAnim dereferences the result without a test, so
// its loop bound has to stay within the indexes handled here.
std::vector<engine::Ref<engine::anim::Animator>>* Task8SuanShuControl::Group(int index) {
  switch (index) {
    case 0:
      return &Lefts;
    case 1:
      return &Centers;
    case 2:
      return &Rights;
    default:
      return nullptr;
  }
}

void Task8SuanShuControl::StopAnim() {
  for (int index = 0; index < 3; ++index) {
    for (const auto& animator : *Group(index)) {
      if (!animator) continue;
      // Every group is left with Play false, as a drop does not know which one PlayEff started.
      animator->SetBool("Play", true);
      animator->SetBool("Play", false);
    }
  }
}

void Task8SuanShuControl::PlayEffByIndex(int index) {
  auto* group = Group(index);
  // A position past 2 has no group and plays nothing.
  if (group == nullptr) return;
  for (const auto& animator : *group) {
    if (animator) animator->SetBool("Play", true);
  }
}

void Task8SuanShuControl::PlayEff(int value) {
  // The last entry of CorrectList is the result. With {2, 3, 5}, the value 5 plays nothing and 3
  // plays Centers. The empty test comes first because back() needs an element.
  if (CorrectList.empty() || value == CorrectList.back()) return;
  std::vector<int> positions;
  for (size_t i = 0; i < CorrectList.size(); ++i) {
    if (CorrectList[i] == value) positions.push_back(static_cast<int>(i));
  }
  if (positions.empty()) return;
  // CorrectList and ResponseItem run in parallel by index. With {3, 3, 6} and the first gap
  // filled, the value 3 gives positions {0, 1} and the loop settles on 1. If none of the positions
  // has an open gap, the first is kept.
  int position = positions.front();
  for (int p : positions) {
    const auto index = static_cast<size_t>(p);
    if (index < ResponseItem.size() && ResponseItem[index] && !ResponseItem[index]->isShow) {
      position = p;
      break;
    }
  }
  PlayEffByIndex(position);
}

void Task8Game2Panel::Awake() {
  listeners_.Add<Task8Game2BusyEvent>(this, &Task8Game2Panel::OnBusy);
  listeners_.Add<Task8Game2ResultEvent>(this, &Task8Game2Panel::OnResult);
  RandomShuControls.clear();
  // The order left after shuffling is the order of play. When the draw yields no value, the list
  // stays empty.
  if (auto drawn = GameUtility::GetRandomElement(ShuControls, kSums)) {
    RandomShuControls = std::move(*drawn);
    GameUtility::Disrupt(RandomShuControls);
    GameUtility::Disrupt(RandomShuControls);
  }
  std::string names;
  for (const auto& sum : RandomShuControls) names += (names.empty() ? "" : ", ") + (sum ? sum->sceneObject()->name() : "none");
  engine::Log::Info("[bus] act 8 sums: " + (names.empty() ? std::string("none") : names));
}

void Task8Game2Panel::OnBusy(OrvoFramework::EventHandlerBase& event) {
  auto* busy = dynamic_cast<Task8Game2BusyEvent*>(&event);
  // A Busy value of false is the start signal, and started_ keeps a repeated event from running a
  // second sequence beside the first.
  if (busy == nullptr || busy->Busy || started_) return;
  started_ = true;
  StartRoutine(StartSuanShu());
}

void Task8Game2Panel::OnResult(OrvoFramework::EventHandlerBase& event) {
  // Taken as it is, unlike game 1's result.
  if (auto* result = dynamic_cast<Task8Game2ResultEvent*>(&event)) succ_ = result->Finished;
}

engine::Routine Task8Game2Panel::StartSuanShu() {
  // Too few sums to draw from (the draw has logged it): the game ends rather than waiting on none.
  for (const auto& held : RandomShuControls) {
    // The copied reference is used across the waits and tested after them, because the sum may be
    // destroyed while the routine is suspended.
    engine::Ref<Task8SuanShuControl> sum = held;
    if (!sum) continue;
    sum->sceneObject()->SetActive(true);
    // Cards and gaps set themselves up in Start, so the sum gets a frame between activation and
    // use.
    co_await engine::NextFrame();
    if (!sum) continue;
    if (auto* players = Players.get()) players->RefreshShowPeopleCount(sum->ShowPlayerCount);
    sum->StartOp();
    // A destroyed sum counts as finished, so the wait cannot hang on it.
    auto done = engine::Until([sum] { return !sum || sum->EndOp(); });
    co_await done;
    if (sum) sum->sceneObject()->SetActive(false);
  }
  // The panel hears its own event: OnResult raises succ_, which the page is waiting for.
  BusTaskPage::Publish(Task8Game2ResultEvent::Create(true));
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task8PagePlayerCtrl, "Task8PagePlayerCtrl") {
  using T = orvo::bus::Task8PagePlayerCtrl;
  t.Base<engine::Behaviour>();
  t.Field("SortObj", &T::SortObj);
  t.Field("PlayerAnimators", &T::PlayerAnimators);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task8Game1ResponseItem, "Task8Game1ResponseItem") {
  using T = orvo::bus::Task8Game1ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("ShowCount", &T::ShowCount);
  t.Field("Players", &T::Players);
  t.Field("PlayerCount", &T::PlayerCount);
  t.Field("ConfirmBtn", &T::ConfirmBtn);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task8Game1DragItem, "Task8Game1DragItem") {
  using T = orvo::bus::Task8Game1DragItem;
  // Registered directly on engine::Behaviour, without BusDragItem, so the inherited m_isPrecision
  // is listed here.
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobj", &T::Posobj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task8Game1Panel, "Task8Game1Panel") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::bus::Task8Game2ResponseItem, "Task8Game2ResponseItem") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::bus::Task8Game2DragItem, "Task8Game2DragItem") {
  using T = orvo::bus::Task8Game2DragItem;
  // Layout and SuanShuControl are not registered, since Start looks them up.
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobjs", &T::Posobjs);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task8SuanShuControl, "Task8SuanShuControl") {
  using T = orvo::bus::Task8SuanShuControl;
  t.Base<engine::Behaviour>();
  t.Field("Game2DragItems", &T::Game2DragItems);
  t.Field("Lefts", &T::Lefts);
  t.Field("Centers", &T::Centers);
  t.Field("Rights", &T::Rights);
  // PlayEff relies on the terms standing in order with the result last, and on ResponseItem
  // matching them by index.
  t.Field("CorrectList", &T::CorrectList);
  t.Field("ResponseItem", &T::ResponseItem);
  t.Field("ShowPlayerCount", &T::ShowPlayerCount);
  t.Method("PlayEff", &T::PlayEff);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task8Game2Panel, "Task8Game2Panel") {
  using T = orvo::bus::Task8Game2Panel;
  t.Base<engine::Behaviour>();
  // RandomShuControls is not registered, since Awake fills it from ShuControls.
  t.Field("ShuControls", &T::ShuControls);
  t.Field("Players", &T::Players);
}
