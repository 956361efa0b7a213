/*
 * Runs the cell board on which the child joins pairs of endpoints by dragging a colour from cell
 * to cell. The level's endpoints sit in cellDatas, the colours laid so far in lineCellDatas, and
 * the visible items in cellGoDic and cellItems under the same "x_y" keys. A press or drag changes
 * the colours and spawns items through a routine that loads asynchronously, so recorded colour and
 * visible item can be out of step for a while. Each finished spawn or recoloured cell triggers a
 * path search; once every pair is joined, input stops and the closing routine opens level 2 or
 * publishes the chapter's completion.
 */
#include "subgames/rubbish/chapter3/RChapter3Board.h"

#include <cmath>
#include <deque>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/kit/maps/MapUtil.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {
// Cells travel as Vec2 but hold whole numbers, floored before they get here, so the cast drops no
// fraction.
int X(engine::Vec2 cell) { return static_cast<int>(cell.x); }
int Y(engine::Vec2 cell) { return static_cast<int>(cell.y); }
}  // namespace

// The stored type is more than display state: ClearCellsByType picks the items to remove by it, so
// a recolouring has to go through here.
void RChapter3CellItem::SetCellShowColor(int t) {
  type = t;
  SetActive(orangeCell, t == 1);
  SetActive(greenCell, t == 2);
  SetActive(blueCell, t == 3);
}

std::string RChapter3SceneManager::KeyOf(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }

// Each row is x, y, colour, then the partner's x and y: {4, 0, 1, 0, 3} puts colour 1 at (4, 0)
// with its partner at (0, 3). StartFindPath pairs endpoints by colour, so a colour must appear
// exactly twice in a level. An ID other than 1 or 2 gets the empty list.
const std::vector<MapSceneR3TargetData>& RChapter3SceneManager::LevelEndpoints(int levelID) {
  static const std::vector<MapSceneR3TargetData> level1 = {{4, 0, 1, 0, 3}, {0, 3, 1, 4, 0}, {3, 1, 2, 7, 0},
                                                           {7, 0, 2, 3, 1}, {4, 2, 3, 8, 3}, {8, 3, 3, 4, 2}};
  static const std::vector<MapSceneR3TargetData> level2 = {{1, 0, 1, 6, 3}, {6, 3, 1, 1, 0}, {8, 0, 2, 4, 2},
                                                           {4, 2, 2, 8, 0}, {1, 2, 3, 5, 1}, {5, 1, 3, 1, 2}};
  static const std::vector<MapSceneR3TargetData> none;
  return levelID == 1 ? level1 : levelID == 2 ? level2 : none;
}

void RChapter3SceneManager::Awake() {
  dataList.clear();
  levelDataDic.clear();
  cellDatas.clear();
  lineCellDatas.clear();
  cellGoDic.clear();
  cellItems.clear();
  mapOrigin = {kOriginX, kOriginY};
  // The level is ready before the map arrives; until InitMap fills dataList, GetGridObject finds
  // no cell and presses do nothing.
  InitLevels(1);
  engine::Ref<RChapter3SceneManager> self(this);
  kit::MapUtil::LoadMapData(kMapAddress, [self](std::shared_ptr<kit::MapData> map) {
    // The load can finish after the board is gone, hence the check on the captured reference.
    if (!self) return;
    if (!map) {
      engine::Log::Error(std::string("[rubbish] chapter 3: no board map at ") + kMapAddress);
      return;
    }
    self->mapData = std::move(map);
    self->InitMap();
  });
}

void RChapter3SceneManager::InitMap() {
  if (!mapData) return;
  // The map file measures in pixels; dividing by 100 gives the shared grid helper world units, the
  // scale in which Spawn later places the items.
  kit::MapRoadUtils::instance().UpdateMapInfo(mapData->mapWidth / kPixelsPerUnit, mapData->mapHeight / kPixelsPerUnit,
                                              mapData->nodeWidth / kPixelsPerUnit,
                                              mapData->nodeHeight / kPixelsPerUnit);
  dataList.clear();
  if (!mapData->roadDataArr || mapData->roadDataArr->empty()) {
    engine::Log::Error("[rubbish] chapter 3: the board map has no cells");
    return;
  }
  const auto& rows = *mapData->roadDataArr;
  // The first row sets the width: a shorter row ends early and a longer one is cut.
  const size_t columns = rows.front().size();
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < columns && x < rows[y].size(); ++x)
      LoadCellAndSetPosition(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
  }
  engine::Log::Info("[rubbish] chapter 3 board of " + std::to_string(dataList.size()) + " cells");
}

void RChapter3SceneManager::LoadCellAndSetPosition(int x, int y, int value) {
  auto& grid = kit::MapRoadUtils::instance();
  const engine::Vec2 centre = grid.GetPixelByDerect(x, y);
  const engine::Vec2 cell = grid.GetWorldPointByPixel(centre.x, centre.y);
  // A hole never enters dataList, so it can be neither pressed nor crossed by a stroke.
  if (value == kHole) return;
  dataList.push_back({X(cell), Y(cell), value});
}

// Resets everything that belongs to a level and then enters the new endpoints. The board cells in
// dataList stay, since both levels share one map. Clearing _isEnd at the end lets Update take
// input again.
void RChapter3SceneManager::InitLevels(int levelID) {
  curLevel = levelID;
  // Loads still under way compare this number when they resume and drop their item if it has moved
  // on; otherwise a cell of the old level could turn up in the new one.
  ++generation_;
  spawning_.clear();
  levelDataDic.clear();
  levelOrder_.clear();
  cellDatas.clear();
  lineCellDatas.clear();
  for (auto& [key, object] : cellGoDic) {
    if (object) OrvoFramework::GameUtility::Kill(object.get());
  }
  cellGoDic.clear();
  cellItems.clear();
  // Level IDs start at 1 and the list at 0, so level 2 shows levels[1] and hides the others.
  for (size_t i = 0; i < levels.size(); ++i) SetActive(levels[i], static_cast<int>(i) == levelID - 1);
  for (const MapSceneR3TargetData& end : LevelEndpoints(levelID)) {
    const std::string key = KeyOf(end.x, end.y);
    levelDataDic[key] = end;
    levelOrder_.push_back(key);
    cellDatas[key] = end.value;
  }
  _isEnd = false;
  _isDraging = false;
  engine::Log::Info("[rubbish] chapter 3 level " + std::to_string(levelID));
}

engine::Vec2 RChapter3SceneManager::ConvertWorldPosToCellPos(float x, float y) const {
  // Floor matters left of and below the origin: x = -6.02 gives -0.5 and so column -1, off the
  // board, where a plain cast would give column 0. Inside, x = -2.42 gives 3.0 / 1.2 = 2.5, column
  // 2.
  return {std::floor((x - mapOrigin.x) / kCellSize), std::floor((y - mapOrigin.y) / kCellSize)};
}

// The result points into dataList and holds only until InitMap refills it; null means a hole or a
// cell off the board.
const MapSceneR3MapData* RChapter3SceneManager::GetGridObject(int x, int y) const {
  for (const auto& cell : dataList)
    if (cell.x == x && cell.y == y) return &cell;
  return nullptr;
}

bool RChapter3SceneManager::PointerCell(engine::Vec2& cell) const {
  if (!camera) return false;
  const engine::Vec3 world = camera->ScreenToWorldPoint(engine::Vec3(engine::Input::mousePosition(), 0.0f));
  cell = ConvertWorldPosToCellPos(world.x, world.y);
  return true;
}

void RChapter3SceneManager::Update() {
  // Press, drag and release are handled in this order, so a press and release within one frame
  // still starts and then ends its stroke. The drag step in the frame of the press does nothing,
  // because the pointer is still on lastCell.
  if (engine::Input::GetMouseButtonDown(0) && !_isEnd) HandleMouseDown();
  if (_isDraging && _hitGo && !_isEnd) HandleMouseDrag();
  if (engine::Input::GetMouseButtonUp(0)) ShouldEndDrag();
}

void RChapter3SceneManager::ShouldEndDrag() {
  _hitGo = nullptr;
  _isDraging = false;
}

void RChapter3SceneManager::HandleMouseDown() {
  if (!_isCanDrag || !camera) return;
  const engine::physics::RaycastHit2D hit =
      engine::physics::Physics2D::GetRayIntersection(camera->ScreenPointToRay(engine::Input::mousePosition()));
  if (!hit) return;
  _hitGo = engine::Ref<engine::SceneObject>(hit.collider->sceneObject());
  engine::Vec2 cell;
  if (!PointerCell(cell) || GetGridObject(X(cell), Y(cell)) == nullptr) return;
  const std::string key = KeyOf(X(cell), Y(cell));
  const auto endpoint = cellDatas.find(key);
  if (endpoint != cellDatas.end()) {
    // Pressing an endpoint starts its colour over: the whole route and both endpoint items go,
    // then this endpoint is spawned again. Clearing must come first, as LoadMapItem refuses a cell
    // that still has an item.
    ClearCellsByType(endpoint->second);
    Spawn(X(cell), Y(cell), endpoint->second);
  }
  // A press on a coloured route cell clears nothing; the stroke carries on from there in that
  // cell's colour.
  if (endpoint != cellDatas.end() || lineCellDatas.count(key) > 0) {
    _isDraging = true;
    lastCell = cell;
  }
}

void RChapter3SceneManager::HandleMouseDrag() {
  engine::Vec2 c;
  if (!PointerCell(c) || GetGridObject(X(c), Y(c)) == nullptr || c == lastCell) return;
  // Only a step to a side neighbour counts: a diagonal move has distance 1 + 1 = 2 and is ignored.
  // If the pointer jumps over a cell, lastCell stays put and the stroke waits until the pointer is
  // beside it again.
  if (std::abs(X(c) - X(lastCell)) + std::abs(Y(c) - Y(lastCell)) != 1) return;
  const auto last = lineCellDatas.find(KeyOf(X(lastCell), Y(lastCell)));
  if (last == lineCellDatas.end()) return;  // its item is still loading
  const int k = last->second;
  const std::string key = KeyOf(X(c), Y(c));
  const auto endpoint = cellDatas.find(key);
  // An endpoint of another colour blocks the stroke; one of the same colour may be entered.
  if (endpoint != cellDatas.end() && endpoint->second != k) return;
  if (lineCellDatas.count(key) > 0) {
    const bool hasItem = cellItems.count(key) > 0 && cellItems[key];
    // A route cell whose item is still loading cannot be recoloured, so the stroke ends there.
    // With an item present, the cell takes the stroke's colour, which cuts any other route that
    // ran through it.
    if (endpoint == cellDatas.end() && !hasItem) {
      ShouldEndDrag();
    } else if (hasItem) {
      lineCellDatas[key] = k;
      cellItems[key]->SetCellShowColor(k);
      lastCell = c;
    }
    StartFindPath();
    return;
  }
  // The colour is recorded before the spawn: LoadMapItem drops a route cell without a matching
  // record, and the next drag step reads its colour from here without waiting for the item.
  lineCellDatas[key] = k;
  Spawn(X(c), Y(c), k);
  lastCell = c;
}

void RChapter3SceneManager::Spawn(int x, int y, int type) {
  const engine::Vec2 centre = kit::MapRoadUtils::instance().GetPixelByDerect(x, y);
  StartRoutine(LoadMapItem(centre, engine::Vec2(static_cast<float>(x), static_cast<float>(y)), type));
}

engine::Routine RChapter3SceneManager::LoadMapItem(engine::Vec2 position, engine::Vec2 cell, int type) {
  const std::string key = KeyOf(X(cell), Y(cell));
  // One item per cell: a cell with an item, or whose item is on its way, starts no second load.
  if (cellGoDic.count(key) > 0 || spawning_.count(key) > 0) co_return;
  spawning_.insert(key);
  const int generation = generation_;
  std::shared_ptr<engine::TemplateAsset> asset;
  co_await kit::OrvolandMiddleWare::IELoadAsync<engine::TemplateAsset>(
      kItemTemplate, [&asset](std::shared_ptr<engine::TemplateAsset> a) { asset = std::move(a); });
  // The key is left alone on this path: InitLevels has already emptied spawning_, and the same key
  // may now belong to a load of the new level.
  if (generation != generation_) co_return;  // the level was set up anew meanwhile
  spawning_.erase(key);
  const bool endpoint = cellDatas.count(key) > 0;
  // A route cell whose colour was cleared while its item loaded stays empty.
  if (!endpoint) {
    const auto recorded = lineCellDatas.find(key);
    if (recorded == lineCellDatas.end() || recorded->second != type) co_return;
  }
  if (!asset || !root) {
    engine::Log::Error(std::string("[rubbish] chapter 3: no cell item at ") + kItemTemplate);
    co_return;
  }
  engine::SceneObject* item = OrvoFramework::GameUtility::Clone(*asset, root.get());
  if (item == nullptr) co_return;
  item->transform().SetLocalPosition(engine::Vec3(position.x, position.y, 0.0f));
  item->SetName("Grid_" + std::to_string(X(cell)) + "_" + std::to_string(Y(cell)));
  auto* cellItem = item->GetComponent<RChapter3CellItem>();
  if (cellItem != nullptr) cellItem->SetCellShowColor(type);
  cellGoDic[key] = engine::Ref<engine::SceneObject>(item);
  cellItems[key] = engine::Ref<RChapter3CellItem>(cellItem);
  // A pressed endpoint gets its colour only here, once its item exists; that is what
  // HandleMouseDrag waits for before it lets the stroke leave the endpoint.
  if (lineCellDatas.count(key) == 0) lineCellDatas[key] = type;
  StartFindPath();
  if (endpoint)
    PlayClickVoice(type);
  else
    PlayAudio(C::Chapter3CreateCellVoice);
}

void RChapter3SceneManager::ClearCellsByType(int type) {
  // Keys are gathered first because erasing from cellItems inside the range loop would invalidate
  // its iterator.
  std::vector<std::string> keys;
  for (const auto& [key, item] : cellItems)
    if (item && item->type == type) keys.push_back(key);
  for (const auto& key : keys) {
    cellItems.erase(key);
    if (auto found = cellGoDic.find(key); found != cellGoDic.end()) {
      if (found->second) OrvoFramework::GameUtility::Kill(found->second.get());
      cellGoDic.erase(found);
    }
  }
  size_t lines = 0;
  // Records are removed separately, since a cell can have a colour and no item yet; without its
  // record, a pending route load gives up.
  for (auto it = lineCellDatas.begin(); it != lineCellDatas.end();) {
    if (it->second == type) {
      it = lineCellDatas.erase(it);
      ++lines;
    } else {
      ++it;
    }
  }
  engine::Log::Info("[rubbish] chapter 3 cleared colour " + std::to_string(type) + ": " + std::to_string(keys.size()) +
                    " items, " + std::to_string(lines) + " cells");
}

// Colours 1 and 2 have their own clips in level 1; colour 3 and the whole of level 2 use the sound
// of a new cell.
void RChapter3SceneManager::PlayClickVoice(int type) {
  if (curLevel == 1 && type == 1) return PlayAudio(C::Chapter3ClickVoice1);
  if (curLevel == 1 && type == 2) return PlayAudio(C::Chapter3ClickVoice2);
  PlayAudio(C::Chapter3CreateCellVoice);
}

void RChapter3SceneManager::PlayAudio(const std::string& address) { StartRoutine(LoadAndPlaySingle(address)); }

// Succeeds only if every colour has two endpoints joined by its own cells, and stops at the first
// that fails. In level 1 it looks for (4, 0) to (0, 3), then (3, 1) to (7, 0), then (4, 2) to (8,
// 3).
void RChapter3SceneManager::StartFindPath() {
  if (_isEnd) return;
  // The endpoints by colour, in the order the colours first appear.
  std::vector<std::pair<int, std::vector<engine::Vec2>>> groups;
  // levelDataDic sorts its keys as text, so levelOrder_ supplies the order of entry.
  for (const std::string& key : levelOrder_) {
    const MapSceneR3TargetData& end = levelDataDic[key];
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == end.value; });
    if (group == groups.end()) group = groups.insert(groups.end(), {end.value, {}});
    group->second.emplace_back(static_cast<float>(end.x), static_cast<float>(end.y));
  }
  for (const auto& [type, ends] : groups) {
    if (ends.size() != 2) {
      engine::Log::Info("类型 " + std::to_string(type) + " 的物体数量不为2，无法配对");
      engine::Log::Info("路径查找失败");
      return;
    }
    if (!BFSFindPath(ends[0], ends[1], type)) {
      engine::Log::Info("类型 " + std::to_string(type) + " 的物体之间无有效路径");
      engine::Log::Info("路径查找失败");
      return;
    }
    engine::Log::Info("类型 " + std::to_string(type) + " 的物体之间存在有效路径");
  }
  ShouldEndDrag();
  // Set before the closing routine starts, so that items still finishing their load cannot start
  // it a second time.
  _isEnd = true;
  engine::Log::Info("[rubbish] chapter 3 level " + std::to_string(curLevel) + " solved");
  StartRoutine(GameOver());
}

// Breadth-first search over side neighbours of one colour; it tells whether a route exists, not
// which. No bounds check is needed, since a cell off the board has no record and reads as colour
// 0.
bool RChapter3SceneManager::BFSFindPath(engine::Vec2 start, engine::Vec2 end, int type) const {
  auto colourOf = [&](engine::Vec2 c) {
    const auto found = lineCellDatas.find(KeyOf(X(c), Y(c)));
    return found == lineCellDatas.end() ? 0 : found->second;
  };
  if (colourOf(start) != type || colourOf(end) != type) return false;
  std::deque<engine::Vec2> queue{start};
  std::set<std::string> visited{KeyOf(X(start), Y(start))};
  static const engine::Vec2 kSteps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  while (!queue.empty()) {
    const engine::Vec2 at = queue.front();
    queue.pop_front();
    if (at == end) return true;
    for (const engine::Vec2 step : kSteps) {
      const engine::Vec2 next = at + step;
      const std::string key = KeyOf(X(next), Y(next));
      if (visited.count(key) > 0 || colourOf(next) != type) continue;
      // Marked when queued, not when taken out, so a cell reachable from two sides enters the
      // queue once.
      visited.insert(key);
      queue.push_back(next);
    }
  }
  return false;
}

engine::Routine RChapter3SceneManager::GameOver() {
  engine::Routine clean = LoadAndPlaySingle(C::Chapter1AllCleanVoice);
  co_await clean;
  co_await engine::Seconds(kAfterCleanSeconds);
  engine::Routine great = LoadAndPlaySingle(C::Chapter3Great);
  co_await great;
  SetActive(succObj, true);
  co_await engine::Seconds(kAfterGreatSeconds);
  // Level 1 moves on after both clips and 1 + 2 seconds of pauses; level 2 waits 3 seconds more
  // and leaves succObj showing while it completes the chapter.
  if (curLevel == 1) {
    SetActive(succObj, false);
    InitLevels(2);
    co_return;
  }
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter3CompleteEvent::Create(true));
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter3CellItem, "RChapter3CellItem") {
  t.Base<engine::Behaviour>();
  t.Field("orangeCell", &R::RChapter3CellItem::orangeCell);
  t.Field("greenCell", &R::RChapter3CellItem::greenCell);
  t.Field("blueCell", &R::RChapter3CellItem::blueCell);
}
// These four references are only read by the code above; the level and stroke state is left out
// because Awake and InitLevels build it.
ENGINE_REGISTER_TYPE(R::RChapter3SceneManager, "RChapter3SceneManager") {
  t.Base<engine::Behaviour>();
  t.Field("camera", &R::RChapter3SceneManager::camera);
  t.Field("root", &R::RChapter3SceneManager::root);
  t.Field("succObj", &R::RChapter3SceneManager::succObj);
  t.Field("levels", &R::RChapter3SceneManager::levels);
}
