// The pools behind Object's operator new: one run of slabs per 16-byte size class, handed out in order
// and recycled through a free list per class. Slabs are never returned (objects are made and destroyed
// all game long, so the pools stay at their high-water mark). Larger objects use the heap.
#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

#include "engine/core/Object.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_OBJECT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_OBJECT_POOLS 0
#endif
#endif
#ifndef ENGINE_OBJECT_POOLS
#define ENGINE_OBJECT_POOLS 1
#endif

namespace engine {
namespace {

#if ENGINE_OBJECT_POOLS
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 2048;
constexpr std::size_t kClasses = kLargestPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct Pools {
  std::mutex mutex;
  std::array<FreeSlot*, kClasses> free{};
  std::array<char*, kClasses> next{};
  std::array<char*, kClasses> end{};
};

// Never destroyed: objects may be freed during static destruction.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
#endif

}  // namespace

void* Object::operator new(std::size_t size) {
#if ENGINE_OBJECT_POOLS
  if (size == 0 || size > kLargestPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  const std::size_t slot = (c + 1) * kGranule;
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  if (FreeSlot* reused = pools.free[c]) {
    pools.free[c] = reused->next;
    return reused;
  }
  if (pools.next[c] == nullptr || pools.next[c] + slot > pools.end[c]) {
    char* slab = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{64}));
    pools.next[c] = slab;
    pools.end[c] = slab + kSlabBytes;
  }
  void* p = pools.next[c];
  pools.next[c] += slot;
  return p;
#else
  return ::operator new(size);
#endif
}

void Object::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
#if ENGINE_OBJECT_POOLS
  if (size == 0 || size > kLargestPooled) return ::operator delete(p, size);
  const std::size_t c = ClassOf(size);
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = pools.free[c];
  pools.free[c] = slot;
#else
  ::operator delete(p, size);
#endif
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void Object::operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
  ::operator delete(p, size, alignment);
}

}  // namespace engine
