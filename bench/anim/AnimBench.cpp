// 200 animator state machines, each playing a looping clip with three curves, advanced by one 1/30 s
// frame: time, transition checks, clip sampling into a property sink and the event window.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimatorStateMachine.h"

namespace {

using namespace engine::anim;

constexpr int kAnimators = 200;
constexpr float kFrame = 1.0f / 30.0f;

// Keeps the written values so that sampling cannot be optimised away.
struct SumSink : IPropertySink {
  // The sum runs on over all machines and iterations without a reset; its value means nothing, it
  // only has to depend on what was written.
  float sum = 0;
  void SetFloat(const PropertyBinding&, float v) override { sum += v; }
  void SetBool(const PropertyBinding&, bool v) override { sum += v ? 1.0f : 0.0f; }
  void SetReference(const PropertyBinding&, const std::string& a) override {
    sum += static_cast<float>(a.size());
  }
};

struct CountSink : IEventSink {
  int fired = 0;
  void Fire(const AnimationEvent&) override { ++fired; }
};

std::shared_ptr<const AnimationClip> MakeClip() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Bob";
  clip->length = 1.0f;
  clip->wrapMode = ClipWrapMode::Loop;
  // The curve rises from 0 to 1 at half time and is back at 0 at the end, so the loop closes
  // without a jump.
  clip->AddCurve({"Body", "Transform", "localPosition.x"},
                 AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}));
  clip->AddCurve({"Body", "Transform", "localPosition.y"}, AnimationCurve::Linear(0, 0, 1, 2));
  clip->AddCurve({"Body", "Image", "color.a"}, AnimationCurve::EaseInOut(0, 1, 1, 0));
  clip->AddEvent({0.5f, "OnStep", "", 0, 0});
  return clip;
}

std::shared_ptr<const AnimatorController> MakeController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Walker";
  // Nothing here sets Speed or Jump, so both keep these starting values. Since 0 is not greater
  // than 5, the machines stay in Walk, and the run measures checking transitions, not taking them.
  controller->parameters.push_back({"Speed", AnimatorParameterType::Float, 0, 0, false});
  controller->parameters.push_back({"Jump", AnimatorParameterType::Trigger, 0, 0, false});
  AnimatorLayer layer;
  layer.defaultState = "Walk";
  AnimatorState walk{"Walk", "Bob", 1, "", {}};
  AnimatorTransition toRun;
  toRun.destination = "Run";
  toRun.conditions.push_back({AnimatorConditionMode::Greater, "Speed", 5});
  walk.transitions.push_back(toRun);
  // The state is copied into the layer, so its transitions have to be added before this line;
  // later changes to walk would not reach the controller.
  layer.states.push_back(walk);
  layer.states.push_back({"Run", "Bob", 2, "", {}});
  AnimatorTransition jump;
  jump.destination = "Walk";
  jump.conditions.push_back({AnimatorConditionMode::If, "Jump", 0});
  layer.anyStateTransitions.push_back(jump);
  controller->layers.push_back(layer);
  return controller;
}

void BM_Animators200OneFrame(benchmark::State& state) {
  const auto clip = MakeClip();
  const auto controller = MakeController();
  std::vector<std::unique_ptr<AnimatorStateMachine>> machines;
  for (int i = 0; i < kAnimators; ++i) {
    machines.push_back(
        std::make_unique<AnimatorStateMachine>(controller, AnimatorStateMachine::ClipTable{{"Bob", clip}}));
    // The offsets run from 0 to 0.995 in steps of 0.005. Without them all machines would cross the
    // event at 0.5 in the same frame; spread out, about 200 / 30, so 6 or 7, cross it per frame.
    machines.back()->Play("Walk", 0, static_cast<float>(i) / kAnimators);  // spread over the loop
  }
  SumSink props;
  CountSink events;
  for (auto _ : state) {
    // Each iteration is the next frame of the same playback; nothing is rewound between
    // iterations.
    for (auto& m : machines) m->Update(kFrame, &props, &events);
    benchmark::DoNotOptimize(props.sum);
  }
  benchmark::DoNotOptimize(events.fired);
  state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animators200OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
