/*
 * Runs a draw-the-road level: strokes become cell keys in rodeDataModelSet, and the search and the
 * drawing rules read that set, not the cell objects, which load later. Update turns presses and
 * drags into AddRoad calls, and a release runs a breadth-first search from trainPos to endPos; a
 * found path locks input, drives the train and publishes the completion event. The page side
 * clones the map scene, plays the voices and guides in sequence, and enables drawing last. Loads
 * finish asynchronously, so callbacks hold a Ref and check it before touching their owner.
 */
#include "subgames/train/chapter19/Chapter19.h"

#include <algorithm>
#include <deque>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UISystem.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/kit/maps/MapUtil.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMapCells.h"
#include "subgames/train/shell/TdMapView.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;
using C = TdConstants;

namespace {

// Cells travel as float vectors; a pair of ints gives the search an ordered, exact key for its set
// and map. The cast drops the fraction, so (3.0, 2.0) becomes {3, 2}.
std::pair<int, int> CellOf(engine::Vec2 v) { return {static_cast<int>(v.x), static_cast<int>(v.y)}; }

}  // namespace

// ---- the road cells ----

void Chapter19RoadItem::Awake() {
  for (const auto* picture : {&upImg, &downImg, &leftImg, &rightImg}) Show(*picture, false);
}

// ---- the map ----

std::string Chapter19SceneManager::KeyOf(engine::Vec2 cell) {
  // Cell (3, 2) gives "3_2". Every insert and lookup in rodeDataModelSet goes through this form,
  // so changing it in one place only would break the matches.
  return std::to_string(static_cast<int>(cell.x)) + "_" + std::to_string(static_cast<int>(cell.y));
}

// Until the map arrives dataList is empty, so PointerCell finds no cell and nothing can be drawn.
void Chapter19SceneManager::Awake() {
  dataList.clear();
  rodeList.clear();
  roadItems.clear();
  rodeDataModelSet.clear();
  // A scene gone before its map arrives drops the map.
  engine::Ref<Chapter19SceneManager> self(this);
  kit::MapUtil::LoadMapData(C::Chapter19Map, [self](std::shared_ptr<kit::MapData> map) {
    auto* scene = self.get();
    if (scene == nullptr) return;
    if (!map) {
      OrvoFramework::Log::Error("chapter 19: the map file is empty");
      return;
    }
    scene->mapData = std::move(map);
    scene->InitMap();
  });
  // SetRT hands currentRT to the page's picture, so the target is made here, ahead of that call.
  SetRenderTextureResolution(engine::Screen::width(), engine::Screen::height());
  _isDraging = false;
  SetGuideActive(-1);
}

// The drive tween is killed first, since it moves the train's transform. ClearAll also raises
// clears_, which makes a cell load that resumes later drop its result.
void Chapter19SceneManager::OnDestroy() {
  drive_.Kill();
  ClearAll();
  ReleaseMapTarget(camera.get(), currentRT);
  Behaviour::OnDestroy();
}

void Chapter19SceneManager::SetRenderTextureResolution(int width, int height) { MakeMapTarget(camera.get(), currentRT, width, height); }

void Chapter19SceneManager::SetRT(engine::ui::RawImage* rawImg) { ShowMapTarget(rawImg, currentRT); }

// Shows the guide whose index is given and hides the other two; -1 matches none and hides all
// three. Steps 0 and 1 also restart their hand animation, while step 2 is just shown.
void Chapter19SceneManager::SetGuideActive(int index) {
  const engine::Ref<engine::anim::Animator>* guides[] = {&guideStep1, &guideStep2, &guideStep3};
  for (int i = 0; i < 3; ++i) {
    if (auto* guide = guides[i]->get()) guide->sceneObject()->SetActive(i == index);
  }
  auto play = [](engine::anim::Animator* guide, const char* state) {
    if (guide == nullptr) return;
    // Rebind puts the animator back to its initial state, so the hand starts its movement from the
    // beginning.
    guide->Rebind();
    guide->Play(state);
  };
  if (index == 0) play(guideStep1.get(), kGuideAnim1);
  if (index == 1) play(guideStep2.get(), kGuideAnim2);
}

// Start voice, two hand guides of one second each, end voice, then the third guide together with
// the pink star for one more second. The star stays visible afterwards. The callback runs last and
// may be empty.
engine::Routine Chapter19SceneManager::StartGuide(std::function<void()> cb) {
  engine::Routine start = GameUtility::PlayAndWaitAudioClip(C::Chapter19Start);
  co_await start;
  SetGuideActive(0);
  co_await engine::Seconds(kGuideSeconds);
  SetGuideActive(1);
  co_await engine::Seconds(kGuideSeconds);
  SetGuideActive(-1);
  engine::Routine end = GameUtility::PlayAndWaitAudioClip(C::Chapter19End);
  co_await end;
  SetGuideActive(2);
  Show(pinkStar, true);
  co_await engine::Seconds(kGuideSeconds);
  SetGuideActive(-1);
  if (cb) cb();
}

// Gives the cell's position in the grid's own coordinates, used as a local position. It depends on
// the sizes InitMap passes to MapRoadUtils, so it must not be called before that.
engine::Vec3 Chapter19SceneManager::Centre(engine::Vec2 cell) const {
  const engine::Vec2 c = kit::MapRoadUtils::instance().GetPixelByDerect(static_cast<int>(cell.x), static_cast<int>(cell.y));
  return {c.x, c.y, 0.0f};
}

// The order matters: the grid sizes go in first because InitSpawnPoint places the train through
// Centre, which uses them. Sizes are divided by 100, so a node 100 pixels wide is 1 unit.
void Chapter19SceneManager::InitMap() {
  if (!mapData) return;
  kit::MapRoadUtils::instance().UpdateMapInfo(mapData->mapWidth / kPixelsPerUnit, mapData->mapHeight / kPixelsPerUnit,
                                              mapData->nodeWidth / kPixelsPerUnit, mapData->nodeHeight / kPixelsPerUnit);
  dataList.clear();
  ForEachMapCell(*mapData, "chapter 19", [this](int x, int y, int value) {
    const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    // The end cell's key joins the road set because the search steps only onto cells in that set;
    // without it the end could not be reached. endKeys_ records how many keys are there before any
    // drawing. With several end cells, the last one visited is the target.
    if (value == kEnd) {
      endPos = cell;
      rodeDataModelSet.insert(KeyOf(cell));
      endKeys_ = rodeDataModelSet.size();
    }
    LoadCellAndSetPosition(x, y, value);
  });
  InitSpawnPoint();
}

// Blocked cells are left out of dataList, so a failed lookup there means either blocked or outside
// the map.
void Chapter19SceneManager::LoadCellAndSetPosition(int dx, int dy, int value) {
  if (value == kBlocked) return;
  dataList.emplace_back(dx, dy, value);
}

// The first map item is taken as the train's cell. Without one, trainPos keeps its value and the
// train is not moved.
void Chapter19SceneManager::InitSpawnPoint() {
  if (!mapData || !mapData->mapItems || mapData->mapItems->empty()) {
    OrvoFramework::Log::Error("chapter 19: the map has no train cell");
    return;
  }
  const kit::EditObjData& spawn = mapData->mapItems->front();
  trainPos = engine::Vec2(static_cast<float>(spawn.cx), static_cast<float>(spawn.cy));
  if (auto* t = train.get()) t->transform().SetLocalPosition(Centre(trainPos));
}

// Shifts the world point so that the grid's corner becomes the origin: world (-4.5, -1.5) turns
// into (1.5, 1.5) before the cell lookup.
engine::Vec2 Chapter19SceneManager::ConvertWorldPosToCellPos(float worldPosX, float worldPosY) const {
  return kit::MapRoadUtils::instance().GetDerectByPixel(worldPosX + kShiftX, worldPosY + kShiftY);
}

// Linear scan; the returned pointer points into dataList and is good only until that vector
// changes.
const MapScene19MapData* Chapter19SceneManager::GetGridObject(int x, int y) const {
  for (const auto& cell : dataList) {
    if (cell.x == x && cell.y == y) return &cell;
  }
  return nullptr;
}

// Returns the neighbour on the given side if its key is in the road set, otherwise (-1, -1), which
// callers compare against to mean "no road there". Up is y + 1.
engine::Vec2 Chapter19SceneManager::CheckDirection(engine::Vec2 target, Chapter19Dir direction) const {
  engine::Vec2 n = target;
  switch (direction) {
    case Chapter19Dir::Up: n.y += 1; break;
    case Chapter19Dir::Down: n.y -= 1; break;
    case Chapter19Dir::Left: n.x -= 1; break;
    case Chapter19Dir::Right: n.x += 1; break;
    case Chapter19Dir::None: return {-1, -1};
  }
  return IsCellExists(n) ? n : engine::Vec2(-1, -1);
}

// Goes from screen to world to cell, then accepts the cell only if dataList holds it.
std::optional<engine::Vec2> Chapter19SceneManager::PointerCell() const {
  auto* cam = camera.get();
  if (cam == nullptr) return std::nullopt;
  const engine::Vec3 world = cam->ScreenToWorldPoint(engine::Vec3(engine::Input::mousePosition(), 0.0f));
  const engine::Vec2 cell = ConvertWorldPosToCellPos(world.x, world.y);
  if (GetGridObject(static_cast<int>(cell.x), static_cast<int>(cell.y)) == nullptr) return std::nullopt;
  return cell;
}

// Handles press, drag and release in this order, so a pointer that enters a new cell in the frame
// of its release still gets that cell drawn before the search runs.
void Chapter19SceneManager::Update() {
  if (engine::Input::GetMouseButtonDown(0) && _isCanDrag && !_isEnd) {
    auto* ui = engine::ui::UISystem::Current();
    // The answer is kept until the next accepted press, so the release of a press on a button does
    // not start a search.
    _isClickedUI = ui != nullptr && ui->IsPointerOverUIAt(engine::Input::mousePosition());
    if (_isClickedUI) {
      OrvoFramework::Log::Info("chapter 19: a press on the page's buttons draws nothing");
    } else {
      HandleMouseDown();
    }
  }
  if (_isDraging && _hitGo) HandleMouseDrag();
  if (engine::Input::GetMouseButtonUp(0)) {
    // The stroke ends before the search starts; _hitGo serves only as a sign that the press hit a
    // collider.
    _hitGo = nullptr;
    _isDraging = false;
    if (!_isClickedUI && _isCanDrag) StartFindPath();
  }
}

// The key goes in at once, while the visible cell loads in a routine. A release right after a
// quick stroke therefore searches the whole stroke, even if some pictures are still loading.
void Chapter19SceneManager::AddRoad(engine::Vec2 cell) {
  rodeDataModelSet.insert(KeyOf(cell));
  OrvoFramework::Log::Info("chapter 19: road " + KeyOf(cell));
  StartRoutine(LoadMapItem(Centre(cell)));
  lastCell = cell;
}

// Decides whether a press may begin a stroke. The press must hit a collider and a usable cell that
// is not yet road, train or end, and the cell must then connect to the train or to existing road.
void Chapter19SceneManager::HandleMouseDown() {
  auto* cam = camera.get();
  if (cam == nullptr) return;
  const engine::physics::RaycastHit2D hit =
      engine::physics::Physics2D::GetRayIntersection(cam->ScreenPointToRay(engine::Input::mousePosition()));
  if (!hit) return;
  _hitGo = hit.collider->sceneObject();
  const std::optional<engine::Vec2> cell = PointerCell();
  if (!cell) return;
  if (IsCellExists(*cell) || *cell == trainPos || *cell == endPos) {
    _isDraging = false;
    return;
  }
  // The road set decides, not the cell objects, which arrive later: nothing drawn yet means only end cells.
  if (rodeDataModelSet.size() <= endKeys_) {
    // The road starts beside the train: on its left or above it.
    const bool beside = *cell == engine::Vec2(trainPos.x - 1, trainPos.y) || *cell == engine::Vec2(trainPos.x, trainPos.y + 1);
    // For a train at (5, 2) the first cell must be (4, 2) or (5, 3). Any other press leaves
    // _isDraging false, so the movement that follows draws nothing.
    if (!beside) return;
  } else {
    bool touches = false;
    // Later strokes may begin beside any key in the set. That includes the end cell, so a road can
    // also be continued from its far side.
    for (Chapter19Dir d : {Chapter19Dir::Up, Chapter19Dir::Down, Chapter19Dir::Left, Chapter19Dir::Right}) {
      if (CheckDirection(*cell, d) != engine::Vec2(-1, -1)) {
        touches = true;
        break;
      }
    }
    if (!touches) {
      _isDraging = false;
      return;
    }
  }
  AddRoad(*cell);
  _isDraging = true;
}

// Leaving the usable cells, or running onto road, train or end, finishes the stroke; drawing
// resumes only with a new press.
void Chapter19SceneManager::HandleMouseDrag() {
  const std::optional<engine::Vec2> cell = PointerCell();
  if (!cell) {
    _isDraging = false;
    return;
  }
  // The cell just added is already in the road set. Without this test, a finger resting in it
  // would fail the next check and end the stroke one frame later.
  if (*cell == lastCell) return;
  if (IsCellExists(*cell) || *cell == trainPos || *cell == endPos) {
    _isDraging = false;
    return;
  }
  // A fast finger may leave a gap: the new cell need not touch the last one.
  AddRoad(*cell);
}

// Input is locked during the search and unlocked if no path exists, so the child can go on
// drawing. On success the lock stays and _isEnd also stops new presses and the refresh button.
void Chapter19SceneManager::StartFindPath() {
  if (_isEnd) return;
  _isCanDrag = false;
  const auto path = FindPath(trainPos, endPos);
  if (!path) {
    _isCanDrag = true;
    return;
  }
  std::string cells;
  for (const auto& c : *path) cells += " " + KeyOf(c);
  OrvoFramework::Log::Info("chapter 19: path" + cells);
  _isEnd = true;
  StartRoutine(MoveCar(*path));
}

std::vector<engine::Vec2> Chapter19SceneManager::GetNeighbors(engine::Vec2 p) {
  return {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
}

// Breadth-first search over four neighbours, so the first path to reach the end has the fewest
// cells. The start is queued directly and need not be in the road set; the end must be. Returns no
// value when the chain is broken.
std::optional<std::vector<engine::Vec2>> Chapter19SceneManager::FindPath(engine::Vec2 start, engine::Vec2 end) const {
  std::deque<engine::Vec2> queue{start};
  std::set<std::pair<int, int>> visited{CellOf(start)};
  std::map<std::pair<int, int>, engine::Vec2> cameFrom;
  while (!queue.empty()) {
    const engine::Vec2 c = queue.front();
    queue.pop_front();
    if (c == end) return ReconstructPath(cameFrom, c);
    for (const engine::Vec2& n : GetNeighbors(c)) {
      // Cells are marked visited when queued, not when taken out, so none is queued twice and each
      // keeps its first, shortest link back.
      if (visited.count(CellOf(n)) > 0 || !IsCellExists(n)) continue;
      visited.insert(CellOf(n));
      queue.push_back(n);
      cameFrom.emplace(CellOf(n), c);
    }
  }
  return std::nullopt;
}

// Follows the links from the end back to the start, which has no link of its own and so stops the
// loop. Links (4, 3) to (4, 2) to (5, 2) give that order, and the reversal makes it run from (5,
// 2) to (4, 3).
std::vector<engine::Vec2> Chapter19SceneManager::ReconstructPath(const std::map<std::pair<int, int>, engine::Vec2>& cameFrom, engine::Vec2 current) {
  std::vector<engine::Vec2> path{current};
  for (auto it = cameFrom.find(CellOf(path.back())); it != cameFrom.end(); it = cameFrom.find(CellOf(path.back()))) path.push_back(it->second);
  std::reverse(path.begin(), path.end());
  return path;
}

engine::Routine Chapter19SceneManager::LoadMapItem(engine::Vec3 position) {
  // Remembers the refresh count from before the wait; a different count afterwards means ClearAll
  // ran in between.
  const int clears = clears_;
  std::shared_ptr<engine::TemplateAsset> asset;
  engine::Routine load = kit::OrvolandMiddleWare::IELoadAsync<engine::TemplateAsset>(C::Chapter19SceneItemTemplate, [&asset](std::shared_ptr<engine::TemplateAsset> a) { asset = std::move(a); });
  co_await load;
  // A refresh while the cell was loading took its key away: it must not appear as road that does not count.
  if (clears != clears_) co_return;
  // No shift is added here: the position came from Centre and is already in grid coordinates.
  const engine::Vec2 cell = kit::MapRoadUtils::instance().GetDerectByPixel(position.x, position.y);
  if (!asset) {
    OrvoFramework::Log::Error("chapter 19: no road cell template at " + std::string(C::Chapter19SceneItemTemplate) + " for " + KeyOf(cell));
  } else if (engine::SceneObject* road = GameUtility::Clone(*asset, cellParentNode.get())) {
    road->transform().SetLocalPosition({position.x, position.y, 0.0f});
    road->SetName("Grid_" + KeyOf(cell));
    if (auto* item = road->GetComponent<Chapter19RoadItem>()) {
      item->SetRoadID(KeyOf(cell));
      roadItems.emplace_back(item);
    }
    // The object is listed even if it has no Chapter19RoadItem, because ClearAll destroys through
    // this list.
    rodeList.emplace_back(road);
  }
  StartRoutine(PlayAudio(C::Chapter19Click));
}

engine::Routine Chapter19SceneManager::PlayAudio(std::string audioName) { return GameUtility::PlaySingleSoundAudioClip(std::move(audioName)); }

// Drives one leg per pair of neighbouring cells and waits for each. The path is taken by value so
// that it lives as long as the routine. If the train is gone the loop stops, but the ending still
// plays.
engine::Routine Chapter19SceneManager::MoveCar(std::vector<engine::Vec2> path) {
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    auto* t = train.get();
    if (t == nullptr) break;
    const engine::Vec3 from = Centre(path[i]), to = Centre(path[i + 1]);
    t->transform().SetLocalPosition(from);
    // Time is distance over speed: a leg of 1 unit at speed 5 takes 0.2 s. Linear easing keeps the
    // train from slowing at each cell. The handle is a member so that OnDestroy can kill the
    // running leg.
    drive_ = engine::tween::TweenHandle(engine::tween::LocalMove(t->transform(), to, glm::length(to - from) / kDriveSpeed).SetEase(engine::tween::Ease::Linear));
    co_await engine::Until(engine::tween::WaitForCompletion(drive_));
  }
  StartRoutine(PlayEndEff());
}

// The callback delivers the clip's length, which is then waited out before the completion event is
// published. If it is never called, length stays 0 and the event follows at once.
engine::Routine Chapter19SceneManager::PlayEndEff() {
  double length = 0.0;
  engine::Routine done = PlaySingleThen(C::Chapter19MissionComplete, [&length](double l) { length = l; });
  Show(skeletonStar, true);
  co_await done;
  co_await engine::Seconds(length);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter19CompleteEvent::Create(true));
}

// Serves both the refresh button and OnDestroy. Raising clears_ first cancels cells still loading,
// which are not in rodeList yet and could not be destroyed here.
void Chapter19SceneManager::ClearAll() {
  ++clears_;
  roadItems.clear();
  for (const auto& road : rodeList) {
    if (auto* r = road.get()) GameUtility::Kill(r);
  }
  rodeList.clear();
  rodeDataModelSet.clear();
  // The end key must survive a refresh, or no later road could reach the end. With the map loaded
  // endKeys_ becomes 1, so the next stroke has to start beside the train again.
  if (mapData) rodeDataModelSet.insert(KeyOf(endPos));
  endKeys_ = rodeDataModelSet.size();
  lastCell = {0, 0};
}

// ---- the page ----

Chapter19LevelPlay* Chapter19MainUI::Play() const { return MainPlayAs<Chapter19LevelPlay>(); }

void Chapter19MainUI::ResolveNodes() {
  SetNodeActive("mSuccImage", false);
  engine::SceneObject* view = GetVariable("mRawImage");
  rawImg = view != nullptr ? view->GetComponent<engine::ui::RawImage>() : nullptr;
}

// Both flags are set before the load begins, since its callback reads open_ and StartGame waits on
// sceneFailed_.
void Chapter19MainUI::StartPlay() {
  open_ = true;
  sceneFailed_ = false;
  if (auto* play = Play()) play->GameStart();
  LoadeScene();
}

// Each failure sets sceneFailed_, which releases the wait in StartGame; otherwise that routine
// would wait forever for a scene that cannot come.
void Chapter19MainUI::LoadeScene() {
  engine::Ref<Chapter19MainUI> self(this);
  kit::OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(C::Chapter19SceneTemplate, [self](std::shared_ptr<engine::TemplateAsset> asset) {
    auto* page = self.get();
    // A template that arrives after the page has closed is not cloned, as OnChapterClosed has
    // already done its cleaning up.
    if (page == nullptr || !page->open_) return;
    engine::SceneObject* mapNode = engine::SceneObject::Find("MapNode");
    if (!asset || mapNode == nullptr) {
      OrvoFramework::Log::Error(std::string("chapter 19 cannot place its map: ") +
                                (!asset ? "no template at " + std::string(C::Chapter19SceneTemplate) : "no \"MapNode\" in the scene"));
      page->sceneFailed_ = true;
      return;
    }
    engine::SceneObject* clone = GameUtility::Clone(*asset, mapNode);
    // Kept before the manager is checked, so a clone without one is still destroyed on closing.
    page->sceneTemplate = clone;
    page->sceneManager = clone != nullptr ? clone->GetComponent<Chapter19SceneManager>() : nullptr;
    auto* scene = page->sceneManager.get();
    if (scene == nullptr) {
      OrvoFramework::Log::Error("chapter 19: the map template has no Chapter19SceneManager");
      page->sceneFailed_ = true;
      return;
    }
    // Drawing stays off until StartUIGuide has finished.
    scene->SetCanDrag(false);
    scene->SetRT(page->rawImg.get());
  });
}

// The voices play while the scene may still be loading, so the guide starts when both are done,
// whichever takes longer.
engine::Routine Chapter19MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(C::Chapter19KCB1);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(C::Chapter19KCB2);
  co_await second;
  // The scene's guide waits for the scene; without one the mask stays and the navigator leads away.
  auto sceneThere = engine::Until([this] { return sceneManager || sceneFailed_; });
  co_await sceneThere;
  auto* scene = sceneManager.get();
  if (scene == nullptr) co_return;
  engine::Ref<Chapter19MainUI> self(this);
  // The guide runs on the scene and ends by starting the refresh hint on the play object. The page
  // is looked up again at that point because it may have gone during the guide.
  scene->StartRoutine(scene->StartGuide([self] {
    auto* page = self.get();
    auto* play = page != nullptr ? page->Play() : nullptr;
    if (play != nullptr) play->StartRoutine(play->StartUIGuide());
  }));
}

void Chapter19MainUI::OnChapterComplete() { StartDelayedEnd(C::Chapter19EndAudio, "mSuccImage"); }

void Chapter19MainUI::OnChapterClosed() {
  // Cleared first, so a load that finishes later finds the page closed.
  open_ = false;
  // The scene clears its road and releases its render texture as it goes.
  if (auto* clone = sceneTemplate.get()) GameUtility::Kill(clone);
  sceneTemplate = nullptr;
  sceneManager = nullptr;
}

// The scene is looked up at click time, because it is usually still loading when this listener is
// added.
void Chapter19LevelPlay::GameStart() {
  engine::Ref<Chapter19LevelPlay> self(this);
  if (auto* refresh = refreshBtn.get()) {
    refresh->onClick.AddListener([self] {
      auto* play = self.get();
      auto* page = play != nullptr ? play->mainUI.get() : nullptr;
      auto* scene = page != nullptr ? page->SceneManager() : nullptr;
      // Once a path is found the refresh does nothing, so the road cannot vanish under the moving
      // train.
      if (scene != nullptr && !scene->IsEnd()) scene->ClearAll();
    });
  }
  Show(clickGuide, false);
}

// Last step of the introduction: the hand points at the button for the length of the hint, then
// the mask goes and drawing is enabled.
engine::Routine Chapter19LevelPlay::StartUIGuide() {
  double length = 0.0;
  engine::Routine hint = PlaySingleThen(C::Chapter19Refresh, [&length](double l) { length = l; });
  co_await hint;
  Show(clickGuide, true);
  co_await engine::Seconds(length);
  Show(clickGuide, false);
  auto* page = mainUI.get();
  if (page == nullptr) co_return;
  page->SetMask(false);
  if (auto* scene = page->SceneManager()) scene->SetCanDrag(true);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter19RoadItem, "Chapter19RoadItem") {
  using R = T::Chapter19RoadItem;
  t.Base<engine::Behaviour>();
  t.Field("upImg", &R::upImg);
  t.Field("downImg", &R::downImg);
  t.Field("leftImg", &R::leftImg);
  t.Field("rightImg", &R::rightImg);
}
// Only the references are registered. The map data, road set and drag state are filled in by code
// at run time.
ENGINE_REGISTER_TYPE(T::Chapter19SceneManager, "Chapter19SceneManager") {
  using S = T::Chapter19SceneManager;
  t.Base<engine::Behaviour>();
  t.Field("camera", &S::camera);
  t.Field("train", &S::train);
  t.Field("cellParentNode", &S::cellParentNode);
  t.Field("pinkStar", &S::pinkStar);
  t.Field("skeletonStar", &S::skeletonStar);
  t.Field("guideStep1", &S::guideStep1);
  t.Field("guideStep2", &S::guideStep2);
  t.Field("guideStep3", &S::guideStep3);
}
// The page registers no fields: ResolveNodes and LoadeScene fill its references. Register ties the
// type to its template and puts it on the root layer.
ENGINE_REGISTER_TYPE(T::Chapter19MainUI, "Chapter19MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter19Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter19LevelPlay, "Chapter19LevelPlay") {
  using L = T::Chapter19LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("mainUI", &L::mainUI);
  t.Field("refreshBtn", &L::refreshBtn);
  t.Field("clickGuide", &L::clickGuide);
}
