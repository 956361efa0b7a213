// Frame overhead of the runtime: behaviours with an empty Update, routines waiting one frame,
// instantiating a template of 200 objects with 400 components, and destroying objects while many
// behaviours wait for their first frame.
#include <benchmark/benchmark.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"

namespace {

class EmptyUpdate : public engine::Behaviour {
 public:
  void Update() override {}
};

class Waiter : public engine::Behaviour {};

class Payload : public engine::Behaviour {
 public:
  int value = 0;
  std::string label;
  engine::Ref<engine::SceneObject> link;
};

ENGINE_REGISTER_TYPE(Payload, "Bench.Payload") {
  t.Base<engine::Behaviour>();
  t.Field("value", &Payload::value);
  t.Field("label", &Payload::label);
  t.Field("link", &Payload::link);
}

engine::Routine Loop() {
  for (;;) co_await engine::NextFrame();
}

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("b")->AddComponent<EmptyUpdate>();
  rt.Step(1.0 / 30);
  for (auto _ : state) rt.Step(1.0 / 30);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The figure to compare across sizes: it should not grow with the number of behaviours.
  state.counters["per_behaviour"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Behaviours that ran once and were then switched off, half by disabling them and half by deactivating
// their objects: a frame should cost next to nothing for them, whatever their number.
void BM_FrameWithSwitchedOffBehaviours(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  std::vector<EmptyUpdate*> all;
  for (int i = 0; i < state.range(0); ++i) all.push_back(engine::SceneObject::Create("b")->AddComponent<EmptyUpdate>());
  rt.Step(1.0 / 30);
  for (size_t i = 0; i < all.size(); ++i) {
    if (i % 2) all[i]->SetEnabled(false);
    else all[i]->object().SetActive(false);
  }
  rt.Step(1.0 / 30);
  for (auto _ : state) rt.Step(1.0 / 30);
  state.counters["per_behaviour"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithSwitchedOffBehaviours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Runtime rt;
  auto* host = engine::SceneObject::Create("host")->AddComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Loop());
  rt.Step(1.0 / 30);
  for (auto _ : state) rt.Step(1.0 / 30);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 200 objects, each with a behaviour that has not started, destroyed at once while range(0) other
// behaviours wait for Start too; range(0) = 0 is the reference. The per-object figure should not grow with
// the number waiting.
void BM_DestroyWhileStartsWait(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  constexpr int kDestroyed = 200;
  engine::Runtime rt;
  // Under one parent, so that the scene's list of roots stays short.
  engine::SceneObject* waiting = engine::SceneObject::Create("waiting");
  for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("w", waiting)->AddComponent<Waiter>();
  std::vector<engine::SceneObject*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    doomed.clear();
    for (int i = 0; i < kDestroyed; ++i) {
      doomed.push_back(engine::SceneObject::Create("d"));
      doomed.back()->AddComponent<Waiter>();
    }
    state.ResumeTiming();
    for (auto* o : doomed) engine::Object::DestroyImmediate(o);
  }
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDestroyed,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyWhileStartsWait)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

nlohmann::json MakeTemplate(int objects) {
  nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < objects - 1; ++i) {
    nlohmann::json comps = nlohmann::json::array();
    comps.push_back({{"type", "Bench.Payload"}, {"value", i}, {"label", "item"}, {"link", {{"ref", ""}}}});
    root["children"].push_back({{"name", "Item" + std::to_string(i)}, {"components", comps}});
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  engine::Runtime rt;
  engine::TemplateAsset asset;
  asset.root = MakeTemplate(200);  // 200 objects: 200 transforms + 199 payloads
  asset.file = "bench";
  for (auto _ : state) {
    engine::SceneObject* o = engine::Instantiate(asset);
    benchmark::DoNotOptimize(o);
    state.PauseTiming();
    engine::Object::DestroyImmediate(o);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
