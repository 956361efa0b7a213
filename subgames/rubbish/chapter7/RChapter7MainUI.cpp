/*
 * Drives a truck over a grid map from stop to stop until it reaches an end cell of the chosen
 * route. The page works out the route when it opens and passes it to the play object, which loads
 * the map, stores the road cells in dataList and places the truck. Each button press becomes a
 * direction, the direction becomes a target cell by scanning dataList, and MoveCar animates the
 * run and then checks the cell reached. An arrival is written to the navigator, so a later drive
 * begins where this one ended. The flags isMoveing and isComplete keep a second run from starting
 * during a run or after the arrival.
 */
#include "subgames/rubbish/chapter7/RChapter7MainUI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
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
#include "subgames/rubbish/shell/RButtons.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"
#include "subgames/rubbish/shell/RubbishCarMainTaskHelperPage.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {

bool Contains(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}
std::string CellText(Vector2Int cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }
const char* ArrivalVoiceOf(RubbishType type) {
  switch (type) {
    case RubbishType::Recyclables: return C::Chapter17Reach;
    case RubbishType::HarmfulRubbish: return C::Chapter7EndVoice;
    case RubbishType::KitchenRubbish: return C::Chapter12Reach;
    case RubbishType::None: break;
  }
  return "";
}

}  // namespace

// ---- the drive ----

const RChapter7RouteCells& RChapter7MainPlay::RouteCellsOf(RubbishType type) {
  // The numbers are cell values of the town map, so the same map serves all three routes and only
  // the reading of its cells changes. GameStart puts the shared values 9 and kRoad in first and
  // SetTargetSkeleton appends these; the empty set adds nothing.
  static const RChapter7RouteCells harmful{{4, 2}, {3, 8}, {5, 6}};
  static const RChapter7RouteCells kitchen{{6, 8}, {2, 3}, {4, 5}};
  static const RChapter7RouteCells recyclables{{5}, {2, 8}, {4, 6}};
  static const RChapter7RouteCells none;
  switch (type) {
    case RubbishType::HarmfulRubbish: return harmful;
    case RubbishType::KitchenRubbish: return kitchen;
    case RubbishType::Recyclables: return recyclables;
    case RubbishType::None: break;
  }
  return none;
}

// This is the order in which targetSkeleton and starSkeleton must be filled in content. For None
// the result is -1, which equals no position, so the loops that compare with it hide every entry.
int RChapter7MainPlay::RouteIndex(RubbishType type) {
  switch (type) {
    case RubbishType::HarmfulRubbish: return 0;
    case RubbishType::KitchenRubbish: return 1;
    case RubbishType::Recyclables: return 2;
    case RubbishType::None: break;
  }
  return -1;
}

void RChapter7MainPlay::GameStart(RubbishType type) {
  roadType = type;
  dataList.clear();
  ClearFootprints();
  isComplete = false;
  isMoveing = false;
  // The lists are set afresh here because SetTargetSkeleton appends to them; otherwise a second
  // GameStart would carry the previous route's cells into the new one.
  specialCellType = {9};
  walkCellType = {kRoad};
  endType.clear();
  engine::Ref<RChapter7MainPlay> self(this);
  // The map may arrive later, so the callback holds a Ref and gives up if the play object has gone
  // by then. InitMap reads none of the route lists, so it does not matter whether it runs before
  // or after SetTargetSkeleton below.
  kit::MapUtil::LoadMapData(kMapAddress, [self](std::shared_ptr<kit::MapData> map) {
    if (!self) return;
    if (!map) {
      engine::Log::Error(std::string("[rubbish] chapter 7: no town map at ") + kMapAddress);
      return;
    }
    self->mapData = std::move(map);
    self->InitMap();
  });
  Bind(true);
  SetActive(succImg, false);
  SetTargetSkeleton();
  SetSuccStarSkeleton(false);
}

void RChapter7MainPlay::Bind(bool add) {
  // Calls that would not change anything return here, so a repeated GameStart adds no second set
  // of listeners and OnDestroy may call this even if nothing was bound.
  if (add == bound_) return;
  BindClicks<RChapter7MainPlay>(this,
                                {{goLeftBtn.get(), &RChapter7MainPlay::TurnLeft},
                                 {goRightBtn.get(), &RChapter7MainPlay::TurnRight},
                                 {goForwardBtn.get(), &RChapter7MainPlay::MoveForward},
                                 {refreshBtn.get(), &RChapter7MainPlay::Refresh}},
                                add);
  bound_ = add;
}

void RChapter7MainPlay::OnDestroy() {
  Bind(false);
  UILogicBase::OnDestroy();
}

void RChapter7MainPlay::SetTargetSkeleton() {
  const int index = RouteIndex(roadType);
  for (size_t i = 0; i < targetSkeleton.size(); ++i) {
    if (auto* target = targetSkeleton[i].get()) target->sceneObject()->SetActive(static_cast<int>(i) == index);
  }
  const RChapter7RouteCells& cells = RouteCellsOf(roadType);
  endType.insert(endType.end(), cells.endType.begin(), cells.endType.end());
  specialCellType.insert(specialCellType.end(), cells.specialCellType.begin(), cells.specialCellType.end());
  walkCellType.insert(walkCellType.end(), cells.walkCellType.begin(), cells.walkCellType.end());
}

void RChapter7MainPlay::SetSuccStarSkeleton(bool isShow) {
  const int index = RouteIndex(roadType);
  for (size_t i = 0; i < starSkeleton.size(); ++i) {
    auto* star = starSkeleton[i].get();
    if (star == nullptr) continue;
    // With isShow false this hides every star, the route's own included; with true it shows that
    // one and plays its animation once.
    const bool shown = isShow && static_cast<int>(i) == index;
    star->sceneObject()->SetActive(shown);
    if (!shown) continue;
    if (auto* state = star->state()) {
      state->SetAnimation(0, "animation", false);
    } else {
      engine::Log::Error("[rubbish] chapter 7: the star has no skeleton");
    }
  }
}

void RChapter7MainPlay::InitMap() {
  if (!mapData) return;
  // The grid sizes have to be in MapRoadUtils before any cell is converted, since
  // LoadTemplateAndSetPosition, CentreOf and so PlaceTruck work through that shared instance.
  kit::MapRoadUtils::instance().UpdateMapInfo(mapData->mapWidth, mapData->mapHeight, mapData->nodeWidth,
                                              mapData->nodeHeight);
  dataList.clear();
  if (!mapData->roadDataArr || mapData->roadDataArr->empty()) {
    engine::Log::Error("[rubbish] chapter 7: the town map has no cells");
  } else {
    const auto& rows = *mapData->roadDataArr;
    const size_t columns = rows.front().size();
    for (size_t y = 0; y < rows.size(); ++y) {
      // The first row sets the width and the second test guards shorter rows: with a first row of
      // 5 and a second of 3, the second gives cells 0 to 2. Cells beyond the first row's width are
      // ignored.
      for (size_t x = 0; x < columns && x < rows[y].size(); ++x)
        LoadTemplateAndSetPosition(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    }
  }
  // Comes after the cells are stored, because the last fallback for the start is the first entry
  // of dataList.
  InitSpawnPoint();
}

void RChapter7MainPlay::LoadTemplateAndSetPosition(int x, int y, int value) {
  auto& grid = kit::MapRoadUtils::instance();
  const engine::Vec2 centre = grid.GetPixelByDerect(x, y);
  const engine::Vec2 cell = grid.GetWorldPointByPixel(centre.x, centre.y);
  // Cells off the road are not stored, so GetTileType later answers -1 for them just as it does
  // for places outside the map.
  if (value == kOffRoad) return;
  dataList.push_back({static_cast<int>(cell.x), static_cast<int>(cell.y), value});
}

void RChapter7MainPlay::InitSpawnPoint() {
  Vector2Int start;
  auto* navigator = RubbishCarMainTaskHelperPage::Current();
  // The last arrival recorded by OnMoveComplete wins over the map's own start item, which makes
  // consecutive drives join up.
  if (navigator != nullptr && !navigator->mapEndPos.empty()) {
    start = navigator->mapEndPos.back();
  } else if (mapData && mapData->mapItems && !mapData->mapItems->empty()) {
    start = {mapData->mapItems->front().cx, mapData->mapItems->front().cy};
  } else {
    // Without a start item the drive begins on the map's first cell.
    engine::Log::Error("[rubbish] chapter 7: the town map has no start item");
    if (!dataList.empty()) start = {dataList.front().x, dataList.front().y};
  }
  // Kept apart from roleCurPos because Refresh sends the truck back to this cell however far it
  // has driven.
  roleInitPos = start;
  roleCurPos = start;
  currentDirection = Direction::Right;
  PlaceTruck(start);
  OrvoFramework::Log::Info("[rubbish] chapter 7 start " + CellText(start) + " of " + std::to_string(dataList.size()) +
                           " cells");
}

engine::Vec3 RChapter7MainPlay::CentreOf(Vector2Int cell) {
  // The truck, its runs and its footprints all take their positions from this conversion, so they
  // agree on where the middle of a cell is.
  const engine::Vec2 pixel = kit::MapRoadUtils::instance().GetPixelByDerect(cell.x, cell.y);
  return {pixel.x, pixel.y, 0.0f};
}

void RChapter7MainPlay::PlaceTruck(Vector2Int cell) {
  if (auto* truck = rolePosition.get()) truck->transform().SetLocalPosition(CentreOf(cell));
}

void RChapter7MainPlay::PlayClickVoice() { StartRoutine(LoadAndPlaySingle(C::Chapter7ClickVoice)); }

void RChapter7MainPlay::TurnLeft() {
  PlayClickVoice();
  // Directions count 0 to 3, and adding 3 modulo 4 is one step back without going negative: from
  // 0, which is x+1, a left turn gives 3, which is y+1. TurnRight adds 1 and gives 1, which is
  // y-1.
  ChangeDirectionAndMove((static_cast<int>(currentDirection) + 3) % 4);
}

void RChapter7MainPlay::TurnRight() {
  PlayClickVoice();
  ChangeDirectionAndMove((static_cast<int>(currentDirection) + 1) % 4);
}

void RChapter7MainPlay::MoveForward() {
  PlayClickVoice();
  ChangeDirectionAndMove(static_cast<int>(currentDirection));
}

void RChapter7MainPlay::Refresh() {
  // A reset during a run would fight with MoveCar over the truck's position, and after the arrival
  // the drive is over. Unlike the three driving buttons, this one stays silent when it is refused.
  if (isMoveing || isComplete) return;
  PlayClickVoice();
  currentDirection = Direction::Right;
  roleCurPos = roleInitPos;
  PlaceTruck(roleInitPos);
  if (auto* truck = rolePosition.get()) {
    // Undoes what FaceTruck may have left, the mirrored scale as well as the quarter turn, so the
    // truck looks right again like currentDirection.
    truck->transform().SetLocalScale({1, 1, 1});
    truck->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  ClearFootprints();
}

void RChapter7MainPlay::ChangeDirectionAndMove(int direction) {
  if (isComplete || isMoveing) return;
  const Vector2Int target = FindNearestTile(roleCurPos, direction);
  // A direction that leads nowhere leaves the truck and its heading untouched, so the next turn is
  // still counted from the old heading.
  if (target == roleCurPos) return;
  currentDirection = static_cast<Direction>(direction);
  StartRoutine(MoveCar({roleCurPos, target}));
  // The logical position jumps to the target at once while the picture is still on its way.
  // OnMoveComplete relies on this when it reads roleCurPos to see which cell was reached.
  roleCurPos = target;
}

Vector2Int RChapter7MainPlay::GetDirectionOffset(int direction) {
  switch (direction) {
    case 0: return {1, 0};
    case 1: return {0, -1};
    case 2: return {-1, 0};
    case 3: return {0, 1};
    default: return {0, 0};
  }
}

int RChapter7MainPlay::GetTileType(Vector2Int cell) const {
  for (const auto& data : dataList)
    if (data.x == cell.x && data.y == cell.y) return data.value;
  // No stored cell has these coordinates: off the road or outside the map.
  return -1;
}

bool RChapter7MainPlay::isIncludeEndType(int value) const { return Contains(endType, value); }
bool RChapter7MainPlay::isIncludeRoad(int value) const { return Contains(specialCellType, value); }
bool RChapter7MainPlay::isWalkRoad(int value) const { return Contains(walkCellType, value); }

bool RChapter7MainPlay::IsStop(Vector2Int cell) const {
  const int value = GetTileType(cell);
  // A stop is an end cell of this route or one of its special cells, 9 among them on every route.
  // The -1 of a missing cell is ruled out first.
  return value != -1 && (isIncludeEndType(value) || isIncludeRoad(value));
}

// Finds where a run in one direction ends. Say the truck is on a stop at 3,2 heading x+1, with
// another place at 4,2, plain road at 5,2 and 6,2 and a stop at 7,2: next starts at 4,2, is no
// walk road, moves on to 5,2, and the scan from there returns 7,2.
Vector2Int RChapter7MainPlay::FindNearestTile(Vector2Int cell, int direction) const {
  const Vector2Int d = GetDirectionOffset(direction);
  if (d == Vector2Int{}) return cell;
  Vector2Int start = cell;
  // The scan tests its first cell too, so starting it on the stop itself would return that stop at
  // once and the truck could never leave.
  if (IsStop(cell)) {
    Vector2Int next{cell.x + d.x, cell.y + d.y};
    if (IsWalkable(next) && !isWalkRoad(GetTileType(next))) {
      // Another place lies next to the stop: the run starts on the first plain road past it.
      while (IsWalkable(next) && GetTileType(next) != kRoad) next = {next.x + d.x, next.y + d.y};
    }
    // No cell there (the map's edge, or no road past the other place): the scan stays on the stop.
    if (IsWalkable(next)) start = next;
  }
  return FindNearestTileFrom(start, direction);
}

Vector2Int RChapter7MainPlay::FindNearestTileFrom(Vector2Int cell, int direction) const {
  const Vector2Int d = GetDirectionOffset(direction);
  if (d == Vector2Int{}) return cell;
  // Walks cell by cell and returns the first stop. If the walkable cells run out before one is
  // met, the answer is the cell the scan was started from.
  for (Vector2Int at = cell; IsWalkable(at); at = {at.x + d.x, at.y + d.y}) {
    if (IsStop(at)) return at;
  }
  return cell;
}

void RChapter7MainPlay::FaceTruck(Vector2Int from, Vector2Int to) {
  auto* truck = rolePosition.get();
  if (truck == nullptr) return;
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  auto& t = truck->transform();
  // A mostly horizontal run keeps the truck upright and mirrors it for the way left: from 3,2 to
  // 1,2, dx is -2 and the x scale becomes -1. Turning it by 180 degrees instead would show it
  // upside down. Vertical runs clear the mirroring and use a quarter turn.
  if (std::abs(dx) > std::abs(dy)) {
    t.SetLocalScale({dx < 0 ? -1.0f : 1.0f, 1, 1});
    t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  } else {
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, dy > 0 ? 90.0f : -90.0f});
  }
}

void RChapter7MainPlay::LayFootprint(engine::Vec3 at) {
  auto* original = footItemTemplate.get();
  auto* truck = rolePosition.get();
  if (original == nullptr) return;
  engine::SceneObject* foot = engine::Instantiate(*original, footParent.get());
  if (foot == nullptr) return;
  // The print gets the same kind of local position as the truck, so footParent and the truck's
  // parent need a common origin for the trail to lie under the drive.
  foot->transform().SetLocalPosition(at);
  if (truck != nullptr) {
    // Takes over the turn and mirroring FaceTruck gave the truck for this run, so the prints point
    // the way it went.
    foot->transform().SetLocalRotation(truck->transform().localRotation());
    foot->transform().SetLocalScale(truck->transform().localScale());
  }
  foot->SetActive(true);
  footItemList.emplace_back(foot);
}

void RChapter7MainPlay::ClearFootprints() {
  for (auto& foot : footItemList) {
    // A print that is already gone leaves an empty Ref, which is skipped; the list is emptied
    // either way.
    if (foot) OrvoFramework::GameUtility::Kill(foot.get());
  }
  footItemList.clear();
}

// The path is taken by value because the routine goes on over many frames, long after the caller's
// list has gone. A missing drive sound only makes the run silent.
engine::Routine RChapter7MainPlay::MoveCar(std::vector<Vector2Int> path) {
  isMoveing = true;
  ClipPtr drive;
  engine::Routine load = LoadClip(C::Chapter7WalkVoice, &drive);
  co_await load;
  if (drive) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayMultipleSound(drive);
  }
  if (path.empty()) path.push_back(roleCurPos);
  PlaceTruck(path.front());
  if (path.size() > 1) FaceTruck(path[0], path[1]);
  for (size_t leg = 1; leg < path.size(); ++leg) {
    const engine::Vec3 from = CentreOf(path[leg - 1]);
    const engine::Vec3 to = CentreOf(path[leg]);
    const float length = glm::length(to - from);
    float travelled = 0;
    float nextFoot = kFootSpacing;
    // A leg of zero length never enters the loop, so the divisions by length below cannot divide
    // by zero.
    while (travelled < length) {
      co_await engine::NextFrame();
      // Capping at the length makes the last frame land exactly on the target's centre, however
      // long that frame was.
      travelled = std::min(length, travelled + kPixelsPerSecond * engine::Time::deltaTime());
      if (auto* truck = rolePosition.get()) truck->transform().SetLocalPosition(from + (to - from) * (travelled / length));
      // A slow frame can cover several spacings, so this catches up: going from half a spacing to
      // two and a half lays prints at one and at two. Each is placed at its own distance along the
      // leg, so the spacing stays even at any frame rate.
      for (; nextFoot <= travelled; nextFoot += kFootSpacing) LayFootprint(from + (to - from) * (nextFoot / length));
    }
  }
  if (drive) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopMultipleSound(drive);
  }
  OnMoveComplete();
}

void RChapter7MainPlay::OnMoveComplete() {
  const int value = GetTileType(roleCurPos);
  OrvoFramework::Log::Info("[rubbish] chapter 7 stop " + CellText(roleCurPos) + " value " + std::to_string(value));
  if (isIncludeEndType(value)) {
    // Stays set for the rest of the drive, so clearing isMoveing below does not let the buttons or
    // Refresh move the truck again.
    isComplete = true;
    if (auto* navigator = RubbishCarMainTaskHelperPage::Current()) {
      // InitSpawnPoint of a later drive reads the last entry of this list as its starting cell.
      navigator->mapEndPos.push_back(roleCurPos);
      navigator->selectedChapterKey.push_back(navigator->CurrentProcedure);
    }
    OrvoFramework::Log::Info("[rubbish] chapter 7 arrived " + CellText(roleCurPos));
    StartRoutine(PlayEndVoice());
  }
  isMoveing = false;
}

// The star shows only while the fanfare plays; the success picture then replaces it and stays
// under the route's arrival voice. The completion event waits for all of this and a final pause,
// so the page does not move on in mid-sentence.
engine::Routine RChapter7MainPlay::PlayEndVoice() {
  ClipPtr fanfare;
  engine::Routine load = LoadClip(C::Chapter7ReachVoice, &fanfare);
  co_await load;
  SetSuccStarSkeleton(true);
  PlaySingle(fanfare);
  co_await WaitLength(fanfare);
  SetSuccStarSkeleton(false);
  SetActive(succImg, true);
  ClipPtr voice;
  engine::Routine loadVoice = LoadClip(ArrivalVoiceOf(roadType), &voice);
  co_await loadVoice;
  PlaySingle(voice);
  co_await WaitLength(voice);
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter7CompleteEvent::Create(true));
}

// ---- the page ----

RChapter7MainUI::RChapter7MainUI() : RChapterPageOf({7, "", {}, kStopAllMultipleSound}) {}

RChapter7MainPlay* RChapter7MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter7MainPlay>() : nullptr;
}

std::string RChapter7MainUI::KeyOf(RubbishType type) {
  switch (type) {
    case RubbishType::Recyclables: return "rChapter7Recyclables";
    case RubbishType::HarmfulRubbish: return "rChapter7HarmfulRubbish";
    case RubbishType::KitchenRubbish: return "rChapter7KitchenRubbish";
    case RubbishType::None: break;
  }
  return "";
}

RubbishType RChapter7MainUI::RouteOfKey(const std::string& key) {
  // Reads KeyOf backwards by trying the three routes, so a key changed there needs no change here.
  // None is not tried, and any other key, such as another chapter's, gives None.
  for (RubbishType type : {RubbishType::Recyclables, RubbishType::HarmfulRubbish, RubbishType::KitchenRubbish})
    if (key == KeyOf(type)) return type;
  return RubbishType::None;
}

void RChapter7MainUI::OnOpen(const OrvoFramework::UIArgs& args) {
  // The page drives the route its own number was registered for: a drive reached again later in the
  // visit (passed with "next" on a recorded run, then met by "back") stays its route's drive.
  rubbishType = RubbishType::None;
  if (auto* navigator = RubbishCarMainTaskHelperPage::Current()) {
    rubbishType = RouteOfKey(navigator->KeyOf(navigator->CurrentProcedure));
    // The latest chosen route stands in when the current page's key names none. Without a
    // navigator, or with no route chosen, the type stays None and the page has no narration and no
    // guide.
    if (rubbishType == RubbishType::None && !navigator->selectedRubbishList.empty())
      rubbishType = navigator->selectedRubbishList.back();
  }
  std::vector<std::string> narration;
  switch (rubbishType) {
    case RubbishType::Recyclables: narration = {C::Chapter17KCB}; break;
    case RubbishType::HarmfulRubbish: narration = {C::Chapter7KCB1, C::Chapter7KCB2}; break;
    case RubbishType::KitchenRubbish: narration = {C::Chapter12KCB}; break;
    case RubbishType::None: break;
  }
  // The constructor's spec has no key or narration because the route is not known then. The full
  // one has to be set before the base OnOpen at the end, so that the page opens with the route's
  // own values.
  SetSpec({7, KeyOf(rubbishType), std::move(narration), kStopAllMultipleSound});
  pos1Guide = GetVariable("mGuideClick1");
  pos2Guide = GetVariable("mGuideClick2");
  pos3Guide = GetVariable("mGuideClick3");
  // The three guides must have been looked up by now, as this call hides them and skips those that
  // are null.
  SetGuideState(false);
  OrvoFramework::Log::Info("[rubbish] chapter 7 route " + std::to_string(static_cast<int>(rubbishType)));
  RChapterPageOf::OnOpen(args);
}

void RChapter7MainUI::StartPlay() {
  // Hands over the route found in OnOpen, so the page has to be opened before play starts.
  if (auto* p = play()) p->GameStart(rubbishType);
}

void RChapter7MainUI::SetGuideState(bool isShow) {
  engine::SceneObject* guides[] = {pos1Guide, pos2Guide, pos3Guide};
  for (auto* guide : guides) {
    // All three are hidden first, whatever isShow says, so a guide from another route cannot stay
    // visible beside this one.
    if (guide != nullptr) guide->SetActive(false);
  }
  engine::SceneObject* shown = rubbishType == RubbishType::HarmfulRubbish   ? pos1Guide
                               : rubbishType == RubbishType::KitchenRubbish ? pos2Guide
                               : rubbishType == RubbishType::Recyclables    ? pos3Guide
                                                                            : nullptr;
  if (shown != nullptr) shown->SetActive(isShow);
}

engine::Routine RChapter7MainUI::StartGame() {
  engine::Routine narration = PlayNarration();
  co_await narration;
  SetGuideState(true);
  co_await engine::Seconds(kGuideSeconds);
  SetGuideState(false);
  // The mask comes off last, after the narration and the guide, so the driving buttons open only
  // when the guide no longer covers the map.
  SetMaskActive(false);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter7MainPlay, "RChapter7MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  // The strings are the names under which content fills these fields, so renaming a C++ member
  // should leave its string as it is.
  t.Field("goLeftBtn", &R::RChapter7MainPlay::goLeftBtn);
  t.Field("goRightBtn", &R::RChapter7MainPlay::goRightBtn);
  t.Field("goForwardBtn", &R::RChapter7MainPlay::goForwardBtn);
  t.Field("refreshBtn", &R::RChapter7MainPlay::refreshBtn);
  t.Field("rolePosition", &R::RChapter7MainPlay::rolePosition);
  t.Field("succImg", &R::RChapter7MainPlay::succImg);
  t.Field("targetSkeleton", &R::RChapter7MainPlay::targetSkeleton);
  t.Field("starSkeleton", &R::RChapter7MainPlay::starSkeleton);
  t.Field("footItemTemplate", &R::RChapter7MainPlay::footItemTemplate);
  t.Field("footParent", &R::RChapter7MainPlay::footParent);
}
ENGINE_REGISTER_TYPE(R::RChapter7MainUI, "RChapter7MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter7UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
