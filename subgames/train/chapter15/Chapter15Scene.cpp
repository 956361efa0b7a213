/*
 * Turns the loaded map into a list of usable cells, searches them breadth-first and drives the
 * train along the found chain with one tween per step. In the locked view a press goes from pixel
 * to world point to cell, then through FindPath and MoveCar to OnMoveComplete, which compares the
 * arrival cell's value with the target city. The coroutines share isCanDrag as the gate for
 * presses, so each way out of a drive or a sound has to decide its value. SetTarget supplies the
 * city value and the callback an arrival uses, and presses find no cell until the map has loaded.
 */
#include "subgames/train/chapter15/Chapter15Scene.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "engine/anim/SkeletonComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/camera/RenderTexture.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UISystem.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/kit/maps/MapUtil.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMapCells.h"
#include "subgames/train/shell/TdMapView.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {

std::string CellText(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace

// ---- the city markers ----

void Chapter15ScenePlaceItem::Awake() {
  // Passing false sets the unreached look without starting the star routine, which runs for true
  // alone.
  SetReachState(false);
  ShowStar(false);
}

// One flag drives both images in opposite directions, so the two looks are never requested
// together. Each call with true starts the star again, even on a marker already reached.
void Chapter15ScenePlaceItem::SetReachState(bool isReach) {
  isComplete = isReach;
  Show(ReachImg, isReach);
  Show(UnReachImg, !isReach);
  if (isReach) StartRoutine(ShowStarEff());
}

void Chapter15ScenePlaceItem::ShowStar(bool shown) {
  if (auto* star = skeletonAnim.get()) star->sceneObject()->SetActive(shown);
}

// Nobody waits for this routine, so the arrival voices start while the star is still visible.
engine::Routine Chapter15ScenePlaceItem::ShowStarEff() {
  ShowStar(true);
  co_await engine::Seconds(kStarSeconds);
  ShowStar(false);
}

// ---- the map ----

std::string Chapter15SceneManager::CityVoice(int value) {
  // The case numbers are tile values of the map. Marker indexes and the value given to SetTarget
  // use the same numbers, so renumbering the cities means changing all of them together.
  switch (value) {
    case 4: return TdConstants::Chapter15ChengDu;
    case 5: return TdConstants::Chapter15LanZhou;
    case 6: return TdConstants::Chapter15ShangHai;
    case 7: return TdConstants::Chapter15XiAn;
    case 8: return TdConstants::Chapter15WuHan;
    default: return "";
  }
}

void Chapter15SceneManager::Awake() {
  // Looked up once and kept; it stays null without a car, which is why MoveCar checks it before
  // each animation.
  if (auto* car = carGo.get()) carSkeleton = car->GetComponent<engine::anim::SkeletonAnimation>();
  dataList.clear();
  // A scene gone before its map arrives drops the map: it must not set up the grid under another chapter.
  engine::Ref<Chapter15SceneManager> self(this);
  kit::MapUtil::LoadMapData(TdConstants::Chapter15Map, [self](std::shared_ptr<kit::MapData> map) {
    auto* scene = self.get();
    if (scene == nullptr) return;
    if (!map) {
      OrvoFramework::Log::Error("chapter 15: the map file is empty");
      return;
    }
    // The scene shares ownership of the map because InitMap and InitSpawnPoint read it after this
    // point.
    scene->mapData = std::move(map);
    scene->InitMap();
  });
  SetRenderTextureResolution(engine::Screen::width(), engine::Screen::height());
  _isDraging = false;
}

void Chapter15SceneManager::SetRenderTextureResolution(int width, int height) { MakeMapTarget(camera.get(), currentRT, width, height); }

// Hands over whatever currentRT holds at the moment of the call, so it belongs after
// SetRenderTextureResolution.
void Chapter15SceneManager::SetRT(engine::ui::RawImage* rawImg) { ShowMapTarget(rawImg, currentRT); }

// The running step is killed first so that no tween goes on moving the train during teardown; the
// render target is released after that.
void Chapter15SceneManager::OnDestroy() {
  drive_.Kill();
  ReleaseMapTarget(camera.get(), currentRT);
  Behaviour::OnDestroy();
}

// Following and input mode change together: OnPress reads the same flag to choose between driving
// and panning, and the cleared follow target keeps the rig from pulling against a drag.
void Chapter15SceneManager::SetLocked(bool locked) {
  isLocked = locked;
  if (auto* rig = followCam.get()) rig->follow = locked ? carGo : engine::Ref<engine::SceneObject>();
}

// Stores the goal without starting anything. An empty callback means there is no further city, and
// taps then stay off after the next arrival.
void Chapter15SceneManager::SetTarget(int cityTargetValue, std::function<void()> cb) {
  _cb = std::move(cb);
  _cityTargetValue = cityTargetValue;
}

// Depends on InitMap having passed the grid sizes to MapRoadUtils, since they are held by that
// shared instance and not by this scene.
engine::Vec3 Chapter15SceneManager::CellCentre(int x, int y) const {
  const engine::Vec2 centre = kit::MapRoadUtils::instance().GetPixelByDerect(x, y);
  return {centre.x, centre.y, 0.0f};
}

void Chapter15SceneManager::InitMap() {
  if (!mapData) return;
  // The file measures in pixels and the grid in world units: a node 50 pixels wide becomes 0.5.
  // This must come before the cells are walked, because each one is converted with these sizes.
  kit::MapRoadUtils::instance().UpdateMapInfo(mapData->mapWidth / kPixelsPerUnit, mapData->mapHeight / kPixelsPerUnit,
                                              mapData->nodeWidth / kPixelsPerUnit, mapData->nodeHeight / kPixelsPerUnit);
  // Without the clear, a second InitMap would append every cell again.
  dataList.clear();
  ForEachMapCell(*mapData, "chapter 15", [this](int x, int y, int value) { LoadTemplateAndSetPosition(x, y, value); });
  InitSpawnPoint();
}

void Chapter15SceneManager::LoadTemplateAndSetPosition(int dx, int dy, int value) {
  // Blocked cells are never stored, so a missing entry in dataList means "cannot drive here", both
  // for walls and for places outside the map. Any other value, 0 included, is drivable.
  if (value == kBlocked) return;
  // Going to the centre and back stores the coordinates that GetDerectByPixel yields, the same
  // function that later turns a tap into a cell.
  const engine::Vec2 centre = kit::MapRoadUtils::instance().GetPixelByDerect(dx, dy);
  const engine::Vec2 cell = kit::MapRoadUtils::instance().GetDerectByPixel(centre.x, centre.y);
  dataList.emplace_back(static_cast<int>(cell.x), static_cast<int>(cell.y), value);
}

void Chapter15SceneManager::InitSpawnPoint() {
  if (!mapData || !mapData->mapItems || mapData->mapItems->empty()) {
    OrvoFramework::Log::Error("chapter 15: the map has no spawn cell");
    return;
  }
  const auto& items = *mapData->mapItems;
  const kit::EditObjData& spawn = items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
  if (auto* car = carGo.get()) car->transform().SetLocalPosition(CellCentre(spawn.cx, spawn.cy));
  // carPos holds cell coordinates, not a world position. The next search starts from it, so it has
  // to be set together with the train's transform.
  carPos = engine::Vec2(static_cast<float>(spawn.cx), static_cast<float>(spawn.cy));
  OrvoFramework::Log::Info("chapter 15: the train starts at " + CellText(spawn.cx, spawn.cy));
}

// The shift makes the point relative to the corner of cell (0, 0): a tap at world (-7.5, 2) is
// looked up as (0.5, 10).
engine::Vec2 Chapter15SceneManager::ConvertWorldPosToCellPos(float worldPosX, float worldPosY) const {
  return kit::MapRoadUtils::instance().GetDerectByPixel(worldPosX + kCellShift, worldPosY + kCellShift);
}

// A linear scan whose result points into dataList, so it must not be kept across an InitMap. The
// search calls it eight times per expanded cell, which makes large maps costly.
const MapSceneMapData* Chapter15SceneManager::GetGridObject(int x, int y) const {
  for (const auto& cell : dataList) {
    if (cell.x == x && cell.y == y) return &cell;
  }
  return nullptr;
}

// Diagonals count even when both cells beside them are blocked: (2,2) to (3,3) is allowed without
// (3,2) and (2,3). The straight offsets come first, which settles ties between chains of equal
// length.
std::vector<MapSceneMapItem> Chapter15SceneManager::GetNeighbors(MapSceneMapItem point) const {
  static constexpr int kOffsets[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  std::vector<MapSceneMapItem> neighbours;
  for (const auto& offset : kOffsets) {
    const MapSceneMapItem n(point.x + offset[0], point.y + offset[1]);
    if (GetGridObject(n.x, n.y) != nullptr) neighbours.push_back(n);
  }
  return neighbours;
}

// Breadth-first search, so the chain has the fewest steps, with a diagonal counting as one. On an
// open map (0,0) to (2,1) gives (0,0), (1,0), (2,1). Returns nullopt once every reachable cell has
// been tried.
std::optional<std::vector<MapSceneMapItem>> Chapter15SceneManager::FindPath(int startX, int startY, int targetX, int targetY) const {
  const MapSceneMapItem start(startX, startY), target(targetX, targetY);
  std::deque<MapSceneMapItem> queue{start};
  std::set<MapSceneMapItem> visited{start};
  std::map<MapSceneMapItem, MapSceneMapItem> cameFrom;
  while (!queue.empty()) {
    const MapSceneMapItem p = queue.front();
    queue.pop_front();
    // A tap on the train's own cell matches at once and gives a path of one cell, which still
    // counts as an arrival.
    if (p == target) return ReconstructPath(cameFrom, start, target);
    for (const MapSceneMapItem& n : GetNeighbors(p)) {
      // Cells are marked when queued, not when taken out, so each enters the queue once and keeps
      // its first parent, the one on a shortest chain.
      if (!visited.insert(n).second) continue;
      queue.push_back(n);
      cameFrom.emplace(n, p);
    }
  }
  return std::nullopt;
}

// Follows the parents from the goal back to the start and then reverses, so (2,1), (1,0), (0,0)
// becomes the driving order. A cell without a parent ends the walk early instead of looping.
std::vector<MapSceneMapItem> Chapter15SceneManager::ReconstructPath(const std::map<MapSceneMapItem, MapSceneMapItem>& cameFrom,
                                                                     MapSceneMapItem start, MapSceneMapItem goal) {
  std::vector<MapSceneMapItem> path;
  MapSceneMapItem at = goal;
  while (!(at == start)) {
    path.push_back(at);
    const auto it = cameFrom.find(at);
    if (it == cameFrom.end()) break;
    at = it->second;
  }
  path.push_back(start);
  std::reverse(path.begin(), path.end());
  return path;
}

void Chapter15SceneManager::Update() {
  if (engine::Input::GetMouseButtonDown(0) && isCanDrag) OnPress();
  if (_isDraging && _hitGo) {
    const engine::Vec2 p = engine::Input::mousePosition();
    if (auto* rig = followCam.get()) {
      const engine::Vec3 at = rig->transform().position();
      // The camera moves against the pointer so that the map seems to stick to it: 50 pixels to
      // the right shift the camera 0.5 units to the left.
      rig->transform().SetPosition(engine::Vec3(at.x - (p.x - _dragOffset.x) * kPanPerPixel, at.y - (p.y - _dragOffset.y) * kPanPerPixel, kPanZ));
    }
    // Saved every frame because the shift above is added to the current position; measuring from
    // the press point would add the same distance again and again.
    _dragOffset = p;
  }
  // Not gated by isCanDrag, so a drag ends on release even if taps were switched off meanwhile.
  if (engine::Input::GetMouseButtonUp(0)) {
    _hitGo = nullptr;
    _isDraging = false;
  }
}

void Chapter15SceneManager::OnPress() {
  const engine::Vec2 pointer = engine::Input::mousePosition();
  // A press on the interface must not also reach the map behind it.
  if (auto* ui = engine::ui::UISystem::Current(); ui != nullptr && ui->IsPointerOverUIAt(pointer)) return;
  auto* cam = camera.get();
  if (cam == nullptr) return;
  const engine::physics::RaycastHit2D hit = engine::physics::Physics2D::GetRayIntersection(cam->ScreenPointToRay(pointer));
  if (!hit) return;
  _hitGo = hit.collider->sceneObject();
  if (!isLocked) {
    _dragOffset = pointer;
    _isDraging = true;
    return;
  }
  // The collider merely shows that something in the scene was hit; the cell is worked out from the
  // pointer's own world point.
  const engine::Vec3 world = cam->ScreenToWorldPoint(engine::Vec3(pointer, 0.0f));
  const engine::Vec2 cell = ConvertWorldPosToCellPos(world.x, world.y);
  const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
  std::optional<std::vector<MapSceneMapItem>> path;
  // Checking the goal first spares a search through every reachable cell when the tapped one is
  // blocked.
  if (GetGridObject(x, y) != nullptr) path = FindPath(static_cast<int>(carPos.x), static_cast<int>(carPos.y), x, y);
  if (!path) {
    OrvoFramework::Log::Info("chapter 15: no way to " + CellText(x, y));
    StartRoutine(PlayAudio(TdConstants::Chapter15Forbidden, true));
    return;
  }
  // The goal becomes carPos before the train moves. OnMoveComplete relies on that to know the
  // arrival cell, and MoveCar closes the gate so no press starts from it early.
  carPos = cell;
  StartRoutine(MoveCar(std::move(*path)));
}

// The path is taken by value because the coroutine outlives the call that started it.
engine::Routine Chapter15SceneManager::MoveCar(std::vector<MapSceneMapItem> path) {
  isCanDrag = false;
  std::string cells;
  for (const auto& c : path) cells += " " + CellText(c.x, c.y);
  OrvoFramework::Log::Info("chapter 15: drive" + cells);
  // A path of one cell skips the loop and goes straight to OnMoveComplete.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    auto* car = carGo.get();
    if (car == nullptr) break;
    const engine::Vec3 from = CellCentre(path[i].x, path[i].y);
    const engine::Vec3 to = CellCentre(path[i + 1].x, path[i + 1].y);
    car->transform().SetLocalPosition(from);
    const engine::Vec3 delta = to - from;
    const float distance = glm::length(delta);
    // The guard avoids a division by zero; a zero direction fails all four tests below and leaves
    // the current animation running.
    const engine::Vec3 direction = distance > 0.00001f ? delta / distance : engine::Vec3(0.0f);
    const char* animation = nullptr;
    if (direction.x < 0.0f) animation = "left";
    if (direction.x > 0.0f) animation = "right";
    // A diagonal step shows the vertical animation.
    if (direction.y > 0.0f) animation = "up";
    if (direction.y < 0.0f) animation = "down";
    if (animation != nullptr) {
      if (auto* skeleton = carSkeleton.get(); skeleton != nullptr && skeleton->state() != nullptr) skeleton->state()->SetAnimation(0, animation, true);
    }
    // Dividing by the speed keeps it even on diagonals: 1 unit takes 0.2 seconds and 1.41 units
    // take about 0.28. The handle is a member so that OnDestroy can kill the step.
    drive_ = engine::tween::TweenHandle(engine::tween::LocalMove(car->transform(), to, distance / kDriveSpeed).SetEase(engine::tween::Ease::Linear));
    co_await engine::Until(engine::tween::WaitForCompletion(drive_));
  }
  OnMoveComplete();
}

// Any cell other than the target reopens taps at once. On the target the gate stays closed until
// the voices and the callback are through.
void Chapter15SceneManager::OnMoveComplete() {
  const MapSceneMapData* cell = GetGridObject(static_cast<int>(carPos.x), static_cast<int>(carPos.y));
  const int value = cell != nullptr ? cell->value : 0;
  if (value != _cityTargetValue) {
    isCanDrag = true;
    return;
  }
  for (const auto& place : placeItems) {
    if (auto* marker = place.get(); marker != nullptr && marker->index == value) {
      marker->SetReachState(true);
      break;
    }
  }
  StartRoutine(PlayAudioSequentially(value));
}

// The city clip is loaded before the two effect sounds so that it can follow them without a
// loading gap. If it is missing, its part is skipped and the callback still runs, so the chapter
// goes on.
engine::Routine Chapter15SceneManager::PlayAudioSequentially(int value) {
  isCanDrag = false;
  GameUtility::AudioClipPtr voice;
  engine::Routine load = GameUtility::GetAudioClipByResources(CityVoice(value), [&voice](GameUtility::AudioClipPtr c) { voice = std::move(c); });
  co_await load;
  engine::Routine light = PlayAudio(TdConstants::Chapter15IconLight, false);
  co_await light;
  engine::Routine done = PlayAudio(TdConstants::Chapter15MissionComplete, false);
  co_await done;
  auto* audio = OrvoFramework::GameMain::Audio();
  if (voice && audio != nullptr) {
    audio->PlayMultipleSound(voice, false, 1.0f);
    co_await engine::Seconds(engine::audio::AudioClip::LengthOf(voice));
    if ((audio = OrvoFramework::GameMain::Audio()) != nullptr) audio->StopMultipleSound(voice);
  }
  // The page sets its next target from inside the callback, which replaces `_cb`: call a copy.
  const std::function<void()> cb = _cb;
  if (cb) cb();
  // Taps come back only while there is a city to drive to: after the last one the map stays still.
  isCanDrag = static_cast<bool>(_cb);
}

// With isLimitDrag the gate closes for the length of the sound and then opens. The arrival
// sequence passes false, since opening it there would let a tap in before the callback.
engine::Routine Chapter15SceneManager::PlayAudio(std::string audioName, bool isLimitDrag) {
  if (isLimitDrag) isCanDrag = false;
  double length = 0.0;
  engine::Routine play = PlaySingleThen(std::move(audioName), [&length](double l) { length = l; });
  co_await play;
  if (length > 0.0) co_await engine::Seconds(length);
  if (isLimitDrag) isCanDrag = true;
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter15ScenePlaceItem, "Chapter15ScenePlaceItem") {
  using P = T::Chapter15ScenePlaceItem;
  t.Base<engine::Behaviour>();
  t.Field("ReachImg", &P::ReachImg);
  t.Field("UnReachImg", &P::UnReachImg);
  t.Field("skeletonAnim", &P::skeletonAnim);
  t.Field("index", &P::index);
}
// The registered fields are the references given from outside; the cell list, position and gate
// are built at run time.
ENGINE_REGISTER_TYPE(T::Chapter15SceneManager, "Chapter15SceneManager") {
  using S = T::Chapter15SceneManager;
  t.Base<engine::Behaviour>();
  t.Field("camera", &S::camera);
  t.Field("followCam", &S::followCam);
  t.Field("placeItems", &S::placeItems);
  t.Field("carGo", &S::carGo);
}
