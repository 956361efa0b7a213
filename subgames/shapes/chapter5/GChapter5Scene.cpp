/*
 * Runs the robot's drag over a tile map and the collecting of missing parts on it. StartLevel
 * shows one level play, lets it fill its slots from the draw, and loads the level's map; BuildGrid
 * turns that map into dataList and places the robot. Update then moves the robot cell by cell and
 * passes the value of the cell entered to isStopMove, which decides whether a part was collected.
 * The last part starts the star, whose completion publishes the switch event. Input needs both
 * _isStart, set by the page, and a cleared _isEnd.
 */
#include "subgames/shapes/chapter5/GChapter5Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/kit/maps/MapUtil.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

namespace {
void PlaySingle(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  // The clips arrive through routines started in Awake, so one may still be null when a sound is
  // due; it is then skipped.
  if (!clip) return;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
}

std::string CellText(engine::Vec2 cell) {
  return "(" + std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y)) +
         ")";
}
}  // namespace

// --- displayed parts and slots -----------------------------------------------------------------------

void GChapter5ShowGraph::SetLightActive(bool active) {
  if (light) light->SetActive(active);
}

void GChapter5TargetGraph::SetSprite(const std::string& url, int part, bool correct) {
  // The number and the flag are set at once and just the picture waits for the load, since
  // InitLevel reads isCorrect right after this call.
  partID = part;
  isCorrect = correct;
  engine::Ref<engine::ui::SpriteRenderer> target = targetShowSprite;
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(
      url, [target, url](std::shared_ptr<engine::ui::Sprite> sprite) {
        if (!target) return;
        if (!sprite) {
          engine::Log::Warning("[shapes] no part picture at " + url);
          return;
        }
        target->sprite = std::move(sprite);
      });
}

void GChapter5TargetGraph::SetActive(bool active) {
  // Hides the picture's own object where there is one, and falls back to the slot's object
  // otherwise.
  if (targetShowSprite)
    targetShowSprite->object().SetActive(active);
  else
    object().SetActive(active);
}

// --- the map -----------------------------------------------------------------------------------------

void GChapter5Scene::Awake() {
  engine::Ref<GChapter5Scene> self(this);
  StartRoutine(OrvoFramework::GameUtility::GetAudioClipByResources(
      GraphConstants::GChapter5MoveVoice, [self](OrvoFramework::GameUtility::AudioClipPtr clip) {
        if (self) self->moveVoice = std::move(clip);
      }));
}

std::string GChapter5Scene::MapAddressOf(int levelID) {
  std::string address = kMapAddress;
  // The 3 is the length of "{0}"; level 2 gives a name ending in "gChapter5Lv2MapData.json".
  address.replace(address.find("{0}"), 3, std::to_string(levelID));
  return address;
}

// The result has no map origin added, because callers use it as the robot's local position. It
// depends on the sizes BuildGrid last gave to the shared MapRoadUtils.
engine::Vec2 GChapter5Scene::CellCentre(int x, int y) {
  return kit::MapRoadUtils::instance().GetPixelByDerect(x, y);
}

engine::Vec2 GChapter5Scene::CellOfWorldPoint(float px, float py) {
  // The origin is taken off first, so the world point (-5.765, -2.847) is looked up as (1, 1),
  // measured from the map's corner.
  return kit::MapRoadUtils::instance().GetDerectByPixel(px - kOriginX, py - kOriginY);
}

bool GChapter5Scene::IsNeighbour(engine::Vec2 a, engine::Vec2 b) {
  const int dx = static_cast<int>(std::fabs(a.x - b.x));
  const int dy = static_cast<int>(std::fabs(a.y - b.y));
  // Accepts a step of one cell along a single axis. A diagonal gives dx = 1 and dy = 1 and fails,
  // as does the same cell with 0 and 0.
  return (dx == 1 && dy == 0) || (dx == 0 && dy == 1);
}

// Scans the whole list. The pointer leads into dataList, so it must not be kept across StartLevel
// or BuildGrid, which clear that list.
const GChapter5MapData* GChapter5Scene::FindCell(int x, int y) const {
  for (const auto& cell : dataList) {
    if (cell.x == x && cell.y == y) return &cell;
  }
  return nullptr;
}

void GChapter5Scene::StartLevel(int levelID, std::optional<LevelDataResult> data) {
  curLevelData = std::move(data);
  // Blocks new drags until the new map has been built; the load callback lifts it. If the map
  // never arrives, the level stays blocked.
  _isEnd = true;
  isDragging = false;
  curLevel = nullptr;
  for (size_t i = 0; i < lvPlay.size(); ++i) {
    if (!lvPlay[i]) continue;
    // Level IDs start at 1 and the list at 0, so level 3 shows lvPlay[2].
    const bool shown = static_cast<int>(i) == levelID - 1;
    lvPlay[i]->object().SetActive(shown);
    if (shown) curLevel = lvPlay[i];
  }
  std::string line = "[shapes] chapter 5 level " + std::to_string(levelID) + ":";
  if (!curLevel) {
    engine::Log::Error("[shapes] chapter 5: the map scene has no level " + std::to_string(levelID));
  } else if (!curLevelData) {
    engine::Log::Error("[shapes] chapter 5: no parts for level " + std::to_string(levelID));
  } else {
    // Has to run before the log line is put together, since it sets the isCorrect flags read
    // there.
    curLevel->InitLevel(*curLevelData);
    // The parts per slot, for whoever scripts a seeded run.
    line += " missing";
    for (int part : curLevelData->missingPartIDs) line += " " + std::to_string(part);
    line += "; slots";
    for (size_t i = 0; i < curLevel->targetGraph.size(); ++i) {
      const GChapter5TargetGraph* slot = curLevel->targetGraph[i].get();
      if (slot == nullptr) continue;
      line += " " + slot->objectName() + "=";
      if (i < curLevelData->mixedList.size()) {
        const auto& part = curLevelData->mixedList[i];
        line += "lv" + std::to_string(part.id) + "part" + std::to_string(part.part) +
                (slot->isCorrect ? "(missing)" : "");
      } else {
        line += "none";
      }
    }
    engine::Log::Info(line);
  }

  dataList.clear();
  mapData.reset();
  // The callback keeps its own copy of the number: one holding 1 gives up once a second StartLevel
  // has raised levelLoads_ to 2.
  const int load = ++levelLoads_;
  engine::Ref<GChapter5Scene> self(this);
  kit::MapUtil::LoadMapData(MapAddressOf(levelID), [self, load](std::shared_ptr<kit::MapData> map) {
    if (!self || self->levelLoads_ != load) return;
    if (!map) {
      engine::Log::Error("[shapes] chapter 5: the map file is empty");
      return;
    }
    self->mapData = std::move(map);
    // The grid and the robot's cell come first, and input opens after them, so a press is never
    // tested against the previous level's cells.
    self->BuildGrid();
    self->_isEnd = false;
  });
}

void GChapter5Scene::BuildGrid() {
  if (!mapData) return;
  // Map sizes are in pixels and the scene works in world units, so a node 90 pixels wide becomes
  // 0.9. This must precede CellCentre below, which uses these sizes.
  kit::MapRoadUtils::instance().UpdateMapInfo(
      mapData->mapWidth / kPixelsPerUnit, mapData->mapHeight / kPixelsPerUnit,
      mapData->nodeWidth / kPixelsPerUnit, mapData->nodeHeight / kPixelsPerUnit);
  dataList.clear();
  const auto& rows = mapData->roadDataArr;
  if (rows && !rows->empty()) {
    // The first row sets the width: longer rows are cut to it and shorter ones end early. Cells
    // marked kNoCell are not recorded, so FindCell returns null for them and the robot cannot
    // enter.
    const size_t columns = rows->front().size();
    for (size_t y = 0; y < rows->size(); ++y) {
      const auto& row = (*rows)[y];
      for (size_t x = 0; x < columns && x < row.size(); ++x) {
        if (row[x] == kit::MapData::kNoCell) continue;
        dataList.emplace_back(static_cast<int>(x), static_cast<int>(y), row[x]);
      }
    }
  } else {
    engine::Log::Error("[shapes] chapter 5: the map has no cells");
  }
  if (!mapData->mapItems || mapData->mapItems->empty()) {
    engine::Log::Error("[shapes] chapter 5: the map has no robot place");
    return;
  }
  // The first map item gives the robot's starting cell, in cell coordinates; later items are not
  // read here.
  const kit::EditObjData& spawn = mapData->mapItems->front();
  const engine::Vec2 centre = CellCentre(spawn.cx, spawn.cy);
  if (role) role->transform().SetLocalPosition(engine::Vec3(centre.x, centre.y, 0.0f));
  rolePos = engine::Vec2(static_cast<float>(spawn.cx), static_cast<float>(spawn.cy));
  lastRolePos = rolePos;
  engine::Log::Info("[shapes] chapter 5 robot at " + CellText(rolePos));
}

// Returns false and leaves cell untouched when there is no camera.
bool GChapter5Scene::ReadPointerCell(engine::Vec2& cell) const {
  if (!camera) return false;
  const engine::Vec3 world = camera->ScreenToWorldPoint(engine::Vec3(engine::Input::mousePosition(), 0.0f));
  cell = CellOfWorldPoint(world.x, world.y);
  return true;
}

void GChapter5Scene::Update() {
  // A press is handled first, then a release, and then the held drag, so one frame does just one
  // of them. A press made while input is closed does not begin a drag.
  if (engine::Input::GetMouseButtonDown(0) && !_isEnd && _isStart) {
    isDragging = false;
    if (!camera) return;
    const engine::physics::RaycastHit2D hit = engine::physics::Physics2D::GetRayIntersection(
        camera->ScreenPointToRay(engine::Input::mousePosition()));
    engine::Vec2 cell;
    if (hit && ReadPointerCell(cell)) {
      const GChapter5MapData* recorded = FindCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
      // The press must hit a 2D collider and also fall in the robot's own recorded cell, so
      // pressing elsewhere on the map starts nothing.
      isDragging = recorded != nullptr && cell == rolePos;
      if (isDragging) lastRolePos = rolePos;
    }
  } else if (engine::Input::GetMouseButtonUp(0)) {
    isDragging = false;
  } else if (isDragging) {
    engine::Vec2 cell;
    if (!ReadPointerCell(cell)) return;
    const GChapter5MapData* recorded = FindCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
    // From (3,2) the pointer may lead the robot to (4,2), but a jump to (5,2) is ignored. The drag
    // itself goes on, so the robot follows again once the pointer is back in a free neighbouring
    // cell.
    if (recorded == nullptr || cell == rolePos || !IsNeighbour(cell, rolePos) || recorded->value == kBlocked)
      return;
    const int value = recorded->value;
    MoveRoleToCell(cell);
    // Collecting a part ends the drag, and the child has to press the robot again to go on. After
    // the last part _isEnd closes input as well.
    if (curLevel && curLevel->isStopMove(value)) {
      isDragging = false;
      _isEnd = curLevel->isEnd;
    }
  }
}

void GChapter5Scene::MoveRoleToCell(engine::Vec2 cell) {
  // Checks just that the cell is recorded. The neighbour and kBlocked rules are Update's, so
  // another caller would have to apply them itself.
  if (FindCell(static_cast<int>(cell.x), static_cast<int>(cell.y)) == nullptr) return;
  rolePos = cell;
  lastRolePos = cell;
  const engine::Vec2 centre = CellCentre(static_cast<int>(cell.x), static_cast<int>(cell.y));
  // The raise changes the drawn position alone: a centre at y = 1.0 puts the robot at 1.665, while
  // rolePos still holds the plain cell used by the drag tests.
  if (role) role->transform().SetLocalPosition(engine::Vec3(centre.x, centre.y + kMoveRaise, 0.0f));
  PlayMoveVoice();
}

void GChapter5Scene::PlayMoveVoice() const { PlaySingle(moveVoice); }

engine::Routine GChapter5Scene::StartGuideDrag() {
  if (guideDrag) guideDrag->SetActive(true);
  // The page runs this as a separate routine and waits for its own kGuideSeconds before opening
  // input. The two constants are both 2.0 and should change together, or the guide and the start
  // of input drift apart.
  co_await engine::Seconds(kGuideSeconds);
  if (guideDrag) guideDrag->SetActive(false);
}

void GChapter5Scene::PlayStar() {
  engine::anim::AnimationState* state = nullptr;
  if (star) {
    star->object().SetActive(true);
    state = star->state();
  }
  // Zero means that no handler is attached, so a repeated call does not subscribe twice. Attaching
  // comes before SetAnimation so that the completion is not missed, and the animation is not
  // looped.
  if (state != nullptr && starHandler_ == 0) {
    engine::Ref<GChapter5Scene> self(this);
    starHandler_ = state->Complete.Add([self](engine::anim::TrackEntry&) {
      if (self) self->OnStarComplete();
    });
  }
  if (state == nullptr || !state->SetAnimation(0, kStarAnimation, false)) {
    // Without its animation the star can never finish; the level moves on at once.
    engine::Log::Warning("[shapes] chapter 5: the star has no animation");
    OnStarComplete();
  }
}

// Reached from the animation's completion or straight from PlayStar when it cannot play. It
// detaches the handler and resets the number, so the next level's star subscribes anew, and
// publishes after the star is hidden.
void GChapter5Scene::OnStarComplete() {
  if (star) {
    if (engine::anim::AnimationState* state = star->state()) {
      if (starHandler_ != 0) state->Complete.Remove(starHandler_);
      state->ClearTracks();
    }
    star->object().SetActive(false);
  }
  starHandler_ = 0;
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(GChapter5SwitchLevelEvent::Create());
}

void GChapter5Scene::ShowSuccess() {
  if (succImg) succImg->SetActive(true);
  if (yellowStar) yellowStar->SetActive(true);
}

// --- one level ---------------------------------------------------------------------------------------

void GChapter5SceneLevelPlay::Awake() {
  engine::Ref<GChapter5SceneLevelPlay> self(this);
  StartRoutine(OrvoFramework::GameUtility::GetAudioClipByResources(
      GraphConstants::GChapter5YeVoice, [self](OrvoFramework::GameUtility::AudioClipPtr clip) {
        if (self) self->yeVoice = std::move(clip);
      }));
}

// Pairs the shown parts with displayElements and the slots with mixedList by index, and rebuilds
// targetCellTypes, the list of slot types still to be collected.
void GChapter5SceneLevelPlay::InitLevel(const LevelDataResult& result) {
  data = result;
  isEnd = false;
  targetCellTypes.clear();
  for (size_t i = 0; i < showGraph.size() && i < result.displayElements.size(); ++i) {
    if (!showGraph[i]) continue;
    const int part = result.displayElements[i].part;
    showGraph[i]->partID = part;
    const bool missing = std::find(result.missingPartIDs.begin(), result.missingPartIDs.end(), part) !=
                         result.missingPartIDs.end();
    // A lit part is one the shape already has. Missing ones start dark, and CollectEffect lights
    // them.
    showGraph[i]->SetLightActive(!missing);
  }
  // A level play with more slots than drawn entries fills what it can and hides the rest.
  const size_t filled = std::min(targetGraph.size(), result.mixedList.size());
  for (size_t i = 0; i < targetGraph.size(); ++i) {
    GChapter5TargetGraph* slot = targetGraph[i].get();
    if (slot == nullptr) continue;
    if (i >= filled) {
      slot->SetActive(false);
      continue;
    }
    const GChapter5GraphResData& entry = result.mixedList[i];
    slot->SetActive(true);
    // The level is compared rather than the part number, because numbers repeat between levels:
    // part 3 of level 2 is a decoy in level 1 even when level 1 also misses its part 3.
    slot->SetSprite(entry.url, entry.part, entry.id == levelID);
    // Records the slot's own type, the number matched against map cell values, and not the
    // cellType carried by the entry.
    if (slot->isCorrect) targetCellTypes.push_back(slot->type);
  }
}

// Returns true when the cell entered belongs to a slot still to be collected. Decoy slots are not
// in targetCellTypes, so the robot walks over them and the drag goes on.
bool GChapter5SceneLevelPlay::isStopMove(int cellType) {
  const auto found = std::find(targetCellTypes.begin(), targetCellTypes.end(), cellType);
  if (found == targetCellTypes.end()) return false;
  StartRoutine(CollectEffect(cellType));
  // CollectEffect does not touch targetCellTypes, so the iterator is still valid here. Removing
  // the type makes a second visit to the cell count as an ordinary step.
  targetCellTypes.erase(found);
  if (targetCellTypes.empty()) {
    isEnd = true;
    if (scene) scene->PlayStar();
  }
  return true;
}

engine::Routine GChapter5SceneLevelPlay::CollectEffect(int cellType) {
  // Links the two lists: the slot is found by cell type, and its part number then finds the shown
  // part to light. With no matching slot it stays -1, which is not a number of any drawn part.
  int part = -1;
  for (const auto& slot : targetGraph) {
    if (slot && slot->type == cellType) {
      slot->SetActive(false);
      part = slot->partID;
      break;
    }
  }
  for (const auto& shown : showGraph) {
    if (shown && shown->partID == part) {
      shown->SetLightActive(true);
      break;
    }
  }
  engine::Log::Info("[shapes] chapter 5 level " + std::to_string(levelID) + " part " + std::to_string(part) +
                    " collected");
  PlaySingle(yeVoice);
  const double length = engine::audio::AudioClip::LengthOf(yeVoice);
  if (length > 0) co_await engine::Seconds(length);
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

ENGINE_REGISTER_TYPE(S::GChapter5ShowGraph, "GChapter5ShowGraph") {
  t.Base<engine::Behaviour>();
  t.Field("light", &S::GChapter5ShowGraph::light);
  t.Field("partID", &S::GChapter5ShowGraph::partID);
}
ENGINE_REGISTER_TYPE(S::GChapter5TargetGraph, "GChapter5TargetGraph") {
  t.Base<engine::Behaviour>();
  t.Field("targetShowSprite", &S::GChapter5TargetGraph::targetShowSprite);
  // "type" names the component in a template entry, so content sets this field as "slotType".
  t.Field("slotType", &S::GChapter5TargetGraph::type);
}
ENGINE_REGISTER_TYPE(S::GChapter5SceneLevelPlay, "GChapter5SceneLevelPlay") {
  t.Base<engine::Behaviour>();
  t.Field("scene", &S::GChapter5SceneLevelPlay::scene);
  t.Field("showGraph", &S::GChapter5SceneLevelPlay::showGraph);
  t.Field("targetGraph", &S::GChapter5SceneLevelPlay::targetGraph);
  // Set by content and compared with the level ID of each drawn entry, so it must equal the
  // level's number; otherwise the missing parts would not be marked as correct.
  t.Field("levelID", &S::GChapter5SceneLevelPlay::levelID);
}
ENGINE_REGISTER_TYPE(S::GChapter5Scene, "GChapter5Scene") {
  t.Base<engine::Behaviour>();
  t.Field("role", &S::GChapter5Scene::role);
  t.Field("camera", &S::GChapter5Scene::camera);
  t.Field("testRoot", &S::GChapter5Scene::testRoot);
  // Order and length both matter: the position selects the level, and the count tells the play
  // which level is the last.
  t.Field("lvPlay", &S::GChapter5Scene::lvPlay);
  t.Field("star", &S::GChapter5Scene::star);
  t.Field("guideDrag", &S::GChapter5Scene::guideDrag);
  t.Field("succImg", &S::GChapter5Scene::succImg);
  t.Field("yellowStar", &S::GChapter5Scene::yellowStar);
}
