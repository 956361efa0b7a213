// The clip cache and its play routines over a fake asset helper, random picks and shuffles, and the
// page-parenting helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/BaseComponent.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameMain.h"
#include "framework/tests/FakeAssetHelper.h"
#include "framework/tests/FrameworkFixture.h"

namespace OrvoFramework::Tests {
namespace {

using engine::audio::AudioClip;

// Hosts one routine and notes when it has ended.
class Host : public engine::Behaviour {
 public:
  bool done = false;
  // Kept so that a test can stop the wrapping routine from outside while the wrapped one is still
  // waiting.
  engine::RoutineHandle handle;
  // Starts a small wrapper coroutine that awaits the given routine and then sets `done`. A caller
  // that runs a second routine on the same host must reset `done` first, since it stays true after
  // the first one ends. Stopping `handle` stops the wrapper, so `done` then stays false.
  void Run(engine::Routine routine) {
    // The host and the routine go in as parameters, not captures: parameters are moved into the
    // coroutine frame, while captures would live in the temporary lambda, which is gone after this
    // statement.
    handle = StartRoutine([](Host* self, engine::Routine r) -> engine::Routine {
      co_await std::move(r);
      self->done = true;
    }(this, std::move(routine)));
  }
};

// The clip cache is static and outlives a test, so it is emptied on both sides. Load counts and
// cache sizes therefore start from zero in each test.
class ClipCacheTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    GameUtility::ClearAudioClips();
    world.FromJson(FrameworkRootJson(""));
    assets = std::make_shared<FakeAssetHelper>();
    GameFrameworkAsset::SetAssetHelper(assets);
    host = world.CreateWith<Host>("Host");
  }
  void TearDown() override { GameUtility::ClearAudioClips(); }

  void AddClip(const std::string& address, double length) {
    assets->assets[address] = AudioClip::Placeholder(AudioClip::NameFromAddress(address), length);
  }
  // Seconds of frame time until the host's routine ends (or -1 after `limit` seconds).
  double RunUntilDone(double limit) {
    // `done` is tested before the first step, so a routine that ended inside Run gives 0. The sum
    // uses the frame time before game speed is applied: a 3.2 s clip at half speed therefore
    // measures 6.4.
    double elapsed = 0;
    while (!host->done && elapsed < limit) {
      world.Step();
      elapsed += world.dt();
    }
    return host->done ? elapsed : -1;
  }

  std::shared_ptr<FakeAssetHelper> assets;
  Host* host = nullptr;
};

constexpr const char* kNarration = "Assets/ProjectSpace/Bus/BundlePacks/Audio/narration.mp3";

TEST_F(ClipCacheTest, PlayAndWaitWaitsTheClipLengthInScaledGameTime) {
  AddClip(kNarration, 3.2);
  auto* root = GameComponentEntry::GetComponent<BaseComponent>();
  // The wait is clip length divided by game speed: 3.2 / 1.0 = 3.2 and 3.2 / 0.5 = 6.4. Speed 1
  // has to come first, because the load allowance below is tied to it.
  const struct {
    float speed;
    double expected;
  } cases[] = {{1.0f, 3.2}, {0.5f, 6.4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    root->SetGameSpeed(c.speed);
    // Without this reset the second case would see the first case's flag and measure 0.
    host->done = false;
    host->Run(GameUtility::PlayAndWaitAudioClip(kNarration));
    const double elapsed = RunUntilDone(20.0);
    // The first play loads the clip first (two frames); later plays start at once.
    const double load = assets->loads[kNarration] == 1 && c.speed == 1.0f ? 2 * world.dt() : 0.0;
    EXPECT_NEAR(elapsed, c.expected + load, 2 * world.dt());
    EXPECT_TRUE(GameMain::Audio()->Manager()->SingleSource()->clip() != nullptr);
  }
  EXPECT_EQ(assets->loads[kNarration], 1);  // loaded once, then from the cache

  // Held while the game speed is 0, and going on once it rises.
  root->SetGameSpeed(0.0f);
  host->done = false;
  host->Run(GameUtility::PlayAndWaitAudioClip(kNarration));
  // -1 means ten seconds of frames went by and the routine was still waiting.
  EXPECT_EQ(RunUntilDone(10.0), -1);
  root->SetGameSpeed(1.0f);
  // The full 3.2 seconds are still due, as no game time passed while the speed was 0.
  EXPECT_NEAR(RunUntilDone(10.0), 3.2, 2 * world.dt());
}

TEST_F(ClipCacheTest, MissingClipLogsOnceAndEndsWithoutSoundOrWait) {
  host->Run(GameUtility::PlayAndWaitAudioClip("Assets/ProjectSpace/Bus/missing.mp3"));
  world.Step(3);
  EXPECT_TRUE(host->done);
  EXPECT_EQ(world.log().Count("未找到音频 Assets/ProjectSpace/Bus/missing.mp3"), 1u);
  EXPECT_FALSE(GameMain::Audio()->IsSinglePlaying());
  EXPECT_TRUE(GameUtility::AudioClips().empty());

  // The cache calls back with no clip, and a later request tries again.
  bool called = false;
  // Starts out non-null, so the null check below can only pass if the callback really wrote to it.
  GameUtility::AudioClipPtr delivered = AudioClip::Placeholder("x", 1);
  host->Run(GameUtility::GetAudioClipByResources("Assets/ProjectSpace/Bus/missing.mp3",
                                                 [&](GameUtility::AudioClipPtr clip) {
                                                   called = true;
                                                   delivered = clip;
                                                 }));
  world.Step(3);
  EXPECT_TRUE(called);
  EXPECT_EQ(delivered, nullptr);
  // One load from the play above and one from this request: a failed load is not remembered, so an
  // asset that turns up later can still be found.
  EXPECT_EQ(assets->loads["Assets/ProjectSpace/Bus/missing.mp3"], 2);
}

TEST_F(ClipCacheTest, CachedClipIsDeliveredInTheSameFrame) {
  AddClip(kNarration, 1.0);
  // A null callback is accepted; the request then serves only to fill the cache.
  host->Run(GameUtility::GetAudioClipByResources(kNarration, nullptr));
  world.Step(3);
  ASSERT_EQ(GameUtility::AudioClips().count(kNarration), 1u);

  GameUtility::AudioClipPtr delivered;
  auto* other = world.CreateWith<Host>("Other");
  other->Run(GameUtility::GetAudioClipByResources(kNarration, [&](GameUtility::AudioClipPtr clip) { delivered = clip; }));
  // There is no world step between Run and this check, so the callback must have run inside the
  // call itself.
  EXPECT_EQ(delivered, GameUtility::AudioClips()[kNarration]);
  EXPECT_TRUE(other->done);
  // The non-waiting play starts the clip inside the call too.
  other->done = false;
  other->Run(GameUtility::PlayMultipleSoundAudioClip(kNarration));
  EXPECT_TRUE(other->done);
  EXPECT_EQ(GameMain::Audio()->Manager()->MultipleSources().size(), 1u);
}

// The second request comes one frame after the first, while that load is still under way. It does
// not join the running load but starts its own, hence two loads, yet both end up under the same
// address as a single cache entry.
TEST_F(ClipCacheTest, OverlappingFirstLoadsBothDeliverAClip) {
  AddClip(kNarration, 1.0);
  GameUtility::AudioClipPtr first, second;
  host->Run(GameUtility::GetAudioClipByResources(kNarration, [&](GameUtility::AudioClipPtr c) { first = c; }));
  world.Step(1);
  auto* other = world.CreateWith<Host>("Other");
  other->Run(GameUtility::GetAudioClipByResources(kNarration, [&](GameUtility::AudioClipPtr c) { second = c; }));
  world.Step(5);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(assets->loads[kNarration], 2);
  EXPECT_EQ(GameUtility::AudioClips().size(), 1u);
}

TEST_F(ClipCacheTest, LoadCompletesSafelyAfterTheWaitingRoutineWasStopped) {
  AddClip(kNarration, 1.0);
  host->Run(GameUtility::PlayAndWaitAudioClip(kNarration));
  // Stopped before any frame has passed, so the load is still open when its waiting caller goes
  // away.
  host->StopRoutine(host->handle);
  world.Step(4);  // the load, two levels below on the routine runner, completes into freed frames without care
  // The wrapper was stopped at its co_await, so the line that sets the flag is not reached, and no
  // sound starts either.
  EXPECT_FALSE(host->done);
  EXPECT_FALSE(GameMain::Audio()->IsSinglePlaying());
}

// The framework root installs the log helper that the error lines go through.
class RandomPickTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override { world.FromJson(FrameworkRootJson("")); }
};

// The draw returns an optional: a value holding `count` different elements, or nothing plus an
// error line when the list cannot supply that many. Asking for 0 is valid and gives an empty
// result.
TEST_F(RandomPickTest, GetRandomElementDrawsDistinctElementsAndAlwaysEnds) {
  std::vector<int> twelve(12);
  for (int i = 0; i < 12; ++i) twelve[i] = i + 1;
  const struct {
    std::vector<int> list;
    int count;
    bool ok;
  } cases[] = {
      {twelve, 5, true}, {twelve, 12, true}, {twelve, 0, true}, {{1, 2}, 3, false},
      // Enough elements but too few distinct values: the same error result, and the draw ends.
      {{1, 1, 2}, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Both failing cases expect the same text, so a line left from the first would let the second
    // pass unnoticed.
    world.log().Clear();
    auto result = GameUtility::GetRandomElement(c.list, c.count);
    ASSERT_EQ(result.has_value(), c.ok);
    if (!c.ok) {
      // The 3 in the text is the requested count, which is the same in both failing cases.
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "List中至少需要有3个元素"));
      continue;
    }
    EXPECT_EQ(static_cast<int>(result->size()), c.count);
    // A set drops duplicates, so equal sizes mean that no value was drawn twice.
    EXPECT_EQ(std::set<int>(result->begin(), result->end()).size(), result->size());
    for (int v : *result) EXPECT_NE(std::find(c.list.begin(), c.list.end(), v), c.list.end());
  }
}

// A shuffle may by chance return the original order, so only the elements are compared, after
// sorting, and not that the order changed.
TEST_F(RandomPickTest, DisruptKeepsTheElementsAndLeavesShortListsAlone) {
  std::vector<int> empty, one{7};
  GameUtility::Disrupt(empty);
  GameUtility::Disrupt(one);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<int>{7});
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  GameUtility::Disrupt(list);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  int array[4] = {1, 2, 3, 4};
  // Goes through the form for plain arrays, which shuffles in place as the vector form does.
  GameUtility::Disrupt(array);
  std::sort(array, array + 4);
  EXPECT_EQ(array[3], 4);
}

TEST_F(RandomPickTest, SetUIParentCoversTheParentExactly) {
  auto* parentObject = world.Create("Layer");
  auto* parent = parentObject->AddComponent<engine::ui::RectTransform>();
  parent->SetSizeDelta({800, 600});
  auto* pageObject = world.Create("Page");
  auto* page = pageObject->AddComponent<engine::ui::RectTransform>();
  // Anchors, size, offset and scale are each set away from the expected result, so a value that
  // SetUIParent leaves as it was shows up in the checks below.
  page->SetAnchors({0.2f, 0.3f}, {0.4f, 0.5f});
  page->SetSizeDelta({10, 20});
  page->SetAnchoredPosition({33, 44});
  page->SetLocalScale({2, 3, 1});
  GameUtility::SetUIParent(page, parentObject);
  EXPECT_EQ(pageObject->parent(), parentObject);
  EXPECT_EQ(page->rect().size(), parent->rect().size());
  EXPECT_EQ(page->anchoredPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(page->localScale(), engine::Vec3(1, 1, 1));
}

}  // namespace
}  // namespace OrvoFramework::Tests
