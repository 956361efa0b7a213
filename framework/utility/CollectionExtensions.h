#pragma once
// Collection and number helpers of the framework's utility library.
#include <algorithm>
#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/utility/ThreadLocalRandom.h"

namespace OrvoFramework {

class CollectionExtensions {
 public:
  // Approximate equality of two floats: |b - a| below the larger of a millionth of the larger magnitude
  // and eight times the smallest positive float.
  static bool Approximately(float sourceValue, float targetValue);

  // Stores func(old, v) under k when k is present, else v.
  template <class Map, class V, class F>
  static void Merge(Map& self, const typename Map::key_type& k, V&& v, F&& func) {
    auto it = self.find(k);
    if (it != self.end())
      it->second = func(it->second, std::forward<V>(v));
    else
      self.emplace(k, std::forward<V>(v));
  }

  // The present value, or valueGetter(key) stored under the key.
  template <class Map, class F>
  static typename Map::mapped_type& GetOrAdd(Map& self, const typename Map::key_type& key, F&& valueGetter) {
    auto it = self.find(key);
    if (it != self.end()) return it->second;
    return self.emplace(key, valueGetter(key)).first->second;
  }
  template <class Map>
  static typename Map::mapped_type& GetOrAdd(Map& self, const typename Map::key_type& key) {
    return GetOrAdd(self, key, [](const auto&) { return typename Map::mapped_type(); });
  }

  // Removes every pair that passes the test; gives how many.
  template <class Map, class F>
  requires requires(Map m) { typename Map::mapped_type; }
  static int RemoveIf(Map& self, F&& predict) {
    std::vector<typename Map::key_type> keys;
    for (const auto& [key, value] : self)
      if (predict(key, value)) keys.push_back(key);
    for (const auto& key : keys) self.erase(key);
    return static_cast<int>(keys.size());
  }
  // Removes every element that passes the test; the rest keep their order.
  template <class T, class F>
  static void RemoveIf(std::vector<T>& list, F&& condition) {
    list.erase(std::remove_if(list.begin(), list.end(), condition), list.end());
  }

  // A missing collection or an empty one.
  template <class C>
  static bool IsNullOrEmpty(const C* self) {
    return self == nullptr || self->size() < 1;
  }

  // Shuffles in place with the calling thread's generator: each i swaps with a j drawn from i to n - 1.
  template <class T>
  static void Shuffer(std::vector<T>& list) {
    auto& random = ThreadLocalRandom::Current();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = std::uniform_int_distribution<size_t>(i, n - 1)(random);
      using std::swap;
      swap(list[i], list[j]);
    }
  }

  // Every element's text followed by the separator, the last included.
  template <class T>
  static std::string ListToString(const std::vector<T>& list, const std::string& separator) {
    std::ostringstream out;
    for (const auto& item : list) out << item << separator;
    return out.str();
  }

  // Adds every item to the set; present ones are skipped.
  template <class Set, class Range>
  static void AddRange(Set& c, const Range& e) {
    for (const auto& item : e) c.insert(item);
  }
};

}  // namespace OrvoFramework
