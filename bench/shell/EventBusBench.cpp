// The shell's event bus: 100,000 publications of one event with data to two handlers, from one thread
// and spread over four threads publishing at once (each thread publishes its share).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shell/events/EventManager.h"
#include "shell/network/ApiRecords.h"

namespace {

using orvo::shell::EventManager;
using orvo::shell::GameEventType;
using orvo::shell::UserIDRequest;

constexpr int kPublications = 100000;

struct Counter {
  std::atomic<long long> total{0};
  // Several publisher threads may run this at once, so the sum is atomic. Relaxed order is enough
  // because the total is read only after the workers are joined.
  void OnUserId(const UserIDRequest& request) { total.fetch_add(request.userId, std::memory_order_relaxed); }
};

void Publish(int count) {
  for (int i = 0; i < count; ++i) EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{1});
}

void BM_Publications(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  // Starts from an empty bus, so a handler left from elsewhere adds no cost to the timing.
  EventManager::Clear();
  Counter first;
  Counter second;
  using Handler = EventManager::DataAction<UserIDRequest>;
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets, Handler::Bind(&first, &Counter::OnUserId));
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets, Handler::Bind(&second, &Counter::OnUserId));
  for (auto _ : state) {
    if (threads == 1) {
      Publish(kPublications);
    } else {
      std::vector<std::thread> workers;
      // The share is an integer division: 4 threads publish 25,000 each. A thread count that does
      // not divide 100,000 would publish less than the total checked below.
      for (int t = 0; t < threads; ++t) workers.emplace_back(Publish, kPublications / threads);
      for (auto& worker : workers) worker.join();
    }
  }
  // Each request carries userId 1, so a handler's sum equals the number of publications it
  // received.
  const long long expected = static_cast<long long>(state.iterations()) * kPublications;
  if (first.total.load() != expected || second.total.load() != expected) state.SkipWithError("a publication was lost");
  state.counters["publications/s"] =
      benchmark::Counter(static_cast<double>(expected), benchmark::Counter::kIsRate);
  // The handlers are bound to the two local counters, so they must leave the bus before those go
  // out of scope.
  EventManager::Clear();
}
BENCHMARK(BM_Publications)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
