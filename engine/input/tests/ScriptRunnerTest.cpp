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
  std::vector<Case> cases = {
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
      {"drag 0 0 10 10 20 20 0", "drag takes a whole number of frames"},
      {"drag 0 0 10 10 20 2e7 3", "coordinate out of range"},
      {"tap 1e40 5", "coordinate out of range"},
      {"tap 12abc 5", "'12abc' is not a number"},
      {"move 1", "wrong number of values"},
      {"release 1 2 3", "wrong number of values"},
      {"jump 1", "unknown command"},
      {"key", "key needs a name"},
      {"drag @A", "takes two nodes"},
      {"drag @A B", "needs two node names"},
      {"drag @A @B 0", "drag takes a whole number of frames"},
      {"drag @A @B 3x", "drag takes a whole number of frames"},
      {"drag @A @B 3 4", "takes two nodes"},
      {"hold @A", "takes a node and seconds"},
      {"hold @ 2", "needs a node name"},
      {"hold @A -1", "hold takes seconds"},
      {"hold @A soon", "hold takes seconds"},
      {"hold 5 5 2", "unknown command"},
      {"until @A", "takes a node and seconds"},
      {"until @ 2", "needs a node name"},
      {"until @A -1", "until takes seconds"},
      {"until 5", "unknown command"},
  };
  std::string tooLong = "drag";
  for (size_t i = 0; i <= ScriptRunner::kMaxDragPoints; ++i) tooLong += " 1 2";
  cases.push_back({tooLong.c_str(), "wrong number of values"});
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

namespace {
// A script played on a test world (1/30 s frames), one frame per call of `frame`.
struct ScriptedWorld {
  engine::testing::TestWorld world;
  ScriptRunner script;
  InputInjector in;
  bool Load(const std::string& text) {
    std::string error;
    const bool loaded = script.Load(text, &error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }
  void frame() {
    script.Tick(in, world.dt());
    world.Step();
  }
};
}  // namespace

TEST(ScriptRunner, DragsAlongAPathAtAnEvenPaceTurningOnItsCorners) {
  ScriptedWorld run;
  ScriptRunner& script = run.script;
  // Right 100, then up 100: four moves land on the corner at the second and the end at the fourth.
  std::string path = "drag";
  for (size_t i = 0; i < ScriptRunner::kMaxDragPoints; ++i) path += " 0 0";
  ASSERT_TRUE(run.Load("drag 0 0 100 0 100 100 4\ndrag 5 5 5 5 2\n" + path + "\n"));
  auto frame = [&] { run.frame(); };
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(0, 0));
  std::vector<engine::Vec2> moves;
  for (int i = 0; i < 4; ++i) {
    frame();
    moves.push_back(Input::mousePosition());
  }
  EXPECT_EQ(moves, (std::vector<engine::Vec2>{{50, 0}, {100, 0}, {100, 50}, {100, 100}}));
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(100, 100));
  // A path of one place stays there, and the longest path is played through.
  for (int i = 0; i < 4; ++i) {
    frame();
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(5, 5));
  }
  for (int i = 0; i < 12 && !script.Finished(); ++i) frame();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(0, 0));
}

namespace {
// Named nodes at fixed screen points for the duration of a test.
class FixedNodes {
 public:
  FixedNodes() {
    InputInjector::SetNodeLocator([](const std::string& path) -> std::optional<engine::Vec2> {
      if (path == "Board/From") return engine::Vec2(100, 200);
      if (path == "Board/To") return engine::Vec2(300, 600);
      return std::nullopt;
    });
  }
  ~FixedNodes() { InputInjector::SetNodeLocator(nullptr); }
};
}  // namespace

TEST(ScriptRunner, DragsBetweenNodeCentresAndHoldsANodeForFrameTime) {
  FixedNodes nodes;
  ScriptedWorld run;
  ScriptRunner& script = run.script;
  ASSERT_TRUE(run.Load("drag @Board/From @Board/To 2\nhold @Board/To 2\ndrag @Board/Gone @Board/To\nlog end\n"));
  auto frame = [&] { run.frame(); };
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(100, 200));
  frame();
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(200, 400));
  frame();
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(300, 600));
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The hold: pressed for 60 frames (2 s, the frame of the press included), released in the next.
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  int held = 1;
  while (!Input::GetMouseButtonUp(0) && held < 100) {
    frame();
    if (Input::GetMouseButton(0)) ++held;
  }
  EXPECT_EQ(held, 60);
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(300, 600));
  // A drag from a node that is not there is skipped with a warning naming the line.
  for (int i = 0; i < 3 && !script.Finished(); ++i) frame();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(run.world.log().Contains("line 3: no node 'Board/Gone' to drag from"));
  EXPECT_TRUE(run.world.log().Contains("[script] end"));
}

// A hold lasts its seconds of frame time whatever the frame length, counting the frame of the press,
// though the frame times summed in doubles fall a hair short of whole seconds.
TEST(ScriptRunner, HoldLastsItsSecondsAtAnyFrameLength) {
  FixedNodes nodes;
  struct Case {
    double dt;
    int frames;
  };
  for (const Case& c : {Case{1.0 / 30, 60}, Case{1.0 / 60, 120}, Case{1.0 / 3, 6}}) {
    SCOPED_TRACE(c.dt);
    engine::testing::TestWorld::Options options;
    options.dt = c.dt;
    engine::testing::TestWorld world(options);
    ScriptRunner script;
    std::string error;
    ASSERT_TRUE(script.Load("hold @Board/From 2\n", &error)) << error;
    InputInjector in;
    int held = 0;
    for (int i = 0; i < 400 && !script.Finished(); ++i) {
      script.Tick(in, world.dt());
      world.Step();
      if (Input::GetMouseButton(0)) ++held;
    }
    EXPECT_EQ(held, c.frames);
  }
}

// Until waits for a node to become active, however many frames that takes, up to its seconds of frame
// time; then the script goes on either way.
TEST(ScriptRunner, UntilWaitsForANodeUpToItsSeconds) {
  engine::testing::TestWorld world;
  ScriptRunner script;
  std::string error;
  ASSERT_TRUE(script.Load("until @Late 5\nlog late\nuntil @Never 1\nlog after\n", &error)) << error;
  InputInjector in;
  int frames = 0;
  auto frame = [&] {
    script.Tick(in, world.dt());
    world.Step();
    ++frames;
  };
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FALSE(world.log().Contains("[script] late"));
  engine::SceneObject* late = world.Create("Late");
  late->SetActive(false);
  frame();
  EXPECT_FALSE(world.log().Contains("[script] late")) << "an inactive node is not there yet";
  late->SetActive(true);
  frame();
  frame();
  EXPECT_TRUE(world.log().Contains("[script] found Late"));
  EXPECT_TRUE(world.log().Contains("[script] late"));
  const int before = frames;
  while (!script.Finished() && frames < 200) frame();
  EXPECT_NEAR(frames - before, 30, 1) << "one second of frames";
  EXPECT_TRUE(world.log().Contains("line 3: no node 'Never' within 1 s"));
  EXPECT_TRUE(world.log().Contains("[script] after"));
}
