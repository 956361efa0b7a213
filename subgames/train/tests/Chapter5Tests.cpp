// Chapter 5: the route check over directed links among the selected cities (a table on small maps),
// the cap of ten selected cities and the refresh, the run with its footprints, a start button pressed
// twice, and the shipped page's opening and route from the start city to the destination.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "subgames/train/chapter5/Chapter5.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
using nlohmann::json;

// The index names the city's node and is the number that links refer to. The position may be left
// out, which puts the city at the origin; the route table does so, since links and selection alone
// decide its results.
struct City {
  int index;
  std::vector<int> links;
  float x = 0;
  float y = 0;
};

json Rect(float x, float y, float size) {
  return {{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {size, size}}};
}

// Each test builds its own small map instead of using the shipped page, so links, positions and
// the start and destination pair are set by the test.
class Chapter5MapTest : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Enter();
    Clip(C::Chapter5Click, 0.5);
    Clip(C::Chapter5Limit, 1.0);
    Clip(C::Chapter5Error, 1.0);
    Clip(C::Chapter5Arrive, 1.0);
  }
  // The map goes before the base class takes the world down, so that DestroyImmediate still runs
  // in a live world.
  void TearDown() override {
    Drop();
    TrainVisit::TearDown();
  }
  // A map of its own: the cities at their places (pixels; 100 to the unit), a car, footprints.
  Chapter5LevelPlay* Build(const std::vector<City>& cities, const std::vector<int>& include) {
    // A test may build several maps in turn, as the route table does for each row. Dropping the
    // old one first keeps a single node named Map beneath the popup node.
    Drop();
    json children = json::array();
    for (const City& city : cities) {
      const std::string name = "City" + std::to_string(city.index);
      children.push_back({{"name", name},
                          {"components",
                           {Rect(city.x, city.y, 60),
                            {{"type", "Image"}},
                            {{"type", "Button"}},
                            {{"type", "Chapter5PointItem"},
                             {"btn", {{"ref", "Cities/" + name}, {"component", "Button"}}},
                             {"activation", {{"ref", "Cities/" + name + "/On"}}},
                             {"index", city.index},
                             {"linkPoints", city.links},
                             {"play", {{"ref", ""}, {"component", "Chapter5LevelPlay"}}}}}},
                          {"children", {{{"name", "On"}, {"active", false}, {"components", {Rect(0, 0, 70)}}}}}});
    }
    // The empty ref in each city's play field means the map's root, which carries
    // Chapter5LevelPlay. Refs are paths from that root, so renaming a child here means changing
    // the matching ref too. With unitLength 100, a city at x = 500 lies 5 units from the origin.
    const json map = {
        {"name", "Map"},
        {"components",
         {Rect(0, 0, 100),
          {{"type", "Chapter5LevelPlay"},
           {"car", {{"ref", "Car"}, {"component", "Image"}}},
           {"footItemTemplate", {{"ref", "Foot"}}},
           {"footParent", {{"ref", "Foots"}}},
           {"pointsParent", {{"ref", "Cities"}}},
           {"includePoints", include},
           {"succImg", {{"ref", "Succ"}}},
           {"unitLength", 100}}}},
        {"children",
         {{{"name", "Cities"}, {"components", {Rect(0, 0, 100)}}, {"children", children}},
          {{"name", "Foots"}, {"components", {Rect(0, 0, 100)}}},
          {{"name", "Foot"}, {"active", false}, {"components", {Rect(0, 0, 10)}}},
          {{"name", "Succ"}, {"active", false}, {"components", {Rect(0, 0, 10)}}},
          {{"name", "Car"}, {"active", false}, {"components", {Rect(0, 0, 20), {{"type", "Image"}}}}}}}};
    std::string error;
    map_ = engine::InstantiateJson(map.dump(), engine::SceneObject::Find("GameFramework/UIRoot/PopupUINode"), "<map>", &error);
    EXPECT_NE(map_, nullptr) << error;
    world.Step(2);
    // A map that fails to build has already reported its error above; the null returned lets the
    // caller's ASSERT_NE stop the test before it uses the pointer.
    return map_ != nullptr ? map_->GetComponent<Chapter5LevelPlay>() : nullptr;
  }
  // Clearing the pointer makes a second call harmless: Build and TearDown both call this, whether
  // or not a map exists.
  void Drop() {
    if (map_ != nullptr) engine::Object::DestroyImmediate(map_);
    map_ = nullptr;
  }
  // Looks the city up by its index field, not its place in points, because maps here may skip
  // numbers: one row has cities 0, 1 and 5. An index that is not on the map gives null, which
  // Select does not check, so pass existing cities.
  Chapter5PointItem* CityOf(Chapter5LevelPlay* play, int index) const {
    for (const auto& p : play->points) {
      if (p->index == index) return p.get();
    }
    return nullptr;
  }
  // A click toggles: naming a selected city again deselects it. The clicks go straight to OnClick
  // without simulated input, all in one frame, and the frames run afterwards.
  void Select(Chapter5LevelPlay* play, const std::vector<int>& indices) {
    for (int i : indices) CityOf(play, i)->OnClick();
    world.Step(2);
  }
  // Positions are converted to the map's own space, so they compare directly with the pixel
  // coordinates given to Build, wherever the popup node sits. The order is that of the children
  // under Foots.
  std::vector<engine::Vec3> Footprints() const {
    std::vector<engine::Vec3> at;
    const auto& foots = map_->transform().Find("Foots")->object().transform();
    for (size_t i = 0; i < foots.childCount(); ++i) at.push_back(map_->transform().InverseTransformPoint(foots.GetChild(i)->position()));
    return at;
  }

  engine::SceneObject* map_ = nullptr;
};

// Each row gives include as start then destination, and selected as the cities clicked. The
// expected route lists the cities in travel order.
TEST_F(Chapter5MapTest, TheRouteIsTheFirstChainOfDirectedLinksAmongTheSelectedCities) {
  struct Row {
    const char* name;
    std::vector<City> cities;
    std::vector<int> include;
    std::vector<int> selected;
    std::vector<int> route;  // empty: the check fails
  };
  const std::vector<City> chain = {{0, {1}}, {1, {2}}, {2, {}}};
  // In the link order row, city 0 lists 2 before 1, so the search goes 0, 2, 3, 1 and stops there,
  // although 0 links to 1 directly. In the dead end row it tries 2, then 4, finds no way on, and
  // returns to 0 for the link to 1. The dead end must also leave the path again, or the result
  // would be longer than 0, 1.
  const std::vector<Row> rows = {
      {"nothing selected", chain, {0, 2}, {}, {}},
      {"only the start city", chain, {0, 2}, {0}, {}},
      {"start and destination without the city between", chain, {0, 2}, {0, 2}, {}},
      {"the city between selected too", chain, {0, 2}, {0, 1, 2}, {0, 1, 2}},
      {"a link counts only from the city that lists it", {{0, {}}, {1, {0}}}, {0, 1}, {0, 1}, {}},
      {"the first route in link order, not the shortest", {{0, {2, 1}}, {1, {}}, {2, {3}}, {3, {1}}}, {0, 1}, {0, 1, 2, 3}, {0, 2, 3, 1}},
      {"a link to a city not selected is passed over", {{0, {2, 1}}, {1, {}}, {2, {1}}}, {0, 1}, {0, 1}, {0, 1}},
      {"a dead end is left for the next link", {{0, {2, 1}}, {1, {}}, {2, {4}}, {4, {}}}, {0, 1}, {0, 1, 2, 4}, {0, 1}},
      {"a circle does not trap the search", {{0, {2, 1}}, {1, {}}, {2, {3}}, {3, {2, 0}}}, {0, 1}, {0, 1, 2, 3}, {0, 1}},
      {"the destination not selected", chain, {0, 2}, {0, 1}, {}},
      {"selected cities off the route are ignored", {{0, {1}}, {1, {}}, {5, {0}}}, {0, 1}, {0, 1, 5}, {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chapter5LevelPlay* play = Build(row.cities, row.include);
    ASSERT_NE(play, nullptr);
    Select(play, row.selected);
    EXPECT_EQ(play->FindPath(), !row.route.empty());
    // Compared for failing rows too: a failed check has to leave path empty, with no remains of
    // the branches it tried.
    EXPECT_EQ(play->path, row.route);
  }
}

TEST_F(Chapter5MapTest, TenCitiesAtMostAreSelectedAndARefreshAfterARejectionFreesThemAll) {
  std::vector<City> cities;
  // The x positions run from -400 to 370 in steps of 70, so cities 60 wide do not overlap. None
  // has links, which makes the later start fail whatever is selected.
  for (int i = 0; i < 12; ++i) cities.push_back({i, {}, static_cast<float>(i * 70 - 400), 0});
  Chapter5LevelPlay* play = Build(cities, {0, 11});
  ASSERT_NE(play, nullptr);
  Select(play, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(play->curActiveCount, 10);
  EXPECT_EQ(Single(C::Chapter5Click), 10u);
  Select(play, {11});
  EXPECT_FALSE(CityOf(play, 11)->isActive) << "the eleventh is refused";
  EXPECT_FALSE(CityOf(play, 11)->activation->activeSelf());
  EXPECT_EQ(Single(C::Chapter5Limit), 1u);
  EXPECT_EQ(play->curActiveCount, 10);
  // Deselecting brings the count from ten to nine, which makes room for city 11, refused a moment
  // ago.
  Select(play, {3});
  EXPECT_FALSE(CityOf(play, 3)->isActive) << "a deselect is always allowed";
  EXPECT_EQ(play->curActiveCount, 9);
  Select(play, {11});
  EXPECT_TRUE(CityOf(play, 11)->isActive);
  EXPECT_TRUE(CityOf(play, 11)->activation->activeSelf());

  // Start 0 and destination 11 are both among the ten selected now, so the missing links are what
  // rejects the route.
  play->HandlerClickStartBtn();
  world.Step(2);
  EXPECT_EQ(Single(C::Chapter5Error), 1u) << "no links: the route does not go through";
  EXPECT_EQ(play->curActiveCount, 10) << "a rejection keeps the selection";
  play->HandlerClickRefreshBtn();
  EXPECT_EQ(play->curActiveCount, 0);
  for (const auto& p : play->points) EXPECT_FALSE(p->isActive || p->activation->activeSelf()) << p->index;
  // Ten fresh selections fit only if the refresh reset the count as well as the flags. The limit
  // sound's count staying at 1 shows that none of these clicks was refused.
  Select(play, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11});
  EXPECT_EQ(play->curActiveCount, 10);
  EXPECT_EQ(Single(C::Chapter5Limit), 1u);
}

// Two segments of 500 pixels are 5 units each, so at 1 unit a second the run takes 10 s. Spacing
// is measured anew from each city: after the footprint at 480 the next lies 120 past the corner,
// not 100.
TEST_F(Chapter5MapTest, TheTrainLeavesAFootprintEveryOnePointTwoUnitsAndADoubleStartRunsOnce) {
  Chapter5LevelPlay* play = Build({{0, {1}, 0, 0}, {1, {2}, 500, 0}, {2, {}, 500, 500}}, {0, 2});
  ASSERT_NE(play, nullptr);
  Select(play, {0, 1, 2});
  play->HandlerClickStartBtn();
  // The second start and the refresh arrive in the same frame as the first start, while the run is
  // on. Both have to be ignored: a second run would double the footprints, and a refresh would
  // clear the route under the train.
  play->HandlerClickStartBtn();
  play->HandlerClickRefreshBtn();
  EXPECT_EQ(play->path, (std::vector<int>{0, 1, 2})) << "a refresh under the run changes nothing";
  EXPECT_TRUE(CityOf(play, 1)->isActive);
  EXPECT_TRUE(play->car->sceneObject()->activeSelf());
  world.RunFor(3.0);
  const auto carAt = map_->transform().InverseTransformPoint(play->car->transform().position());
  EXPECT_NEAR(carAt.x, 300.0f, 5.0f) << "1 unit a second";
  // Euler angles may be reported as 270 or as -90 for the same heading. The remainder by 360 folds
  // them together: 270 - 360 = -90.
  EXPECT_NEAR(std::remainder(play->car->transform().localEulerAngles().z, 360.0f), -90.0f, 0.01f)
      << "turned from up to the right";
  // This brings the run to 10.5 s, half a second after the arrival, so all footprints are down and
  // the car rests on the last city.
  world.RunFor(7.5);
  const std::vector<engine::Vec3> foots = Footprints();
  const float expected[][2] = {{120, 0}, {240, 0}, {360, 0}, {480, 0}, {500, 120}, {500, 240}, {500, 360}, {500, 480}};
  ASSERT_EQ(foots.size(), 8u) << "four a 5-unit segment, none at a city, one run";
  for (size_t i = 0; i < foots.size(); ++i) {
    EXPECT_NEAR(foots[i].x, expected[i][0], 0.01f) << i;
    EXPECT_NEAR(foots[i].y, expected[i][1], 0.01f) << i;
  }
  const auto end = map_->transform().InverseTransformPoint(play->car->transform().position());
  EXPECT_NEAR(end.x, 500.0f, 0.01f);
  EXPECT_NEAR(end.y, 500.0f, 0.01f);
  EXPECT_NEAR(std::remainder(play->car->transform().localEulerAngles().z, 360.0f), 0.0f, 0.01f);
  // Now 1.9 s after the arrival; the next step reaches 2.2 s, so the two checks enclose the 2 s
  // delay of the success picture.
  world.RunFor(1.4);
  EXPECT_FALSE(play->succImg->activeSelf());
  world.RunFor(0.3);
  EXPECT_TRUE(play->succImg->activeSelf()) << "2 s after the arrival";
  // Long enough for traces of a second run to appear, as a second arrival sound or further
  // footprints.
  world.RunFor(4.0);
  EXPECT_EQ(Single(C::Chapter5Arrive), 1u);
  EXPECT_EQ(Footprints().size(), 8u);
}

// What a frame covers beyond a city is travelled on the next segment, so the train keeps its pace there.
TEST_F(Chapter5MapTest, TheDistanceCoveredPastACityCarriesIntoTheNextSegment) {
  // The first segment is 5.055 units long and so takes 5.055 s.
  Chapter5LevelPlay* play = Build({{0, {1}, 0, 0}, {1, {2}, 505.5f, 0}, {2, {}, 505.5f, 500}}, {0, 2});
  ASSERT_NE(play, nullptr);
  Select(play, {0, 1, 2});
  play->HandlerClickStartBtn();
  world.RunFor(2.0);
  const float x1 = map_->transform().InverseTransformPoint(play->car->transform().position()).x;
  const double t1 = engine::Time::time();
  world.RunFor(5.2);
  const double t2 = engine::Time::time();
  const float y2 = map_->transform().InverseTransformPoint(play->car->transform().position()).y;
  // The distance along the route is x1 plus 100 pixels for each second, less the 505.5 of the
  // first segment. With x1 = 200 and 5.2 s between the samples, y is 200 + 520 - 505.5 = 214.5.
  // Clock readings are used instead of the nominal times, so frame rounding in RunFor does not
  // matter. Losing the excess at the city would leave y short.
  EXPECT_NEAR(y2, x1 + ((t2 - t1) - 5.055) * 100.0, 0.2);
}

// The include list has one entry, so there is no destination to read, and neither city has links.
// Pressing start must end in the ordinary rejection with an empty path.
TEST_F(Chapter5MapTest, ABadMapIsLoggedAndItsCheckFailsWithoutACrash) {
  Chapter5LevelPlay* play = Build({{0, {}}, {1, {}}}, {0});
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(world.log().Contains("chapter 5: the map names no start city and destination"));
  EXPECT_TRUE(world.log().Contains("chapter 5: city 0 has no rail links"));
  Select(play, {0, 1});
  play->HandlerClickStartBtn();
  world.Step(2);
  EXPECT_EQ(Single(C::Chapter5Error), 1u);
  EXPECT_TRUE(play->path.empty());
}

class Chapter5Test : public testing::TrainVisit {
 protected:
  // These lengths set the pace of the opening, and the times in the test below are chosen to fall
  // between its steps. Changing a length here means recalculating them.
  void SetUp() override {
    TrainVisit::SetUp();
    for (auto* clip : {C::Chapter5Voice1, C::Chapter5Voice3}) Clip(clip, 1.5);
    Clip(C::Chapter5Voice2, 1.0);
    Clip(C::Chapter5Task, 2.0);
    Clip(C::Chapter5Click, 0.5);
    Clip(C::Chapter5Arrive, 1.0);
  }
};

TEST_F(Chapter5Test, TheOpeningShowsTheLinesAndMovesTheMapToTheDestinationAndBack) {
  Enter();
  Goto(6);
  auto* page = Page<Chapter5MainUI>();
  ASSERT_NE(page, nullptr);
  auto* mapRect = page->Play()->sceneObject()->GetComponent<engine::ui::RectTransform>();
  const engine::Vec2 home = mapRect->anchoredPosition();
  EXPECT_EQ(home, (engine::Vec2{-356, -77}));
  EXPECT_TRUE(page->smallMap->activeSelf());
  EXPECT_FALSE(page->lineV->activeSelf());
  world.RunFor(1.6);
  EXPECT_TRUE(page->lineV->activeSelf()) << "after the first voice";
  EXPECT_FALSE(page->lineH->activeSelf());
  EXPECT_TRUE(page->animLineV->GetCurrentAnimatorStateInfo().IsName("ClickAnim1"));
  world.RunFor(3.0);
  EXPECT_FALSE(page->lineV->activeSelf());
  EXPECT_TRUE(page->lineH->activeSelf());
  EXPECT_EQ(Single(C::Chapter5Voice2), 1u);
  world.RunFor(3.0);
  EXPECT_TRUE(page->lineV->activeSelf() && page->lineH->activeSelf()) << "both stay shown from here";
  EXPECT_FALSE(page->animLineV->enabled());
  world.RunFor(1.6);
  EXPECT_FALSE(page->smallMap->activeSelf());
  EXPECT_EQ(Single(C::Chapter5Task), 1u);
  world.RunFor(1.6);
  EXPECT_EQ(mapRect->anchoredPosition(), (engine::Vec2{-40, -511})) << "the destination shown";
  EXPECT_TRUE(page->MaskActive());
  world.RunFor(1.5);
  EXPECT_TRUE(page->MaskActive());
  world.RunFor(0.3);
  // Caught in mid-move: the map has to be away from home here and exactly at home half a second
  // later, when the mask lifts.
  EXPECT_NE(mapRect->anchoredPosition(), home) << "moving back after the task voice's length";
  EXPECT_TRUE(page->MaskActive());
  world.RunFor(0.5);
  EXPECT_EQ(mapRect->anchoredPosition(), home);
  EXPECT_FALSE(page->MaskActive()) << "the child taps the map at rest";
}

TEST_F(Chapter5Test, TheShippedRouteFromTheStartCityToTheDestinationCompletesTheChapter) {
  Chapter5MainUI* page = OpenChapter<Chapter5MainUI>(6, 20.0);
  ASSERT_NE(page, nullptr);
  world.RunFor(0.6);
  Chapter5LevelPlay* play = page->Play();
  // Real taps on the shipped page's nodes, in contrast to Select. Each city is tapped once,
  // because a second tap would deselect it.
  for (int city : {0, 1, 3, 4, 5, 7}) Tap(Node(page, "MapView/mMainPlay/Cities/City" + std::to_string(city)));
  EXPECT_EQ(play->curActiveCount, 6);
  Tap(Node(page, "StartBtn"));
  EXPECT_EQ(play->path, (std::vector<int>{0, 1, 3, 4, 5, 7})) << "a route of six cities";
  // The record stays empty until the chapter completes, so its first content marks the end of the
  // run and of the success display.
  ASSERT_TRUE(world.RunUntil([&] { return !RecordFile().empty(); }, 40.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":6,"Finished":true}])");
  EXPECT_EQ(Single(C::Chapter5Arrive), 1u);
}

}  // namespace
}  // namespace orvo::train
