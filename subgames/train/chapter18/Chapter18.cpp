/*
 * Turns a loaded tile map into a list of walkable cells and walks a figure over it from stop to
 * stop, driven by button clicks. A click picks a direction, the search functions turn it into a
 * target cell, and Walk hands the current cell and the target to the MoveCar routine, which
 * animates the figure and drops footprints. OnMoveComplete then either frees the buttons for the
 * next move or starts the closing sequence, which publishes the completion event. The flags
 * isMoveing and isComplete are shared by these steps and keep moves and refreshes from
 * overlapping. The map must be loaded before a move can find a target.
 */
#include "subgames/train/chapter18/Chapter18.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/kit/maps/MapUtil.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMapCells.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;
using C = TdConstants;

namespace {

std::string CellText(engine::Vec2 cell) {
  return "(" + std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y)) + ")";
}

// The goal counts as a stop too, so FindNearestTileFrom ends a walk on it instead of running
// through it.
bool IsStop(int type) { return type == Chapter18LevelPlay::kStop || type == Chapter18LevelPlay::kGoal; }

}  // namespace

// ---- the page ----

Chapter18LevelPlay* Chapter18MainUI::Play() const { return MainPlayAs<Chapter18LevelPlay>(); }

// A missing hint node leaves guideClick null, and StartGame then skips the hint but still runs to
// its end.
void Chapter18MainUI::ResolveNodes() {
  star = GetVariable("mPosStar");
  engine::SceneObject* hint = GetVariable("mGuideClick");
  guideClick = hint != nullptr ? hint->GetComponent<engine::anim::Animator>() : nullptr;
}

void Chapter18MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

// The two clips play one after the other, then the hint shows for kHintSeconds. The mask is lifted
// last, after all of these waits; the star stays shown.
engine::Routine Chapter18MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(C::Chapter18KCB1);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(C::Chapter18KCB2);
  co_await second;
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(true);
  Show(star, true);
  co_await engine::Seconds(kHintSeconds);
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(false);
  SetMaskActive(false);
}

// MoveCar starts the footsteps with PlayMultipleSound, so they are stopped through the matching
// call here.
void Chapter18MainUI::OnChapterClosed() {
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopAllMultipleSound();
}

// ---- the walk ----

const char* Chapter18LevelPlay::DirectionName(Direction d) {
  switch (d) {
    case Direction::Right: return "Right";
    case Direction::Down: return "Down";
    case Direction::Left: return "Left";
    case Direction::Up: return "Up";
  }
  return "?";
}

void Chapter18LevelPlay::GameStart() {
  footItemList.clear();
  dataList.clear();
  isComplete = false;
  isMoveing = false;
  engine::Ref<Chapter18LevelPlay> self(this);
  // The callback may find this object gone, so it goes through the reference and checks it first.
  // Until the map is in, dataList is empty, every cell reads as -1, and a click finds no target to
  // walk to.
  kit::MapUtil::LoadMapData(C::Chapter18Map, [self](std::shared_ptr<kit::MapData> map) {
    auto* play = self.get();
    if (play == nullptr) return;
    if (!map) {
      OrvoFramework::Log::Error("chapter 18: the map file is empty");
      return;
    }
    play->mapData = std::move(map);
    play->InitMap();
  });
  auto bind = [self](const engine::Ref<engine::ui::Button>& button, void (*action)(Chapter18LevelPlay&)) {
    if (auto* b = button.get()) {
      b->onClick.AddListener([self, action] {
        if (auto* play = self.get()) action(*play);
      });
    }
  };
  // Left and right do not merely turn the figure: they turn and walk in one click. The click sound
  // plays even when the move is then refused.
  bind(goLeftBtn, [](Chapter18LevelPlay& p) {
    p.StartRoutine(p.PlayClickVoice());
    p.TurnLeft();
  });
  bind(goRightBtn, [](Chapter18LevelPlay& p) {
    p.StartRoutine(p.PlayClickVoice());
    p.TurnRight();
  });
  bind(goForwardBtn, [](Chapter18LevelPlay& p) {
    p.StartRoutine(p.PlayClickVoice());
    p.MoveForward();
  });
  bind(refreshBtn, [](Chapter18LevelPlay& p) { p.Refresh(); });
  Show(succImg, false);
  Show(starSkeleton, false);
}

void Chapter18LevelPlay::InitMap() {
  if (!mapData) return;
  // The map lives in the page's own pixels: no scaling.
  kit::MapRoadUtils::instance().UpdateMapInfo(mapData->mapWidth, mapData->mapHeight, mapData->nodeWidth, mapData->nodeHeight);
  dataList.clear();
  ForEachMapCell(*mapData, "chapter 18", [this](int x, int y, int value) { LoadTemplateAndSetPosition(x, y, value); });
  InitSpawnPoint();
}

void Chapter18LevelPlay::LoadTemplateAndSetPosition(int dx, int dy, int value) {
  // Blocked cells are left out of the list, so GetTileType gives -1 for them just as it does for
  // cells outside the map. Every other value is walkable, not only streets and stops.
  if (value == kBlocked) return;
  dataList.emplace_back(dx, dy, value);
}

engine::Vec3 Chapter18LevelPlay::Centre(engine::Vec2 cell) {
  const engine::Vec2 c = kit::MapRoadUtils::instance().GetPixelByDerect(static_cast<int>(cell.x), static_cast<int>(cell.y));
  return {c.x, c.y, 0.0f};
}

void Chapter18LevelPlay::InitSpawnPoint() {
  if (!mapData || !mapData->mapItems || mapData->mapItems->empty()) {
    OrvoFramework::Log::Error("chapter 18: the map has no start cell");
    return;
  }
  // The first item of the map marks the start cell. Refresh returns to roleInitPos, so both
  // positions are set together here.
  const kit::EditObjData& spawn = mapData->mapItems->front();
  roleInitPos = roleCurPos = engine::Vec2(static_cast<float>(spawn.cx), static_cast<float>(spawn.cy));
  currentDirection = Direction::Right;
  if (auto* role = rolePosition.get()) role->transform().SetLocalPosition(Centre(roleInitPos));
}

int Chapter18LevelPlay::GetTileType(engine::Vec2 position) const {
  for (const auto& cell : dataList) {
    if (cell.x == static_cast<int>(position.x) && cell.y == static_cast<int>(position.y)) return cell.value;
  }
  return -1;
}

engine::Vec2 Chapter18LevelPlay::GetDirectionOffset(Direction direction) {
  switch (direction) {
    case Direction::Right: return {1, 0};
    case Direction::Down: return {0, -1};
    case Direction::Left: return {-1, 0};
    case Direction::Up: return {0, 1};
  }
  return {0, 0};
}

// Steps cell by cell until it stands on a stop. If the walkable line ends first, it returns the
// start cell, not the last cell reached. With streets at x = 1 to 3 and a stop at x = 4, a search
// to the right from 1 gives 4; without that stop it gives 1.
engine::Vec2 Chapter18LevelPlay::FindNearestTileFrom(engine::Vec2 startPosition, Direction direction) const {
  const engine::Vec2 offset = GetDirectionOffset(direction);
  engine::Vec2 at = startPosition;
  // The walkable cells are finite, so a line of them ends; the bound guards a zero offset.
  for (size_t steps = 0; steps <= dataList.size(); ++steps) {
    if (IsStop(GetTileType(at))) return at;
    const engine::Vec2 next = at + offset;
    if (!IsWalkable(next) || next == at) break;
    at = next;
  }
  return startPosition;
}

engine::Vec2 Chapter18LevelPlay::FindNearestTile(engine::Vec2 start, Direction direction) const {
  // Standing on a stop needs its own handling, since FindNearestTileFrom would return that very
  // cell at once. With a stop at x = 3, streets at 4 and 5 and a stop at 6, the search to the
  // right begins at 4 and gives 6.
  if (!IsStop(GetTileType(start))) return FindNearestTileFrom(start, direction);
  const engine::Vec2 offset = GetDirectionOffset(direction);
  engine::Vec2 p = start + offset;
  const int type = GetTileType(p);
  if (type == -1) return start;
  if (type == kStreet) {
    // A street without a stop further on ends the walk on its first cell.
    const engine::Vec2 end = FindNearestTileFrom(p, direction);
    return end;
  }
  // A neighbouring stop (or other walkable value) is passed over to the first street beyond it.
  for (size_t steps = 0; steps <= dataList.size(); ++steps) {
    p = p + offset;
    const int t = GetTileType(p);
    if (t == -1) return start;
    if (t == kStreet) return FindNearestTileFrom(p, direction);
  }
  return start;
}

void Chapter18LevelPlay::Walk(engine::Vec2 target) {
  OrvoFramework::Log::Info(std::string("chapter 18: walk ") + CellText(roleCurPos) + " to " + CellText(target) + " facing " + DirectionName(currentDirection));
  StartRoutine(MoveCar({roleCurPos, target}));
  // The position moves to the target as soon as the walk begins, after the path has taken the old
  // cell. OnMoveComplete relies on this when it reads the tile type of roleCurPos.
  roleCurPos = target;
}

void Chapter18LevelPlay::MoveForward() {
  if (isComplete || isMoveing) return;
  const engine::Vec2 target = FindNearestTile(roleCurPos, currentDirection);
  if (target == roleCurPos) return;
  Walk(target);
}

void Chapter18LevelPlay::ChangeDirectionAndMove(Direction newDirection) {
  if (isComplete || isMoveing) return;
  const engine::Vec2 target = FindNearestTile(roleCurPos, newDirection);
  // A direction with no target leaves currentDirection as it was, so the next turn still counts
  // from the last direction walked. Facing Right (0), a left turn tries (0 + 3) % 4 = 3, Up; if
  // that way is closed she still faces Right.
  if (target == roleCurPos) return;
  currentDirection = newDirection;
  Walk(target);
}

// The path is taken by value so that the routine keeps its own copy across its waits.
engine::Routine Chapter18LevelPlay::MoveCar(std::vector<engine::Vec2> path) {
  isMoveing = true;
  GameUtility::AudioClipPtr steps;
  engine::Routine load = GameUtility::GetAudioClipByResources(C::Chapter18Footsteps, [&steps](GameUtility::AudioClipPtr c) { steps = std::move(c); });
  co_await load;
  if (auto* audio = OrvoFramework::GameMain::Audio(); audio != nullptr && steps) audio->PlayMultipleSound(steps, false, 1.0f);
  auto* role = rolePosition.get();
  if (role == nullptr || path.size() < 2) {
    isMoveing = false;
    co_return;
  }
  engine::Vec3 start = Centre(path[0]);
  role->transform().SetLocalPosition(start);
  // The tourist's picture faces right.
  const engine::Vec3 delta = Centre(path[1]) - start;
  const float length = glm::length(delta);
  // Two equal points would give a zero length, so the division is skipped and the facing stays
  // zero.
  const engine::Vec3 facing = length > 0.00001f ? delta / length : engine::Vec3(0.0f);
  if (std::fabs(facing.x) > std::fabs(facing.y)) {
    role->transform().SetLocalScale({facing.x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
    role->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  } else {
    // The mirroring of an earlier walk to the left must be undone before rotating, or the quarter
    // turn would point the picture the opposite way.
    role->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    role->transform().SetLocalEulerAngles({0.0f, 0.0f, facing.y < 0.0f ? -90.0f : 90.0f});
  }
  float lastMark = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) {
    const engine::Vec3 target = Centre(path[i]);
    const float distance = glm::length(target - start);
    float walked = 0.0f;
    while (true) {
      walked = std::min(walked + engine::Time::deltaTime() * kWalkSpeed, distance);
      const float t = distance > 0.0f ? std::clamp(walked / distance, 0.0f, 1.0f) : 1.0f;
      // The figure is fetched again on each frame because it may be destroyed while the routine
      // waits.
      if ((role = rolePosition.get()) == nullptr) co_return;
      role->transform().SetLocalPosition(start + (target - start) * t);
      // A long frame can pass several marks, so this loops, and each print goes to its own mark
      // rather than to where the figure now stands. On a leg of 100 pixels the prints fall at 36
      // and 72; the next mark, 108, lies beyond the end.
      while (walked >= lastMark + kFootSpacing) {
        const float at = distance > 0.0f ? std::clamp((lastMark + kFootSpacing) / distance, 0.0f, 1.0f) : 1.0f;
        if (auto* original = footItemTemplate.get()) {
          engine::SceneObject* foot = GameUtility::Clone(*original, footParent.get());
          if (foot != nullptr) {
            const engine::Vec3 p = start + (target - start) * at;
            foot->transform().SetLocalPosition({p.x, p.y, 0.0f});
            // The print copies the figure's rotation and mirroring, so it points the way she
            // walks.
            foot->transform().SetLocalRotation(role->transform().localRotation());
            foot->transform().SetLocalScale(role->transform().localScale());
            foot->SetActive(true);
            footItemList.emplace_back(foot);
          }
        }
        lastMark += kFootSpacing;
      }
      co_await engine::NextFrame();
      if (walked >= distance) break;
    }
    start = target;
    // The walked distance starts again from zero on each leg, so the marks must too.
    lastMark = 0.0f;
  }
  if (auto* audio = OrvoFramework::GameMain::Audio(); audio != nullptr && steps) audio->StopMultipleSound(steps);
  OnMoveComplete();
}

void Chapter18LevelPlay::OnMoveComplete() {
  if (GetTileType(roleCurPos) == kGoal) {
    // Nothing but GameStart clears this flag, so moves and refreshes stay refused once the goal is
    // reached.
    isComplete = true;
    StartRoutine(PlayEndVoice());
  }
  isMoveing = false;
}

engine::Routine Chapter18LevelPlay::PlayEndVoice() {
  double cheer = 0.0;
  Show(starSkeleton, true);
  engine::Routine success = PlaySingleThen(C::Chapter18Success, [&cheer](double l) { cheer = l; });
  co_await success;
  // The callback above has stored a number of seconds in cheer; if it was not called, the wait is
  // zero.
  co_await engine::Seconds(cheer);
  Show(starSkeleton, false);
  engine::Routine words = GameUtility::PlayAndWaitAudioClip(C::Chapter18Route);
  co_await words;
  Show(succImg, true);
  co_await engine::Seconds(kAfterSuccess);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter18CompleteEvent::Create(true));
}

engine::Routine Chapter18LevelPlay::PlayClickVoice() { return GameUtility::PlaySingleSoundAudioClip(C::Chapter18Click); }

void Chapter18LevelPlay::Refresh() {
  // Refusing a refresh during a walk keeps MoveCar from setting the figure's position against this
  // reset and from adding prints to a list just cleared.
  if (isMoveing || isComplete) return;
  StartRoutine(PlayClickVoice());
  currentDirection = Direction::Right;
  roleCurPos = roleInitPos;
  if (auto* role = rolePosition.get()) {
    role->transform().SetLocalPosition(Centre(roleInitPos));
    // MoveCar leaves its mirroring and rotation on the figure, so both are reset to match the
    // direction Right.
    role->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    role->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  }
  for (const auto& foot : footItemList) {
    if (auto* f = foot.get()) GameUtility::Kill(f);
  }
  footItemList.clear();
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter18MainUI, "Chapter18MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter18Template, OrvoFramework::UIType::RootUILayer);
}
// Only the references to scene objects and buttons are registered. The cells, positions, direction
// and flags are left out, and GameStart and the map loading fill them.
ENGINE_REGISTER_TYPE(T::Chapter18LevelPlay, "Chapter18LevelPlay") {
  using L = T::Chapter18LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("goLeftBtn", &L::goLeftBtn);
  t.Field("goRightBtn", &L::goRightBtn);
  t.Field("goForwardBtn", &L::goForwardBtn);
  t.Field("refreshBtn", &L::refreshBtn);
  t.Field("rolePosition", &L::rolePosition);
  t.Field("succImg", &L::succImg);
  t.Field("starSkeleton", &L::starSkeleton);
  t.Field("footItemTemplate", &L::footItemTemplate);
  t.Field("footParent", &L::footParent);
}
