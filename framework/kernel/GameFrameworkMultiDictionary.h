#pragma once
// A map from each key to several values. All values live in one shared recycling list; each key owns a
// run of consecutive nodes closed by a terminal node of its own (holding the empty value), and the map
// keeps that run as a range. Adding to an existing key is one insertion before its terminal, no walk.
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkLinkedList.h"

namespace OrvoFramework {

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class GameFrameworkMultiDictionary {
 public:
  using Range = GameFrameworkLinkedListRange<TValue>;
  using Map = std::unordered_map<TKey, Range, Hash, KeyEqual>;

  // Number of keys, not of values.
  int Count() const { return static_cast<int>(dictionary_.size()); }

  // The key's range, or the empty range when the key is absent.
  Range operator[](const TKey& key) const {
    auto it = dictionary_.find(key);
    return it != dictionary_.end() ? it->second : Range();
  }

  bool Contains(const TKey& key) const { return dictionary_.find(key) != dictionary_.end(); }

  bool Contains(const TKey& key, const TValue& value) const {
    auto it = dictionary_.find(key);
    return it != dictionary_.end() && it->second.Contains(value);
  }

  bool TryGetValue(const TKey& key, Range& range) const {
    auto it = dictionary_.find(key);
    if (it == dictionary_.end()) return false;
    range = it->second;
    return true;
  }

  void Add(const TKey& key, TValue value) {
    CheckKey(key);
    auto it = dictionary_.find(key);
    if (it != dictionary_.end()) {
      linkedList_.AddBefore(it->second.Terminal(), std::move(value));
      return;
    }
    auto* first = linkedList_.AddLast(std::move(value));
    auto* terminal = linkedList_.AddLast(TValue{});
    dictionary_.emplace(key, Range(first, terminal));
  }

  bool Remove(const TKey& key, const TValue& value) {
    CheckKey(key);
    auto it = dictionary_.find(key);
    if (it == dictionary_.end()) return false;
    const Range range = it->second;
    for (auto* node = range.First(); node != nullptr && node != range.Terminal(); node = node->Next()) {
      if (!(node->Value() == value)) continue;
      if (node == range.First()) {
        auto* next = node->Next();
        if (next == range.Terminal()) {
          linkedList_.Remove(next);
          dictionary_.erase(it);
        } else {
          it->second = Range(next, range.Terminal());
        }
      }
      linkedList_.Remove(node);
      return true;
    }
    return false;
  }

  bool RemoveAll(const TKey& key) {
    CheckKey(key);
    auto it = dictionary_.find(key);
    if (it == dictionary_.end()) return false;
    const Range range = it->second;
    dictionary_.erase(it);
    auto* node = range.First();
    while (node != nullptr) {
      auto* next = node->Next();
      const bool last = node == range.Terminal();
      linkedList_.Remove(node);
      if (last) break;
      node = next;
    }
    return true;
  }

  void Clear() {
    dictionary_.clear();
    linkedList_.Clear();
  }

  // (key, range) pairs, each key once, in no particular order.
  typename Map::const_iterator begin() const { return dictionary_.begin(); }
  typename Map::const_iterator end() const { return dictionary_.end(); }

 private:
  static void CheckKey(const TKey& key) {
    if constexpr (std::is_pointer_v<TKey>) {
      if (key == nullptr) throw GameFrameworkException("Key is invalid.");
    }
  }

  GameFrameworkLinkedList<TValue> linkedList_;
  Map dictionary_;
};

}  // namespace OrvoFramework
