// The third building site on the controller: the seeded shuffle of the numbered buckets, the opening's
// glow, flashing and covers, drops judged by their distance to the table's spots, right and wrong
// buckets, the wait for the answer's voice and the end after the last bucket.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Material.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S3State.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

constexpr double kRightVoice = 2.0;
constexpr double kWrongVoice = 3.0;
constexpr uint64_t kSeed = 7;
constexpr int kBuckets = 5;
constexpr float kBucketY = -3;
constexpr float kSpotY = 3;

float SlotX(int i) { return -12.0f + 3.0f * static_cast<float>(i); }

// Chapter 6 is the sand buckets: five buckets in a row at y -3, each with its number as first child and
// its own spot on the table above it (3 apart, at z -1 like the drop point), and five covers.
class SandTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S3State::kMusic, S3State::kOpening1, S3State::kOpening2, S3State::kRightSound,
                             S3State::kWrongSound})
      Clip(clip, 0.5);
    Clip(S3State::kRightVoice, kRightVoice);
    const auto root = std::filesystem::path(world.dataDir().path()) / "content";
    std::filesystem::create_directories(root / "Mat");
    std::ofstream(root / "Mat" / "Numbers.mat") << R"({"shader": "UI/Default"})";
    world.AddContentRoot(root.string());
  }

  void Start(bool withWrongVoice = true) {
    if (withWrongVoice) Clip(S3State::kWrongVoice, kWrongVoice);
    std::string buckets, spots, covers, refs;
    for (int i = 0; i < kBuckets; ++i) {
      const std::string n = std::to_string(i), x = std::to_string(SlotX(i));
      buckets += std::string(i ? "," : "") + R"({"name": "Bucket)" + n +
                 R"(", "components": [{"type": "Engine.Transform", "localPosition": [)" + x +
                 R"(, -3, 0]}, {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1.5, 1.5]},
                    {"type": "LineRenderer"}, {"type": "Bucket", "_aimObj": {"ref": "Stage/Spots/Spot)" + n + R"("}}],
                  "children": [{"name": "Number", "components": [{"type": "SpriteRenderer", "sharedMaterial": "Mat/Numbers.mat"}]}]})";
      spots += std::string(i ? "," : "") + R"({"name": "Spot)" + n +
               R"(", "components": [{"type": "Engine.Transform", "localPosition": [)" + x +
               R"(, 3, -1]}, {"type": "SpriteRenderer"}]})";
      covers += std::string(i ? "," : "") + R"({"name": "Cover)" + n + R"(", "components": [{"type": "SpriteRenderer"}]})";
      refs += std::string(i ? "," : "") + R"({"ref": "Stage/Buckets/Bucket)" + n + R"("})";
    }
    std::string options, coverRefs;
    for (int i = 0; i < kBuckets; ++i) {
      options += std::string(i ? "," : "") + R"({"ref": "Stage/Spots/Spot)" + std::to_string(i) + R"("})";
      coverRefs += std::string(i ? "," : "") + R"({"ref": "Stage/Covers/Cover)" + std::to_string(i) + R"("})";
    }
    // The shuffle draws from the seeded source right as the chapter starts.
    engine::Random::InitState(kSeed);
    StartAt(6, R"({"name": "Sand", "components": [{"type": "S3State", "_options": [)" + options +
                      R"(], "_buckets": [)" + refs + R"(], "_covers": [)" + coverRefs +
                      R"(], "_shiningMat": "Mat/Numbers.mat", "_stage": {"ref": "Stage"}}],
      "children": [{"name": "Stage", "children": [{"name": "Buckets", "children": [)" + buckets +
                      R"(]}, {"name": "Spots", "children": [)" + spots + R"(]}, {"name": "Covers", "children": [)" +
                      covers + "]}]}]}");
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S3State::Instance()) != nullptr; }, 1.0));
    started = engine::Time::timeAsDouble();
  }
  double Elapsed() const { return engine::Time::timeAsDouble() - started; }
  bool WaitReady(double seconds = 20) { return world.RunUntil([&] { return chapter->IsReady; }, seconds); }

  // The bucket the list holds at i, and the spot with number k.
  engine::SceneObject* ListBucket(int i) const { return chapter->_buckets[static_cast<size_t>(i)].get(); }
  engine::SceneObject* Named(const std::string& name) const { return &chapter->_stage->transform().Find(name)->object(); }
  engine::SceneObject* SpotOf(engine::SceneObject* bucket) const { return bucket->GetComponent<Bucket>()->_aimObj.get(); }

  // A press on the bucket, held over a few frames at the drop point, released there.
  void Drop(engine::SceneObject* bucket, engine::Vec2 at, int heldFrames = 3) {
    const engine::Vec2 from = Screen(bucket->transform().position()), to = Screen({at.x, at.y, 0});
    engine::InputInjector in;
    in.Press(from);
    for (int f = 1; f < 4; ++f) in.Move(from + (to - from) * (static_cast<float>(f) / 4));
    in.Move(to);
    in.Wait(heldFrames);
    in.Release(to);
    while (!in.Idle()) {
      world.Step();
      if (auto* line = bucket->GetComponent<engine::ui::LineRenderer>(); line && line->positionCount() == 2) drawn = line;
    }
  }
  // Without a camera the pointer's screen point is its world point.
  static engine::Vec2 Screen(engine::Vec3 world) {
    auto* camera = engine::Camera::main();
    if (camera == nullptr) return {world.x, world.y};
    const engine::Vec3 at = camera->WorldToScreenPoint(world);
    return {at.x, at.y};
  }
  void DropOn(engine::SceneObject* bucket, engine::SceneObject* spot) {
    const engine::Vec3 at = spot->transform().position();
    Drop(bucket, {at.x, at.y});
  }
  bool Judged(const std::string& what) {
    return world.RunUntil([&] { return world.log().Contains(what); }, 20);
  }

  S3State* chapter = nullptr;
  double started = 0;
  engine::ui::LineRenderer* drawn = nullptr;
};

TEST_F(SandTest, TheSeededShuffleSwapsPlacesHomesAndListEntriesAndTheOpeningGlowsFlashesAndCoversFirst) {
  // The same draws replayed on the list's indices give the order the chapter must end up with.
  engine::Random::InitState(kSeed);
  std::vector<int> order{0, 1, 2, 3, 4};
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kBuckets; ++i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(engine::Random::Range(i, kBuckets))]);
  }
  ASSERT_NE(order, (std::vector<int>{0, 1, 2, 3, 4}));
  Start();
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_09"), 1u);
  for (int i = 0; i < kBuckets; ++i) {
    SCOPED_TRACE("list entry " + std::to_string(i));
    auto* bucket = ListBucket(i);
    EXPECT_EQ(bucket->name(), "Bucket" + std::to_string(order[static_cast<size_t>(i)]));
    // Places were swapped with the entries: entry i stands in the i-th place, and that is its home.
    EXPECT_NEAR(bucket->transform().position().x, SlotX(i), 1e-5);
    EXPECT_NEAR(bucket->transform().position().y, kBucketY, 1e-5);
    EXPECT_NEAR(bucket->GetComponent<Bucket>()->OgPos.x, SlotX(i), 1e-5);
    EXPECT_FLOAT_EQ(chapter->_covers[static_cast<size_t>(i)]->GetComponent<engine::ui::SpriteRenderer>()->color.a, 0);
  }
  // The numbers glow three times, half a second on and half off.
  auto* glow = chapter->_shiningMat.get();
  ASSERT_NE(glow, nullptr);
  std::vector<bool> seen;
  for (int q = 0; q < 8; ++q) {
    world.RunFor(0.5);
    seen.push_back(glow->IsKeywordEnabled(S3State::kGlow));
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, false, false, false}));
  // A drag before the opening is over does nothing, and draws no line.
  drawn = nullptr;
  Drop(ListBucket(0), {SlotX(0), kSpotY});
  EXPECT_EQ(drawn, nullptr);
  EXPECT_FALSE(world.log().Contains("[excavator] site 3: Bucket"));
  EXPECT_FALSE(chapter->IsReady);
  // From 4 s the table's spots fade to 0.3 and back, three times.
  auto* spot = chapter->_options[0]->GetComponent<engine::ui::SpriteRenderer>();
  ASSERT_TRUE(world.RunUntil([&] { return spot->color.a < 0.31f; }, 5));
  EXPECT_NEAR(Elapsed(), 4.5, 0.1);
  // From 9 s the covers hide the numbers, and from 12 s a drag is taken.
  auto* cover = chapter->_covers[0]->GetComponent<engine::ui::SpriteRenderer>();
  ASSERT_TRUE(world.RunUntil([&] { return cover->color.a > 0.5f; }, 5));
  EXPECT_GT(Elapsed(), 8.9);
  ASSERT_TRUE(WaitReady());
  EXPECT_NEAR(Elapsed(), 12, 0.15);
}

// Drops measured from the last spot at x 0: the nearest spot counts up to 1.18 away, never beyond.
TEST_F(SandTest, ADropCountsUpToItsLimitFromASpotAndBeyondItOnlyClearsTheLine) {
  Start();
  ASSERT_TRUE(WaitReady());
  auto* spot = Named("Spots/Spot4");
  struct Case {
    float dx, dy;
    bool counts;
  };
  for (const Case& c : {Case{1.19f, 0, false}, Case{0, -1.19f, false}, Case{1.18f, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    auto* bucket = ListBucket(0);
    drawn = nullptr;
    Drop(bucket, {spot->transform().position().x + c.dx, kSpotY + c.dy});
    // While held, a line of width 0.1 runs from the bucket to the pointer; the drop clears it.
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->startWidth, 0.1f);
    EXPECT_EQ(drawn->positionCount(), 0);
    EXPECT_EQ(chapter->IsReady, !c.counts);
    EXPECT_EQ(world.log().Contains("[excavator] site 3: " + bucket->name() + " dropped on Spot4"), c.counts);
  }
  EXPECT_EQ(chapter->JudgeEndPos({-6 + 1.18f, kSpotY, -1}), Named("Spots/Spot2"));
  EXPECT_EQ(chapter->JudgeEndPos({-7.5f, 0, -1}), nullptr);
}

TEST_F(SandTest, ARightBucketStaysWithoutItsColliderAWrongOneGoesHomeAndInputWaitsForTheAnswer) {
  Start();
  ASSERT_TRUE(WaitReady());
  auto* wrong = ListBucket(0);
  auto* right = ListBucket(1);
  const engine::Vec3 home = wrong->transform().position();
  // Wrong: the rig carries it to another bucket's spot, and it is back home at once.
  DropOn(wrong, SpotOf(right));
  EXPECT_FALSE(chapter->IsReady);
  EXPECT_FALSE(chapter->IsShowRope());
  ASSERT_TRUE(world.RunUntil([&] { return chapter->IsShowRope(); }, 10));
  ASSERT_TRUE(Judged("[excavator] site 3: " + wrong->name() + " goes home"));
  EXPECT_TRUE(testing::Near(wrong->transform().position(), home));
  EXPECT_EQ(chapter->LastNums, 5);
  // No drag until the wrong answer's voice has played out.
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->IsReady; }, 10), kWrongVoice, 0.15);
  EXPECT_TRUE(world.log().Contains("当前剩余5"));
  ASSERT_TRUE(world.RunUntil([&] { return !chapter->IsShowRope(); }, 10));
  // Right: it stays on its spot behind the table, and can no longer be picked up.
  DropOn(right, SpotOf(right));
  ASSERT_TRUE(Judged("[excavator] site 3: " + right->name() + " is on its number"));
  EXPECT_EQ(chapter->LastNums, 4);
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->IsReady; }, 10), kRightVoice, 0.15);
  EXPECT_TRUE(world.log().Contains("当前剩余4"));
  EXPECT_TRUE(testing::Near(right->transform().position(), SpotOf(right)->transform().position()));
  EXPECT_FALSE(right->GetComponent<engine::physics::Collider2D>()->enabled());
  EXPECT_EQ(right->GetComponent<engine::ui::SpriteRenderer>()->sortingOrder, -2);
  EXPECT_EQ(right->GetChild(0)->GetComponent<engine::ui::SpriteRenderer>()->sortingOrder, -1);
  const size_t drops = world.log().Count("[excavator] site 3: " + right->name() + " dropped on");
  DropOn(right, SpotOf(ListBucket(2)));
  world.RunFor(1);
  EXPECT_EQ(world.log().Count("[excavator] site 3: " + right->name() + " dropped on"), drops);
  EXPECT_TRUE(chapter->IsReady);
}

TEST_F(SandTest, WithoutTheWrongAnswersVoiceTheNextDragIsTakenAtOnce) {
  Start(false);
  ASSERT_TRUE(WaitReady());
  DropOn(ListBucket(0), SpotOf(ListBucket(1)));
  ASSERT_TRUE(Judged("[excavator] site 3: " + ListBucket(0)->name() + " goes home"));
  EXPECT_LT(world.SecondsUntil([&] { return chapter->IsReady; }, 10), 0.2);
}

TEST_F(SandTest, TheFifthRightBucketEndsTheChapterOnceItsVoiceIsOver) {
  Start();
  ASSERT_TRUE(WaitReady());
  for (int i = 0; i < kBuckets; ++i) {
    SCOPED_TRACE("bucket " + std::to_string(i));
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(Current(), -1);
    DropOn(ListBucket(i), SpotOf(ListBucket(i)));
    ASSERT_TRUE(Judged("[excavator] site 3: " + ListBucket(i)->name() + " is on its number"));
  }
  EXPECT_EQ(chapter->LastNums, 0);
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 7; }, 10), kRightVoice, 0.2);
  EXPECT_TRUE(world.log().Contains("当前剩余0"));
}

TEST_F(SandTest, TheDevelopersKeyEndsTheChapter) {
  Start();
  engine::InputInjector in;
  in.KeyDown(S3State::kFinishKey);
  EXPECT_TRUE(world.RunUntil([&] { return Current() == 7; }, 2));
}

TEST_F(SandTest, LeftByTheFrontArrowDuringACarryTheSiteGoesWithItsRopeShownNoLonger) {
  Start();
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 5));
  engine::Ref<engine::SceneObject> stage = chapter->_stage;
  DropOn(ListBucket(0), SpotOf(ListBucket(0)));
  ASSERT_TRUE(world.RunUntil([&] { return chapter->IsShowRope(); }, 10));
  EXPECT_EQ(StepOn(), 7);
  EXPECT_FALSE(stage);
  EXPECT_FALSE(player->Rope->activeSelf());
  // The carry's own steps run out on the rig without the site.
  world.RunFor(5);
  EXPECT_FALSE(player->Rope->activeSelf());
  EXPECT_TRUE(testing::Near(rig->transform().position(), PlayerPos::OgPos));
}

}  // namespace
}  // namespace orvo::excavator
