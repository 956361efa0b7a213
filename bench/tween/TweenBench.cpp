// One frame of 5,000 concurrent float tweens, the load of a busy choreography screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::TweenManager;

constexpr int kTweens = 5000;
constexpr double kFrame = 1.0 / 30.0;

void BM_FloatTweensOneFrame(benchmark::State& state) {
  TweenManager manager(1);
  std::vector<float> values(kTweens, 0.0f);
  const Ease eases[] = {Ease::OutQuad, Ease::Linear, Ease::InOutSine, Ease::OutBack, Ease::OutBounce};
  for (int i = 0; i < kTweens; ++i) {
    float* value = &values[i];
    // Looping forever so that none completes while measured.
    manager
        .To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f + static_cast<float>(i % 7),
            1.0 + (i % 5) * 0.25)
        .SetEase(eases[i % 5])
        .SetLoops(-1, i % 2 == 0 ? LoopType::Yoyo : LoopType::Restart);
  }
  manager.Update(kFrame, kFrame);  // starts them all
  for (auto _ : state) {
    manager.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FloatTweensOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
