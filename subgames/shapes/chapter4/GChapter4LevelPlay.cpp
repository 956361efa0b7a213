/*
 * Runs one level of the puzzle from shuffle to finish. GameStart builds the three strip lists,
 * shuffles them and hands the same entry to a cell and to the strip lying over it, which pairs
 * them by uuid. Cells and strips then call back for lookups, for hiding strips during a drag and
 * for the check after each swap. A solved board plays the stars, and once each star is done or
 * skipped the play is moved to the next level or to its end. The mask raised by the check stays up
 * while the stars play.
 */
#include "subgames/shapes/chapter4/GChapter4LevelPlay.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/shapes/chapter4/GChapter4MainUI.h"
#include "subgames/shapes/chapter4/GChapter4Play.h"
#include "subgames/shapes/play/ClipPlayback.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using C = GraphConstants;

// Indexed by level, then by picture number minus 1. The same position in the left, middle and
// right tables must belong to the same picture, because a row is judged solved by picture number
// alone.
const GChapter4LevelPlay::Table GChapter4LevelPlay::LeftResources = {{
    {C::GChapter4Lv1Left1, C::GChapter4Lv1Left2, C::GChapter4Lv1Left3, C::GChapter4Lv1Left4,
     C::GChapter4Lv1Left5, C::GChapter4Lv1Left6},
    {C::GChapter4Lv1Left7, C::GChapter4Lv1Left8, C::GChapter4Lv1Left9, C::GChapter4Lv1Left10,
     C::GChapter4Lv1Left11, C::GChapter4Lv1Left12},
}};
const GChapter4LevelPlay::Table GChapter4LevelPlay::MiddleResources = {{
    {C::GChapter4Lv1Middle1, C::GChapter4Lv1Middle2, C::GChapter4Lv1Middle3, C::GChapter4Lv1Middle4,
     C::GChapter4Lv1Middle5, C::GChapter4Lv1Middle6},
    {C::GChapter4Lv1Middle7, C::GChapter4Lv1Middle8, C::GChapter4Lv1Middle9, C::GChapter4Lv1Middle10,
     C::GChapter4Lv1Middle11, C::GChapter4Lv1Middle12},
}};
const GChapter4LevelPlay::Table GChapter4LevelPlay::RightResources = {{
    {C::GChapter4Lv1Right1, C::GChapter4Lv1Right2, C::GChapter4Lv1Right3, C::GChapter4Lv1Right4,
     C::GChapter4Lv1Right5, C::GChapter4Lv1Right6},
    {C::GChapter4Lv1Right7, C::GChapter4Lv1Right8, C::GChapter4Lv1Right9, C::GChapter4Lv1Right10,
     C::GChapter4Lv1Right11, C::GChapter4Lv1Right12},
}};

namespace {
// The column part keeps the three strips of one picture distinct, so a single search over all
// cells can find the right one.
std::string Uuid(int level, int picture, int column) {
  return std::to_string(level) + "_" + std::to_string(picture) + "_" + std::to_string(column);
}
}  // namespace

// For "1_4_2" the underscores are at 1 and 3, which leaves the field "4". The number must fill the
// whole field, so "1_4x_2" or an empty field gives -1. A missing second underscore is accepted and
// the rest of the string is read.
int GChapter4LevelPlay::PictureOf(const std::string& uuid) {
  const size_t first = uuid.find('_');
  if (first == std::string::npos) return -1;
  const size_t second = uuid.find('_', first + 1);
  const std::string field =
      uuid.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  int value = -1;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || end != field.data() + field.size()) return -1;
  return value;
}

// An out-of-range level is logged and leaves the lists as they were. Pictures count from 1 and the
// tables from 0, hence i - 1.
void GChapter4LevelPlay::InitList(int level) {
  if (level < 0 || level >= kLevelCount) {
    OrvoFramework::Log::Error("InitList: level {0} 超出范围", level);
    return;
  }
  leftImgs.clear();
  middleImgs.clear();
  rightImgs.clear();
  for (int i = 1; i <= kPictures; ++i) {
    leftImgs.emplace_back(Uuid(level, i, 1), LeftResources[level][i - 1]);
    middleImgs.emplace_back(Uuid(level, i, 2), MiddleResources[level][i - 1]);
    rightImgs.emplace_back(Uuid(level, i, 3), RightResources[level][i - 1]);
  }
}

void GChapter4LevelPlay::GameStart(int level) {
  level_ = level;
  InitList(level);
  // Each column is shuffled separately; entry r of a shuffled list then belongs to row r.
  OrvoFramework::GameUtility::Disrupt(leftImgs);
  OrvoFramework::GameUtility::Disrupt(rightImgs);
  OrvoFramework::GameUtility::Disrupt(middleImgs);

  std::vector<engine::Ref<GChapter4TriggerItem>> columns[3];
  const std::vector<GChapter4EleData>* lists[3] = {&leftImgs, &middleImgs, &rightImgs};
  for (size_t r = 0; r < items.size(); ++r) {
    GChapter4ResponseItem* row = items[r].get();
    if (row == nullptr) continue;
    GChapter4TriggerItem* cells[3] = {row->GetLeftTriggerItem(), row->GetMiddleTriggerItem(),
                                      row->GetRightTriggerItem()};
    for (size_t c = 0; c < 3; ++c) {
      if (r < lists[c]->size() && cells[c] != nullptr) cells[c]->SetImg((*lists[c])[r]);
      // A missing cell is stored as an empty Ref; DropTarget skips those.
      columns[c].emplace_back(cells[c]);
    }
  }
  for (size_t c = 0; c < 3; ++c) {
    for (size_t r = 0; r < lists[c]->size(); ++r) {
      // The strips are expected row by row, left to right: the middle strip of row 2 is at 3 * 2 +
      // 1 = 7. An order that differs from the cells would lay strips over cells with other
      // pictures.
      const size_t index = 3 * r + c;
      if (index >= dragItems.size() || !dragItems[index]) continue;
      dragItems[index]->SetImg((*lists[c])[r].url, (*lists[c])[r].uuid);
      dragItems[index]->SetPosObj(columns[c]);
    }
  }
  // CheckCompleteAll hides this root when a level is solved, so a new start has to show it again.
  if (dragRoot) dragRoot->SetActive(true);
  LogLayout();
}

// The lists hold the starting layout; later swaps change only the cells and strips, not these
// lists.
void GChapter4LevelPlay::LogLayout() const {
  // The pictures per row of each column, for whoever scripts a seeded run.
  std::string line = "[shapes] chapter 4 level " + std::to_string(level_ + 1) + " strips:";
  const char* names[3] = {" left", " | middle", " | right"};
  const std::vector<GChapter4EleData>* lists[3] = {&leftImgs, &middleImgs, &rightImgs};
  for (size_t c = 0; c < 3; ++c) {
    line += names[c];
    for (const auto& strip : *lists[c]) line += " " + std::to_string(PictureOf(strip.uuid));
  }
  engine::Log::Info(line);
}

// The cells beneath the hidden strips still show the same pictures, so the board looks unchanged
// during the drag.
void GChapter4LevelPlay::StartDrag(const std::string& uuid) {
  for (const auto& strip : dragItems) {
    if (strip) strip->object().SetActive(strip->uuid == uuid);
  }
}

void GChapter4LevelPlay::StopDrag() {
  for (const auto& strip : dragItems) {
    if (strip) strip->object().SetActive(true);
  }
}

GChapter4TriggerItem* GChapter4LevelPlay::GetTriggerItemByUUID(const std::string& uuid) const {
  for (const auto& row : items) {
    if (!row) continue;
    for (GChapter4TriggerItem* cell :
         {row->GetLeftTriggerItem(), row->GetMiddleTriggerItem(), row->GetRightTriggerItem()}) {
      if (cell != nullptr && cell->uuid == uuid) return cell;
    }
  }
  return nullptr;
}

// Returns the first match in list order, so the result is only clear while uuids are unique; Succ
// therefore searches before it reassigns them.
GChapter4DragItem* GChapter4LevelPlay::GetDragItemByUUID(const std::string& uuid) const {
  for (const auto& strip : dragItems) {
    if (strip && strip->uuid == uuid) return strip.get();
  }
  return nullptr;
}

void GChapter4LevelPlay::SetMask(bool active) const {
  if (play && play->mainUI) play->mainUI->SetMaskActive(active);
}

void GChapter4LevelPlay::PlayClip(const char* address) { StartRoutine(ClipPlayback::Play(address)); }

// Raises the mask first and lowers it at the first row that does not match, so input stays blocked
// from a solved board onwards. Rows may be in any order: pictures 4, 4, 4 pass wherever they are,
// and 4, 4, 2 fails.
void GChapter4LevelPlay::CheckCompleteAll() {
  SetMask(true);
  for (const auto& row : items) {
    if (!row) continue;
    const GChapter4TriggerItem* cells[3] = {row->GetLeftTriggerItem(), row->GetMiddleTriggerItem(),
                                            row->GetRightTriggerItem()};
    // The fallback values differ so that two missing cells in a row never count as equal.
    const int left = cells[0] != nullptr ? PictureOf(cells[0]->uuid) : -1;
    const int middle = cells[1] != nullptr ? PictureOf(cells[1]->uuid) : -2;
    const int right = cells[2] != nullptr ? PictureOf(cells[2]->uuid) : -3;
    if (left != middle || middle != right) {
      SetMask(false);
      return;
    }
  }
  engine::Log::Info("[shapes] chapter 4 level " + std::to_string(level_ + 1) + " solved");
  // With the strips gone nothing can be dragged, and the cells keep showing the finished pictures.
  if (dragRoot) dragRoot->SetActive(false);
  PlayStars();
}

// A handler entry of 0 means the star is not being waited for. The first loop starts the
// animations and the second counts stars that could not start: with six stars and one lacking its
// animation, the count begins at 1 and five completions bring it to 6. If none could start, or the
// list is empty, the level moves on immediately.
void GChapter4LevelPlay::PlayStars() {
  completedCount = 0;
  starHandlers_.assign(stars.size(), 0);
  size_t playing = 0;
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::anim::SkeletonGraphic* star = stars[i].get();
    if (star == nullptr) continue;
    star->object().SetActive(true);
    engine::anim::AnimationState* state = star->state();
    if (state == nullptr || !state->SetAnimation(0, kStarAnimation, false)) continue;
    engine::Ref<GChapter4LevelPlay> self(this);
    // The callback can outlive this object, so it captures a Ref to the level, and the star's
    // index instead of its pointer.
    starHandlers_[i] = state->Complete.Add([self, i](engine::anim::TrackEntry& entry) {
      if (self && entry.animationName() == kStarAnimation) self->OnStarComplete(i);
    });
    ++playing;
  }
  // A star without its animation cannot finish: count it as done so the level still moves on.
  const int missing = static_cast<int>(stars.size() - playing);
  if (missing > 0)
    engine::Log::Warning("[shapes] chapter 4: " + std::to_string(missing) + " star(s) without animation");
  for (size_t i = 0; i < stars.size(); ++i) {
    if (starHandlers_[i] == 0) {
      if (stars[i]) stars[i]->object().SetActive(false);
      ++completedCount;
    }
  }
  if (completedCount >= static_cast<int>(stars.size())) CheckCompleteState();
}

void GChapter4LevelPlay::OnStarComplete(size_t star) {
  // A cleared handler marks a star already counted, so a repeated completion cannot raise the
  // count twice.
  if (star >= stars.size() || starHandlers_[star] == 0) return;
  if (engine::anim::SkeletonGraphic* graphic = stars[star].get()) {
    if (engine::anim::AnimationState* state = graphic->state()) {
      state->Complete.Remove(starHandlers_[star]);
      state->ClearTracks();
    }
    graphic->object().SetActive(false);
  }
  starHandlers_[star] = 0;
  ++completedCount;
  // Each star counts once, so equality is reached a single time, when the last one finishes.
  if (completedCount == static_cast<int>(stars.size())) CheckCompleteState();
}

// The level index must be set before SetShowLevel so that the next level is shown. After the last
// level the clock and timers are stopped before the end effect starts, and the mask is not lowered
// here.
void GChapter4LevelPlay::CheckCompleteState() {
  if (!play) return;
  if (level_ == 0) {
    play->curLevelIndex = 1;
    play->SetShowLevel();
    SetMask(false);
  } else {
    play->isTiming = false;
    kit::TimeToolkit::ClearAllTimer();
    play->PlayGameEndEff();
  }
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

// The order of items and dragItems is significant: GameStart matches them by index.
ENGINE_REGISTER_TYPE(S::GChapter4LevelPlay, "GChapter4LevelPlay") {
  t.Base<engine::Behaviour>();
  t.Field("items", &S::GChapter4LevelPlay::items);
  t.Field("dragItems", &S::GChapter4LevelPlay::dragItems);
  t.Field("play", &S::GChapter4LevelPlay::play);
  t.Field("stars", &S::GChapter4LevelPlay::stars);
  t.Field("dragRoot", &S::GChapter4LevelPlay::dragRoot);
}
