/*
 * Checks when two delegates count as equal, then relies on that equality in a multicast list. A
 * bound member is identified by its object and method together, while a lambda equals only its own
 * copies. Removal with -= finds its entry by this equality, so a handler must be kept in a
 * variable to be removed later.
 */
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"

using namespace engine;

namespace {
struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
  void Other() {}
};
}  // namespace

TEST(Delegate, IdentityOfMembersAndLambdas) {
  Counter a, b;
  using D = Delegate<void()>;
  EXPECT_EQ(D::Bind(&a, &Counter::Hit), D::Bind(&a, &Counter::Hit));
  EXPECT_NE(D::Bind(&a, &Counter::Hit), D::Bind(&b, &Counter::Hit));
  EXPECT_NE(D::Bind(&a, &Counter::Hit), D::Bind(&a, &Counter::Other));
  D l1 = [] {};
  D l2 = [] {};
  D copy = l1;
  EXPECT_EQ(l1, copy);
  EXPECT_NE(l1, l2);
}

TEST(Delegate, MulticastRemovesLastEqualAndTolerantOfChangesDuringInvoke) {
  Counter c;
  MulticastDelegate<void()> m;
  auto hit = Delegate<void()>::Bind(&c, &Counter::Hit);
  m += hit;
  m += hit;
  // Two equal entries are in the list and one is taken out, so the call hits once.
  m -= hit;
  m();
  EXPECT_EQ(c.hits, 1);

  MulticastDelegate<void()> ev;
  std::vector<std::string> order;
  Delegate<void()> self;
  self = [&] {
    order.push_back("self");
    // The handler leaves the list while the list is being called. "second" must still run in that
    // same pass.
    ev -= self;
  };
  ev += self;
  ev += [&] { order.push_back("second"); };
  ev();
  ev();
  EXPECT_EQ(order, (std::vector<std::string>{"self", "second", "second"}));
}
