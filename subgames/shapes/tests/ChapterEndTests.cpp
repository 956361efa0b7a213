// The end every chapter shares: the great sound with its reward, the closing narration, the pause and the
// completion event, timed on the manual clock.
#include <gtest/gtest.h>

#include "subgames/shapes/play/ChapterEnd.h"
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/tests/ChapterWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;

// An empty component that gives the coroutine an owner to run on.
class Host : public engine::Behaviour {};

class ChapterEndTest : public testing::ChapterWorld {
 protected:
  // Counts by the clip's name, "great" or "closing" here, not by its address.
  size_t Started(const std::string& name) { return world.log().Count("[sound] single " + name); }
};

TEST_F(ChapterEndTest, TheRewardShowsWithTheGreatSoundAndTheEventFollowsTheNarrationAndThePause) {
  struct Case {
    const char* what;
    double great, narration;  // clip lengths, 0 for a missing clip
    double narrationAt, completeAt;
  };
  // Each clip's load takes a few frames; a missing one a few more.
  const double slack = 4 * world.dt();
  // The pause is 3 s, and a missing clip adds no time: both clips complete at 1.5 + 2.5 + 3.0 =
  // 7.0 s, without narration at 4.5 s and without the great sound at 5.5 s.
  const Case cases[] = {
      {"both clips", 1.5, 2.5, 1.5, 1.5 + 2.5 + 3.0},
      {"no narration", 1.5, 0.0, 1.5, 1.5 + 3.0},
      {"no great sound", 0.0, 2.5, 0.0, 2.5 + 3.0},
  };
  // Registered once, outside the loop: a second listener would raise the same counter again for
  // each event. The count runs on across cases, so each compares with its own starting value.
  int* completions = CountCompletions<GChapter6CompleteEvent>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case reuses the same two addresses with other lengths or none, so clips kept from the
    // previous case must go first.
    OrvoFramework::GameUtility::ClearAudioClips();
    if (c.great > 0)
      Clip(C::GreatVoice, "great", c.great);
    else
      shell->assets[C::GreatVoice] = nullptr;
    if (c.narration > 0)
      Clip(C::GChapter3EndVoice, "closing", c.narration);
    else
      shell->assets[C::GChapter3EndVoice] = nullptr;
    auto* first = world.Create("SuccImg");
    auto* second = world.Create("YellowStar");
    auto* closing = world.Create("Stage2Img");
    for (auto* o : {first, second, closing}) o->SetActive(false);
    const size_t greats = Started("great");
    const size_t narrations = Started("closing");
    const int before = *completions;

    // The empty reference between the two rewards must be skipped without keeping the second from
    // showing.
    world.CreateWith<Host>("host")->StartRoutine(ChapterEnd::Play<GChapter6CompleteEvent>(
        ChapterEnd::Objects({first, engine::Ref<engine::SceneObject>(), second}), C::GChapter3EndVoice,
        ChapterEnd::Objects({closing})));
    const double reward = world.SecondsUntil([&] { return first->activeSelf(); });
    EXPECT_NEAR(reward, 0.0, slack);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(Started("great"), greats + (c.great > 0 ? 1 : 0));
    // This holds even without the great sound, where the narration is due at 0 s: the reward still
    // comes first.
    EXPECT_FALSE(closing->activeSelf()) << "the closing picture comes with the narration";

    const double narration = world.SecondsUntil([&] { return closing->activeSelf(); });
    // Each wait is measured from the end of the previous one, so the waits are added up to compare
    // with times counted from the start.
    EXPECT_NEAR(reward + narration, c.narrationAt, slack);
    EXPECT_EQ(Started("closing"), narrations + (c.narration > 0 ? 1 : 0));
    EXPECT_EQ(*completions, before);

    const double complete = world.SecondsUntil([&] { return *completions != before; });
    EXPECT_NEAR(reward + narration + complete, c.completeAt, slack);
    // Longer than the 3 s pause, so a repeated event would have time to arrive.
    world.RunFor(5.0);
    EXPECT_EQ(*completions, before + 1) << "published once";
  }
}

}  // namespace
}  // namespace orvo::shapes
