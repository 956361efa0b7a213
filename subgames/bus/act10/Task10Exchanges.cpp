/*
 * Runs act 10's money changing: a note dropped on its target sets off a timed sequence that takes
 * the note in and counts the smaller money out. In scene 2 the panel plays its prompt and hand,
 * then clears the busy state by event, and the target reports success by event. In new scene 3 the
 * panel draws several exchanges and takes them in turn: StartOp frees the note, the drop runs the
 * target's sequence, and the note's IsSucc lets EndOp release the panel's wait.
 */
#include "subgames/bus/act10/Task10Exchanges.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;
using task10::SetShown;

// The last number is held for a full step too, so a count of 10 at 0.2 seconds takes about 2
// seconds. The counter is looked up again at each step: if it goes away, the writing stops but the
// timing stays the same.
engine::Routine task10::CountOut(engine::Ref<engine::ui::Text> counter, int count, float stepSeconds) {
  for (int n = 1; n <= count; ++n) {
    if (auto* text = counter.get()) text->text = "X" + std::to_string(n);
    co_await engine::Seconds(stepSeconds);
  }
}

// ---------------------------------------------------------------- scene 2: ten coins for 10 yuan

void Task10Scene2ResponseItem::ShowMoney() { StartRoutine(StartAnimator()); }

// Timeline: 1 second for the moving note, 10 steps of 0.2 seconds for the count and 1 second for
// the gold, so success is published about 4 seconds after the drop.
engine::Routine Task10Scene2ResponseItem::StartAnimator() {
  SetShown(MoveMoney.get(), true);
  co_await engine::Seconds(kMoveSeconds);
  SetShown(MoveMoney.get(), false);
  // Started without waiting, so the sound runs alongside the count.
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::Task10Exchange));
  engine::Routine counted = task10::CountOut(NumTxt, kCoins, kStepSeconds);
  co_await counted;
  SetShown(Gold.get(), true);
  co_await engine::Seconds(kGoldSeconds);
  BusTaskPage::Publish(Task10Scene2DragSuccEvent::Create(true));
}

void Task10Scene2DragItem::OnDropped() {
  // Off the exchange the note is simply back in its place.
  if (!(_isTrigger && Touches(Posobj.get()))) return;
  // The sequence is started on the target rather than on the note, because the note switches
  // itself off just below.
  Posobj->ShowMoney();
  IsSucc = true;
  sceneObject()->SetActive(false);
}

void Task10Scene2Panel::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

std::string Task10Scene2Panel::ClosingClip() const { return C::Task10ChangeDone; }

// The busy event comes last, so the prompt and the 2 seconds of the hand are over before the note
// is released.
engine::Routine Task10Scene2Panel::IEStart() {
  engine::Routine prompt = PlayAndWaitAudioClip(C::Task10ChangePrompt);
  co_await prompt;
  engine::Routine guide = task10::ShowGuideFor(Scene2Hand, kHandSeconds);
  co_await guide;
  BusTaskPage::Publish(Task10Scene2DragBusyEvent::Create(false));
}

// ---------------------------------------------------------------- new scene 3: three drawn exchanges

engine::Routine Task10NewScene3ResponseItem::StartAnimator() {
  // The note goes in: it can no longer be grabbed, so it cannot be dropped a second time.
  if (auto* note = DragItem.get()) {
    note->alpha = 0.0f;
    note->interactable = false;
    note->blocksRaycasts = false;
  }
  SetShown(MoveMoney.get(), true);
  co_await engine::Seconds(kMoveSeconds);
  SetShown(MoveMoney.get(), false);
  // Unlike in scene 2, this sound is awaited before the count begins.
  engine::Routine sound = GameUtility::PlayMultipleSoundAudioClip(C::Task10Exchange);
  co_await sound;
  engine::Routine counted = task10::CountOut(NumTxt, Count, kStepSeconds);
  co_await counted;
  co_await engine::Seconds(kBeforeNameSeconds);
  if (audio.empty()) {
    engine::Log::Error("[bus] act 10 exchange " + sceneObject()->name() + " has no narration");
  } else {
    // The narration is started but not awaited; the fixed wait below paces the end of the
    // exchange, so a longer clip needs a larger kAfterNameSeconds.
    StartRoutine(GameUtility::PlayMultipleSoundAudioClip(audio));
  }
  // Also waited out when there is no narration. With a Count of 5 the fixed times add up to 1 + 5
  // * 0.2 + 0.5 + 3.5 = 6 seconds, plus the wait for the exchange sound.
  co_await engine::Seconds(kAfterNameSeconds);
}

void Task10NewScene3DragItem::OnDropped() {
  if (!(_isTrigger && Touches(Posobj.get()))) return;
  StartRoutine(Exchange(Posobj));
}

engine::Routine Task10NewScene3DragItem::Exchange(engine::Ref<Task10NewScene3ResponseItem> exchange) {
  // The exchange plays on its own target; the note is done once it has run to its end.
  engine::RoutineHandle played = exchange->StartRoutine(exchange->StartAnimator());
  co_await played;
  // EndOp polls this flag, so setting it any earlier would let the panel hide the exchange while
  // it is still playing.
  IsSucc = true;
}

void Task10MoneyRandomItem::StartOp() {
  if (auto* note = Game3DragItems.get()) note->isDrag = true;
}

// An exchange without a note counts as done; otherwise the panel would wait on it for good.
bool Task10MoneyRandomItem::EndOp() const {
  const auto* note = Game3DragItems.get();
  return note == nullptr || note->IsSucc;
}

void Task10NewScene3Panel::Awake() { listeners_.Add<Task10NewScene3DragSuccEvent>(this, &Task10NewScene3Panel::OnSucc); }

// The panel hears the event it publishes itself at the end of IEStartGame; that is how IsSucc
// turns true for the page.
void Task10NewScene3Panel::OnSucc(OrvoFramework::EventHandlerBase& event) {
  if (auto* succ = dynamic_cast<Task10NewScene3DragSuccEvent*>(&event)) succ_ = succ->Succ;
}

engine::Routine Task10NewScene3Panel::IEStartGame() {
  // Emptied first, so that a failed draw leaves no exchanges from an earlier run.
  RandomRet.clear();
  if (auto drawn = GameUtility::GetRandomElement(RandomItems, kExchanges)) {
    RandomRet = std::move(*drawn);
    GameUtility::Disrupt(RandomRet);
    GameUtility::Disrupt(RandomRet);
  }
  std::string names;
  for (const auto& item : RandomRet) names += (names.empty() ? "" : ", ") + (item ? item->sceneObject()->name() : "none");
  engine::Log::Info("[bus] act 10 exchanges: " + (names.empty() ? std::string("none") : names));
  // Too few exchanges to draw from (the draw has logged it): the scene ends rather than waiting on none.
  for (size_t i = 0; i < RandomRet.size(); ++i) {
    CurrentCount = static_cast<int>(i);
    engine::Ref<Task10MoneyRandomItem> item = RandomRet[i];
    if (!item) continue;
    item->sceneObject()->SetActive(true);
    // The exchange gets one frame after being switched on before its note is freed. It may be gone
    // after that wait, hence the second check.
    co_await engine::NextFrame();
    if (!item) continue;
    item->StartOp();
    // The reference is captured by value, and a destroyed exchange ends the wait just as a
    // finished one does.
    auto done = engine::Until([item] { return !item || item->EndOp(); });
    co_await done;
    if (item) item->sceneObject()->SetActive(false);
  }
  // Published even when nothing was drawn, so the page's wait for IsSucc still ends.
  BusTaskPage::Publish(Task10NewScene3DragSuccEvent::Create(true));
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task10Scene2ResponseItem, "Task10Scene2ResponseItem") {
  using T = orvo::bus::Task10Scene2ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("MoveMoney", &T::MoveMoney);
  t.Field("Gold", &T::Gold);
  t.Field("NumTxt", &T::NumTxt);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10Scene2DragItem, "Task10Scene2DragItem") {
  using T = orvo::bus::Task10Scene2DragItem;
  t.Base<engine::Behaviour>();
  // These members come from the BusDragItem template, while the base named here is
  // engine::Behaviour, so the note type registers them itself.
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobj", &T::Posobj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10Scene2Panel, "Task10Scene2Panel") {
  t.Base<orvo::bus::TaskNodeBase>();
  t.Field("Scene2Hand", &orvo::bus::Task10Scene2Panel::Scene2Hand);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10NewScene3ResponseItem, "Task10NewScene3ResponseItem") {
  using T = orvo::bus::Task10NewScene3ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("MoveMoney", &T::MoveMoney);
  t.Field("NumTxt", &T::NumTxt);
  t.Field("Count", &T::Count);
  t.Field("audio", &T::audio);
  t.Field("DragItem", &T::DragItem);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10NewScene3DragItem, "Task10NewScene3DragItem") {
  using T = orvo::bus::Task10NewScene3DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobj", &T::Posobj);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10MoneyRandomItem, "Task10MoneyRandomItem") {
  t.Base<engine::Behaviour>();
  t.Field("Game3DragItems", &orvo::bus::Task10MoneyRandomItem::Game3DragItems);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task10NewScene3Panel, "Task10NewScene3Panel") {
  t.Base<engine::Behaviour>();
  // RandomRet is not registered because IEStartGame fills it at run time.
  t.Field("RandomItems", &orvo::bus::Task10NewScene3Panel::RandomItems);
}
