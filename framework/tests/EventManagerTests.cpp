/*
 * Checks how EventManager subscribes, dispatches and cleans up, by letting handlers write to a
 * trace and comparing it with the expected order. Events come from ReferencePool through their
 * Create methods, and publishing one gives it back, so several checks also look at the pool's
 * counts. Handlers exist in two forms, with and without the event object, and each form is
 * published in its own way. The last fixture adds a world of scene objects to check handlers whose
 * component has been destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/EventManager.h"
#include "framework/services/BehaviourManager.h"
#include "framework/kernel/ReferencePool.h"

namespace OrvoFramework {
namespace {

class ScoreChanged : public EventHandlerBase {
 public:
  int Score = 0;
  static ScoreChanged* Create(int score) {
    auto* e = ReferencePool::Acquire<ScoreChanged>();
    e->Score = score;
    return e;
  }
  // Resets the object for reuse; without it a pooled event would carry its old score into the next
  // use.
  void Clear() override { Score = 0; }
};

// Derived from an event class: only its own handlers see it.
class BonusScoreChanged : public ScoreChanged {
 public:
  // Acquires its own class, so that the pool and the dispatch see BonusScoreChanged and not its
  // base.
  static BonusScoreChanged* Create(int score) {
    auto* e = ReferencePool::Acquire<BonusScoreChanged>();
    e->Score = score;
    return e;
  }
};

// The separator in the trace tells which method ran: a colon for OnScore, a tilde for
// OnScoreTyped.
struct Listener {
  std::vector<std::string>* trace;
  std::string name;
  void OnScore(EventHandlerBase& e) {
    // OnScore is registered only for ScoreChanged events, so the downcast holds.
    trace->push_back(name + ":" + std::to_string(static_cast<ScoreChanged&>(e).Score));
  }
  void OnScoreTyped(ScoreChanged& e) { trace->push_back(name + "~" + std::to_string(e.Score)); }
  void OnPing() { trace->push_back(name + ":ping"); }
};

class EventManagerTest : public ::testing::Test {
 protected:
  // The pool is static and shared between tests, so objects left by an earlier one would distort
  // the counts.
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override {
    events_.Shutdown();
    ReferencePool::ClearAll();
  }

  // A type the pool has no record of counts as 0 in use.
  static int InUse(std::type_index type) {
    for (const auto& info : ReferencePool::GetAllReferencePoolInfos()) {
      if (info.Type() == type) return info.UsingReferenceCount();
    }
    return 0;
  }

  EventManager events_;
  std::vector<std::string> trace_;
};

TEST_F(EventManagerTest, HandlerAddedTwiceAndRemovedOnceRunsOnce) {
  Listener a{&trace_, "a"};
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.Publish(ScoreChanged::Create(1));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:1", "a:1"}));

  trace_.clear();
  // A handler made anew from the same object and method is the same handler.
  events_.RemoveListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.Publish(ScoreChanged::Create(2));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:2"}));
}

// The order a, lambda, b, a loses its last a, leaving a, lambda, b; had the first a gone, the
// trace would start with lambda.
TEST_F(EventManagerTest, RemovalTakesTheMostRecentEqualHandlerAndKeepsOrder) {
  Listener a{&trace_, "a"};
  Listener b{&trace_, "b"};
  EventObjectCallback lambda([this](EventHandlerBase&) { trace_.push_back("lambda"); });
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(lambda);
  events_.AddListener<ScoreChanged>(EventObjectCallback(&b, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  // Same code, other identity: removes nothing. The handler's own copy removes it.
  events_.RemoveListener<ScoreChanged>(
      EventObjectCallback([this](EventHandlerBase&) { trace_.push_back("lambda"); }));
  events_.RemoveListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.Publish(ScoreChanged::Create(3));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:3", "lambda", "b:3"}));
  trace_.clear();
  // Copies of one callback share its identity, so the kept original matches the copy that was
  // added.
  events_.RemoveListener<ScoreChanged>(lambda);
  events_.Publish(ScoreChanged::Create(4));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:4", "b:4"}));
}

TEST_F(EventManagerTest, ChangesDuringDispatchApplyToLaterPublications) {
  Listener a{&trace_, "a"};
  Listener b{&trace_, "b"};
  Listener late{&trace_, "late"};
  EventObjectCallback self;
  // Captures self by reference, so when it runs it sees the assigned callback and can remove
  // itself.
  self = EventObjectCallback([&](EventHandlerBase&) {
    trace_.push_back("self");
    events_.RemoveListener<ScoreChanged>(self);
    events_.AddListener<ScoreChanged>(EventObjectCallback(&late, &Listener::OnScore));
  });
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(self);
  events_.AddListener<ScoreChanged>(EventObjectCallback(&b, &Listener::OnScore));

  events_.Publish(ScoreChanged::Create(1));
  // late is added while this dispatch runs and so isn't called yet, and b still is, although self
  // was removed just ahead of it.
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:1", "self", "b:1"}));
  trace_.clear();
  events_.Publish(ScoreChanged::Create(2));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:2", "b:2", "late:2"}));
}

// The derived event reaches only bonus, the type-only form reaches only the handler without
// arguments, and the object form reaches only the handler that takes the event.
TEST_F(EventManagerTest, DispatchIsByExactClassAndByForm) {
  Listener base{&trace_, "base"};
  Listener bonus{&trace_, "bonus"};
  events_.AddListener<ScoreChanged>(EventObjectCallback(&base, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(EventCallback(&base, &Listener::OnPing));
  events_.AddListener<BonusScoreChanged>(EventObjectCallback(&bonus, &Listener::OnScoreTyped));

  events_.Publish(BonusScoreChanged::Create(7));
  EXPECT_EQ(trace_, (std::vector<std::string>{"bonus~7"}));
  trace_.clear();
  events_.Publish<ScoreChanged>();
  EXPECT_EQ(trace_, (std::vector<std::string>{"base:ping"}));
  trace_.clear();
  events_.Publish(ScoreChanged::Create(8));
  EXPECT_EQ(trace_, (std::vector<std::string>{"base:8"}));
}

TEST_F(EventManagerTest, PublishWithoutHandlerStillReturnsTheObjectCleared) {
  ScoreChanged* first = ScoreChanged::Create(99);
  // Publishing hands the object back to the pool, so first serves below only as an address to
  // compare.
  events_.Publish(first);
  EXPECT_EQ(InUse(typeid(ScoreChanged)), 0);
  ScoreChanged* next = ReferencePool::Acquire<ScoreChanged>();
  EXPECT_EQ(next, first);
  EXPECT_EQ(next->Score, 0);
  ReferencePool::Release(next);
  // A null event must be accepted without a crash; the cast gives the argument an event pointer
  // type.
  events_.Publish(static_cast<EventHandlerBase*>(nullptr));
}

TEST_F(EventManagerTest, RemoveAllEmptiesBothFormsAndLaterHandlersWork) {
  Listener a{&trace_, "a"};
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(EventCallback(&a, &Listener::OnPing));
  events_.RemoveAllListenerByType<ScoreChanged>();
  events_.Publish(ScoreChanged::Create(1));
  events_.Publish<ScoreChanged>();
  EXPECT_TRUE(trace_.empty());
  // A new handler after the removal shows that the type can still be subscribed to.
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScoreTyped));
  events_.Publish(ScoreChanged::Create(2));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a~2"}));
}

// The exception reaches the publisher and the second handler isn't called, yet no event object is
// left in use.
TEST_F(EventManagerTest, FailingHandlerEndsDispatchButTheObjectGoesHome) {
  Listener after{&trace_, "after"};
  events_.AddListener<ScoreChanged>(
      EventObjectCallback([](EventHandlerBase&) { throw std::runtime_error("boom"); }));
  events_.AddListener<ScoreChanged>(EventObjectCallback(&after, &Listener::OnScore));
  EXPECT_THROW(events_.Publish(ScoreChanged::Create(1)), std::runtime_error);
  EXPECT_TRUE(trace_.empty());
  EXPECT_EQ(InUse(typeid(ScoreChanged)), 0);
}

TEST_F(EventManagerTest, ShutdownForgetsEveryHandler) {
  Listener a{&trace_, "a"};
  events_.AddListener<ScoreChanged>(EventObjectCallback(&a, &Listener::OnScore));
  events_.AddListener<ScoreChanged>(EventCallback(&a, &Listener::OnPing));
  // TearDown calls Shutdown again, so it has to bear a second call.
  events_.Shutdown();
  events_.Publish(ScoreChanged::Create(1));
  events_.Publish<ScoreChanged>();
  EXPECT_TRUE(trace_.empty());
}

// A page or component that listens and is then destroyed without removing its handlers.
class ListeningComponent : public engine::Behaviour {
 public:
  std::vector<int> scores;
  int ticks = 0;
  void OnScore(EventHandlerBase& e) { scores.push_back(static_cast<ScoreChanged&>(e).Score); }
  void OnTick() { ++ticks; }
};

class OwnedHandlerTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override {
    events.Shutdown();
    ReferencePool::ClearAll();
  }
  EventManager events;
};

TEST_F(OwnedHandlerTest, HandlersOfADestroyedComponentAreDroppedNotCalled) {
  auto* gone = world.CreateWith<ListeningComponent>("gone");
  auto* kept = world.CreateWith<ListeningComponent>("kept");
  events.AddListener<ScoreChanged>(EventObjectCallback(gone, &ListeningComponent::OnScore));
  events.AddListener<ScoreChanged>(EventObjectCallback(kept, &ListeningComponent::OnScore));
  events.AddListener<ScoreChanged>(EventCallback(gone, &ListeningComponent::OnTick));
  BehaviourManager relay;
  relay.AddUpdateListener(BehaviourAction(gone, &ListeningComponent::OnTick));
  relay.AddUpdateListener(BehaviourAction(kept, &ListeningComponent::OnTick));

  // Destroying the scene object takes its component with it, so calling a handler of gone after
  // this would touch a dead object.
  engine::Object::DestroyImmediate(gone->sceneObject());
  events.Publish(ScoreChanged::Create(5));
  // Only gone subscribed to this form, so nothing may run.
  events.Publish<ScoreChanged>();
  relay.Update(0.1f, 0.1f);
  EXPECT_EQ(kept->scores, std::vector<int>{5});
  // The one tick comes from the relay; kept has no tick handler on the event manager.
  EXPECT_EQ(kept->ticks, 1);
  // Removing the dropped handler later is harmless.
  relay.RemoveUpdateListener(BehaviourAction(kept, &ListeningComponent::OnTick));
  // kept is unsubscribed from the relay by now, so this update leaves its count at 1.
  relay.Update(0.1f, 0.1f);
  EXPECT_EQ(kept->ticks, 1);
}

}  // namespace
}  // namespace OrvoFramework
