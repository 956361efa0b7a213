// One animation phase of a busy screen: 5,000 running tweens and 200 animators advancing one frame
// together, through the runtime systems that drive them in a real frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimAssetLoader.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Sets up the tweens and animated objects once, steps the runtime a single time to start them,
// then times only the OnAnimate calls of three systems fetched from that runtime. Calling the
// systems directly leaves the rest of a frame, such as rendering, out of the figure. The tweens
// loop without end and the clip loops too, so each iteration has the same amount of work to do.
constexpr int kTweens = 5000;
constexpr int kAnimators = 200;
constexpr double kFrame = 1.0 / 30.0;

// The state names its clip as "Bob.anim", and the map passed at the end supplies the parsed clip
// under that same key; the two strings must stay equal.
std::shared_ptr<engine::anim::AnimatorControllerAsset> Controller() {
  auto clip = engine::anim::ParseAnimationClip(R"({"name": "Bob", "length": 1, "loop": true,
      "curves": [ {"property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                  {"property": "localScale.x", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
                  {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, -20], [0.5, 20], [1, -20]]} ],
      "events": [ {"time": 0.5, "function": "NoSuchMethod"} ]})",
                                               "Bob.anim");
  auto controller = engine::anim::ParseAnimatorController(R"({"name": "Bob",
      "parameters": [ {"name": "Go", "type": "bool"} ],
      "states": [ {"name": "Bob", "clip": "Bob.anim",
                   "transitions": [ {"to": "Bob", "conditions": [ {"mode": "If", "parameter": "Go"} ]} ]} ]})",
                                                          "Bob.controller");
  return engine::anim::MakeControllerAsset(controller, {{"Bob.anim", clip}});
}

void BM_TweensAndAnimatorsOneFrame(benchmark::State& state) {
  engine::Runtime runtime;
  auto controller = Controller();
  std::vector<engine::SceneObject*> movers;
  // Two tweens go on each object, so 5,000 tweens need 2,500 movers; kTweens has to stay even for
  // the count to come out.
  for (int i = 0; i < kTweens / 2; ++i) {
    auto* object = engine::SceneObject::Create("mover" + std::to_string(i));
    movers.push_back(object);
    // Looping forever so that none completes while measured.
    engine::tween::LocalMoveX(object->transform(), 5.0f, 1.0 + (i % 5) * 0.25)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
    engine::tween::Scale(object->transform(), 2.0f, 0.5 + (i % 3) * 0.25)
        .SetEase(engine::tween::Ease::OutBack)
        .SetLoops(-1, engine::tween::LoopType::Restart);
  }
  for (int i = 0; i < kAnimators; ++i) {
    auto* object = engine::SceneObject::Create("animated" + std::to_string(i));
    // The clip's third curve targets the path "Arm", so the child's name must match for that curve
    // to have something to rotate.
    engine::SceneObject::Create("Arm", object);
    auto* animator = object->AddComponent<engine::anim::Animator>();
    animator->SetController(controller);
  }
  runtime.Step(kFrame);  // starts everything; later frames reuse this frame's time
  auto* animators = runtime.GetSystem<engine::anim::AnimationSystem>();
  auto* skeletons = runtime.GetSystem<engine::anim::SkeletonSystem>();
  auto* tweens = runtime.GetSystem<engine::tween::TweenSystem>();
  for (auto _ : state) {
    animators->OnAnimate();
    skeletons->OnAnimate();
    tweens->OnAnimate();
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = tweens->manager().PlayingCount();
  state.counters["animators"] = animators->count();
  // One item is one tween or one animator advanced by a frame: 5,200 per iteration.
  state.SetItemsProcessed(state.iterations() * (kTweens + kAnimators));
}
BENCHMARK(BM_TweensAndAnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
