// The racer's gems and mud pits: rows drawn for the race's gems, rows centred on free spots, a gem picked
// up once and flown into the vehicle, and a pit that slows the track and never takes the count below 0.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/field/RaceItems.h"
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"
#include "subgames/excavator/sidemodes/field/RaceTrack.h"
#include "subgames/excavator/sidemodes/field/Vehicle.h"
#include "subgames/excavator/sidemodes/tests/RaceFixture.h"

namespace orvo::excavator {
namespace {

using engine::Vec3;

// Adds what gems and pits need to the race fixture. It does not build the race itself, so tests
// that touch the process or the sounds call BuildRace first.
class ItemsTest : public testing::RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    for (std::string_view name : {Constants::voice_digger_down, Constants::voice_Gemstone_out})
      AddClip(std::string(AudioSvc::kAudioFolder) + std::string(name));
    // A template holding just a name is enough, as Placed finds the copies by that name.
    AddFile("ResTemplateUI/GemSprite.template", R"({"name": "GemSprite"})");
    AddFile("ResTemplateUI/GemDrop.template", R"({"name": "GemDrop"})");
  }

  engine::Transform* Spot(const std::string& name, Vec3 at, engine::SceneObject* parent = nullptr) {
    auto* spot = world.Create(name, parent);
    // The position is set in world space after parenting, so a parent's own place does not shift
    // it.
    spot->transform().SetPosition(at);
    return &spot->transform();
  }

  // Gems spaced 40 apart, placed under "Items".
  GemStoneControl* Items(std::vector<Vec3> spots) {
    auto* items = world.CreateWith<GemStoneControl>("GemStoneControl");
    // The spacing is the x distance between these two markers: 10 - (-30) = 40.
    items->gemTransPos1 = Spot("gem1", {10, 0, 0});
    items->gemTransPos2 = Spot("gem2", {-30, 0, 0});
    items->cardParent = Spot("Items", {0, 0, 0});
    for (size_t i = 0; i < spots.size(); ++i) items->gameItemTransArr.push_back(Spot("spot", spots[i]));
    // The control gets a frame to start up before a test calls it.
    world.Step();
    return items;
  }
  std::vector<engine::SceneObject*> Placed(const GemStoneControl& items, const std::string& name) const {
    std::vector<engine::SceneObject*> found;
    auto& parent = *items.cardParent;
    // Looks at direct children only, and expects the "(Clone)" ending that instantiated objects
    // carry.
    for (size_t i = 0; i < parent.childCount(); ++i)
      if (parent.GetChild(i)->sceneObject()->name() == name + "(Clone)") found.push_back(parent.GetChild(i)->sceneObject());
    return found;
  }

  engine::SceneObject* Vehicle(Vec3 at) {
    auto* object = world.Create("Vehicle");
    // Pickups and pits go by this tag. The tests hand the collider to the trigger methods
    // themselves, so no physics contact is needed.
    object->SetTag("vehicle");
    object->transform().SetPosition(at);
    object->AddComponent<engine::physics::BoxCollider2D>();
    return object;
  }
  static engine::physics::Collider2D* ColliderOf(engine::SceneObject* object) {
    return object->GetComponent<engine::physics::Collider2D>();
  }
};

// Scripted draws replace the random ones. For 23, four fives leave 3, so the fifth row is cut to
// 3; for 20, the rows 1, 5, 3, 5 and 5 make 19, and the last draw of 4 is cut to 1. A total of 0
// gives no rows.
TEST(GemRows, EachRowTakesTheDrawnSizeOrWhatIsLeft) {
  struct Case {
    int total;
    std::vector<int> draws;
    std::vector<int> rows;
  };
  for (const Case& c : {Case{23, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 3}}, Case{20, {1, 5, 3, 5, 5, 4}, {1, 5, 3, 5, 5, 1}},
                        Case{30, std::vector<int>(6, 5), std::vector<int>(6, 5)}, Case{0, {}, {}}}) {
    std::deque<int> draws(c.draws.begin(), c.draws.end());
    auto next = [&draws] {
      // Past the scripted draws a 1 is returned, because front on an empty deque is undefined.
      const int size = draws.empty() ? 1 : draws.front();
      if (!draws.empty()) draws.pop_front();
      return size;
    };
    EXPECT_EQ(GemStoneControl::SplitIntoRows(c.total, next), c.rows) << c.total;
  }
}

TEST_F(ItemsTest, ARaceDrawsTwentyToThirtyGemsInRowsOfOneToFiveAndOneToFivePits) {
  auto* items = Items({});
  std::set<int> totals;
  // The same control is set up again for each seed, so the sum check also fails if rows from an
  // earlier round are kept.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    items->r.seed(seed);
    // Gems go first and pits are appended, which the check on the last entry relies on.
    items->GemStoneInit();
    items->SlurryInit();
    totals.insert(items->GenTotal);
    ASSERT_GE(items->GenTotal, 20);
    ASSERT_LE(items->GenTotal, 30);
    int sum = 0;
    for (int row : items->GenGroupList) {
      ASSERT_GE(row, 1);
      ASSERT_LE(row, 5);
      sum += row;
    }
    EXPECT_EQ(sum, items->GenTotal);
    EXPECT_EQ(items->GemGroup, static_cast<int>(items->GenGroupList.size()));
    // A row of gems takes one entry whatever its size, and so does a pit.
    ASSERT_EQ(items->GameItemGroupList.size(), items->GenGroupList.size() + static_cast<size_t>(items->SlurryGroup));
    EXPECT_GE(items->SlurryGroup, 1);
    EXPECT_LE(items->SlurryGroup, 5);
    EXPECT_EQ(items->GameItemGroupList.back().gameItemType, GameItemType::GameItemTypeSlurry) << "pits come last";
  }
  // From 20 to 30 with both ends is 11 values, so a range one short at either end fails here.
  EXPECT_EQ(totals.size(), 11u) << "every total from 20 to 30 comes up";
  EXPECT_TRUE(world.log().Contains("GenTotal = " + std::to_string(items->GenTotal) + ",GemGroup = "));
}

TEST_F(ItemsTest, ARowIsCentredOnItsSpotAndItemsPastTheFreeSpotsAreNotPlaced) {
  for (int n = 1; n <= 5; ++n) {
    auto* items = Items({{100, 50, 7}});
    items->GameItemGroupList = {GemStone(n)};
    items->InstantiateGameItem();
    std::vector<float> xs;
    for (auto* gem : Placed(*items, "GemSprite")) {
      xs.push_back(gem->transform().position().x);
      EXPECT_EQ(gem->transform().position().y, 50.0f);
      // The spot's depth of 7 is dropped, while its x and y are kept.
      EXPECT_EQ(gem->transform().position().z, 0.0f);
    }
    std::vector<float> expected;
    // The row is spread evenly about x = 100: for four gems the offsets are -60, -20, 20 and 60,
    // giving 40, 80, 120 and 160. The comparison also fixes the order from left to right.
    for (int k = 0; k < n; ++k) expected.push_back(100.0f + 40.0f * (static_cast<float>(k) - (n - 1) / 2.0f));
    EXPECT_EQ(xs, expected) << n << " gems";
    engine::Object::DestroyImmediate(items->sceneObject());
  }
  // One line for each gem placed: 1 + 2 + 3 + 4 + 5 = 15.
  EXPECT_EQ(world.log().Count("get item success"), 15u);

  // Three spots for five items: three are placed, each on its own spot; a missing template is logged.
  auto* items = Items({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  items->slurryTemplate = std::make_shared<engine::TemplateAsset>();
  items->slurryTemplate->root = nlohmann::json::parse(R"({"name": "Slurry", "tag": "slurry"})");
  items->GameItemGroupList = {GemStone(1), Slurry(), GemStone(1), GemStone(1), Slurry()};
  items->InstantiateGameItem();
  // A set drops duplicates, so two items sharing a spot would leave fewer than three values. Rows
  // of one gem sit exactly on their spot, which lets x stand for it.
  std::set<float> used;
  for (auto* gem : Placed(*items, "GemSprite")) used.insert(gem->transform().position().x);
  for (auto* pit : Placed(*items, "Slurry")) used.insert(pit->transform().position().x);
  EXPECT_EQ(used, (std::set<float>{0, 500, 1000}));
  EXPECT_TRUE(items->gameItemTransList.empty());
  // The free list is not refilled between calls, so this gem finds no place and the count stays at
  // 3.
  items->GameItemGroupList = {GemStone(1)};
  items->InstantiateGameItem();
  EXPECT_EQ(Placed(*items, "GemSprite").size() + Placed(*items, "Slurry").size(), 3u) << "no spot is free";
}

TEST_F(ItemsTest, AGemIsPickedUpOnceRisesAndFliesIntoTheVehicle) {
  BuildRace();
  // The pickup sound goes through the overlap pool, which is empty after BuildRace.
  AddPool(2);
  // Short frames are needed to see the rise and to keep the flight from skipping far in one step.
  world.SetDt(0.025);
  auto* gem = world.Create("GemSprite");
  gem->transform().SetPosition({0, 0, 0});
  auto* sprite = gem->AddComponent<GemSprite>();
  auto* vehicle = Vehicle({-100, 0, 0});
  world.Step();
  auto* stranger = world.Create("cloud");
  stranger->SetTag("cloud");
  sprite->OnTriggerEnter2D(stranger->AddComponent<engine::physics::BoxCollider2D>());
  EXPECT_EQ(process->gemstoneNumber, 0) << "only the vehicle picks gems up";
  sprite->OnTriggerEnter2D(ColliderOf(vehicle));
  // The second contact comes while the gem is still active, so a guard in the gem has to stop the
  // double count.
  sprite->OnTriggerEnter2D(ColliderOf(vehicle));
  EXPECT_EQ(process->gemstoneNumber, 1) << "a gem counts once";
  EXPECT_EQ(PoolPlaying(Constants::voice_eat_gemstone), 1);
  EXPECT_EQ(sprite->positionUp, Vec3(0, 60, 0));
  float highest = 0;
  // The height is sampled on each frame, because by the time the gem is hidden it has come down
  // again.
  ASSERT_TRUE(world.RunUntil(
      [&] { return !gem->activeSelf(); }, 2.0, [&] { highest = std::max(highest, gem->transform().position().y); }));
  // It reaches the rise point and starts the flight in the same frame.
  EXPECT_GT(highest, 45.0f) << "it rises first";
  EXPECT_LE(highest, 60.0f);
  EXPECT_TRUE(Near(gem->transform().position(), {-100, 40, 0}, 15.0f)) << "then flies to just above the vehicle";
}

TEST_F(ItemsTest, AMudPitSlowsTheTrackAndThrowsOutGemsButNeverTakesTheCountBelowZero) {
  BuildRace();
  AddPool(3);
  auto* track = world.CreateWith<BgSceneControl>("Track");
  auto* vehicleObject = Vehicle({300, 20, 0});
  auto* driver = vehicleObject->AddComponent<VehicleMoveControl>();
  // Lost gems are placed under this parent, so its child count tells how many were thrown.
  driver->cardParent = Spot("Follow", {0, 0, 0});
  auto* pitObject = world.Create("Slurry");
  pitObject->SetTag("slurry");
  auto* pit = pitObject->AddComponent<SlurryControl>();
  pit->gemTransPos1 = Spot("p1", {0, 0, 0}, pitObject);
  pit->gemTransPos2 = Spot("p2", {50, 0, 0}, pitObject);
  world.Step();
  // The markers are 50 apart and the pit ends up with a spacing of 60, which sets the landing
  // places checked below.
  EXPECT_FLOAT_EQ(pit->gemDeltX, 60.0f);

  std::set<int> left;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    pit->r.seed(seed);
    // A pit can take three gems, as the search further down needs, so starting from two puts the
    // lower limit of 0 to the test.
    process->gemstoneNumber = 2;
    const size_t before = driver->cardParent->childCount();
    // Silences the previous round, so the sound found below was started by this contact.
    ui->Stop();
    pit->OnTriggerEnter2D(ColliderOf(vehicleObject));
    ASSERT_GE(process->gemstoneNumber, 0) << "seed " << seed;
    left.insert(process->gemstoneNumber);
    EXPECT_FLOAT_EQ(track->speedRatio, BgSceneControl::kPitRatio);
    EXPECT_TRUE(Playing(ui, Constants::voice_digger_down));
    world.RunFor(0.3);
    EXPECT_EQ(driver->cardParent->childCount() - before, static_cast<size_t>(2 - process->gemstoneNumber))
        << "one lost gem for each one taken, seed " << seed;
    // Lets this throw play out before the next contact.
    world.RunFor(1.0);
  }
  EXPECT_EQ(left, (std::set<int>{0, 1, 2})) << "none, one or both gems lost";
  EXPECT_EQ(pit->positionUp1, Vec3(150, 170, 0));
  // The third rise point lies one spacing to the left of the first and one above it: 150 - 60 = 90
  // and 170 + 60 = 230.
  EXPECT_EQ(pit->positionUp3, Vec3(90, 230, 0));

  // The lost gems rise, then fall in a row behind where the vehicle met the pit.
  process->gemstoneNumber = 9;
  // Looks for a seed that costs three gems, 9 down to 6, so that all three flights are in use. The
  // count is restored before each try, and the limit of 200 ends the search if no seed does it.
  for (uint32_t seed = 1; process->gemstoneNumber != 6; ++seed) {
    ASSERT_LT(seed, 200u);
    process->gemstoneNumber = 9;
    pit->r.seed(seed);
    pit->OnTriggerEnter2D(ColliderOf(vehicleObject));
  }
  world.SetDt(0.025);
  world.RunFor(3.0);
  ASSERT_TRUE(pit->GemDrop1Trans3);
  // Landing places count back from x = 300, where the vehicle was: two spacings give 180 for the
  // first gem and four give 60 for the third, both at the vehicle's height of 20.
  EXPECT_TRUE(Near(pit->GemDrop1Trans1->position(), {300 - 2 * 60, 20, 0}, 15.0f));
  EXPECT_TRUE(Near(pit->GemDrop1Trans3->position(), {300 - 4 * 60, 20, 0}, 15.0f));
  // The flag is down once the flight has ended, so the gem no longer moves.
  EXPECT_FALSE(pit->toMoveToVehicle3);
  EXPECT_GE(PoolPlaying(Constants::voice_Gemstone_out), 1);
}

}  // namespace
}  // namespace orvo::excavator
