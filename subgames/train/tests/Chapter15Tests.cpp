// Chapter 15 on its shipped page: the map scene on a fixture map (the path search, refused taps, the
// edge cells, the drive's timing and animations, a city that is not the target, the free view's pan, a
// map arriving after its scene is gone) and the tour on the shipped map (the route, the icons, the end
// 4 s after the fifth city, a scene that arrives after the opening, the render texture, bad content).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/camera/RenderTexture.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/train/chapter15/Chapter15.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
using Cells = std::vector<std::pair<int, int>>;

// Rows from the bottom. (3,1), (4,2), (4,3) and (5,2) are blocked; (5,3) is walled in; Xi'an (7) at
// (2,0) and Wuhan (8) at (1,2). The train starts at (0,0).
constexpr const char* kFixtureMap = R"({"mapWidth":1200,"mapHeight":800,"nodeWidth":200,"nodeHeight":200,
  "roadDataArr":[[0,0,7,0,0,0],[0,0,0,1,0,0],[0,8,0,0,1,1],[0,0,0,0,1,0]],
  "mapItems":[{"cx":0,"cy":0}]})";

// Tests call UseMap first when they need the small fixture map; without it the page loads the
// shipped one. Open then brings page and map to the point where taps are taken. Positions go from
// cell to map-local units to screen pixels, and the last step depends on where the camera is, so
// the view must have settled before a cell is tapped.
class Chapter15Test : public testing::TrainVisit {
 protected:
  // Three intros of 0.5 s make an opening of about 1.5 s, and a celebrated city takes about 2 s:
  // the icon sound, the completion sound and then the city's voice of 1.0 s.
  void SetUp() override {
    TrainVisit::SetUp();
    for (auto* intro : {C::Chapter15KCB1, C::Chapter15KCB2, C::Chapter15KCB3}) Clip(intro, 0.5);
    Clip(C::Chapter15Forbidden, 0.6);
    Clip(C::Chapter15IconLight, 0.5);
    Clip(C::Chapter15MissionComplete, 0.5);
    for (auto* voice : {C::Chapter15ChengDu, C::Chapter15LanZhou, C::Chapter15ShangHai, C::Chapter15XiAn, C::Chapter15WuHan}) Clip(voice, 1.0);
  }
  // Replaces the asset that the shell hands out under the map's address, so it has to run before
  // the page asks for the map.
  void UseMap(const std::string& text) {
    auto map = std::make_shared<engine::TextAsset>();
    map->bytes = text;
    shell->assets[C::Chapter15Map] = map;
  }
  // Opens page 16 and waits for the map and the end of the opening.
  void Open() {
    Enter();
    Goto(16);
    page = Page<Chapter15MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    // The page, its map scene and the map data arrive separately. Waiting for all of them and for
    // the mask to go means that the cells exist and the opening no longer blocks taps. A timeout
    // prints the log.
    ASSERT_TRUE(world.RunUntil([&] { return Scene() != nullptr && !Scene()->dataList.empty() && !page->MaskActive(); }, 5.0)) << world.log().Joined();
    Settle(1.5);
  }
  // Null while the scene has not arrived, which the loading tests rely on; the other helpers go
  // through it unchecked and need Open to have succeeded.
  Chapter15SceneManager* Scene() const { return page != nullptr ? page->SceneManager() : nullptr; }
  // Lets the view reach the train.
  void Settle(double seconds = 1.5) { world.RunFor(seconds); }
  // The train's parent is the frame in which cell centres and the train's local position are
  // given.
  engine::Transform& MapRoot() const { return *Scene()->carGo->transform().parent(); }
  // Goes through the scene's own camera, so the same cell gives other pixels once the view has
  // moved.
  engine::Vec2 ScreenOfLocal(engine::Vec2 local) const {
    const engine::Vec3 world = MapRoot().TransformPoint(engine::Vec3(local, 0.0f));
    return engine::Vec2(Scene()->camera->WorldToScreenPoint(world));
  }
  engine::Vec2 ScreenOfCell(int x, int y) const { return ScreenOfLocal(kit::MapRoadUtils::instance().GetPixelByDerect(x, y)); }
  // Three frames let the tap be handled; a drive that it starts is then already 0.1 s under way at
  // most.
  void TapCell(int x, int y) {
    input.Tap(ScreenOfCell(x, y));
    world.Step(3);
  }
  // Local to the map root, like Centre, so the two can be compared directly.
  engine::Vec2 Car() const { return engine::Vec2(Scene()->carGo->transform().localPosition()); }
  // On the fixture map a cell is 2 units wide, so cell (x, y) has its centre at (2x + 1, 2y + 1):
  // cell (2, 1) lies at (5, 3). The grid sits in a shared instance that holds the size given to it
  // last.
  engine::Vec2 Centre(int x, int y) const { return kit::MapRoadUtils::instance().GetPixelByDerect(x, y); }
  // The current entry of track 0, or an empty string when there is no state or nothing is playing.
  std::string Animation() const {
    auto* state = Scene()->carSkeleton->state();
    auto entry = state != nullptr ? state->GetCurrent(0) : nullptr;
    return entry ? entry->animationName() : "";
  }
  // Looks a marker up by the city value that the map cells carry, such as 7 or 8; null when no
  // marker has it.
  Chapter15ScenePlaceItem* Marker(int value) const {
    for (const auto& place : Scene()->placeItems)
      if (place->index == value) return place.get();
    return nullptr;
  }
  // Puts the train on the city's cell and taps that cell: a one-cell drive onto the city.
  void ArriveAt(int value) {
    // Saves the drive across the map. The tap on the train's own cell gives a path of one cell, so
    // the arrival logic runs without a journey.
    auto* scene = Scene();
    const auto cell = std::find_if(scene->dataList.begin(), scene->dataList.end(), [&](const MapSceneMapData& c) { return c.value == value; });
    ASSERT_NE(cell, scene->dataList.end()) << value;
    // The logical cell and the drawn position are kept apart, so both have to be set; otherwise
    // the path would start from the old cell.
    scene->carPos = engine::Vec2(static_cast<float>(cell->x), static_cast<float>(cell->y));
    scene->carGo->transform().SetLocalPosition(engine::Vec3(Centre(cell->x, cell->y), 0.0f));
    // The view has to catch up with the moved train first, since the tap is aimed through the
    // camera.
    Settle();
    TapCell(cell->x, cell->y);
  }

  Chapter15MainUI* page = nullptr;
  Chapter15LevelPlay* play = nullptr;
};

// Calls FindPath directly, without driving, so each row names its own start and the train stays
// where it is.
TEST_F(Chapter15Test, ThePathSearchTakesAShortestChainWithTheNeighbourOrderDecidingTies) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  // The map has 1200 / 200 = 6 columns and 800 / 200 = 4 rows, so 24 cells less the four blocked
  // ones.
  EXPECT_EQ(scene->dataList.size(), 20u) << "the four blocked cells are left out";
  EXPECT_EQ(scene->GetGridObject(3, 1), nullptr);
  ASSERT_NE(scene->GetGridObject(2, 0), nullptr);
  EXPECT_EQ(scene->GetGridObject(2, 0)->value, 7);
  EXPECT_EQ(scene->carPos, engine::Vec2(0.0f, 0.0f));
  EXPECT_EQ(Car(), engine::Vec2(1.0f, 1.0f)) << "the spawn cell's centre, at one unit per 100 map pixels";
  struct Row {
    const char* what;
    int sx, sy, tx, ty;
    std::optional<Cells> path;
  };
  // A diagonal step counts the same as a straight one. From (0,0) to (2,1) both (1,0) and (1,1)
  // lead there in two steps, and the result goes by (1,0). Diagonals may also pass between two
  // blocked corners, as from (3,2) to (4,1), yet (5,3) stays closed because all three of its
  // neighbours are blocked.
  const Row rows[] = {
      {"a tie goes to the first neighbour in order", 0, 0, 2, 1, Cells{{0, 0}, {1, 0}, {2, 1}}},
      {"a diagonal between two blocked cells", 3, 2, 4, 1, Cells{{3, 2}, {4, 1}}},
      {"a row", 0, 0, 3, 0, Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"diagonals cut the corner", 0, 0, 3, 3, Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"the train's own cell", 2, 0, 2, 0, Cells{{2, 0}}},
      {"a walled-in cell", 0, 0, 5, 3, std::nullopt},
      {"a blocked cell", 0, 0, 3, 1, std::nullopt},
      {"outside the map", 0, 0, 6, 0, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto found = scene->FindPath(row.sx, row.sy, row.tx, row.ty);
    // Settles first whether there is a path at all, so that row.path can be read below whenever
    // found holds one.
    ASSERT_EQ(found.has_value(), row.path.has_value());
    if (!found) continue;
    Cells cells;
    for (const auto& c : *found) cells.emplace_back(c.x, c.y);
    EXPECT_EQ(cells, *row.path);
  }
}

// Three kinds of refusal follow each other: a blocked cell, a point outside the map, and a free
// cell that no path reaches. Each plays the sound, and the train never leaves its place.
TEST_F(Chapter15Test, ATapOnABlockedOrOutsideCellIsRefusedAndTapsWaitForTheRefusal) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  ASSERT_TRUE(scene->isCanDrag);
  const engine::Vec2 start = Car();
  TapCell(3, 1);
  EXPECT_EQ(Single(C::Chapter15Forbidden), 1u);
  EXPECT_FALSE(scene->isCanDrag) << "taps wait while the refusal sounds";
  // Halfway into the refusal sound of 0.6 s. The next tap goes to a free cell beside the train,
  // which would be driven to at any other time.
  world.RunFor(0.3);
  TapCell(1, 0);
  EXPECT_EQ(Single(C::Chapter15Forbidden), 1u);
  EXPECT_EQ(scene->carPos, engine::Vec2(0.0f, 0.0f)) << "the tap in the refusal did not drive";
  // Together with the wait before it this makes more than 0.6 s, so the sound is over and taps are
  // back.
  world.RunFor(0.35);
  EXPECT_TRUE(scene->isCanDrag);
  // Right of the map: column 6, on the sea around it.
  input.Tap(ScreenOfLocal(engine::Vec2(13.0f, 1.0f)));
  world.Step(3);
  EXPECT_EQ(Single(C::Chapter15Forbidden), 2u);
  world.RunFor(0.7);
  // The cell itself is free, so this refusal comes from the path search and not from the cell's
  // own value.
  TapCell(5, 3);
  EXPECT_EQ(Single(C::Chapter15Forbidden), 3u) << "no chain of cells leads there";
  EXPECT_EQ(Car(), start);
  EXPECT_FALSE(world.log().Contains("chapter 15: drive"));
}

// The conversion is checked with bare numbers first and then once through a real tap.
TEST_F(Chapter15Test, TapsLessThanACellPastTheLeftOrLowerEdgeFallInColumnOrRowZero) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  struct Row {
    float x, y;
    engine::Vec2 cell;
  };
  // The values fit a map corner at world (-8, -8), cells of 2 units and rounding towards zero: x =
  // -8.5 gives -0.5 / 2 = -0.25 and so column 0, while x = -10.1 gives -1.05 and so column -1,
  // which is outside. Rounding down instead would turn the second and third rows into misses.
  const Row rows[] = {{-7.0f, -7.0f, {0, 0}}, {-8.5f, -5.0f, {0, 1}}, {-5.0f, -9.9f, {1, 0}}, {-10.1f, -7.0f, {-1, 0}}, {-3.9f, -7.0f, {2, 0}}};
  for (const Row& row : rows) EXPECT_EQ(scene->ConvertWorldPosToCellPos(row.x, row.y), row.cell) << row.x << "," << row.y;
  // A real tap half a cell left of the map, beside cell (0, 1), drives there.
  input.Tap(ScreenOfLocal(engine::Vec2(-0.5f, 3.0f)));
  world.Step(3);
  // The local point (-0.5, 3) gives -0.25 and 1.5, hence column 0 and row 1. carPos names the goal
  // as soon as the drive starts, while the train itself is still moving.
  EXPECT_EQ(scene->carPos, engine::Vec2(0.0f, 1.0f));
  // One straight step is 2 units and takes 0.4 s at 5 units a second, so the train has long
  // arrived.
  world.RunFor(1.0);
  EXPECT_EQ(Car(), Centre(0, 1));
  EXPECT_EQ(Single(C::Chapter15Forbidden), 0u);
}

// The rows form a chain, each starting where the one before ended, so their order matters. They go
// once round a square of four cells and then up and down its diagonal, which ends at (0,0) for the
// longer path below.
TEST_F(Chapter15Test, TheTrainDrivesAtFiveUnitsASecondWithTheAnimationOfEachStepAndTakesTapsAgainOnArrival) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  struct Row {
    int x, y;
    const char* animation;
    double seconds;
  };
  // A diagonal step covers 2 units both ways, so its length is the root of 8, about 2.83 units,
  // and it takes about 0.57 s. The speed is the same as on a straight step; only the time grows.
  const double diagonal = std::sqrt(8.0) / 5.0;
  const Row rows[] = {{1, 0, "right", 0.4}, {1, 1, "up", 0.4}, {0, 1, "left", 0.4}, {0, 0, "down", 0.4}, {1, 1, "up", diagonal}, {0, 0, "down", diagonal}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
    const engine::Vec2 from = Car();
    input.Tap(ScreenOfCell(row.x, row.y));
    // Taps are switched off as the drive begins, so this moment serves as the start of the clock.
    ASSERT_TRUE(world.RunUntil([&] { return !scene->isCanDrag; }, 0.2)) << "no taps while driving";
    world.Step();
    EXPECT_EQ(Animation(), row.animation);
    // Frames are 1/30 s: the checks allow two frames either way.
    const engine::Vec2 half = (from + Centre(row.x, row.y)) * 0.5f;
    // Begins at 1 for the frame already stepped above.
    int frames = 1;
    bool checked = false;
    ASSERT_TRUE(world.RunUntil([&] { return Car() == Centre(row.x, row.y); }, 2.0, [&] {
      ++frames;
      // Looks at the position once, in the first frame at or past half the time: for a straight
      // step of 0.4 s that is 0.2 s, or about six frames.
      if (checked || frames * world.dt() < row.seconds / 2.0) return;
      checked = true;
      // Two frames at 5 units a second are 2 x 5 / 30 = 0.33 units, which the tolerance just
      // covers.
      EXPECT_NEAR(glm::length(Car() - half), 0.0f, 0.35f) << "halfway at half the time";
    }));
    EXPECT_NEAR(frames * world.dt(), row.seconds, 2.0 * world.dt());
    world.Step();
    EXPECT_TRUE(scene->isCanDrag) << "no city: taps come back at once";
    // The view has to follow the train before the next cell is turned into a screen point.
    Settle(1.0);
  }
  // A longer path: two steps, right then up the diagonal.
  TapCell(2, 1);
  EXPECT_EQ(Animation(), "right");
  // About 0.55 s after the tap: past the first step of 0.4 s and well before the end of the second
  // at about 0.97 s, so the animation must have changed on the way.
  world.RunFor(0.45);
  EXPECT_EQ(Animation(), "up");
  world.RunFor(diagonal);
  EXPECT_EQ(Car(), Centre(2, 1));
  EXPECT_TRUE(world.log().Contains("chapter 15: drive (0,0) (1,0) (2,1)"));
}

// City 7 is visited while 8 is the target, then 8 itself. The first visit must leave no trace; the
// second runs the whole sequence of sounds, and the checks step through it from the moment of
// arrival.
TEST_F(Chapter15Test, ACityThatIsNotTheTargetGivesTapsBackAndTheTargetIsCelebratedBeforeTheHandOver) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  int handed = 0;
  // The callback is the hand-over to whoever set the target; counting it shows both when it comes
  // and that it comes once.
  scene->SetTarget(8, [&] { ++handed; });
  TapCell(2, 0);
  // Two straight steps are 4 units and take 0.8 s, so the train has arrived by now.
  world.RunFor(0.9);
  EXPECT_EQ(scene->carPos, engine::Vec2(2.0f, 0.0f));
  EXPECT_TRUE(scene->isCanDrag);
  EXPECT_FALSE(Marker(7)->isComplete);
  EXPECT_TRUE(Marker(7)->UnReachImg->activeSelf());
  EXPECT_EQ(Single(C::Chapter15IconLight), 0u);
  Settle(1.0);

  TapCell(1, 2);
  // The way from (2,0) to (1,2) is one straight and one diagonal step, about 0.97 s, which the
  // limit of 1.5 s leaves room for.
  ASSERT_TRUE(world.RunUntil([&] { return Marker(8)->isComplete; }, 1.5));
  EXPECT_TRUE(Marker(8)->ReachImg->activeSelf());
  EXPECT_FALSE(Marker(8)->UnReachImg->activeSelf());
  EXPECT_TRUE(Marker(8)->skeletonAnim->sceneObject()->activeSelf()) << "the star bursts";
  world.Step(3);
  EXPECT_EQ(Single(C::Chapter15IconLight), 1u);
  EXPECT_EQ(Single(C::Chapter15MissionComplete), 0u);
  world.RunFor(0.5);
  EXPECT_EQ(Single(C::Chapter15MissionComplete), 1u) << "after the first sound's end";
  // The city's voice is counted by Multiple, unlike the two sounds before it, which Single counts.
  EXPECT_EQ(Multiple(C::Chapter15WuHan), 0u);
  world.RunFor(0.5);
  EXPECT_EQ(Multiple(C::Chapter15WuHan), 1u) << "the city's voice after the second";
  // Taps stay off through the whole celebration, so the train cannot leave the city before the
  // hand-over.
  EXPECT_FALSE(scene->isCanDrag);
  world.RunFor(0.9);
  EXPECT_EQ(handed, 0);
  world.RunFor(0.2);
  EXPECT_EQ(handed, 1) << "handed over at the voice's end";
  EXPECT_TRUE(scene->isCanDrag);
  world.RunFor(0.3);
  EXPECT_FALSE(Marker(8)->skeletonAnim->sceneObject()->activeSelf()) << "the star goes after 2 s";
  EXPECT_TRUE(Marker(8)->ReachImg->activeSelf());
}

// The button on show tells the current state: LockBtn is active while the view is locked to the
// train, and tapping it sets the view free.
TEST_F(Chapter15Test, AFreeViewPansWithTheFingerAndTheLockedViewFollowsTheTrainAgain) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  EXPECT_EQ(scene->followCam->follow.get(), scene->carGo.get());
  ASSERT_TRUE(play->LockBtn->sceneObject()->activeSelf());
  EXPECT_FALSE(play->UnLockBtn->sceneObject()->activeSelf());
  Tap(play->LockBtn->sceneObject());
  EXPECT_EQ(Single(C::Chapter5Click), 1u);
  EXPECT_FALSE(play->LockBtn->sceneObject()->activeSelf());
  EXPECT_TRUE(play->UnLockBtn->sceneObject()->activeSelf());
  EXPECT_FALSE(scene->isLocked);
  // With nothing to follow, the camera is moved by the finger alone.
  EXPECT_EQ(scene->followCam->follow.get(), nullptr);

  const engine::Vec3 before = scene->followCam->transform().position();
  // The finger goes 200 px left and 100 px down, and the view moves the opposite way at 100 px a
  // unit: 2 units right and 1 up.
  DragTo({960.0f, 540.0f}, {760.0f, 440.0f}, 10);
  const engine::Vec3 after = scene->followCam->transform().position();
  EXPECT_NEAR(after.x, before.x + 2.0f, 0.01f) << "200 px left moves the view 2 units right";
  EXPECT_NEAR(after.y, before.y + 1.0f, 0.01f);
  // A pan changes x and y; the depth has to stay, or the camera would come nearer to the flat map
  // or leave it.
  EXPECT_FLOAT_EQ(after.z, -10.0f);
  EXPECT_EQ(scene->carPos, engine::Vec2(0.0f, 0.0f)) << "a pan drives nothing";
  EXPECT_EQ(Single(C::Chapter15Forbidden), 0u);
  Settle(0.5);
  EXPECT_NEAR(scene->followCam->transform().position().x, after.x, 0.01f) << "a free view stays where it was left";

  Tap(play->UnLockBtn->sceneObject());
  EXPECT_EQ(Single(C::Chapter5Click), 2u);
  EXPECT_TRUE(play->LockBtn->sceneObject()->activeSelf());
  EXPECT_EQ(scene->followCam->follow.get(), scene->carGo.get());
  // The view was left 2 units to the side, so it needs time to return before the cell is aimed at.
  Settle();
  TapCell(1, 0);
  EXPECT_EQ(scene->carPos, engine::Vec2(1.0f, 0.0f)) << "a locked view drives again";
}

// The map is the last load outstanding when its page closes. Its late delivery must neither start
// the train nor write to the grid, which is shared with whatever is open by then.
TEST_F(Chapter15Test, AMapArrivingAfterItsSceneIsGoneIsDroppedAndLeavesTheGridAlone) {
  UseMap(kFixtureMap);
  Enter();
  // From here each load stays pending until ReleaseLoad is called for it, which lets the test
  // choose the order of arrival.
  shell->holdLoads = true;
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 16;
  Nav()->OpenCurPage();
  // Everything but the map comes.
  ASSERT_TRUE(world.RunUntil([&] {
    // Walks over a copy, because releasing a load changes the pending list during the loop. It
    // runs again each frame, since one arrival can lead to new requests.
    for (const auto& load : std::vector(shell->pending.begin(), shell->pending.end()))
      if (load.location != C::Chapter15Map) shell->ReleaseLoad(load.location);
    return Page<Chapter15MainUI>() != nullptr && Page<Chapter15MainUI>()->SceneManager() != nullptr;
  }, 5.0));
  // The map must have been asked for before the page closes, or there would be no late delivery to
  // test.
  ASSERT_TRUE(world.RunUntil([&] { return std::any_of(shell->pending.begin(), shell->pending.end(), [](const auto& l) { return l.location == C::Chapter15Map; }); }, 2.0));
  Nav()->CloseCurPage();
  world.Step(3);
  // Stands in for another user of the grid with cells of 1 unit; a late map would overwrite this
  // width.
  kit::MapRoadUtils::instance().UpdateMapInfo(7.0f, 7.0f, 1.0f, 1.0f);
  ASSERT_TRUE(shell->ReleaseLoad(C::Chapter15Map));
  shell->holdLoads = false;
  world.Step(3);
  EXPECT_FLOAT_EQ(kit::MapRoadUtils::instance().nodeWidth(), 1.0f) << "another chapter's grid stays";
  EXPECT_FALSE(world.log().Contains("chapter 15: the train starts at"));
}

// Draws the route again and again on one open page, with a new seed each time, and compares the
// icons with it after every draw.
TEST_F(Chapter15Test, TheRouteIsFourShuffledCitiesThenLanzhouAndTheIconsShowIt) {
  Open();
  const std::set<ECityType> four = {ECityType::ShangHai, ECityType::XiAn, ECityType::WuHan, ECityType::ChengDu};
  std::set<std::vector<ECityType>> orders;
  // Four cities have 24 orders. Twelve fixed seeds give the same draws on each run, and at least
  // six different orders are asked for, since some may repeat.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::InitState(seed);
    play->RandomPlace();
    const auto& route = play->availableCities;
    // The size is settled before the fifth entry and the range of the first four are read.
    ASSERT_EQ(route.size(), 5u);
    EXPECT_EQ(route[4], ECityType::LanZhou);
    EXPECT_EQ(std::set<ECityType>(route.begin(), route.begin() + 4), four);
    orders.insert(route);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(play->showIconItems[i]->type, route[i]);
  }
  EXPECT_GE(orders.size(), 6u) << "the order changes from visit to visit";
  // A few frames for the pictures of the last draw to reach the icons before their addresses are
  // compared.
  world.Step(3);
  for (size_t i = 0; i < 5; ++i) {
    auto* icon = play->showIconItems[i].get();
    // The picture pair belongs to the city and not to the slot, so it is looked up by the type the
    // icon now shows.
    const auto [before, after] = Chapter15ShowIconItem::IconsOf(icon->type);
    ASSERT_TRUE(icon->unSelectedImg->sprite && icon->selectedImg->sprite);
    EXPECT_EQ(icon->unSelectedImg->sprite->address, before);
    EXPECT_EQ(icon->selectedImg->sprite->address, after);
    EXPECT_TRUE(icon->unSelectedImg->sceneObject()->activeSelf());
    EXPECT_FALSE(icon->selectedImg->sceneObject()->activeSelf());
    EXPECT_FALSE(icon->progress->activeSelf());
  }
}

// Runs the whole tour in route order, with one visit out of turn at the start, and checks all five
// icons after each city.
TEST_F(Chapter15Test, OnlyTheTargetLightsItsIconAndFourSecondsAfterTheFifthCityThePageIsRecorded) {
  // Seeded before Open because the route is drawn while the page opens; the tour then has the same
  // order on each run.
  engine::Random::InitState(7);
  Open();
  auto* scene = Scene();
  const std::vector<ECityType> route = play->availableCities;
  ASSERT_EQ(route.size(), 5u);
  // dic turns a city type into the value its cell has on the map, the form in which the scene
  // holds its target.
  EXPECT_EQ(scene->_cityTargetValue, play->dic[route[0]]);
  // The second city first: nothing lights.
  ArriveAt(play->dic[route[1]]);
  // The city is not the target, so taps come back without any celebration to wait for.
  world.RunFor(0.2);
  EXPECT_TRUE(scene->isCanDrag);
  EXPECT_EQ(play->completeProgress, 0);
  EXPECT_EQ(Single(C::Chapter15IconLight), 0u);
  for (size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    ArriveAt(play->dic[route[k]]);
    // Progress rises at the hand-over, about 2 s after the arrival, so the limit of 3 s covers the
    // sounds.
    ASSERT_TRUE(world.RunUntil([&] { return play->completeProgress == static_cast<int>(k) + 1; }, 3.0));
    for (size_t i = 0; i < 5; ++i) {
      auto* icon = play->showIconItems[i].get();
      // After round k the icons 0 to k are lit and the rest are not: for k = 1 the first two are
      // lit and three still wait.
      EXPECT_EQ(icon->isComplete, i <= k) << i;
      EXPECT_EQ(icon->selectedImg->sceneObject()->activeSelf(), i <= k) << i;
      EXPECT_EQ(icon->unSelectedImg->sceneObject()->activeSelf(), i > k) << i;
      EXPECT_EQ(icon->progress->activeSelf(), i <= k && i < 4) << "Lanzhou's icon never shows its mark";
    }
    // After the fifth city there is no next target and taps stay off, so this part ends with the
    // fourth.
    if (k < 4) {
      EXPECT_EQ(scene->_cityTargetValue, play->dic[route[k + 1]]);
      EXPECT_TRUE(scene->isCanDrag);
    }
  }
  EXPECT_EQ(Single(C::Chapter15IconLight), 5u);
  // The pause before the end: the map takes no tap, and a late call lights nothing more.
  EXPECT_FALSE(scene->isCanDrag);
  const engine::Vec2 own = scene->carPos;
  // The train stands on the last target, so a tap here would count as arriving again if it were
  // taken.
  TapCell(static_cast<int>(own.x), static_cast<int>(own.y));
  world.RunFor(1.0);
  EXPECT_EQ(Single(C::Chapter15IconLight), 5u);
  // One more call with all five cities done must leave the progress at 5 and not start the end
  // anew.
  play->CompleteProgress();
  EXPECT_EQ(play->completeProgress, 5);
  // With the tap and the 1.0 s before, this comes to about 3.9 s, still short of the end; the next
  // 0.3 s take the test past 4 s.
  world.RunFor(2.8);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.3);
  EXPECT_EQ(RecordFile().find(R"({"SceneID":16,"Finished":true})") != std::string::npos, true) << RecordFile();
}

// Here the opening finishes before the map scene exists. The page must then keep its mask,
// remember the first target, and hand over both taps and target when the scene turns up.
TEST_F(Chapter15Test, AMapSceneThatArrivesAfterTheOpeningGetsItsTapsAndItsFirstTargetOnArrival) {
  Enter();
  shell->holdLoads = true;
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 16;
  Nav()->OpenCurPage();
  // Used inside the wait conditions, so that loads requested in a later frame are let through too.
  auto releaseAllButTheScene = [&] {
    for (const auto& load : std::vector(shell->pending.begin(), shell->pending.end()))
      if (load.location != C::Chapter15SceneTemplate) shell->ReleaseLoad(load.location);
  };
  ASSERT_TRUE(world.RunUntil([&] { releaseAllButTheScene(); return Page<Chapter15MainUI>() != nullptr; }, 5.0));
  page = Page<Chapter15MainUI>();
  play = page->Play();
  // The condition never holds, so this runs for the full 3 s, twice the length of the three
  // intros.
  world.RunUntil([&] { releaseAllButTheScene(); return false; }, 3.0);
  EXPECT_EQ(Single(C::Chapter15KCB3), 1u) << "the opening is over";
  EXPECT_TRUE(page->MaskActive()) << "it waits for the map";
  EXPECT_EQ(page->SceneManager(), nullptr);
  ASSERT_TRUE(shell->ReleaseLoad(C::Chapter15SceneTemplate));
  shell->holdLoads = false;
  ASSERT_TRUE(world.RunUntil([&] { return Scene() != nullptr && !page->MaskActive(); }, 1.0));
  EXPECT_FALSE(page->guideClick->sceneObject()->activeSelf());
  EXPECT_TRUE(Scene()->isCanDrag);
  // The route was drawn while there was no scene to receive it, so the target has to be passed on
  // at the arrival.
  EXPECT_EQ(Scene()->_cityTargetValue, play->dic[play->availableCities[0]]);
}

// Follows the opening from the inside, then checks that the camera, the page's picture and the
// scene share one texture and that closing the page releases it.
TEST_F(Chapter15Test, TheOpeningKeepsTheMapStillAndTheRenderTextureGoesWithThePage) {
  Enter();
  Goto(16);
  page = Page<Chapter15MainUI>();
  // The scene is there before the opening ends, so this checks the block on taps and not a missing
  // map.
  ASSERT_TRUE(world.RunUntil([&] { return Scene() != nullptr; }, 1.0));
  EXPECT_TRUE(page->MaskActive());
  EXPECT_FALSE(Scene()->isCanDrag) << "no taps during the opening";
  ASSERT_TRUE(world.RunUntil([&] { return page->guideClick->sceneObject()->activeSelf(); }, 2.0));
  EXPECT_EQ(Single(C::Chapter15KCB2), 1u);
  world.RunFor(0.55);
  EXPECT_FALSE(page->MaskActive());
  EXPECT_FALSE(page->guideClick->sceneObject()->activeSelf());
  EXPECT_TRUE(Scene()->isCanDrag);

  // The test keeps its own share of the texture, so it can still ask about it after the page and
  // its scene are gone.
  const std::shared_ptr<engine::RenderTexture> target = Scene()->currentRT;
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsCreated());
  EXPECT_EQ(target->depth, 16);
  // The camera draws into the same texture that the page shows, which is how the map gets onto the
  // page.
  EXPECT_EQ(Scene()->camera->targetTexture(), target);
  EXPECT_EQ(page->rawImg->texture(), target);
  EXPECT_EQ(page->rawImg->color, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(world.log().Contains("RenderTexture 分辨率设置为 " + std::to_string(target->width) + "x" + std::to_string(target->height)));
  Goto(15);
  world.Step(3);
  EXPECT_FALSE(target->IsCreated()) << "released when the page closes";
  // Nothing of the map scene may stay under the node, or the next visit would add to it.
  EXPECT_EQ(engine::SceneObject::Find("MapNode")->transform().childCount(), 0u);
}

// Bad content, one case per run: a log line, no crash, and the navigator's way back still works.
struct BadContent {
  // Becomes the last part of the test's name, so it must be unique and hold letters, digits or
  // underscores only.
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture; they reach the content
  // through the shell or by global lookup.
  void (*spoil)(kit::testing::FakeShellPort& shell);
  // Searched for as a part of the log, so the variable rest of a message can be left out.
  const char* logged;
};

// Does the work of UseMap for the table, whose functions get the shell and not the fixture.
void SetMap(kit::testing::FakeShellPort& shell, const char* text) {
  auto map = std::make_shared<engine::TextAsset>();
  map->bytes = text;
  shell.assets[C::Chapter15Map] = map;
}

// The cases range from a missing scene to damaged map data and single missing assets. In
// RaggedRows, a width of 400 with nodes of 200 gives two columns, and the second row, counted as
// row 1, has one cell.
const BadContent kBadContent[] = {
    {"NoSceneTemplate", [](auto& shell) { shell.assets[C::Chapter15SceneTemplate] = nullptr; }, "chapter 15 cannot place its map: no template"},
    {"NoMapNode", [](auto&) { engine::Object::DestroyImmediate(engine::SceneObject::Find("MapNode")); }, "no \"MapNode\" in the scene"},
    {"RaggedRows",
     [](auto& shell) { SetMap(shell, R"({"mapWidth":400,"mapHeight":400,"nodeWidth":200,"nodeHeight":200,"roadDataArr":[[0,0],[0]],"mapItems":[{"cx":0,"cy":0}]})"); },
     "chapter 15: map row 1 has 1 cells, not 2"},
    {"NoSpawnItems", [](auto& shell) { SetMap(shell, R"({"mapWidth":400,"mapHeight":400,"nodeWidth":200,"nodeHeight":200,"roadDataArr":[[0,0],[0,0]]})"); },
     "chapter 15: the map has no spawn cell"},
    {"NoRows", [](auto& shell) { SetMap(shell, R"({"mapWidth":400,"mapHeight":400,"nodeWidth":200,"nodeHeight":200,"mapItems":[{"cx":0,"cy":0}]})"); },
     "chapter 15: the map has no cells"},
    {"AMissingIcon", [](auto& shell) { shell.assets[C::Chapter15XiAnIcon] = nullptr; }, "chapter 15: no picture at"},
    {"MissingClips", [](auto& shell) { for (auto* clip : {C::Chapter15KCB1, C::Chapter15KCB3}) shell.assets[clip] = nullptr; }, "1_高铁已经行"},
};

// Takes over the clips and helpers of the chapter's fixture and adds the table row as a parameter.
class Chapter15BadContent : public Chapter15Test, public ::testing::WithParamInterface<BadContent> {};

TEST_P(Chapter15BadContent, IsLoggedAndTheNavigatorStillLeavesThePage) {
  // Written before Enter and compared again at the end: a spoilt visit to page 16 must add no
  // entry and lose none.
  testing::WriteFile(RecordPath(), R"([{"SceneID":15,"Finished":true}])");
  Enter();
  // Between Enter and Goto: the scene objects are there to be removed, and page 16 has not been
  // opened yet.
  GetParam().spoil(shell.port());
  Goto(16);
  page = Page<Chapter15MainUI>();
  ASSERT_NE(page, nullptr);
  // Longer than the opening of about 1.5 s, so faults that show during loading or in the intro
  // have been logged.
  world.RunFor(2.5);
  // A tap on the map in the middle of the screen, where the map takes taps.
  if (auto* scene = Scene(); scene != nullptr && scene->isCanDrag) {
    // Some rows leave a map that still takes taps; this makes sure that a tap on such a map does
    // no harm either.
    input.Tap({960.0f, 540.0f});
    world.RunFor(1.0);
  }
  EXPECT_TRUE(world.log().Contains(GetParam().logged)) << world.log().Joined();
  Tap(Nav()->GetVariable("mBtnPre"));
  // Leaving through the navigator's own button shows that the page did not get stuck on the bad
  // content.
  EXPECT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 15; }, 3.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":15,"Finished":true}])");
}

// Names each run after its row, so a failure reads as NoRows or RaggedRows instead of a number.
INSTANTIATE_TEST_SUITE_P(Chapter15, Chapter15BadContent, ::testing::ValuesIn(kBadContent),
                         [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace orvo::train
