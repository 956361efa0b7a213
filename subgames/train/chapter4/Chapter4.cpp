/*
 * Builds each level of the seat puzzle, reacts to the drops and moves on to the next level or the
 * completion event. StartLevel reorders the rows, hides some seats and ties each loose picture to
 * one of them. A right drop runs the seat's Succ routine, whose last step reports to
 * CheckCompleteProgress; when the count matches the number of hidden seats, NextLevel celebrates
 * and either starts again or publishes. The rows must be reordered before seats are drawn, and
 * curRandomCounts must be set before SelectRandomCells reads it.
 */
#include "subgames/train/chapter4/Chapter4.h"

#include <array>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {
void SetAlpha(engine::SceneObject* object, float alpha) {
  if (object == nullptr) return;
  if (auto* group = object->GetComponent<engine::ui::CanvasGroup>()) group->alpha = alpha;
}
// p = [0, 5) shuffled: each place in turn swaps with one drawn from itself to the end.
std::array<int, 5> Shuffled() {
  std::array<int, 5> p = {0, 1, 2, 3, 4};
  for (int i = 0; i < 5; ++i) std::swap(p[i], p[engine::Random::Range(i, 5)]);
  return p;
}
}  // namespace

// ---- the page ----

Chapter4LevelPlay* Chapter4MainUI::Play() const { return MainPlayAs<Chapter4LevelPlay>(); }

void Chapter4MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter4MainUI::StartGame() { return NarrateThenUnmask({TdConstants::Chapter4KCB}); }

// ---- a seat ----

void Chapter4ResponseItem::Awake() {
  canvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

void Chapter4ResponseItem::SetImageAlpha(bool active) {
  if (auto* group = canvasGroup.get()) group->alpha = active ? 1.0f : 0.0f;
}

// Counted from the start, the row's voice begins at 0.8 s (0.6 + 0.2), the column's at 2.3 s, and
// the seat is counted at 3.8 s. The level and the seat are held by references, because either may
// be gone after a wait.
engine::Routine Chapter4ResponseItem::Succ() {
  engine::Ref<Chapter4ResponseItem> self(this);
  engine::Ref<Chapter4LevelPlay> owner = level;
  auto play = [owner](const std::string& clip) {
    if (auto* l = owner.get()) l->StartRoutine(GameUtility::PlaySingleSoundAudioClip(clip));
  };
  auto* l = owner.get();
  if (l == nullptr) {
    OrvoFramework::Log::Error("chapter 4: a seat without its level");
    co_return;
  }
  l->SetMask(true);
  play(TdConstants::SuccSound);
  engine::Ref<engine::SceneObject> eff = l->effNode;
  if (auto* e = eff.get()) {
    // The level has one sparkle node for all seats, so it is moved to this seat before it is
    // shown.
    e->transform().SetPosition(transform().position());
    e->SetActive(true);
  }
  co_await engine::Seconds(kSparkleSeconds);
  co_await engine::Seconds(kBeforeRow);
  if (self.get() == nullptr || owner.get() == nullptr) co_return;
  // Copied while the seat is known to exist; the steps after the next wait need only the level.
  const int r = row;
  const int c = col;
  if (r >= 0 && r < static_cast<int>(owner->RowAudios().size())) play(owner->RowAudios()[r]);
  Show(eff, false);
  co_await engine::Seconds(kRowSeconds);
  if (owner.get() == nullptr) co_return;
  if (c >= 0 && c < static_cast<int>(owner->ColAudios().size())) play(owner->ColAudios()[c]);
  co_await engine::Seconds(kColSeconds);
  if (auto* lv = owner.get()) {
    // The seat is counted only after both voices, so the celebration for the last seat does not
    // start over them.
    lv->CheckCompleteProgress();
    lv->SetMask(false);
  }
}

// ---- the play ----

void Chapter4LevelPlay::GameStart() {
  // Both lists are filled before StartLevel and indexed from 0: row 0 speaks the Row1 clip and
  // column 0 the ColA clip.
  rowAudios = {TdConstants::Chapter4Row1, TdConstants::Chapter4Row2, TdConstants::Chapter4Row3, TdConstants::Chapter4Row4,
               TdConstants::Chapter4Row5};
  colAudios = {TdConstants::Chapter4ColA, TdConstants::Chapter4ColB, TdConstants::Chapter4ColC, TdConstants::Chapter4ColD,
               TdConstants::Chapter4ColE};
  StartLevel();
}

void Chapter4LevelPlay::SetMask(bool active) {
  if (auto* page = main.get()) page->SetMaskActive(active);
}

void Chapter4LevelPlay::RandomRowList() {
  if (rowList.size() != 5) {
    OrvoFramework::Log::Error("chapter 4: the grid needs five rows, has " + std::to_string(rowList.size()));
    return;
  }
  const std::array<int, 5> p = Shuffled();
  // List entries and positions are exchanged together, so the place that belonged to index i still
  // holds rowList[i]. The numbers in p are swap partners, not the final order: with p = 2, 0, 1,
  // 3, 4 the rows A B C D E become B A C D E.
  for (int i = 0; i < 5; ++i) {
    const int j = p[i];
    std::swap(rowList[i], rowList[j]);
    auto* a = rowList[i].get();
    auto* b = rowList[j].get();
    if (a == nullptr || b == nullptr || a == b) continue;
    const engine::Vec3 pa = a->transform().position();
    a->transform().SetPosition(b->transform().position());
    b->transform().SetPosition(pa);
  }
  for (int i = 0; i < 5; ++i) {
    if (auto* r = rowList[i].get()) r->transform().SetSiblingIndex(p[i]);
  }
  // Seats are renumbered after the shuffle, because Succ picks its voices by these values. The
  // column is the child index, so a child without a seat component still takes up a number.
  for (int i = 0; i < 5; ++i) {
    auto* r = rowList[i].get();
    if (r == nullptr) continue;
    for (size_t c = 0; c < r->transform().childCount(); ++c) {
      if (auto* seat = r->transform().GetChild(c)->object().GetComponent<Chapter4ResponseItem>()) {
        seat->row = i;
        seat->col = static_cast<int>(c);
      }
    }
  }
}

std::vector<engine::SceneObject*> Chapter4LevelPlay::SelectRandomCells() {
  std::vector<engine::SceneObject*> cells;
  if (rowList.size() != 5) return cells;
  // The rows come from a shuffled list, so no row is drawn twice, while columns are drawn
  // independently and may repeat. With a count of 3 and q = 4, 1, 0, 2, 3, the seats come from
  // rows 5, 2 and 1.
  const std::array<int, 5> q = Shuffled();
  for (int k = 0; k < curRandomCounts && k < 5; ++k) {
    auto* r = rowList[q[k]].get();
    const int c = engine::Random::Range(0, 5);
    if (r == nullptr || c >= static_cast<int>(r->transform().childCount())) {
      OrvoFramework::Log::Error("chapter 4: row " + std::to_string(q[k] + 1) + " has no seat " + std::to_string(c + 1));
      continue;
    }
    cells.push_back(&r->transform().GetChild(static_cast<size_t>(c))->object());
  }
  return cells;
}

void Chapter4LevelPlay::StartLevel() {
  RandomRowList();
  // The upper bound is exclusive, so this gives 3 or 4.
  curRandomCounts = engine::Random::Range(3, 5);
  curLevelComplete = 0;
  std::vector<engine::SceneObject*> cells = SelectRandomCells();
  // A seat that could not be drawn cannot be put back: the level counts only those shown.
  curRandomCounts = static_cast<int>(cells.size());
  std::string rows;
  for (const auto& r : rowList) rows += (rows.empty() ? "" : " ") + (r ? r->name() : std::string("?"));
  std::string seats;
  for (auto* cell : cells) {
    // The seat becomes transparent but stays in its row, which keeps the child order behind the
    // column numbers; SetImageAlpha shows it again after the right drop.
    SetAlpha(cell, 0.0f);
    if (auto* seat = cell->GetComponent<Chapter4ResponseItem>())
      seats += (seats.empty() ? "" : " ") + std::to_string(seat->row + 1) + static_cast<char>('A' + seat->col);
  }
  OrvoFramework::Log::Info("chapter 4 level " + std::to_string(curCompleteCounts + 1) + ": rows " + rows +
                           "; seats removed " + seats);
  for (size_t k = 0; k < dragList.size(); ++k) {
    auto* item = dragList[k].get();
    if (item == nullptr) continue;
    // Picture k stands for hidden seat k. With three seats and four pictures, the picture at index
    // 3 is switched off for this level.
    const bool shown = k < cells.size();
    item->sceneObject()->SetActive(shown);
    if (!shown) continue;
    item->Posobj = engine::Ref<Chapter4ResponseItem>(cells[k]->GetComponent<Chapter4ResponseItem>());
    // A right drop in the level before left this flag set and the picture transparent, so both are
    // put back before it is used again.
    item->IsSucc = false;
    auto* picture = item->sceneObject()->GetComponent<engine::ui::Image>();
    auto* seatImage = cells[k]->GetComponent<engine::ui::Image>();
    if (picture != nullptr && seatImage != nullptr) picture->sprite = seatImage->sprite;
    SetAlpha(item->sceneObject(), 1.0f);
  }
  if (cells.size() > dragList.size()) OrvoFramework::Log::Error("chapter 4: fewer loose pictures than seats removed");
}

void Chapter4LevelPlay::CheckCompleteProgress() {
  ++curLevelComplete;
  // The test is for equality, so the level ends on the exact drop that fills the last hidden seat:
  // with three seats, the third.
  if (curLevelComplete == curRandomCounts) StartRoutine(NextLevel());
}

engine::Routine Chapter4LevelPlay::NextLevel() {
  ++curCompleteCounts;
  Show(successObj, true);
  Show(endEffNode, true);
  co_await engine::Seconds(kLevelEndSeconds);
  // The finished level is already counted here. With CompleteCounts at 2, the first pass compares
  // 1 and starts another level; the second compares 2 and goes on to publish. After the last level
  // the success objects stay visible.
  if (curCompleteCounts < CompleteCounts) {
    Show(successObj, false);
    Show(endEffNode, false);
    StartLevel();
    co_return;
  }
  if (completed_) co_return;
  completed_ = true;
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter4CompleteEvent::Create(true));
}

// ---- a loose picture ----

void Chapter4DragItem::Raise() {
  // Stored even when there is no parent to reorder in, so Lower has a current index to return to.
  originalSiblingIndex = transform().GetSiblingIndex();
  auto* p = parent.get();
  if (p != nullptr && p->childCount() > 0) transform().SetSiblingIndex(static_cast<int>(p->childCount()) - 1);
}

void Chapter4DragItem::Lower() { transform().SetSiblingIndex(originalSiblingIndex); }

void Chapter4DragItem::OnDropped() {
  Chapter4ResponseItem* seat = CheckEquals();
  if (seat == nullptr) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::ErrorSound));
    return;
  }
  // Done until the next level: a second drop of the same picture would count the seat twice.
  IsSucc = true;
  // The picture runs the seat's routine itself, so it is made transparent rather than deactivated,
  // unlike a piece in chapter 3.
  SetAlpha(sceneObject(), 0.0f);
  seat->SetImageAlpha(true);
  StartRoutine(seat->Succ());
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter4MainUI, "Chapter4MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter4Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter4ResponseItem, "Chapter4ResponseItem") {
  using R = T::Chapter4ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("level", &R::level);
  t.Field("row", &R::row);
  t.Field("col", &R::col);
}
ENGINE_REGISTER_TYPE(T::Chapter4LevelPlay, "Chapter4LevelPlay") {
  using L = T::Chapter4LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("CompleteCounts", &L::CompleteCounts);
  t.Field("rowList", &L::rowList);
  t.Field("dragList", &L::dragList);
  t.Field("successObj", &L::successObj);
  t.Field("effNode", &L::effNode);
  t.Field("endEffNode", &L::endEffNode);
  t.Field("main", &L::main);
}
ENGINE_REGISTER_TYPE(T::Chapter4DragItem, "Chapter4DragItem") {
  using D = T::Chapter4DragItem;
  t.Base<T::TdDragItemBase>();
  // Posobj is not listed, because StartLevel assigns it anew for each picture it shows.
  t.Field("parent", &D::parent);
}
