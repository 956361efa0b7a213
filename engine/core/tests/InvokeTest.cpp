/*
 * Checks delayed calls of a method by its name. Bell binds "Ring" in its type registration, and
 * each ring stores the current frame number, so the test can check when a call ran as well as how
 * often.
 */
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace invoke_test {
class Bell : public Behaviour {
 public:
  std::vector<int64_t> rings;
  void Ring() { rings.push_back(Time::frameCount()); }
};
ENGINE_REGISTER_TYPE(Bell, "Tests.Bell") {
  t.Base<Behaviour>();
  t.Method("Ring", &Bell::Ring);
}
}  // namespace invoke_test

using invoke_test::Bell;

TEST(Invoke, CallsTheBoundMethodAfterScaledSecondsAndCancels) {
  engine::testing::TestWorld world;
  auto* bell = world.CreateWith<Bell>("bell");
  bell->Invoke("Ring", 0.5f);  // 0.5 s of 1/30 s frames: frame 15
  EXPECT_TRUE(bell->IsInvoking("Ring"));
  world.Step(20);
  EXPECT_EQ(bell->rings, (std::vector<int64_t>{15}));

  bell->rings.clear();
  bell->InvokeRepeating("Ring", 0.1f, 0.1f);
  world.Step(7);
  // Seven frames of 1/30 s make about 0.233 s, enough for the calls due at 0.1 s and 0.2 s. The
  // one due at 0.3 s is cancelled, so ten more frames add nothing.
  bell->CancelInvoke("Ring");
  world.Step(10);
  EXPECT_EQ(bell->rings.size(), 2u);

  bell->Invoke("NoSuchMethod", 0);
  world.Step();
  EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "NoSuchMethod"));

  bell->Invoke("Ring", 0.2f);
  Object::Destroy(bell);
  world.Step(10);  // the call went with its component: nothing runs, nothing crashes
}
