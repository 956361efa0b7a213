// The fourth building site on the controller: the sand poured from the table's last bucket, cement
// gated by course, bricks laid with and without cement, the cat's run that brings down what lacks cement,
// the fallen bricks laid again, and the house at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S4State.h"
#include "subgames/excavator/story/ItmeEvent.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

using testing::Near;
constexpr double kMagic = 1.0;

std::string Refs(const std::string& path, int count, const std::string& component = "") {
  std::string refs;
  for (int i = 0; i < count; ++i) {
    refs += std::string(i ? ", " : "") + R"({"ref": ")" + path + std::to_string(i) + "\"" +
            (component.empty() ? "" : R"(, "component": ")" + component + "\"") + "}";
  }
  return refs;
}

std::string Placed(engine::Vec3 p) {
  return R"({"type": "Engine.Transform", "localPosition": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", 0]}";
}

// Chapter 7 is the wall: a table of five buckets (each with its sand), the cement pile before and after
// the sand, the brick pile, fifteen bricks and their places (each with its cement blob), the droplet, a
// cat whose animator knows "isJump", a dog, the hidden house and three effects.
class WallTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S4State::kMusic, S4State::kOpening, S4State::kPourSound, S4State::kWallVoice,
                             S4State::kDropSound, S4State::kBrickSound, S4State::kChaseSound, S4State::kFallSound,
                             S4State::kHouseSound})
      Clip(clip, 0.5);
    Clip(S4State::kMagicSound, kMagic);
    const auto root = std::filesystem::path(world.dataDir().path()) / "content";
    std::filesystem::create_directories(root / "Anim");
    std::ofstream(root / "Anim" / "Cat.controller") << R"({"name": "Cat", "parameters": [{"name": "isJump", "type": "bool"}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Run"}]}]})";
    world.AddContentRoot(root.string());
  }

  void Start(const std::string& extraFields = "", bool withCat = true) {
    std::string buckets, bricks, places;
    for (int i = 0; i < 5; ++i) {
      buckets += std::string(i ? ", " : "") + R"({"name": "Bucket)" + std::to_string(i) + R"(", "components": [)" +
                 Placed({static_cast<float>(i) * 1.2f, 0, 0}) + R"(], "children": [{"name": "Sand"}]})";
    }
    for (int i = 0; i < S4Points::kBricks; ++i) {
      const std::string n = std::to_string(i);
      bricks += std::string(i ? ", " : "") + R"({"name": "Brick)" + n + R"(", "components": [{"type": "Engine.Transform"}]})";
      places += std::string(i ? ", " : "") + R"({"name": "Place)" + n + R"(", "components": [)" +
                Placed(S4Points::BrickAimPos[static_cast<size_t>(i)]) + R"(], "children": [{"name": "Blob", "active": false}]})";
    }
    const std::string cat = withCat ? R"({"name": "Cat", "components": [{"type": "Animator", "controller": "Anim/Cat.controller"}]},)" : "";
    StartAt(7, R"({"name": "Wall", "components": [{"type": "S4State", "_bricksTips": [)" + Refs("Stage/Places/Place", 15) +
                      R"(], "_bricks": [)" + Refs("Stage/Bricks/Brick", 15) + R"(], "_buckets": [)" +
                      Refs("Stage/Table/Bucket", 5) + R"(],
        "_doneHouse": {"ref": "Stage/House"}, "_cementDroplet": {"ref": "Stage/Droplet"},
        "_noSandCement": {"ref": "Stage/NoSand"}, "_sandCement": {"ref": "Stage/WithSand"},
        "_bucketEvent": {"ref": "Stage/Table", "component": "ItmeEvent"},
        "_brickEvent": {"ref": "Stage/BrickPile", "component": "ItmeEvent"},
        "_cementEvent": {"ref": "Stage/CementPile", "component": "ItmeEvent"},
        "_pourEffect": {"ref": "Stage/Pour", "component": "ParticleSystem"},
        "_bucketDoneEffect": {"ref": "Stage/SandDone", "component": "ParticleSystem"},
        "_brickDoneEffect": {"ref": "Stage/WallDone", "component": "ParticleSystem"},)" +
                      (withCat ? R"("_catAni": {"ref": "Stage/Cat", "component": "Animator"},)" : "") +
                      R"("_dogAni": {"ref": "Stage/Dog", "component": "Animator"}, "_stage": {"ref": "Stage"})" +
                      extraFields + R"(}],
      "children": [{"name": "Stage", "children": [
        {"name": "Table", "components": [)" + Placed({-8, -1, 0}) + R"(, {"type": "ItmeEvent"}], "children": [)" + buckets + R"(]},
        {"name": "NoSand"}, {"name": "WithSand", "active": false},
        {"name": "CementPile", "components": [{"type": "ItmeEvent"}]},
        {"name": "BrickPile", "components": [{"type": "ItmeEvent"}]},
        {"name": "Bricks", "children": [)" + bricks + R"(]},
        {"name": "Places", "children": [)" + places + R"(]},
        {"name": "Droplet", "active": false}, )" + cat + R"(
        {"name": "Dog", "components": [{"type": "Animator"}]},
        {"name": "House", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]},
        {"name": "Pour", "active": false, "components": [{"type": "ParticleSystem"}]},
        {"name": "SandDone", "active": false, "components": [{"type": "ParticleSystem"}]},
        {"name": "WallDone", "active": false, "components": [{"type": "ParticleSystem"}]}]}]})");
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S4State::Instance()) != nullptr; }, 1.0));
    started = engine::Time::timeAsDouble();
  }
  double Elapsed() const { return engine::Time::timeAsDouble() - started; }
  engine::SceneObject* Find(const std::string& path) const { return &chapter->_stage->transform().Find(path)->object(); }
  engine::SceneObject* Brick(int i) const { return chapter->_bricks[static_cast<size_t>(i)].get(); }
  engine::SceneObject* Blob(int i) const { return chapter->_bricksTips[static_cast<size_t>(i)]->GetChild(0); }

  void Tap(const engine::Ref<ItmeEvent>& area) {
    engine::ui::PointerEventData data;
    area->GetComponent<engine::ui::EventTrigger>()->Execute(engine::ui::EventTriggerType::PointerClick, data);
  }
  bool Ready(double seconds = 10) { return world.RunUntil([&] { return chapter->_isReady; }, seconds); }
  // A tap on the cement pile, and the drop's fall.
  void Cement() {
    Tap(chapter->_cementEvent);
    ASSERT_TRUE(Ready());
  }
  void LayBrick() { Tap(chapter->_brickEvent); }
  // From the start, the one pour and the sand's sound, until the wall takes taps.
  void ToTheWall() {
    ASSERT_TRUE(Ready());
    Tap(chapter->_bucketEvent);
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 4: the wall can be laid"); }, 15));
    ASSERT_TRUE(chapter->_isReady);
  }
  // Every brick still to lay, in order, each on fresh cement unless its place is in `bare`.
  void LayAll(const std::set<int>& bare = {}) {
    for (size_t left = chapter->_bricksIndexList.size(); left > 0; --left) {
      const int next = chapter->_bricksIndexList.front();
      if (bare.count(next) == 0) Cement();
      ASSERT_TRUE(chapter->_isReady);
      LayBrick();
    }
  }

  S4State* chapter = nullptr;
  double started = 0;
};

TEST_F(WallTest, OnePourFromTheTablesLastBucketSandsTheCementAndOpensTheWall) {
  Start();
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_10"), 1u);
  for (int i = 0; i < S4Points::kBricks; ++i) {
    EXPECT_TRUE(Near(Brick(i)->transform().localPosition(), S4Points::BrickOgPos[static_cast<size_t>(i)]));
    EXPECT_FALSE(chapter->_bricksTips[static_cast<size_t>(i)]->activeSelf());
  }
  EXPECT_EQ(chapter->_bricksIndexList, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  // Taps are taken after one second.
  Tap(chapter->_bucketEvent);
  EXPECT_FALSE(world.log().Contains("[excavator] site 4: pour bucket"));
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_isReady; }, 3), 1, 0.05);
  engine::SceneObject* bucket = chapter->_buckets[4].get();
  const engine::Vec3 fetch = bucket->transform().position() + S4Points::BucketOffset;
  Tap(chapter->_bucketEvent);
  Tap(chapter->_bucketEvent);
  EXPECT_EQ(world.log().Count("[excavator] site 4: pour bucket 4"), 1u);
  // The rig fetches the bucket in a second, then carries it on its rope to the pour in two.
  EXPECT_NEAR(world.SecondsUntil([&] { return Near(rig->transform().position(), fetch); }, 3), 1, 0.05);
  world.Step();
  EXPECT_TRUE(player->Rope->activeSelf());
  EXPECT_NEAR(world.SecondsUntil([&] { return !player->Rope->activeSelf(); }, 3), 2, 0.05);
  EXPECT_TRUE(Near(bucket->transform().position(), S4Points::BucketAimPos));
  EXPECT_TRUE(Near(rig->transform().position(), S4Points::BucketAimPos + S4Points::BucketOffset));
  EXPECT_NEAR(testing::Turn(bucket->transform().localEulerAngles().z), testing::Turn(120), 0.01);
  EXPECT_FALSE(bucket->GetChild(0)->activeSelf());
  EXPECT_TRUE(Find("Pour")->GetComponent<engine::ui::ParticleSystem>()->isPlaying());
  // Three seconds of sand, then the bucket is gone, the rig goes home and the cement has its sand.
  EXPECT_NEAR(world.SecondsUntil([&] { return !bucket->activeSelf(); }, 5), 3, 0.05);
  EXPECT_TRUE(world.log().Contains("桶结束"));
  EXPECT_FALSE(Find("NoSand")->activeSelf());
  EXPECT_TRUE(Find("WithSand")->activeSelf());
  EXPECT_TRUE(Find("SandDone")->GetComponent<engine::ui::ParticleSystem>()->isPlaying());
  EXPECT_EQ(chapter->_curStage, S4State::Stage::Brick);
  // The places show half a second after the sand's sound.
  const double shown = world.SecondsUntil([&] { return chapter->_bricksTips[0]->activeSelf(); }, 5);
  EXPECT_NEAR(shown, kMagic + 0.5, 0.05);
  EXPECT_TRUE(world.RunUntil([&] { return Near(rig->transform().position(), PlayerPos::OgPos); }, 3));
  Tap(chapter->_bucketEvent);
  EXPECT_EQ(world.log().Count("[excavator] site 4: pour bucket"), 1u);
}

// The bucket stage ends with the pour of the list's last bucket, wherever the template starts it.
class WallPourTest : public WallTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WallPourTest, TheBucketStageEndsWithThePourOfTheTablesLastBucket) {
  const int first = GetParam().first, pours = GetParam().second;
  Start(R"(, "_curBucketIndex": )" + std::to_string(first));
  for (int pour = 0; pour < pours; ++pour) {
    ASSERT_TRUE(Ready());
    EXPECT_EQ(chapter->_curStage, S4State::Stage::Bucket);
    Tap(chapter->_bucketEvent);
    ASSERT_TRUE(world.RunUntil([&] { return !chapter->_buckets[static_cast<size_t>(first + pour)]->activeSelf(); }, 10));
  }
  EXPECT_EQ(chapter->_curStage, S4State::Stage::Brick);
  EXPECT_EQ(world.log().Count("桶结束"), 1u);
}

INSTANTIATE_TEST_SUITE_P(FirstBucket, WallPourTest, ::testing::Values(std::pair{4, 1}, std::pair{3, 2}));

TEST_F(WallTest, CementFallsOnTheNextPlaceOnlyOnceTheCourseBelowIsLaidAndNeverAfterTheLast) {
  Start();
  ToTheWall();
  // A drop starts 0.6 above its place, falls to it in half a second, and locks the taps meanwhile.
  auto* drop = chapter->_cementDroplet.get();
  Tap(chapter->_cementEvent);
  EXPECT_TRUE(drop->activeSelf());
  EXPECT_NEAR(drop->transform().position().y, S4Points::BrickAimPos[0].y + 0.6f, 0.01);
  LayBrick();
  EXPECT_TRUE(Near(Brick(0)->transform().localPosition(), S4Points::BrickOgPos[0]));
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_isReady; }, 2), 0.5, 0.05);
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_TRUE(Blob(0)->activeSelf());
  // The first course takes cement on all four places, the second none until the first is laid.
  for (int i = 1; i < 4; ++i) Cement();
  Tap(chapter->_cementEvent);
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_FALSE(Blob(4)->activeSelf());
  for (int i = 0; i < 4; ++i) LayBrick();
  EXPECT_TRUE(chapter->firstFloorDone);
  for (int i = 4; i < 9; ++i) Cement();
  EXPECT_TRUE(Blob(8)->activeSelf());
  Tap(chapter->_cementEvent);
  EXPECT_FALSE(Blob(9)->activeSelf());
  for (int i = 4; i < 9; ++i) LayBrick();
  EXPECT_TRUE(chapter->secondFloorDone);
  for (int i = 9; i < 15; ++i) Cement();
  EXPECT_EQ(chapter->curcementIndex, 15);
  // After the last place, a tap on the cement pile does nothing.
  Tap(chapter->_cementEvent);
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_TRUE(chapter->_isReady);
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(Blob(i)->activeSelf()) << i;
}

// Bricks without cement, by their course: each falls with the bricks it carries.
struct Fall {
  std::set<int> bare;
  std::vector<int> fallen;
};

class WallFallTest : public WallTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(WallFallTest, TheCatsLeapBringsDownEachBrickWithoutCementWithTheBricksItCarries) {
  const Fall& c = GetParam();
  Start();
  ToTheWall();
  LayAll(c.bare);
  EXPECT_FALSE(chapter->_isReady);
  EXPECT_TRUE(chapter->thirdFloorDone);
  // At the top of the leap the fallen go back to the pile's last places, in ascending order, uncemented.
  auto* cat = chapter->_catAni.get();
  ASSERT_TRUE(world.RunUntil([&] { return cat->GetBool(S4State::kJump); }, 5));
  EXPECT_NEAR(cat->transform().position().x, -5.14f, 0.01);
  EXPECT_EQ(chapter->_bricksIndexList, c.fallen);
  EXPECT_TRUE(chapter->_nocementBrickList.empty());
  for (int b : c.bare) EXPECT_TRUE(world.log().Contains("before:" + std::to_string(b)));
  const size_t n = c.fallen.size();
  for (size_t k = 0; k < n; ++k) {
    const int b = c.fallen[k];
    EXPECT_TRUE(Brick(b)->activeSelf());
    EXPECT_FALSE(Blob(b)->activeSelf());
    EXPECT_TRUE(Near(Brick(b)->transform().localPosition(), S4Points::BrickOgPos[15 - n + k])) << b;
    if (c.bare.count(b) == 0) {
      EXPECT_TRUE(world.log().Contains("add:" + std::to_string(b))) << b;
    }
  }
  for (int b = 0; b < 15; ++b) {
    if (std::find(c.fallen.begin(), c.fallen.end(), b) == c.fallen.end()) {
      EXPECT_TRUE(Near(Brick(b)->transform().localPosition(), S4Points::BrickAimPos[static_cast<size_t>(b)])) << b;
    }
  }
  EXPECT_EQ(chapter->curbrickIndex, c.fallen.front());
  EXPECT_EQ(chapter->curcementIndex, c.fallen.front());
  EXPECT_FALSE(world.log().Contains("well done"));
  // The run goes on; then the fallen are laid again, each on fresh cement, and the next run ends the site.
  ASSERT_TRUE(Ready());
  EXPECT_FALSE(cat->GetBool(S4State::kJump));
  LayAll();
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("well done"); }, 10));
  EXPECT_TRUE(world.RunUntil([&] { return Current() == 8; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Bare, WallFallTest,
                         ::testing::Values(Fall{{0}, {0, 4, 5, 9, 10, 11}}, Fall{{3}, {3, 7, 8, 12, 13, 14}},
                                           Fall{{4}, {4, 9, 10}}, Fall{{8}, {8, 13, 14}}, Fall{{9}, {9}},
                                           Fall{{14}, {14}}, Fall{{0, 4}, {0, 4, 5, 9, 10, 11}},
                                           Fall{{1, 4}, {1, 4, 5, 6, 9, 10, 11, 12}}));

TEST_F(WallTest, AWallAllOnCementPassesTheFirstRunAndTheHouseFadesInBeforeTheEnd) {
  Start();
  ToTheWall();
  LayAll();
  const double run = world.SecondsUntil([&] { return world.log().Contains("well done"); }, 10);
  EXPECT_NEAR(run, 2 + 0.6 + 0.2, 0.05);
  EXPECT_FALSE(world.log().Contains("before:"));
  auto* house = Find("House")->GetComponent<engine::ui::SpriteRenderer>();
  // The cat lands and runs off (2.5 s); the house fades in over a second, and the end comes two seconds
  // after the run.
  EXPECT_NEAR(world.SecondsUntil([&] { return house->color.a > 0.999f; }, 10), 0.5 + 2 + 1, 0.05);
  EXPECT_TRUE(Find("WallDone")->GetComponent<engine::ui::ParticleSystem>()->isPlaying());
  EXPECT_EQ(Current(), -1);
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 8; }, 5), 1, 0.05);
}

TEST_F(WallTest, TheDevelopersKeyStartsTheCatsRunAtOnce) {
  Start();
  engine::InputInjector in;
  in.KeyDown(S4State::kChaseKey);
  EXPECT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 4: the dog chases the cat"); }, 1));
  EXPECT_TRUE(world.RunUntil([&] { return Current() == 8; }, 10));
}

TEST_F(WallTest, WithoutTheCatTheWallIsJudgedAsSoonAsItIsLaid) {
  Start("", false);
  ToTheWall();
  LayAll({2});
  EXPECT_TRUE(world.log().Contains("[excavator] site 4: no cat"));
  EXPECT_EQ(chapter->_bricksIndexList, (std::vector<int>{2, 6, 7, 11, 12, 13}));
  ASSERT_TRUE(chapter->_isReady);
  LayAll();
  EXPECT_TRUE(world.log().Contains("well done"));
  EXPECT_TRUE(world.RunUntil([&] { return Current() == 8; }, 5));
}

TEST_F(WallTest, LeftByTheFrontArrowDuringThePourTheSiteGoesAndTheRigsRopeWithIt) {
  Start();
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 5));
  engine::Ref<engine::SceneObject> stage = chapter->_stage;
  Tap(chapter->_bucketEvent);
  ASSERT_TRUE(world.RunUntil([&] { return player->Rope->activeSelf(); }, 3));
  EXPECT_EQ(StepOn(), 8);
  EXPECT_FALSE(stage);
  EXPECT_FALSE(player->Rope->activeSelf());
  world.RunFor(8);
  EXPECT_FALSE(world.log().Contains("桶结束"));
}

TEST_F(WallTest, WithoutItsFieldsTheSiteSaysWhatIsMissingAndCanBeLeft) {
  StartAt(7, R"({"name": "Wall", "components": [{"type": "S4State"}]})");
  ASSERT_TRUE(world.RunUntil([&] { return S4State::Instance() != nullptr && NextLoaded(); }, 3));
  world.RunFor(2);
  EXPECT_TRUE(world.log().Contains("[excavator] site 4: no full wall: 0 bricks, 0 places"));
  EXPECT_TRUE(world.log().Contains("[excavator] site 4: no tap area on the bucket"));
  engine::InputInjector in;
  in.KeyDown(S4State::kChaseKey);
  world.Step(2);
  EXPECT_TRUE(world.log().Contains("[excavator] site 4: no cat"));
  EXPECT_EQ(StepOn(), 8);
}

}  // namespace
}  // namespace orvo::excavator
