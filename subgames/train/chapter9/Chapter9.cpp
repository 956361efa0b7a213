/*
 * Draws passengers at random, puts them in danger and counts them as they are dragged back.
 * GameStart hides the drawn safe figures and shows the drag pieces that carry the same index. A
 * drop goes from the drag item to its safe place, and a hit goes on to the play, which swaps the
 * figure back in, shows an effect and counts. The last rescue starts GameEnd, whose event makes
 * the page base move on.
 */
#include "subgames/train/chapter9/Chapter9.h"

#include <algorithm>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter9LevelPlay* Chapter9MainUI::Play() const { return MainPlayAs<Chapter9LevelPlay>(); }

void Chapter9MainUI::ResolveNodes() {
  // The page base calls this before StartPlay and StartGame, so the opening can already use the
  // animator.
  lineAnim = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("lineAnim"));
}

void Chapter9MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter9MainUI::StartGame() {
  engine::Routine intro = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter9KCB);
  co_await intro;
  // The line animates for as long as the warning clip plays; after the wait it is switched to idle
  // and its animator disabled.
  if (auto* a = lineAnim.get()) a->Play("Chapter9LineAnim");
  engine::Routine warning = GameUtility::PlayAndWaitAudioClip(TdConstants::ErrorSound);
  co_await warning;
  if (auto* a = lineAnim.get()) {
    a->Play("Chapter9LineIdleAnim");
    a->SetEnabled(false);
  }
  SetMaskActive(false);
  // Started rather than awaited, so the opening does not wait for the crowd noise to end.
  // OnChapterClosed is what silences it.
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(TdConstants::Chapter9ChatVoice, true));
}

void Chapter9MainUI::OnChapterClosed() {
  // This stops every sound of the multiple kind, not just the one StartGame began.
  // TdChapterPage::OnClose calls it before stopping the page's routines.
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopAllMultipleSound();
}

// ---- a safe place ----

void Chapter9TriggerCtrl::PlayDragResultRet(bool isSucc, int index) {
  // A hit is counted before the voice starts, so the swap of figures and the effect do not wait
  // for the clip. A miss only plays the error sound.
  if (isSucc) {
    if (auto* p = play.get()) p->SetDragSucc(index);
  }
  StartRoutine(PlayCompleteEffect(isSucc));
}

engine::Routine Chapter9TriggerCtrl::PlayCompleteEffect(bool isSucc) {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(isSucc ? TdConstants::Chapter9Becareful : TdConstants::ErrorSound);
  co_await voice;
}

// ---- the play ----

void Chapter9LevelPlay::GameStart() {
  engine::Ref<Chapter9LevelPlay> self(this);
  if (auto* whistle = ZhanZhangBtn.get()) {
    whistle->onClick.AddListener([self] {
      if (auto* play = self.get()) play->StartRoutine(play->PlayShaoZiVoice());
    });
  }
  _totalCounts = kPassengers;
  _curCounts = 0;
  SetZZState(false);
  SetEffNode(-1);
  // Every safe figure is shown and every drag piece hidden first, so nothing of an earlier draw is
  // left when the new one is applied.
  for (const auto& item : items) {
    if (item) item->sceneObject()->SetActive(true);
  }
  for (const auto& drag : dragItems) {
    if (drag) drag->sceneObject()->SetActive(false);
  }
  // A shuffle by one random key per passenger, from a generator of its own.
  std::mt19937 generator = engine::Random::MakeGenerator();
  std::vector<std::pair<uint32_t, engine::Ref<Chapter9ResponseItem>>> keyed;
  for (const auto& item : items) {
    if (item) keyed.emplace_back(generator(), item);
  }
  // Only the keys are compared, and equal keys keep their list order. With keys 70, 12, 45 and 30
  // for passengers 0 to 3, the sorted order is 1, 3, 2, 0, so 1, 3 and 2 are drawn and 0 stays
  // safe.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  randomList.clear();
  // Too few passengers are logged but do not stop the setup; the loop below is bounded by both the
  // list size and kPassengers.
  if (keyed.size() < static_cast<size_t>(kPassengers))
    OrvoFramework::Log::Error("chapter 9: " + std::to_string(keyed.size()) + " passengers, three are needed");
  std::string chosen;
  for (size_t k = 0; k < keyed.size() && k < static_cast<size_t>(kPassengers); ++k) {
    keyed[k].second->sceneObject()->SetActive(false);
    randomList.push_back(keyed[k].second);
    chosen += (chosen.empty() ? "" : " ") + std::to_string(keyed[k].second->index);
  }
  // Fewer passengers than asked for: the chapter ends after those there are.
  _totalCounts = static_cast<int>(randomList.size());
  OrvoFramework::Log::Info("chapter 9: passengers in danger " + chosen);
  // Pieces are matched by their index field and not by list position, so items and dragItems may
  // be in different orders.
  for (const auto& passenger : randomList) {
    for (const auto& drag : dragItems) {
      if (drag && drag->index == passenger->index) drag->sceneObject()->SetActive(true);
    }
  }
}

void Chapter9LevelPlay::SetDragSucc(int index) {
  // With three passengers the count goes 1, 2, 3 and is then raised once more to 4 below, so any
  // later call returns here and GameEnd is not started twice.
  if (_curCounts > _totalCounts) return;
  ++_curCounts;
  // Null entries are skipped, and an index found in neither list still counts as a rescue.
  const auto item = std::find_if(items.begin(), items.end(), [index](const auto& i) { return i && i->index == index; });
  if (item != items.end()) (*item)->sceneObject()->SetActive(true);
  const auto drag = std::find_if(dragItems.begin(), dragItems.end(), [index](const auto& d) { return d && d->index == index; });
  if (drag != dragItems.end()) (*drag)->sceneObject()->SetActive(false);
  StartRoutine(PlayEff(index));
  if (_curCounts == _totalCounts) {
    // This must follow the comparison: it pushes the count past the total, which is what closes
    // the guard at the top.
    ++_curCounts;
    StartRoutine(GameEnd());
  }
}

void Chapter9LevelPlay::SetZZState(bool active) {
  Show(ZZState2, active);
  Show(ZZState1, !active);
}

void Chapter9LevelPlay::SetEffNode(int index) {
  // Here index is a position in effNodes, unlike the index fields compared elsewhere. Position is
  // cast to int so that -1 matches none and hides them all.
  for (size_t i = 0; i < effNodes.size(); ++i) Show(effNodes[i], static_cast<int>(i) == index);
}

engine::Routine Chapter9LevelPlay::PlayEff(int index) {
  SetEffNode(index);
  co_await engine::Seconds(kEffectSeconds);
  SetEffNode(-1);
}

engine::Routine Chapter9LevelPlay::GameEnd() {
  SetZZState(true);
  // The wait is longer than the 1 s effect of the last rescue, so that effect can finish before
  // the event makes the page move on.
  co_await engine::Seconds(kEndAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter9CompleteEvent::Create(true));
}

engine::Routine Chapter9LevelPlay::PlayShaoZiVoice() {
  engine::Routine whistle = GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter9Koushao);
  co_await whistle;
}

// ---- an endangered passenger ----

void Chapter9DragItem::OnDropped() {
  auto* place = Posobj.get();
  if (place == nullptr) {
    OrvoFramework::Log::Error("chapter 9: passenger " + std::to_string(index) + " has no safe place");
    return;
  }
  // TdDragItemBase::OnEndDrag has already put the piece back at its start position, so a miss
  // needs no undoing here.
  place->PlayDragResultRet(CheckEquals() != nullptr, index);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter9MainUI, "Chapter9MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter9Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter9ResponseItem, "Chapter9ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("index", &T::Chapter9ResponseItem::index);
}
ENGINE_REGISTER_TYPE(T::Chapter9TriggerCtrl, "Chapter9TriggerCtrl") {
  t.Base<engine::Behaviour>();
  t.Field("play", &T::Chapter9TriggerCtrl::play);
}
ENGINE_REGISTER_TYPE(T::Chapter9LevelPlay, "Chapter9LevelPlay") {
  using L = T::Chapter9LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  // The counters and randomList are left out of the registration because GameStart sets them
  // itself.
  t.Field("items", &L::items);
  t.Field("dragItems", &L::dragItems);
  t.Field("ZhanZhangBtn", &L::ZhanZhangBtn);
  t.Field("ZZState1", &L::ZZState1);
  t.Field("ZZState2", &L::ZZState2);
  t.Field("effNodes", &L::effNodes);
}
ENGINE_REGISTER_TYPE(T::Chapter9DragItem, "Chapter9DragItem") {
  using D = T::Chapter9DragItem;
  // The registered base brings m_isPrecision along; Posobj is not among that base's fields, so it
  // is listed here.
  t.Base<T::TdDragItemBase>();
  t.Field("index", &D::index);
  t.Field("Posobj", &D::Posobj);
}
