/*
 * Recycles objects through one pool per concrete class, created the first time that class is used.
 * Acquire takes the oldest idle object or constructs one, and Release clears an object and queues
 * it again; Add and Remove adjust the idle stock directly. A map lock guards the set of pools, and
 * each pool has its own lock for its queue. The public entry points validate the type only under
 * the strict check, while the Checked variants go straight to the work.
 */
#include "framework/kernel/ReferencePool.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkLog.h"

namespace OrvoFramework {

std::string ReadableTypeName(const std::type_info& type) { return FrameworkType::FullName(std::type_index(type)); }

namespace {

// First-in first-out ring of owned objects. Unlike a deque it allocates only when it grows past its
// largest length so far, so steady acquire/release pairs never touch the heap.
class ReferenceQueue {
 public:
  ~ReferenceQueue() { DeleteAll(); }

  size_t Size() const { return size_; }

  // The oldest entry sits at head_ and the rest follow, wrapping at the end: with 8 slots, head_ 6
  // and 3 entries, the next goes to (6 + 3) % 8 = 1. Growing first also avoids a modulo by zero
  // while there are no slots yet.
  void Push(IReference* reference) {
    if (size_ == slots_.size()) Grow();
    slots_[(head_ + size_) % slots_.size()] = reference;
    ++size_;
  }

  // Requires a non-empty queue, so callers test Size first. The caller takes over ownership of the
  // returned object.
  IReference* Pop() {
    IReference* reference = slots_[head_];
    slots_[head_] = nullptr;
    head_ = (head_ + 1) % slots_.size();
    --size_;
    return reference;
  }

  void DeleteAll() {
    while (size_ > 0) delete Pop();
  }

 private:
  // Capacity goes 0, 8, 16, 32. Entries are copied in queue order to the front and head_ returns
  // to 0, because wrapped positions computed with the old capacity would be wrong under the new
  // one.
  void Grow() {
    std::vector<IReference*> grown(std::max<size_t>(8, slots_.size() * 2), nullptr);
    for (size_t i = 0; i < size_; ++i) grown[i] = slots_[(head_ + i) % slots_.size()];
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<IReference*> slots_;
  size_t head_ = 0;
  size_t size_ = 0;
};

// Held through a unique_ptr, so its address survives rehashing of the map and references to it can
// be used after the map lock is released.
struct ReferenceCollection {
  ReferenceCollection(std::type_index type, std::string name)
      : referenceType(type), typeName(std::move(name)) {}

  // Guards the queue and the inPool_ flag of objects entering or leaving it.
  std::mutex lock;
  ReferenceQueue references;
  const std::type_index referenceType;
  const std::string typeName;
  // Statistics, updated outside the pool lock.
  std::atomic<int> usingReferenceCount{0};
  std::atomic<int> acquireReferenceCount{0};
  std::atomic<int> releaseReferenceCount{0};
  // Counts objects constructed for the pool, whether by Add or by an Acquire that found nothing
  // idle.
  std::atomic<int> addReferenceCount{0};
  std::atomic<int> removeReferenceCount{0};
};

struct PoolState {
  std::mutex lock;  // the map lock; may be held while a pool lock is taken, never the other way round
  std::unordered_map<std::type_index, std::unique_ptr<ReferenceCollection>> collections;
  // Non-owning pointers into the map, kept because an unordered map has no stable order for
  // reports. Both containers must be filled and cleared together.
  std::vector<ReferenceCollection*> creationOrder;
  std::atomic<bool> enableStrictCheck{false};
};

PoolState& State() {
  static PoolState* state = new PoolState();  // never destroyed: objects may be released during exit
  return *state;
}

// The name is only worked out when the pool is created, so a lookup never allocates.
template <class NameOf>
ReferenceCollection& GetReferenceCollection(std::type_index type, NameOf nameOf) {
  PoolState& state = State();
  // One hold covers both lookup and insertion, so two threads asking for a new class at the same
  // time get the same pool.
  std::lock_guard guard(state.lock);
  auto it = state.collections.find(type);
  if (it != state.collections.end()) return *it->second;
  auto collection = std::make_unique<ReferenceCollection>(type, nameOf());
  // Taken before the unique_ptr is moved into the map; the object itself does not move.
  ReferenceCollection& result = *collection;
  state.collections.emplace(type, std::move(collection));
  state.creationOrder.push_back(&result);
  return result;
}

ReferenceCollection& GetReferenceCollection(const ReferenceType* referenceType) {
  // Applies with the strict check off too, since the id is about to be read.
  if (referenceType == nullptr) throw GameFrameworkException("ReferenceType is invalid.");
  return GetReferenceCollection(referenceType->id, [referenceType] { return referenceType->fullName; });
}

// When the check is off this costs one atomic load. The null test comes first because the later
// tests read the type's fields.
void InternalCheckReferenceType(const ReferenceType* referenceType) {
  if (!State().enableStrictCheck.load(std::memory_order_relaxed)) return;
  if (referenceType == nullptr) throw GameFrameworkException("Reference type is invalid.");
  if (!referenceType->isClass || referenceType->isAbstract) {
    throw GameFrameworkException("Reference type is not a non-abstract class type.");
  }
  if (!referenceType->implementsReference) {
    throw GameFrameworkException("Reference type '" + referenceType->fullName + "' is invalid.");
  }
}

IReference* Construct(const ReferenceType* referenceType) {
  if (referenceType->factory == nullptr) {
    throw GameFrameworkException("Reference type '" + referenceType->fullName + "' can not be constructed.");
  }
  return referenceType->factory();
}

}  // namespace

bool ReferencePool::EnableStrictCheck() { return State().enableStrictCheck.load(); }

void ReferencePool::SetEnableStrictCheck(bool value) { State().enableStrictCheck.store(value); }

int ReferencePool::Count() {
  PoolState& state = State();
  std::lock_guard guard(state.lock);
  return static_cast<int>(state.collections.size());
}

// The map lock is held throughout, so no pool appears or vanishes during the report. Counters are
// read without the pool lock, so under concurrent use a row may mix values from slightly different
// moments.
std::vector<ReferencePoolInfo> ReferencePool::GetAllReferencePoolInfos() {
  PoolState& state = State();
  std::lock_guard guard(state.lock);
  std::vector<ReferencePoolInfo> infos;
  infos.reserve(state.creationOrder.size());
  for (ReferenceCollection* c : state.creationOrder) {
    int unused = 0;
    {
      std::lock_guard poolGuard(c->lock);
      unused = static_cast<int>(c->references.Size());
    }
    infos.emplace_back(c->referenceType, c->typeName, unused, c->usingReferenceCount.load(),
                       c->acquireReferenceCount.load(), c->releaseReferenceCount.load(),
                       c->addReferenceCount.load(), c->removeReferenceCount.load());
  }
  return infos;
}

// Deletes idle objects and drops the pools. An object still in use is untouched, and releasing it
// later starts a new pool with its counters at zero.
void ReferencePool::ClearAll() {
  PoolState& state = State();
  std::lock_guard guard(state.lock);
  for (ReferenceCollection* c : state.creationOrder) {
    std::lock_guard poolGuard(c->lock);
    c->removeReferenceCount += static_cast<int>(c->references.Size());
    c->references.DeleteAll();
  }
  // Pools are destroyed only after the loop has released each pool lock, as a mutex must not be
  // destroyed while held.
  state.creationOrder.clear();
  state.collections.clear();
}

IReference* ReferencePool::Acquire(const ReferenceType* referenceType) {
  InternalCheckReferenceType(referenceType);
  return AcquireChecked(referenceType);
}

IReference* ReferencePool::AcquireChecked(const ReferenceType* referenceType) {
  ReferenceCollection& c = GetReferenceCollection(referenceType);
  c.usingReferenceCount.fetch_add(1, std::memory_order_relaxed);
  c.acquireReferenceCount.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard guard(c.lock);
    if (c.references.Size() > 0) {
      IReference* reference = c.references.Pop();
      // Cleared under the pool lock so that the next Release of this object is accepted.
      reference->inPool_ = false;
      return reference;
    }
  }
  c.addReferenceCount.fetch_add(1, std::memory_order_relaxed);
  // Runs after the pool lock is released, so a constructor may itself acquire an object of the
  // same class.
  return Construct(referenceType);
}

void ReferencePool::Release(IReference* reference) {
  if (reference == nullptr) throw GameFrameworkException("Reference is invalid.");
  // The dynamic class picks the pool, so an object released through a base pointer returns to the
  // pool of its own class.
  const std::type_info& type = typeid(*reference);
  ReferenceCollection& c =
      GetReferenceCollection(std::type_index(type), [&type] { return ReadableTypeName(type); });
  // Called without the pool lock, which lets Clear release other objects of the same class; the
  // mutex is not recursive.
  reference->Clear();
  {
    std::lock_guard guard(c.lock);
    // Queuing an object twice would hand it to two users and delete it twice, so a second release is
    // refused whether or not the strict check is on.
    if (reference->inPool_) {
      GameFrameworkLog::Error("Reference has been released!=>{0}", c.typeName);
      // Returning here skips the counters below, so a refused release does not change the
      // statistics.
      return;
    }
    reference->inPool_ = true;
    c.references.Push(reference);
  }
  c.releaseReferenceCount.fetch_add(1, std::memory_order_relaxed);
  c.usingReferenceCount.fetch_sub(1, std::memory_order_relaxed);
}

void ReferencePool::Add(const ReferenceType* referenceType, int count) {
  InternalCheckReferenceType(referenceType);
  AddChecked(referenceType, count);
}

// A zero or negative count adds nothing, though the pool is still created. Constructors run under
// the pool lock here, unlike in Acquire, so they must not use the pool of their own class.
void ReferencePool::AddChecked(const ReferenceType* referenceType, int count) {
  ReferenceCollection& c = GetReferenceCollection(referenceType);
  std::lock_guard guard(c.lock);
  c.addReferenceCount.fetch_add(std::max(count, 0), std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    IReference* reference = Construct(referenceType);
    reference->inPool_ = true;
    c.references.Push(reference);
  }
}

void ReferencePool::Remove(const ReferenceType* referenceType, int count) {
  InternalCheckReferenceType(referenceType);
  RemoveChecked(referenceType, count);
}

void ReferencePool::RemoveChecked(const ReferenceType* referenceType, int count) {
  ReferenceCollection& c = GetReferenceCollection(referenceType);
  std::lock_guard guard(c.lock);
  // Clamped to the idle stock: asking for 10 with 4 idle deletes 4, and asking for -3 deletes
  // none. Objects in use are never affected.
  const int n = std::min(std::max(count, 0), static_cast<int>(c.references.Size()));
  c.removeReferenceCount.fetch_add(n, std::memory_order_relaxed);
  for (int i = 0; i < n; ++i) delete c.references.Pop();
}

void ReferencePool::RemoveAll(const ReferenceType* referenceType) {
  InternalCheckReferenceType(referenceType);
  RemoveAllChecked(referenceType);
}

void ReferencePool::RemoveAllChecked(const ReferenceType* referenceType) {
  ReferenceCollection& c = GetReferenceCollection(referenceType);
  std::lock_guard guard(c.lock);
  // Must precede DeleteAll, which brings the size to 0.
  c.removeReferenceCount.fetch_add(static_cast<int>(c.references.Size()), std::memory_order_relaxed);
  c.references.DeleteAll();
}

}  // namespace OrvoFramework
