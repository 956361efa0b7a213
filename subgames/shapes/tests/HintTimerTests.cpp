// The idle hint's timer of chapters 1 to 3: one pending hint at a time, counted from the last re-arm, and
// none once its play or its host is gone.
#include <gtest/gtest.h>

#include "subgames/shapes/play/HintTimer.h"
#include "subgames/shapes/tests/ChapterWorld.h"

namespace orvo::shapes {
namespace {

class HintHost : public engine::Behaviour {
 public:
  int hints = 0;
  int* seen = nullptr;  // counted outside the host too, so a hint reaching a host that is gone shows
  engine::Routine Hint() {
    ++hints;
    if (seen != nullptr) ++*seen;
    co_return;
  }
};

class HintTimerTest : public testing::ChapterWorld {};

TEST_F(HintTimerTest, TheHintComesOnceFiveSecondsAfterTheLastRearm) {
  auto* host = world.CreateWith<HintHost>("Page");
  auto* owner = world.Create("Play");
  HintTimer::Restart(5.0f, host, &HintHost::Hint, owner);
  world.RunFor(2.0);
  HintTimer::Restart(5.0f, host, &HintHost::Hint, owner);
  world.RunFor(4.8);
  EXPECT_EQ(host->hints, 0) << "the first timer was cancelled";
  world.RunFor(0.4);
  EXPECT_EQ(host->hints, 1);
  world.RunFor(10.0);
  EXPECT_EQ(host->hints, 1) << "it does not arm itself again";
}

TEST_F(HintTimerTest, NoHintOnceThePlayOrItsHostIsGone) {
  struct Case {
    const char* what;
    bool destroyOwner;  // otherwise the host
  };
  const Case cases[] = {{"the play that set it is gone", true}, {"the page it starts on is gone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* host = world.CreateWith<HintHost>("Page");
    auto* owner = world.Create("Play");
    int hints = 0;
    host->seen = &hints;
    HintTimer::Restart(5.0f, host, &HintHost::Hint, owner);
    engine::Object::Destroy(c.destroyOwner ? static_cast<engine::Object*>(owner) : host->sceneObject());
    world.RunFor(6.0);
    // A host that is gone must not be reached at all (the run would touch a dead object).
    EXPECT_EQ(hints, 0);
  }
}

}  // namespace
}  // namespace orvo::shapes
