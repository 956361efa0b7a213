#include "engine/input/ScriptRunner.h"

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using engine::Input;
using engine::InputInjector;
using engine::ScriptRunner;

TEST(ScriptRunner, RefusesBadArgumentsNamingTheLine) {
  struct Case {
    const char* line;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"tap @", "needs a node name"},
      {"tap @   ", "needs a node name"},
      {"press @", "needs a node name"},
      {"frames 2147483648", "frames takes a whole number"},
      {"frames 99999999999999999999", "frames takes a whole number"},
      {"frames -1", "frames takes a whole number"},
      {"frames 1.5", "frames takes a whole number"},
      {"frames nan", "is not a number"},
      {"wait -1", "wait takes seconds"},
      {"wait 1e300", "wait takes seconds"},
      {"wait inf", "is not a number"},
      {"drag 0 0 10 10 0", "drag takes a whole number of frames"},
      {"drag 0 0 10 10 2147483648", "drag takes a whole number of frames"},
      {"drag 0 0 10 10 200000000", "drag takes a whole number of frames"},
      {"drag 0 0 10 10 2.5", "drag takes a whole number of frames"},
      {"drag 0 0 10", "wrong number of values"},
      {"tap 1e40 5", "coordinate out of range"},
      {"tap 12abc 5", "'12abc' is not a number"},
      {"move 1", "wrong number of values"},
      {"release 1 2 3", "wrong number of values"},
      {"jump 1", "unknown command"},
      {"key", "key needs a name"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptRunner script;
    std::string error;
    EXPECT_FALSE(script.Load(std::string("log first\n# note\n\n") + c.line + "\nlog after\n", &error));
    EXPECT_EQ(error.rfind("script line 4: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_TRUE(script.commands().empty());
  }
}

TEST(ScriptRunner, AcceptsTheBoundsThemselves) {
  ScriptRunner script;
  std::string error;
  EXPECT_TRUE(script.Load("frames 0\nframes 10000000\nwait 0\nwait 1000000\ndrag 0 0 1 1 10000000\ntap @A B\n", &error))
      << error;
  ASSERT_EQ(script.commands().size(), 6u);
  EXPECT_EQ(script.commands()[1].count, 10000000);
  EXPECT_EQ(script.commands()[4].count, 10000000);
  EXPECT_EQ(script.commands()[5].text, "A B");
}

TEST(ScriptRunner, DragsMoveOneFrameAtATimeWithoutSchedulingAhead) {
  engine::testing::TestWorld world;
  ScriptRunner script;
  std::string error;
  ASSERT_TRUE(script.Load("drag 0 0 100 0 4\nframes 1\ndrag 0 0 100 0 10000000\n", &error)) << error;
  InputInjector in;
  auto frame = [&] {
    script.Tick(in, world.dt());
    EXPECT_LE(in.PendingFrames(), 1u);
    world.Step();
  };
  frame();  // press
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    frame();
    xs.push_back(Input::mousePosition().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100}));
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The long drag: a few frames in, it has pressed and moved a hair, and nothing is queued ahead.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_GT(Input::mousePosition().x, 0.0f);
  EXPECT_LT(Input::mousePosition().x, 0.01f);
  EXPECT_FALSE(script.Finished());
}
