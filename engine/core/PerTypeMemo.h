#pragma once
// A value worked out once per dynamic type, looked up again for every object of that type. The last types
// seen sit in a small direct-mapped table in front of the map: the scene walk asks for every component of
// every frame, and a hash-map probe (a division and a node) per component showed in its profile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <class V>
class PerTypeMemo {
 public:
  // `compute()` runs once per type, on its first lookup.
  template <class Compute>
  V Get(const std::type_info& type, Compute&& compute) {
    const std::type_info* key = &type;
    Slot& slot = slots_[(reinterpret_cast<uintptr_t>(key) >> 4) % kSlots];
    if (slot.type == key) return slot.value;
    auto it = all_.find(key);
    if (it == all_.end()) it = all_.emplace(key, compute()).first;
    slot = Slot{key, it->second};
    return it->second;
  }

 private:
  static constexpr size_t kSlots = 64;
  struct Slot {
    const std::type_info* type = nullptr;
    V value{};
  };
  std::array<Slot, kSlots> slots_{};
  std::unordered_map<const std::type_info*, V> all_;
};

}  // namespace engine
