/*
 * Tests AnimationState and Skeleton on parsed data, without components or a world. The HeroState
 * fixture attaches handlers that write each callback to a log with the number of the current
 * update, so most tests set or queue animations, run some updates of 0.125 s and compare log
 * lines. Times therefore turn into update counts: 0.5 s is 4 updates. The last test, run with four
 * parameter sets, destroys the state from inside its own callbacks.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimAssetLoader.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/tests/Recording.h"
#include "engine/core/Log.h"

using namespace engine::anim;

namespace {

// Exact in binary, so switch points fall on whole updates.
constexpr float kStep = 0.125f;

class HeroState : public ::testing::Test {
 protected:
  // Handlers attached here come before those a test adds to the state, so a callback is logged
  // before a test's handler reacts to it. Calling SetUp again replaces the data and the state but
  // leaves log and update as they are.
  void SetUp() override {
    data = ParseSkeletonData(anim_test::ReadData("Hero.skeleton"), "Hero.skeleton");
    ASSERT_TRUE(data);
    state = std::make_unique<AnimationState>(data);
    state->Start += [this](TrackEntry& e) { log.push_back(Tag("start ", e)); };
    state->Complete += [this](TrackEntry& e) { log.push_back(Tag("complete ", e)); };
    state->End += [this](TrackEntry& e) { log.push_back(Tag("end ", e)); };
    state->Event +=
        [this](TrackEntry& e, const SkeletonEvent& ev) { log.push_back(Tag("event " + ev.name + " ", e)); };
  }
  std::string Tag(const std::string& what, const TrackEntry& e) const {
    return std::to_string(update) + ": " + what + e.animationName();
  }
  // The counter goes up before the update, so the first update logs as 1 and a callback raised by
  // a call made before any update logs as 0.
  void Run(int updates) {
    for (int i = 0; i < updates; ++i) {
      ++update;
      state->Update(kStep);
    }
  }

  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> log;
  int update = 0;
};

}  // namespace

TEST_F(HeroState, AddAnimationStartsWhenThePreviousEntryEnds) {
  struct Case {
    float mix, delay;
    int switchUpdate;  // jump lasts 0.5 s = 4 updates
  };
  // With a delay of 0 or less the switch is at jump's end, less the mix, plus the delay: 0.5 -
  // 0.25 = 0.25 s is update 2, and 0.5 - 0.125 = 0.375 s is update 3. A positive delay counts from
  // jump's start instead, so 0.75 s is update 6 and jump holds its end until then.
  const Case cases[] = {{0, 0, 4}, {0.25f, 0, 2}, {0, -0.125f, 3}, {0, 0.25f, 2}, {0, 0.75f, 6}};
  for (const Case& c : cases) {
    // Starts each case from newly parsed data, so the mix set in one case doesn't reach the next.
    SetUp();
    log.clear();
    update = 0;
    data->SetMix("jump", "idle", c.mix);
    state->SetAnimation(0, "jump", false);
    auto idle = state->AddAnimation(0, "idle", true, c.delay);
    ASSERT_TRUE(idle);
    // Stops one update early, so a switch that comes too soon is caught as well as one that comes
    // late.
    Run(c.switchUpdate - 1);
    EXPECT_EQ(state->GetCurrent(0)->animationName(), "jump") << "mix " << c.mix << " delay " << c.delay;
    Run(1);
    EXPECT_EQ(state->GetCurrent(0), idle) << "mix " << c.mix << " delay " << c.delay;
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.0f);
    const std::string at = std::to_string(c.switchUpdate) + ": ";
    EXPECT_NE(std::find(log.begin(), log.end(), at + "end jump"), log.end()) << testing::PrintToString(log);
    EXPECT_NE(std::find(log.begin(), log.end(), at + "start idle"), log.end()) << testing::PrintToString(log);
  }
}

TEST_F(HeroState, CompleteFiresOncePerLoopWithTheEntryName) {
  auto entry = state->SetAnimation(0, "walk", true);
  std::vector<int> entryCompletes;
  entry->Complete += [&](TrackEntry& e) {
    EXPECT_EQ(e.animationName(), "walk");
    entryCompletes.push_back(update);
  };
  Run(17);  // 0.5 s loop, 2.125 s
  std::vector<std::string> completes;
  for (const auto& line : log)
    if (line.find("complete") != std::string::npos) completes.push_back(line);
  EXPECT_EQ(completes, (std::vector<std::string>{"4: complete walk", "8: complete walk", "12: complete walk",
                                                 "16: complete walk"}));
  EXPECT_EQ(entryCompletes, (std::vector<int>{4, 8, 12, 16}));
  // 2.125 s is four loops of 0.5 s and 0.125 s over.
  EXPECT_NEAR(entry->animationTime(), 0.125f, 1e-6f);

  // One long frame over several loops still completes once per loop.
  log.clear();
  // Update is called directly, so the counter stays at 17. Track time goes from 2.125 to 3.125 s
  // and passes two loop ends, 2.5 and 3.0.
  state->Update(1.0f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "17: complete walk"), 2);

  // Non-looping: once, then it holds its end.
  log.clear();
  state->SetAnimation(0, "jump", false);
  Run(10);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](auto& l) { return l.find("complete jump") != std::string::npos; }),
            1);
  EXPECT_TRUE(state->GetCurrent(0)->isComplete());
  EXPECT_FLOAT_EQ(state->GetCurrent(0)->animationTime(), 0.5f);
}

TEST_F(HeroState, EventsFireAtTheirTimes) {
  auto entry = state->SetAnimation(0, "attack", true);
  std::vector<std::string> fromEntry;
  entry->Event +=
      [&](TrackEntry&, const SkeletonEvent& e) { fromEntry.push_back(e.name + ":" + e.stringValue); };
  // Time 1.0 is both the end of one loop and the start of the next, so update 8 raises complete
  // and then swing again. The ninth update shows that swing isn't raised twice; the next hit would
  // come in update 10.
  Run(9);  // 1 s loop: swing 0 s, hit 0.25 s, land 0.75 s
  std::vector<std::string> events;
  for (const auto& line : log)
    if (line.find("event") != std::string::npos || line.find("complete") != std::string::npos)
      events.push_back(line);
  EXPECT_EQ(events,
            (std::vector<std::string>{"1: event swing attack", "2: event hit attack", "6: event land attack",
                                      "8: complete attack", "8: event swing attack"}));
  EXPECT_EQ(fromEntry, (std::vector<std::string>{"swing:", "hit:sword", "land:", "swing:"}));
}

TEST_F(HeroState, MixSetOnTheDataIsSeenByEveryStateOfThatData) {
  AnimationState second(data);
  data->SetMix("walk", "jump", 0.375f);  // after both states exist
  second.SetAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(second.SetAnimation(0, "jump", false)->mixDuration, 0.375f);
  EXPECT_FLOAT_EQ(second.SetAnimation(0, "idle", false)->mixDuration, 0.0f);  // default mix
  EXPECT_FLOAT_EQ(second.SetAnimation(0, "walk", false)->mixDuration, 0.2f);  // from the file's table

  state->SetAnimation(0, "walk", false);
  auto jump = state->AddAnimation(0, "jump", false, 0);
  EXPECT_FLOAT_EQ(jump->mixDuration, 0.375f);
  // The delay of 0 is resolved when the entry is queued: walk's 0.5 s less the mix, leaving 0.125
  // s.
  EXPECT_FLOAT_EQ(jump->delay(), 0.5f - 0.375f);
  Skeleton a(data), b(data);
  EXPECT_EQ(&a.data(), &b.data());
}

TEST_F(HeroState, EmptyClearAndTimeScale) {
  state->SetAnimation(1, "idle", true);
  state->SetEmptyAnimation(1, 0.25f);
  // idle is replaced before any update, so it gets an End without ever having had a Start.
  EXPECT_EQ(log, (std::vector<std::string>{"0: end idle"}));
  // The mix of 0.25 s takes two updates: the empty entry is current after the first, and the
  // second ends it and leaves the track with no entry.
  Run(1);
  EXPECT_TRUE(state->GetCurrent(1)->isEmpty());
  Run(1);
  EXPECT_EQ(state->GetCurrent(1), nullptr);
  EXPECT_EQ(log.back(), "2: end <empty>");

  log.clear();
  state->timeScale = 2;
  auto walk = state->SetAnimation(0, "walk", true);
  walk->timeScale = 0.5f;
  Run(4);  // effective 1x: 0.5 s
  EXPECT_FLOAT_EQ(walk->trackTime(), 0.5f);
  state->AddEmptyAnimation(0, 0.125f, 0);
  // Ends the current entry and drops the queued empty one, which leaves no line in the log. The
  // number is 6 because 2 + 4 updates have run.
  state->ClearTracks();
  EXPECT_EQ(log.back(), "6: end walk");
  EXPECT_EQ(state->GetCurrent(0), nullptr);

  // A first entry on an empty track waits out its delay.
  log.clear();
  state->timeScale = 1;
  // 0.25 s is two updates: nothing is raised in update 7, and idle starts at time 0 in update 8.
  state->AddAnimation(0, "idle", false, 0.25f);
  Run(1);
  EXPECT_TRUE(log.empty());
  Run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"8: start idle"}));
  EXPECT_FLOAT_EQ(state->GetCurrent(0)->trackTime(), 0.0f);
  Run(1);
  EXPECT_FLOAT_EQ(state->GetCurrent(0)->trackTime(), 0.125f);
}

TEST_F(HeroState, HandlersMaySetAnimations) {
  state->Complete += [this](TrackEntry& e) {
    if (e.animationName() == "jump") state->SetAnimation(0, "idle", true);
  };
  // The End of jump is raised inside the handler's SetAnimation call, so it falls in update 4 with
  // the complete. The Start of idle waits for the next update.
  state->SetAnimation(0, "jump", false);
  Run(5);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "idle");
  EXPECT_EQ(log,
            (std::vector<std::string>{"1: start jump", "4: complete jump", "4: end jump", "5: start idle"}));

  engine::LogCapture capture;
  // An unknown name gives null and a warning, and leaves the current entry playing.
  EXPECT_EQ(state->SetAnimation(0, "fly", true), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "fly"));
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "idle");
}

TEST(Skeleton, SkinByNameAndFlip) {
  auto data = ParseSkeletonData(anim_test::ReadData("Hero.skeleton"), "Hero.skeleton");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  EXPECT_EQ(skeleton.skin(), "default");
  EXPECT_TRUE(skeleton.SetSkin("red"));
  engine::LogCapture log;
  EXPECT_FALSE(skeleton.SetSkin("blue"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "blue"));
  EXPECT_EQ(skeleton.skin(), "red");

  skeleton.scaleX = 2;
  // Flipping changes only the sign of the scale, so 2 becomes -2, and setting the same flip again
  // must not turn it back.
  skeleton.SetFlipX(true);
  EXPECT_TRUE(skeleton.flipX());
  EXPECT_FLOAT_EQ(skeleton.scaleX, -2);
  skeleton.SetFlipX(true);
  EXPECT_FLOAT_EQ(skeleton.scaleX, -2);
  skeleton.SetFlipY(true);
  skeleton.SetFlipY(false);
  EXPECT_FALSE(skeleton.flipY());
  EXPECT_FLOAT_EQ(skeleton.scaleY, 1);
}

// A handler may destroy the state that raises it (its owner rebuilt or gone); the state then stops
// raising and touches nothing of itself, and entries held by callers stay readable.
struct DestroyCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool fromEntry;     // the destroying handler is on the entry, else on the state
  bool bySetAnimation;  // raised by SetAnimation ending the held entry, else by Update completing it
};

class StateDestroyedByHandler : public HeroState, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(StateDestroyedByHandler, StopsRaisingAndHeldEntriesStaySafe) {
  const DestroyCase c = GetParam();
  // The shared pointer keeps the entry alive once the state is gone, and the weak one lets the end
  // of the test see when it is freed.
  auto held = state->SetAnimation(0, "jump", false);
  Run(1);
  std::weak_ptr<TrackEntry> weak = held;
  // Picks one of four callback lists. The counters below are added to the state after the
  // destroying handler, so one of them running means the state went on raising after its end.
  TrackEntryCallback& raised = c.bySetAnimation ? (c.fromEntry ? held->End : state->End)
                                                : (c.fromEntry ? held->Complete : state->Complete);
  raised += [this](TrackEntry&) { state.reset(); };
  int after = 0;
  // Handlers that would run after the destroying one, on the destroyed state.
  state->End += [&](TrackEntry&) { ++after; };
  state->Complete += [&](TrackEntry&) { ++after; };
  state->Start += [&](TrackEntry&) { ++after; };
  if (c.bySetAnimation) {
    state->SetAnimation(0, "walk", true);
  } else {
    // The handler resets state during an update, so it is tested before each call. jump completes
    // on the fourth update, three after the one already run; the limit of 8 ends the loop if it
    // never does.
    for (int i = 0; i < 8 && state; ++i) state->Update(kStep);
  }
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(after, 0);
  ASSERT_NE(weak.lock(), nullptr);
  EXPECT_EQ(weak.lock()->animationName(), "jump");
  held->End += [](TrackEntry&) {};  // adding to an orphaned entry is harmless
  // This is the last owner, so the weak pointer must now be empty; a reference left behind by the
  // interrupted call would show here.
  held.reset();
  EXPECT_EQ(weak.lock(), nullptr);
}

// The four sets cover each pairing of handler place and raising call.
INSTANTIATE_TEST_SUITE_P(
    Handlers, StateDestroyedByHandler,
    ::testing::Values(DestroyCase{"EntryEndOnSet", true, true}, DestroyCase{"StateEndOnSet", false, true},
                      DestroyCase{"EntryCompleteOnUpdate", true, false},
                      DestroyCase{"StateCompleteOnUpdate", false, false}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });
