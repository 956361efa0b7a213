/*
 * Runs the rail-planning chapter from the opening narration to the completion event.
 * Chapter5MainUI plays the voices and line animations, scrolls the map to its end point and back,
 * and lifts the mask last. From then on a tap on a Chapter5PointItem changes its own isActive and
 * the curActiveCount held by Chapter5LevelPlay. The start button turns the selection into path
 * through FindPath and DFS, and MoveCar follows path frame by frame. Once running_ is set, start
 * and refresh do nothing, so path stays fixed for the run.
 */
#include "subgames/train/chapter5/Chapter5.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {
void Show(engine::SceneObject* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}
void Replay(const engine::Ref<engine::anim::Animator>& animator, const char* state) {
  auto* a = animator.get();
  if (a == nullptr) {
    OrvoFramework::Log::Error(std::string("chapter 5: no animator for ") + state);
    return;
  }
  a->Rebind();
  a->Play(state);
}
// Signed angle in degrees from up (0, 1) to `dir`, counter-clockwise positive.
float AngleFromUp(engine::Vec3 dir) { return static_cast<float>(std::atan2(-dir.x, dir.y) * 180.0 / M_PI); }
}  // namespace

// ---- the page ----

Chapter5LevelPlay* Chapter5MainUI::Play() const { return MainPlayAs<Chapter5LevelPlay>(); }

// The line nodes may be missing: the animator references then stay empty, and Show and Replay
// tolerate both cases. Both lines start hidden so that StartGame can reveal them in turn.
void Chapter5MainUI::ResolveNodes() {
  lineV = GetVariable("lineV");
  lineH = GetVariable("lineH");
  smallMap = GetVariable("smallMap");
  animLineV = engine::Ref<engine::anim::Animator>(lineV != nullptr ? lineV->GetComponent<engine::anim::Animator>() : nullptr);
  animLineH = engine::Ref<engine::anim::Animator>(lineH != nullptr ? lineH->GetComponent<engine::anim::Animator>() : nullptr);
  Show(smallMap, true);
  SetLineActive(false);
}

void Chapter5MainUI::SetLineActive(bool active) {
  Show(lineV, active);
  Show(lineH, active);
}

// One coroutine holds the order of the opening. Each line gets kLineSeconds, 3 seconds, alone on
// screen; the second voice is started without waiting, so it plays during lineH's turn.
engine::Routine Chapter5MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter5Voice1);
  co_await first;
  Show(lineV, true);
  Replay(animLineV, "ClickAnim1");
  co_await engine::Seconds(kLineSeconds);
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter5Voice2));
  Show(lineV, false);
  Show(lineH, true);
  Replay(animLineH, "ClickAnim1");
  co_await engine::Seconds(kLineSeconds);
  Show(lineH, false);
  // Both animators are switched off before the lines are shown together, so that the lines stand
  // still instead of animating again.
  if (auto* a = animLineV.get()) a->SetEnabled(false);
  if (auto* a = animLineH.get()) a->SetEnabled(false);
  SetLineActive(true);
  engine::Routine third = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter5Voice3);
  co_await third;
  Show(smallMap, false);
  double taskLength = 0.0;
  // The callback writes into a local of this coroutine, which stays alive while the routine waits.
  // The length is used further down, where the map rests at its end point for that long; if it is
  // never reported, that wait is zero.
  engine::Routine task = PlaySingleThen(TdConstants::Chapter5Task, [&taskLength](double length) { taskLength = length; });
  co_await task;
  co_await engine::Seconds(kAfterTask);
  Chapter5LevelPlay* play = Play();
  if (play != nullptr) {
    play->MoveScrollToEndPoint();
    // Play() is asked again on each poll because the map may be gone by then; a missing map ends
    // the wait instead of blocking the opening.
    co_await engine::Until([this] { return Play() == nullptr || !Play()->MapMoving(); });
  }
  co_await engine::Seconds(taskLength);
  // The child's first tap lands on the map at rest.
  if (auto* p = Play()) {
    p->RevertToInit();
    co_await engine::Until([this] { return Play() == nullptr || !Play()->MapMoving(); });
  }
  SetMaskActive(false);
}

// ---- a city ----

void Chapter5PointItem::Start() {
  if (auto* b = btn.get()) b->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter5PointItem::OnClick));
}

void Chapter5PointItem::OnDestroy() {
  if (auto* b = btn.get()) b->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter5PointItem::OnClick));
}

void Chapter5PointItem::SetActiveState() {
  if (auto* a = activation.get()) a->SetActive(isActive);
}

// The click sound answers every tap, even a refused one. With ten cities selected (curActiveCount
// 10, maxActiveCount 10) a tap on an unselected city only adds the limit voice, while a tap on a
// selected one passes the test and brings the count to 9, which frees a place.
void Chapter5PointItem::OnClick() {
  StartRoutine(PlayClickVoice());
  auto* p = play.get();
  if (p == nullptr) return;
  if (!isActive && p->curActiveCount >= p->maxActiveCount) {
    StartRoutine(PlayVoice());
    return;
  }
  // The count changes before isActive flips, because its sign depends on the old state.
  p->curActiveCount += isActive ? -1 : 1;
  isActive = !isActive;
  SetActiveState();
}

engine::Routine Chapter5PointItem::PlayClickVoice() {
  engine::Routine click = GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter5Click);
  co_await click;
}

engine::Routine Chapter5PointItem::PlayVoice() {
  engine::Routine limit = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter5Limit);
  co_await limit;
}

// ---- the map ----

void Chapter5LevelPlay::Awake() {
  points.clear();
  if (auto* parent = pointsParent.get()) {
    for (size_t i = 0; i < parent->transform().childCount(); ++i) {
      auto* point = parent->transform().GetChild(i)->object().GetComponent<Chapter5PointItem>();
      if (point == nullptr) continue;
      points.emplace_back(point);
      // A city without outgoing links is a dead end for the search. The destination,
      // includePoints[1], is exempt because DFS stops on reaching it and never follows its links.
      if (point->linkPoints.empty() && (includePoints.size() < 2 || point->index != includePoints[1]))
        OrvoFramework::Log::Warning("chapter 5: city " + std::to_string(point->index) + " has no rail links");
    }
  }
  if (includePoints.size() < 2) OrvoFramework::Log::Error("chapter 5: the map names no start city and destination");
  path.clear();
  maxActiveCount = kMaxActive;
  curActiveCount = 0;
  if (auto* b = startBtn.get()) b->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter5LevelPlay::HandlerClickStartBtn));
  if (auto* b = refreshBtn.get()) b->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter5LevelPlay::HandlerClickRefreshBtn));
  // running_ must be false before the call below, since HandlerClickRefreshBtn returns at once
  // during a run. The call switches every city off and brings its activation node in line.
  running_ = false;
  HandlerClickRefreshBtn();
}

void Chapter5LevelPlay::OnDestroy() {
  if (auto* b = startBtn.get()) b->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter5LevelPlay::HandlerClickStartBtn));
  if (auto* b = refreshBtn.get()) b->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &Chapter5LevelPlay::HandlerClickRefreshBtn));
  // The tween moves this object's own RectTransform, so it must not outlive the map.
  mapMove_.Kill();
}

void Chapter5LevelPlay::HandlerClickRefreshBtn() {
  // From an accepted route on, the route belongs to the run.
  if (running_) return;
  path.clear();
  // The count and the flags are reset together: curActiveCount has to equal the number of active
  // cities, or OnClick would apply the limit at the wrong moment.
  curActiveCount = 0;
  for (const auto& point : points) {
    if (auto* p = point.get()) {
      p->isActive = false;
      p->SetActiveState();
    }
  }
}

void Chapter5LevelPlay::HandlerClickStartBtn() {
  // One run and one completion per page.
  if (running_) return;
  if (!FindPath()) {
    // A failed search leaves running_ false, so the child can change the selection and try again.
    StartRoutine(PlayErrorVoice());
    return;
  }
  running_ = true;
  if (auto* c = car.get()) c->sceneObject()->SetActive(true);
  StartRoutine(StartMove());
}

// Selection and links are gathered afresh on each attempt, from active cities only. The first two
// entries of includePoints are start and destination; further entries must be selected too but
// need not lie on the route. On failure path is left empty.
bool Chapter5LevelPlay::FindPath() {
  path.clear();
  std::vector<int> selected;
  std::map<int, std::vector<int>> links;
  for (const auto& point : points) {
    auto* p = point.get();
    if (p == nullptr || !p->isActive) continue;
    selected.push_back(p->index);
    links[p->index] = p->linkPoints;
  }
  // A route needs at least two selected cities. The size test on includePoints also guards the two
  // index reads below.
  if (selected.size() <= 1 || includePoints.size() < 2) return false;
  for (int must : includePoints) {
    if (std::find(selected.begin(), selected.end(), must) == selected.end()) return false;
  }
  const int start = includePoints[0];
  const int destination = includePoints[1];
  std::vector<int> visited = {start};
  path = {start};
  if (DFS(start, destination, visited, path, selected, links)) return true;
  path.clear();
  return false;
}

// visited and path grow and shrink together, so a city is barred only while it lies on the current
// attempt. Say the start is 1, the destination 5, all cities are selected, and the links are 1 to
// 2 and 3, 2 to none, 3 to 5: path becomes 1, 2, falls back to 1, then grows to 1, 3, 5. The first
// route found wins, which need not be the shortest.
bool Chapter5LevelPlay::DFS(int current, int destination, std::vector<int>& visited, std::vector<int>& path,
                            const std::vector<int>& selected, const std::map<int, std::vector<int>>& links) {
  if (current == destination) return true;
  const auto found = links.find(current);
  if (found == links.end()) return false;
  for (int next : found->second) {
    if (std::find(selected.begin(), selected.end(), next) == selected.end()) continue;
    if (std::find(visited.begin(), visited.end(), next) != visited.end()) continue;
    visited.push_back(next);
    path.push_back(next);
    if (DFS(next, destination, visited, path, selected, links)) return true;
    visited.pop_back();
    path.pop_back();
  }
  return false;
}

engine::Routine Chapter5LevelPlay::PlayErrorVoice() {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter5Error);
  co_await voice;
}

// The event goes out last: two seconds pass after the drive, then three more with the success
// picture showing.
engine::Routine Chapter5LevelPlay::StartMove() {
  engine::Routine move = MoveCar();
  co_await move;
  co_await engine::Seconds(kBeforeSuccess);
  if (auto* s = succImg.get()) s->SetActive(true);
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter5Arrive));
  co_await engine::Seconds(kAfterSuccess);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter5CompleteEvent::Create(true));
}

// The first city with the index wins; null means that no city carries it, which MoveCar logs.
Chapter5PointItem* Chapter5LevelPlay::PointByIndex(int index) const {
  for (const auto& point : points) {
    if (point && point->index == index) return point.get();
  }
  return nullptr;
}

// Turns a world position into map units: first into the map's local pixels, then divided by
// unitLength. With 100, a city at local x 250 comes out at 2.5. unitLength must be above zero,
// which MoveCar checks before calling.
engine::Vec3 Chapter5LevelPlay::MapPoint(const engine::Vec3& world) const {
  return transform().InverseTransformPoint(world) * (1.0f / unitLength);
}

// Takes map units and reverses MapPoint to get a world position. The rotation is copied from the
// car, so the car must already be turned to the current segment.
void Chapter5LevelPlay::PlaceFootprint(const engine::Vec3& local) {
  auto* original = footItemTemplate.get();
  auto* parent = footParent.get();
  if (original == nullptr || parent == nullptr) return;
  engine::SceneObject* foot = GameUtility::Clone(*original, &parent->object());
  if (foot == nullptr) return;
  foot->transform().SetPosition(transform().TransformPoint(local * unitLength));
  if (auto* c = car.get()) foot->transform().SetEulerAngles(c->transform().eulerAngles());
  foot->SetActive(true);
}

// covered is the distance travelled on the current segment, in map units. If a frame on a 3-unit
// segment ends at 3.05, the car is drawn at the city, and the next frame starts the following
// segment with 0.05 already covered.
engine::Routine Chapter5LevelPlay::MoveCar() {
  if (unitLength <= 0.0f) {
    OrvoFramework::Log::Error("chapter 5: the map has no unit length");
    co_return;
  }
  double covered = 0.0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Chapter5PointItem* from = PointByIndex(path[i]);
    Chapter5PointItem* to = PointByIndex(path[i + 1]);
    if (from == nullptr || to == nullptr) {
      OrvoFramework::Log::Error("chapter 5: no city " + std::to_string(from == nullptr ? path[i] : path[i + 1]));
      co_return;
    }
    // Both ends are kept in the map's local units instead of world positions, so the route stays
    // valid if the map itself is moved.
    const engine::Vec3 a = MapPoint(from->transform().position());
    const engine::Vec3 b = MapPoint(to->transform().position());
    const engine::Vec3 ab = b - a;
    const double length = std::sqrt(static_cast<double>(ab.x) * ab.x + static_cast<double>(ab.y) * ab.y);
    // Two cities on one spot give no direction; skipping the pair avoids a division by zero.
    if (length <= 0.0) continue;
    const engine::Vec3 dir = ab * static_cast<float>(1.0 / length);
    double lastFoot = 0.0;
    // Clamped because the last step on a segment may pass its end.
    auto at = [&](double distance) { return a + ab * static_cast<float>(std::clamp(distance / length, 0.0, 1.0)); };
    while (true) {
      if (covered >= length) {
        // The surplus carries into the next segment, in this same frame.
        covered -= length;
        break;
      }
      covered += kSpeed * engine::Time::deltaTime();
      if (auto* c = car.get()) {
        c->transform().SetPosition(transform().TransformPoint(at(covered) * unitLength));
        // Heading along +y gives 0 degrees, along +x -90 and along -x 90, so the car's picture has
        // to point up when unrotated.
        c->transform().SetLocalEulerAngles({0.0f, 0.0f, AngleFromUp(dir)});
      }
      // A loop, since one long frame can cover several spacings. On a 3-unit segment the prints
      // fall at 1.2 and 2.4; lastFoot restarts with each segment, so the remaining 0.6 is not
      // carried over.
      while (covered >= lastFoot + kFootSpacing) {
        lastFoot += kFootSpacing;
        PlaceFootprint(at(lastFoot));
      }
      co_await engine::NextFrame();
    }
  }
}

// An earlier move is killed first so that two tweens never pull at the same RectTransform.
// MapMoving reads the handle stored here, and StartGame waits on it.
void Chapter5LevelPlay::MoveMap(engine::Vec2 to) {
  mapMove_.Kill();
  auto* rt = sceneObject()->GetComponent<engine::ui::RectTransform>();
  if (rt == nullptr) return;
  mapMove_ = engine::tween::AnchorMove(*rt, to, kMapMoveSeconds).SetEase(engine::tween::Ease::Linear);
}

void Chapter5LevelPlay::MoveScrollToEndPoint() { MoveMap({-40.0f, -511.0f}); }
void Chapter5LevelPlay::RevertToInit() { MoveMap({-356.0f, -77.0f}); }
bool Chapter5LevelPlay::MapMoving() const { return !mapMove_.IsDone(); }

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter5MainUI, "Chapter5MainUI") {
  // The registered base is TdChapterPage, while the C++ parent is the template TdChapterPageOf.
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter5Template, OrvoFramework::UIType::RootUILayer);
}
// isActive is not registered: it is play state, flipped by OnClick and cleared by the refresh
// handler.
ENGINE_REGISTER_TYPE(T::Chapter5PointItem, "Chapter5PointItem") {
  using I = T::Chapter5PointItem;
  t.Base<engine::Behaviour>();
  t.Field("btn", &I::btn);
  t.Field("activation", &I::activation);
  t.Field("index", &I::index);
  t.Field("linkPoints", &I::linkPoints);
  t.Field("play", &I::play);
}
// points, path and both counts are left out because Awake sets them.
ENGINE_REGISTER_TYPE(T::Chapter5LevelPlay, "Chapter5LevelPlay") {
  using L = T::Chapter5LevelPlay;
  t.Base<engine::Behaviour>();
  t.Field("car", &L::car);
  t.Field("footItemTemplate", &L::footItemTemplate);
  t.Field("footParent", &L::footParent);
  t.Field("startBtn", &L::startBtn);
  t.Field("refreshBtn", &L::refreshBtn);
  t.Field("pointsParent", &L::pointsParent);
  t.Field("includePoints", &L::includePoints);
  t.Field("succImg", &L::succImg);
  t.Field("unitLength", &L::unitLength);
}
