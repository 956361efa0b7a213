/*
 * Checks a linked list that keeps removed nodes for reuse, a range type that covers part of such a
 * list, and a dictionary with several values per key built on both. Removed nodes go to a cache
 * and are handed out again by later adds, so node addresses, value lifetimes and the cache count
 * are checked along with the contents. A range runs from a first node up to a terminal node that
 * it leaves out, and the dictionary keeps the values of its keys as such stretches of one shared
 * list. Changing a list during enumeration raises, while a range allows its current node to be
 * removed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkLinkedList.h"
#include "framework/kernel/GameFrameworkMultiDictionary.h"

namespace OrvoFramework {
namespace {

// Copies by enumerating, so it also passes through the iterator checks; the list must not change
// while this runs.
template <class T>
std::vector<T> Values(const GameFrameworkLinkedList<T>& list) {
  std::vector<T> values;
  for (const T& v : list) values.push_back(v);
  return values;
}

template <class T>
std::vector<T> Values(const GameFrameworkLinkedListRange<T>& range) {
  std::vector<T> values;
  for (const T& v : range) values.push_back(v);
  return values;
}

// Fails when nothing is thrown as well as when the text differs. Another exception type is not
// caught here and fails the test by itself.
void ExpectMessage(const std::function<void()>& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "no exception for " << message;
  } catch (const GameFrameworkException& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(GameFrameworkLinkedList, RemovedNodesAreReusedOldestFirst) {
  GameFrameworkLinkedList<int> list;
  // Node addresses are kept only for comparison, as untyped pointers, and are not followed after
  // the nodes are removed.
  std::vector<const void*> nodes;
  for (int i = 0; i < 5; ++i) nodes.push_back(list.AddLast(i));
  for (int i = 0; i < 5; ++i) list.RemoveFirst();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CachedNodeCount(), 5);
  // The cache works as a queue: the node removed first is the first to come back, so the addresses
  // repeat in their old order.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<const void*>(list.AddLast(10 + i)), nodes[static_cast<size_t>(i)]);
  EXPECT_EQ(list.CachedNodeCount(), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST(GameFrameworkLinkedList, ClearCachesEveryNodeAndLetsGoOfTheValues) {
  auto shared = std::make_shared<int>(1);
  GameFrameworkLinkedList<std::shared_ptr<int>> list;
  for (int i = 0; i < 3; ++i) list.AddLast(shared);
  // One reference is held by the local pointer and three by the nodes.
  ASSERT_EQ(shared.use_count(), 4);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CachedNodeCount(), 3);
  // The nodes are still cached but their values were reset. Otherwise a cached node would keep its
  // old object alive until it was reused.
  EXPECT_EQ(shared.use_count(), 1);
  list.ClearCachedNodes();
  EXPECT_EQ(list.CachedNodeCount(), 0);
}

TEST(GameFrameworkLinkedList, InsertFindAndRemove) {
  GameFrameworkLinkedList<int> list;
  // The list grows as 2, then 1 2, then 1 2 4; 3 goes in before the last node, and a second 1 is
  // appended as a ready-made node. That leaves two equal values for the searches from either end.
  auto* two = list.AddLast(2);
  list.AddFirst(1);
  list.AddAfter(two, 4);
  list.AddBefore(list.Last(), 3);
  // The node comes from outside the list, which takes it over through the unique pointer.
  list.AddLast(std::make_unique<GameFrameworkLinkedListNode<int>>(1));
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(list.Find(1), list.First());
  EXPECT_EQ(list.FindLast(1), list.Last());
  // Removing by value takes out the first match only, so the 1 at the end stays.
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(Values(list), (std::vector<int>{2, 3, 4, 1}));
  EXPECT_FALSE(list.Remove(9));
  list.RemoveLast();
  EXPECT_EQ(Values(list), (std::vector<int>{2, 3, 4}));
  int copy[5] = {};
  // The second argument is the start index in the target: slots 1 to 3 are written, while slots 0
  // and 4 keep their zeros.
  list.CopyTo(copy, 1);
  EXPECT_EQ(std::vector<int>(copy, copy + 5), (std::vector<int>{0, 2, 3, 4, 0}));
}

TEST(GameFrameworkLinkedList, MisuseRaisesAndChangesNothing) {
  GameFrameworkLinkedList<int> list;
  ExpectMessage([&] { list.RemoveFirst(); }, "First is invalid.");
  ExpectMessage([&] { list.RemoveLast(); }, "Last is invalid.");
  GameFrameworkLinkedList<int> other;
  // A node that belongs to another list must be refused before any link is touched, or both lists
  // would be damaged.
  auto* foreign = other.AddLast(7);
  list.AddLast(1);
  EXPECT_THROW(list.Remove(foreign), GameFrameworkException);
  EXPECT_THROW(list.AddBefore(foreign, 2), GameFrameworkException);
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
  EXPECT_EQ(Values(other), (std::vector<int>{7}));
  // A refused removal must not leave a node in the cache either.
  EXPECT_EQ(list.CachedNodeCount(), 0);
}

TEST(GameFrameworkLinkedList, EnumerationStepAfterAChangeRaises) {
  GameFrameworkLinkedList<int> list;
  list.AddLast(1);
  list.AddLast(2);
  EXPECT_THROW(
      {
        for (int v : list) {
          // The append itself succeeds; it is the following step of the loop that notices the
          // change and raises.
          if (v == 1) list.AddLast(3);
        }
      },
      GameFrameworkException);
  // A new enumeration starts over and sees the change.
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
}

TEST(GameFrameworkLinkedListRange, InvalidRanges) {
  GameFrameworkLinkedList<int> list;
  auto* node = list.AddLast(1);
  // The terminal is not part of the range, so a range whose first node is its own terminal would
  // hold nothing and is refused. A missing first node is refused too.
  ExpectMessage([&] { GameFrameworkLinkedListRange<int>(node, node); }, "Range is invalid.");
  ExpectMessage([&] { GameFrameworkLinkedListRange<int>(nullptr, node); }, "Range is invalid.");
  GameFrameworkLinkedListRange<int> empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.Count(), 0);
  // Counting and searching treat an empty range as having no values, but enumerating it raises, so
  // check IsValid before a loop.
  EXPECT_FALSE(empty.Contains(0));
  ExpectMessage([&] { (void)empty.begin(); }, "Range is invalid.");
}

// The iterator must have taken the next node before the loop body runs, because a removed node
// loses its links and goes to the cache. This differs from enumerating the list itself, where any
// change raises.
TEST(GameFrameworkLinkedListRange, TheNodeJustProducedMayBeRemoved) {
  GameFrameworkLinkedList<int> list;
  auto* first = list.AddLast(1);
  list.AddLast(2);
  list.AddLast(3);
  auto* terminal = list.AddLast(0);
  GameFrameworkLinkedListRange<int> range(first, terminal);
  EXPECT_EQ(range.Count(), 3);
  std::vector<int> seen;
  for (int v : range) {
    seen.push_back(v);
    // Earlier values are already gone, so the first match is the node just produced.
    list.Remove(list.Find(v));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Values(list), (std::vector<int>{0}));
}

using Dictionary = GameFrameworkMultiDictionary<int, std::string>;

TEST(GameFrameworkMultiDictionary, ValuesOfAKeyStayTogetherBeforeItsTerminal) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(2, "c");
  d.Add(1, "b");
  // Shared list: a, b, terminal of 1, c, terminal of 2.
  auto one = d[1];
  auto two = d[2];
  ASSERT_TRUE(one.IsValid());
  EXPECT_EQ(one.First()->Value(), "a");
  EXPECT_EQ(one.First()->Next()->Value(), "b");
  EXPECT_EQ(one.First()->Next()->Next(), one.Terminal());
  EXPECT_EQ(one.Terminal()->Next(), two.First());
  EXPECT_EQ(two.First()->Value(), "c");
  EXPECT_EQ(two.First()->Next(), two.Terminal());

  // A new value goes in directly before the terminal of its key, so it comes last for key 1 and
  // the stretch of key 2 is not disturbed.
  d.Add(1, "d");
  // Count gives the number of keys, 2, and not the four values.
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d[1].Count(), 3);
  EXPECT_EQ(Values(d[1]), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(d[1].Terminal()->Previous()->Value(), "d");
  EXPECT_TRUE(d.Contains(1, "d"));
  EXPECT_FALSE(d.Contains(2, "d"));
}

TEST(GameFrameworkMultiDictionary, RemovingValuesMovesOrDropsTheKey) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(1, "b");
  d.Add(1, "c");
  d.Add(2, "x");

  EXPECT_TRUE(d.Remove(1, "b"));  // a middle value: the range stays
  EXPECT_EQ(Values(d[1]), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(d.Remove(1, "a"));  // the first value: the range moves on
  EXPECT_EQ(d[1].First()->Value(), "c");
  EXPECT_FALSE(d.Remove(1, "zzz"));
  EXPECT_FALSE(d.Remove(3, "a"));

  // This pointer stays usable while key 1 changes, since no node of key 2 is removed.
  auto keyTwoFirst = d[2].First();
  EXPECT_TRUE(d.Remove(1, "c"));  // the only value: key and terminal go
  EXPECT_FALSE(d.Contains(1));
  // Nothing stands before key 2 any more, so the terminal of key 1 has left the shared list along
  // with its last value.
  EXPECT_EQ(keyTwoFirst->Previous(), nullptr);

  Dictionary::Range range;
  EXPECT_FALSE(d.TryGetValue(1, range));
  EXPECT_TRUE(d.TryGetValue(2, range));
  EXPECT_EQ(Values(range), (std::vector<std::string>{"x"}));
}

TEST(GameFrameworkMultiDictionary, RemoveAllClearAndEnumeration) {
  Dictionary d;
  for (const char* v : {"a", "b", "c"}) d.Add(1, v);
  d.Add(2, "x");
  d.Add(3, "y");
  // Keys are gathered in a set because the test does not rely on the order in which they are
  // enumerated.
  std::set<int> keys;
  for (const auto& [key, range] : d) {
    keys.insert(key);
    EXPECT_TRUE(range.IsValid());
  }
  EXPECT_EQ(keys, (std::set<int>{1, 2, 3}));

  EXPECT_TRUE(d.RemoveAll(1));
  EXPECT_FALSE(d.RemoveAll(1));
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d[2].First()->Previous(), nullptr);  // all four nodes of key 1 left the list
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  // Indexing an absent key gives an invalid range and raises nothing; the caller has to check it.
  EXPECT_FALSE(d[2].IsValid());
  // Nodes come back from the cache for new values.
  d.Add(5, "z");
  EXPECT_EQ(Values(d[5]), (std::vector<std::string>{"z"}));
}

// For pointer keys null means "no key". The add must fail before it stores anything, as the count
// of 0 shows.
TEST(GameFrameworkMultiDictionary, AbsentKeyRefusesPointerKeys) {
  GameFrameworkMultiDictionary<const char*, int> d;
  EXPECT_THROW(d.Add(nullptr, 1), GameFrameworkException);
  EXPECT_EQ(d.Count(), 0);
}

}  // namespace
}  // namespace OrvoFramework
