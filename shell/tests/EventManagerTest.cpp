/*
 * Exercises an event bus that belongs to the whole process and is reached through static calls.
 * Handlers are kept per event and run in the order they subscribed; a publication picks those
 * whose data type matches its own exactly. Delegates are compared by value when unsubscribing, so
 * the tests hold on to a delegate or bind an equal one again. The later tests change the handlers
 * during a publication, throw from a handler and finally use the bus from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shell/events/EventManager.h"
#include "shell/network/ApiRecords.h"

namespace orvo::shell {
namespace {

// The handlers are static and outlive a test, and many capture its locals by reference. Clearing
// on both sides keeps counts exact and leaves no handler pointing at a finished test.
class EventBus : public ::testing::Test {
 protected:
  void SetUp() override { EventManager::Clear(); }
  void TearDown() override { EventManager::Clear(); }
};

// Publishing must not leave an entry behind either, so the count is still 0 afterwards.
TEST_F(EventBus, PublishingWithNobodySubscribedDoesNothing) {
  EventManager::Launch(GameEventType::TokenExpired);
  EventManager::Launch(GameEventType::LoginFailure, UserIDRequest{7});
  EXPECT_EQ(EventManager::HandlerCount(GameEventType::TokenExpired), 0u);
}

// Subscribing does not look for duplicates, whereas unsubscribing removes every equal delegate:
// two calls come from the first publication and none from the second.
TEST_F(EventBus, AHandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeRemovesBoth) {
  int calls = 0;
  EventManager::Action handler = [&] { ++calls; };
  EventManager::Subscribe(GameEventType::LoginSuccess, handler);
  EventManager::Subscribe(GameEventType::LoginSuccess, handler);
  EventManager::Launch(GameEventType::LoginSuccess);
  EXPECT_EQ(calls, 2);
  EventManager::Unsubscribe(GameEventType::LoginSuccess, handler);
  EventManager::Launch(GameEventType::LoginSuccess);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(EventManager::HandlerCount(GameEventType::LoginSuccess), 0u);
}

// Two member handlers of one object are equal as delegates; another object's handler is not.
struct Listener {
  int calls = 0;
  void OnToken(const UserTokenRequest&) { ++calls; }
};

// The delegate passed to Unsubscribe is newly bound and still matches the first subscription,
// because equality looks at object and method. The listener b has the same method but is another
// object, so it keeps its subscription.
TEST_F(EventBus, UnsubscribeMatchesTheSameObjectAndMethodOnly) {
  Listener a, b;
  EventManager::Subscribe<UserTokenRequest>(GameEventType::TokenGets,
                                            EventManager::DataAction<UserTokenRequest>::Bind(&a, &Listener::OnToken));
  EventManager::Subscribe<UserTokenRequest>(GameEventType::TokenGets,
                                            EventManager::DataAction<UserTokenRequest>::Bind(&b, &Listener::OnToken));
  EventManager::Unsubscribe<UserTokenRequest>(GameEventType::TokenGets,
                                              EventManager::DataAction<UserTokenRequest>::Bind(&a, &Listener::OnToken));
  EventManager::Launch(GameEventType::TokenGets, UserTokenRequest{"t"});
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.calls, 1);
}

// Three handlers share one event and differ only in the data they take. Each publication must
// reach just the one whose type it carries, with no data counting as a type of its own.
TEST_F(EventBus, DispatchGoesByTheExactDataType) {
  std::vector<std::string> calls;
  EventManager::Subscribe(GameEventType::UserIDGets, EventManager::Action([&] { calls.push_back("plain"); }));
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets, [&](const UserIDRequest& r) {
    calls.push_back("id " + std::to_string(r.userId));
  });
  EventManager::Subscribe<UserTokenRequest>(GameEventType::UserIDGets,
                                            [&](const UserTokenRequest&) { calls.push_back("token"); });

  EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{42});
  EXPECT_EQ(calls, (std::vector<std::string>{"id 42"})) << "a parameterless handler skips a publication with data";
  calls.clear();
  EventManager::Launch(GameEventType::UserIDGets);
  EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
  calls.clear();
  EventManager::Launch(GameEventType::TokenGets, UserIDRequest{1});
  EXPECT_TRUE(calls.empty()) << "another event's publication reaches none of them";
}

TEST_F(EventBus, AnEmptyHandlerIsRefusedByName) {
  // Caught by hand instead of with EXPECT_THROW, because the message, which names the refused
  // argument, is checked too.
  try {
    EventManager::Subscribe(GameEventType::LoginSuccess, EventManager::Action());
    FAIL() << "no throw";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "handler");
  }
  // The braces make an empty delegate. It is refused although nothing is subscribed to this event,
  // so the check does not depend on finding a match.
  EXPECT_THROW(EventManager::Unsubscribe<UserIDRequest>(GameEventType::UserIDGets, {}), std::invalid_argument);
}

TEST_F(EventBus, AHandlerThatUnsubscribesItselfLetsTheRestOfThatPublicationRun) {
  std::vector<int> calls;
  // Declared before it is assigned because the lambda captures it by reference and must hand
  // Unsubscribe the same delegate that was subscribed.
  EventManager::Action self;
  self = [&] {
    calls.push_back(1);
    EventManager::Unsubscribe(GameEventType::LoginSuccess, self);
  };
  EventManager::Subscribe(GameEventType::LoginSuccess, self);
  EventManager::Subscribe(GameEventType::LoginSuccess, EventManager::Action([&] { calls.push_back(2); }));
  EventManager::Launch(GameEventType::LoginSuccess);
  // Removing the first handler while it runs must not make the loop skip the second. The next
  // publication then adds only another 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EventManager::Launch(GameEventType::LoginSuccess);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// The first handler subscribes the late one on every publication. After the second publication two
// copies are subscribed, but only the one added by the first has run, so the count is 1.
TEST_F(EventBus, AHandlerAddedDuringAPublicationWaitsForTheNextOne) {
  int late = 0;
  EventManager::Action lateHandler = [&] { ++late; };
  EventManager::Subscribe(GameEventType::TokenGets, EventManager::Action([&] {
                            EventManager::Subscribe(GameEventType::TokenGets, lateHandler);
                          }));
  EventManager::Launch(GameEventType::TokenGets);
  EXPECT_EQ(late, 0);
  EventManager::Launch(GameEventType::TokenGets);
  EXPECT_EQ(late, 1);
}

// Launch does not swallow the exception: it comes out at the caller, and handlers that subscribed
// after the throwing one are not run for that publication.
TEST_F(EventBus, AThrowingHandlerReachesThePublisherAndStopsTheRest) {
  bool later = false;
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets,
                                         [](const UserIDRequest&) { throw std::runtime_error("broken page"); });
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets, [&](const UserIDRequest&) { later = true; });
  EXPECT_THROW(EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{3}), std::runtime_error);
  EXPECT_FALSE(later);
}

// Four threads subscribe, publish and unsubscribe at once while a handler itself publishes another event
// and subscribes: no deadlock, and every publication reaches the handlers it saw.
TEST_F(EventBus, FourThreadsSubscribeAndPublishWhileAHandlerPublishes) {
  // Atomic because handlers run on the publishing thread, so four threads may count at the same
  // moment.
  std::atomic<int> inner{0};
  std::atomic<int> outer{0};
  EventManager::Subscribe(GameEventType::TokenExpired, EventManager::Action([&] { inner.fetch_add(1); }));
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets, [&](const UserIDRequest&) {
    outer.fetch_add(1);
    EventManager::Launch(GameEventType::TokenExpired);
    EventManager::Action extra = [] {};
    // This handler takes no data, so the publications with a user id pass it by and it cannot
    // disturb the counts.
    EventManager::Subscribe(GameEventType::UserIDGets, extra);
    EventManager::Unsubscribe(GameEventType::UserIDGets, extra);
  });
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kRounds; ++i) {
        EventManager::Action mine = [] {};
        EventManager::Subscribe(GameEventType::LoginSuccess, mine);
        EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{t});
        EventManager::Launch(GameEventType::LoginSuccess);
        EventManager::Unsubscribe(GameEventType::LoginSuccess, mine);
      }
    });
  }
  // The totals are only final, and the captured locals only free to go, once every thread has
  // ended.
  for (auto& thread : threads) thread.join();
  // Each round publishes one user id and its handler publishes one expiry, so both counters must
  // reach 4 * 2000 = 8000. A lost or repeated call would show here.
  EXPECT_EQ(outer.load(), kThreads * kRounds);
  EXPECT_EQ(inner.load(), kThreads * kRounds);
  EXPECT_EQ(EventManager::HandlerCount(GameEventType::LoginSuccess), 0u);
  // Only the counting handler is left; every extra one added inside it has been removed again.
  EXPECT_EQ(EventManager::HandlerCount(GameEventType::UserIDGets), 1u);
}

}  // namespace
}  // namespace orvo::shell
