// Effect players: ready poses and end poses, completion order, replay on enable, endless loops, and the
// sequence that plays them one after another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/effects/EffectPlayers.h"
#include "services/effects/EffectSequence.h"

namespace orvo::services {
namespace {

using engine::Vec2;
using engine::Vec3;

// Plays the effect players on simulated time and compares poses, callbacks and the playing flag at
// chosen moments. A player is created on an inactive object, configured, then enabled, and it
// starts either through PlayAnim or by itself when EnablePlay is set. PlayAnim puts the target in
// its ready pose before returning, so that pose can be checked without a step, while the end pose
// is checked after the length has passed. DX44F_Sequence is a player too, and it takes over the
// starting of the players in its list.
class Effects : public engine::testing::WorldTest {
 protected:
  // An effect player on a switched-off object, so that its fields are set before it first enables.
  template <class T>
  T* Player(const std::string& name, bool enablePlay = false) {
    engine::SceneObject* owner = world.Create(name);
    owner->SetActive(false);
    T* player = owner->AddComponent<T>();
    // Off by default, so that enabling the object does not start the effect and the test's own
    // PlayAnim call is the sole start.
    player->EnablePlay = enablePlay;
    return player;
  }
  // Activates the owning object, which Player left switched off, and not just the component.
  static void Enable(engine::Behaviour* c) { c->object().SetActive(true); }
  static void ExpectVec3(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
  }
};

// Each player: its ready pose at once, its end pose after its length, its completion exactly once.
TEST_F(Effects, EveryPlayerGoesFromItsReadyPoseToItsEndPose) {
  // One row per kind of player. The player is built by a function instead of up front, so it comes
  // into being when its turn arrives, and seconds is the whole length expected of it.
  struct Case {
    std::string name;
    std::function<DX44F_Base*()> make;
    std::function<void()> expectReady;
    std::function<void()> expectEnd;
    double seconds;
  };
  // Several cases share this target and the picture below. That works because a player sets its
  // own ready pose on starting, whatever the case before it left behind.
  engine::Transform* target = &world.Create("Target")->transform();
  auto* rect = world.Create("Rect")->AddComponent<engine::ui::RectTransform>();
  auto* image = world.CreateWith<engine::ui::Image>("Picture");
  auto* group = world.CreateWith<engine::ui::CanvasGroup>("Group");
  auto* switched = world.Create("Switched");
  std::vector<Case> cases = {
      {"Scale",
       [&] {
         auto* p = Player<DX44F_Scale>("Scale");
         p->TargetObj = target;
         p->Duartion = 0.5f;
         p->RemapZero = 0.2f;
         p->RemapOne = 1.5f;
         return p;
       },
       [&] { ExpectVec3(target->localScale(), Vec3(0.2f)); }, [&] { ExpectVec3(target->localScale(), Vec3(1.5f)); },
       0.5},
      {"Pos",
       [&] {
         auto* p = Player<DX44F_Pos>("Pos");
         p->TargetObj = target;
         p->Duartion = 0.4f;
         p->RemapZero = Vec2(-3, 1);
         p->RemapOne = Vec2(5, 2);
         return p;
       },
       [&] { ExpectVec3(target->localPosition(), Vec3(-3, 1, 0)); },
       [&] { ExpectVec3(target->localPosition(), Vec3(5, 2, 0)); }, 0.4},
      {"RectPos",
       [&] {
         auto* p = Player<DX44F_RectPos>("RectPos");
         p->TargetObj = rect;
         p->Duartion = 0.3f;
         p->RemapZero = Vec2(0, -200);
         p->RemapOne = Vec2(0, 40);
         return p;
       },
       [&] { EXPECT_NEAR(rect->anchoredPosition().y, -200, 1e-3f); },
       [&] { EXPECT_NEAR(rect->anchoredPosition().y, 40, 1e-3f); }, 0.3},
      {"ImageColor",
       [&] {
         auto* p = Player<DX44F_ImageColor>("ImageColor");
         p->TargetObj = image;
         p->Duartion = 0.2f;
         p->RemapZero = engine::Color(1, 0, 0, 1);
         p->RemapOne = engine::Color(0, 0, 1, 1);
         return p;
       },
       [&] { EXPECT_FLOAT_EQ(image->color.r, 1); }, [&] { EXPECT_NEAR(image->color.b, 1, 1e-3f); }, 0.2},
      {"MaskScale",
       [&] {
         // Sets no length, so the player's own timing applies: 0.4 + 0.3 = 0.7 seconds in all. The
         // picture goes from clear black to the mask's alpha, and the target grows from nothing to
         // full size.
         auto* p = Player<DX44F_MaskScale>("MaskScale");
         p->ScaleTarget = target;
         p->ImageTarget = image;
         return p;
       },
       [&] {
         EXPECT_FLOAT_EQ(image->color.a, 0);
         EXPECT_FLOAT_EQ(image->color.r, 0);
         ExpectVec3(target->localScale(), Vec3(0));
       },
       [&] {
         EXPECT_NEAR(image->color.a, DX44F_MaskScale::kMaskAlpha, 1e-3f);
         ExpectVec3(target->localScale(), Vec3(1));
       },
       0.4 + 0.3},
      {"BlinkScroll",
       [&] {
         // Also keeps its own timing, 0.5 + 0.3 + 0.3 = 1.1 seconds. The background starts as a
         // flat 0.2 in height with no width, and the content starts fully transparent.
         auto* p = Player<DX44F_BlinkScroll>("BlinkScroll");
         p->TargetBgRect = target;
         p->Content = group;
         return p;
       },
       [&] {
         ExpectVec3(target->localScale(), Vec3(0, 0.2f, 0));
         EXPECT_FLOAT_EQ(group->alpha, 0);
       },
       [&] {
         ExpectVec3(target->localScale(), Vec3(1, 1, 1));
         EXPECT_NEAR(group->alpha, 1, 1e-3f);
       },
       0.5 + 0.3 + 0.3},
      {"GameActive",
       [&] {
         // Has no in-between pose: the object takes the Zero state at the start and the One state
         // by the end.
         auto* p = Player<DX44F_GameActive>("GameActive");
         p->TargetObj = switched;
         p->Zero = false;
         p->One = true;
         p->Duartion = 0.6f;
         return p;
       },
       [&] { EXPECT_FALSE(switched->activeSelf()); }, [&] { EXPECT_TRUE(switched->activeSelf()); }, 0.6},
      {"WaitDuration",
       [&] {
         // Moves nothing, so its two pose checks are empty and only the timing and the completion
         // count matter.
         auto* p = Player<DX44F_WaitDuration>("WaitDuration");
         p->Duartion = 0.7f;
         return p;
       },
       [] {}, [] {}, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DX44F_Base* player = c.make();
    Enable(player);
    int ends = 0;
    player->PlayAnim([&] { ++ends; });
    EXPECT_TRUE(player->IsPlaying);
    c.expectReady();
    // Leaves 0.1 seconds of slack on both sides for frame steps. For Scale, at 0.5 seconds, there
    // must be no completion at 0.4 and exactly one at 0.6.
    world.RunFor(c.seconds - 0.1);
    EXPECT_EQ(ends, 0) << "ended early";
    world.RunFor(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying);
    c.expectEnd();
  }
}

TEST_F(Effects, ScaleThatStopsDisabledEndsInactiveAndCallsBackInOrder) {
  auto* player = Player<DX44F_Scale>("Drop");
  player->TargetObj = &player->object().transform();
  player->Duartion = 0.3f;
  player->StopDisable = true;
  Enable(player);
  std::vector<std::string> calls;
  player->OnComplete = [&] { calls.push_back("OnComplete"); };
  player->PlayAnim([&] { calls.push_back("played"); });
  world.RunFor(0.5);
  EXPECT_FALSE(player->object().activeSelf());
  EXPECT_FALSE(player->IsPlaying);
  // The player's own OnComplete comes before the callback given to PlayAnim, and both run even
  // though StopDisable switches the object off at the end.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnComplete", "played"}));
}

TEST_F(Effects, EnablingReplaysFromTheReadyPoseEachTime) {
  auto* player = Player<DX44F_Scale>("Pop", true);
  player->TargetObj = &player->object().transform();
  player->Duartion = 1.0f;
  player->RemapZero = 0;
  player->RemapOne = 2;
  int completions = 0;
  player->OnComplete = [&] { ++completions; };
  Enable(player);
  EXPECT_TRUE(player->IsPlaying);
  world.RunFor(0.5);
  EXPECT_GT(player->object().transform().localScale().x, 0.1f);
  // Off and on mid-play: back to the ready pose and the full length again.
  player->object().SetActive(false);
  player->object().SetActive(true);
  // Checked without a step in between, so the ready pose is taken while the object is being
  // enabled and no frame shows the old scale.
  EXPECT_FLOAT_EQ(player->object().transform().localScale().x, 0);
  // 0.5 seconds before the restart plus 0.8 after it make 1.3, more than the one-second length. No
  // completion yet means the clock began again, and the single completion at 1.1 means the
  // interrupted play did not finish as well.
  world.RunFor(0.8);
  EXPECT_EQ(completions, 0);
  world.RunFor(0.3);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(player->object().transform().localScale().x, 2);
}

TEST_F(Effects, ALoopingColourNeverCompletesUntilStopped) {
  auto* image = world.CreateWith<engine::ui::Image>("Glow");
  auto* player = Player<DX44F_ImageColor>("Glow player");
  player->TargetObj = image;
  player->Duartion = 0.2f;
  player->RemapZero = engine::Color(1, 1, 1, 0);
  player->RemapOne = engine::Color(1, 1, 1, 1);
  player->IsLoop = true;
  Enable(player);
  bool ended = false;
  player->PlayAnim([&] { ended = true; });
  // More than five lengths of 0.2 seconds, by which time a player without IsLoop would have
  // completed.
  world.RunFor(1.1);
  const float earlier = image->color.a;
  world.RunFor(0.1);
  EXPECT_NE(image->color.a, earlier) << "still going back and forth";
  EXPECT_FALSE(ended);
  EXPECT_TRUE(player->IsPlaying);
  // Stopping clears IsPlaying and leaves the colour where it is, but it does not count as
  // completing: the callback stays uncalled to the end of the test.
  player->StopPlaying();
  EXPECT_FALSE(player->IsPlaying);
  const float alpha = image->color.a;
  world.RunFor(0.3);
  EXPECT_FLOAT_EQ(image->color.a, alpha) << "the tween was killed";
  EXPECT_FALSE(ended);
}

TEST_F(Effects, APlayerWithoutItsTargetEndsAtOnce) {
  auto* player = Player<DX44F_Pos>("Nothing");
  Enable(player);
  bool ended = false;
  player->PlayAnim([&] { ended = true; });
  // The callback runs inside PlayAnim, so a caller waiting for the effect is not held up by a
  // missing target. The warning is what tells of it.
  EXPECT_TRUE(ended);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "has no TargetObj"));
}

class EffectSequence : public Effects {
 protected:
  // Makes a step that would start by itself on enabling, which gives the sequence something to
  // switch off. The name is captured by value because the callback runs long after this method has
  // returned.
  DX44F_Scale* Step(const std::string& name, float seconds) {
    auto* p = Player<DX44F_Scale>(name, true);
    p->TargetObj = &p->object().transform();
    p->Duartion = seconds;
    p->RemapZero = 0.5f;
    p->RemapOne = 1;
    p->OnComplete = [this, name] { order.push_back(name); };
    return p;
  }
  std::vector<std::string> order;
};

TEST_F(EffectSequence, PlaysItsPlayersStrictlyOneAfterAnother) {
  std::vector<DX44F_Scale*> steps = {Step("a", 0.2f), Step("b", 0.3f), Step("c", 0.1f)};
  for (auto* s : steps) {
    // 9 is neither the ready pose nor the end pose, so a scale of 0.5 later on can only come from
    // a ready pose having been applied.
    s->object().transform().SetLocalScale(Vec3(9));
    Enable(s);  // they would play by themselves: the sequence stops that
  }
  auto* sequence = world.CreateWith<DX44F_Sequence>("Sequence");
  for (auto* s : steps) sequence->_playList.emplace_back(s);
  bool done = false;
  sequence->PlayAnim([&] { done = true; });
  // Drops anything recorded up to this point, so that order holds just the completions reached
  // while the sequence runs.
  order.clear();
  for (auto* s : steps) {
    EXPECT_FALSE(s->EnablePlay);
    EXPECT_FLOAT_EQ(s->object().transform().localScale().x, 0.5f) << "every player takes its ready pose at once";
  }
  EXPECT_TRUE(steps[0]->IsPlaying);
  EXPECT_EQ(sequence->GetNextPlayAnim(), steps[1]);
  // With lengths 0.2, 0.3 and 0.1 the steps should end at about 0.2, 0.5 and 0.6 seconds. The
  // checks below fall at 0.1, 0.25, 0.35, 0.55 and 0.7, between those ends, to leave room for
  // frame steps.
  auto scaleOf = [&](int i) { return steps[static_cast<size_t>(i)]->object().transform().localScale().x; };
  world.RunFor(0.1);
  EXPECT_GT(scaleOf(0), 0.5f);
  EXPECT_FLOAT_EQ(scaleOf(1), 0.5f) << "the second waits for the first";
  EXPECT_FLOAT_EQ(scaleOf(2), 0.5f);
  world.RunFor(0.15);
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  EXPECT_TRUE(steps[1]->IsPlaying);
  world.RunFor(0.1);
  EXPECT_GT(scaleOf(1), 0.5f);
  EXPECT_FLOAT_EQ(scaleOf(2), 0.5f);
  // Now at 0.55 seconds: the second step has ended and the third is under way, so it is the last
  // one but the sequence is not yet done.
  world.RunFor(0.2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(done);
  EXPECT_TRUE(sequence->IsLastAnim());
  world.RunFor(0.15);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(done);
  EXPECT_FALSE(sequence->IsPlaying);
}

TEST_F(EffectSequence, AnEmptyListCompletesAtOnceAndGonePlayersArePassedOver) {
  auto* sequence = world.CreateWith<DX44F_Sequence>("Empty");
  int done = 0;
  sequence->PlayAnim([&] { ++done; });
  // With nothing to play, the callback runs inside PlayAnim and no step of the world is needed.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(sequence->IsPlaying);

  DX44F_Scale* gone = Step("gone", 0.1f);
  DX44F_Scale* kept = Step("kept", 0.1f);
  Enable(kept);
  sequence->_playList = {engine::Ref<DX44F_Base>(gone), engine::Ref<DX44F_Base>(kept)};
  // Destroyed after being listed, so the list still has two entries, the first referring to an
  // object that no longer exists. The sequence must go on to the second and still complete.
  engine::Object::DestroyImmediate(&gone->object());
  sequence->PlayAnim([&] { ++done; });
  world.RunFor(0.2);
  EXPECT_EQ(order, std::vector<std::string>{"kept"});
  // One completion from the empty run and one from this run, which also shows that the same
  // sequence can be played again with a new list.
  EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace orvo::services
