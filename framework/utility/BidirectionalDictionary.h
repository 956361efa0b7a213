#pragma once
// A two-way map: keys are unique and so are values, and both directions always hold the same pairs.
#include <unordered_map>

namespace OrvoFramework {

template <class TKey, class TValue>
class BidirectionalDictionary {
 public:
  explicit BidirectionalDictionary(int capacity = 0) {
    if (capacity > 0) {
      forward_.reserve(static_cast<size_t>(capacity));
      reverse_.reserve(static_cast<size_t>(capacity));
    }
  }

  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = forward_.find(key);
    if (it == forward_.end()) return false;
    value = it->second;
    return true;
  }
  bool TryGetKey(const TValue& value, TKey& key) const {
    auto it = reverse_.find(value);
    if (it == reverse_.end()) return false;
    key = it->second;
    return true;
  }
  int Count() const { return count_; }
  void Clear() {
    forward_.clear();
    reverse_.clear();
    count_ = 0;
  }
  // False, changing nothing, when the key is present or another key already maps to the value.
  bool TryAdd(const TKey& key, const TValue& value) {
    if (forward_.count(key) != 0 || reverse_.count(value) != 0) return false;
    forward_.emplace(key, value);
    reverse_.emplace(value, key);
    ++count_;
    return true;
  }
  bool TryRemoveByKey(const TKey& key) {
    auto it = forward_.find(key);
    if (it == forward_.end()) return false;
    reverse_.erase(it->second);
    forward_.erase(it);
    --count_;
    return true;
  }
  bool TryRemoveByValue(const TValue& value) {
    auto it = reverse_.find(value);
    if (it == reverse_.end()) return false;
    forward_.erase(it->second);
    reverse_.erase(it);
    --count_;
    return true;
  }

 private:
  std::unordered_map<TKey, TValue> forward_;
  std::unordered_map<TValue, TKey> reverse_;
  int count_ = 0;
};

}  // namespace OrvoFramework
