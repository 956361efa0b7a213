// Publishing pooled events through the event module: 100,000 publications of one event class with two
// handlers, and the heap allocations each publication costs once the pool and handler lists are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/kernel/EventManager.h"
#include "framework/kernel/ReferencePool.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Every allocation of the process passes through here, so the figure includes the library's own. Kept
// out of line: once inlined, the compiler pairs its built-in new with our free() and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace OrvoFramework;

class ScoreChanged : public EventHandlerBase {
 public:
  int Score = 0;
  static ScoreChanged* Create(int score) {
    auto* e = ReferencePool::Acquire<ScoreChanged>();
    e->Score = score;
    return e;
  }
  void Clear() override { Score = 0; }
};

struct ScoreBoard {
  long long total = 0;
  void OnScore(EventHandlerBase& e) { total += static_cast<ScoreChanged&>(e).Score; }
};

constexpr int kPublications = 100000;

void BM_PublishPooledEvents(benchmark::State& state) {
  ReferencePool::ClearAll();
  EventManager events;
  ScoreBoard first;
  ScoreBoard second;
  events.AddListener<ScoreChanged>(EventObjectCallback(&first, &ScoreBoard::OnScore));
  events.AddListener<ScoreChanged>(EventObjectCallback(&second, &ScoreBoard::OnScore));
  // Warm-up: the class's pool and its queue exist before measuring.
  for (int i = 0; i < 16; ++i) events.Publish(ScoreChanged::Create(i));

  long long allocations = 0;
  long long publications = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load(std::memory_order_relaxed);
    for (int i = 0; i < kPublications; ++i) events.Publish(ScoreChanged::Create(i));
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    publications += kPublications;
    benchmark::DoNotOptimize(first.total);
    benchmark::DoNotOptimize(second.total);
  }
  state.SetItemsProcessed(publications);
  state.counters["allocs_per_publish"] = static_cast<double>(allocations) / static_cast<double>(publications);
  state.counters["ns_per_publish"] = benchmark::Counter(
      static_cast<double>(publications), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  events.Shutdown();
  ReferencePool::ClearAll();
}
BENCHMARK(BM_PublishPooledEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
