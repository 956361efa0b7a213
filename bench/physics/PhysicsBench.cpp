// 500 dynamic bodies falling into a box and piling up, stepped 100 fixed steps, once through
// PhysicsWorld2D (with the per-step read-back and event walk a component layer does) and once in
// plain Box2D. BM_PhysicsWrapperVsRaw runs both in the same iteration and reports their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"

namespace {

using namespace engine;
using namespace engine::physics;

// Builds the same pile of bodies twice, as WrapperScene and as RawScene, from shared positions,
// shapes and walls. Both types offer a default constructor and a Step() returning a float, which
// is all the templates BM_Scene and TimeSteps rely on. The returned sum uses the positions and
// angles just read, so the read-back can't be optimised away. Any change to the bodies, friction
// or masses has to be made in both constructors, or the ratio compares different simulations.
constexpr int kBodies = 500;
constexpr int kSteps = 100;
constexpr int kColumns = 25;
constexpr float kDt = kDefaultFixedStep;

// Fills 20 rows of 25 from the bottom up. Body 27 is column 2, row 1, so it starts at (-5.5,
// 1.55). The 0.55 spacing leaves a gap of 0.05 between shapes 0.5 wide, so none overlap at the
// start.
Vec2 StartPosition(int i) { return {-6.6f + 0.55f * (i % kColumns), 1.0f + 0.55f * (i / kColumns)}; }
bool IsCircle(int i) { return i % 3 == 0; }

struct Walls {
  Vec2 center, size;
};
// The floor's top is at y = 0 and the side walls' inner faces are at x = -7 and 7, just outside
// the outermost bodies, which reach 6.85.
const Walls kWalls[] = {
    {{0.0f, -0.5f}, {16.0f, 1.0f}}, {{-7.5f, 6.0f}, {1.0f, 14.0f}}, {{7.5f, 6.0f}, {1.0f, 14.0f}}};

struct WrapperScene {
  PhysicsWorld2D world;
  std::vector<BodyId> bodies;

  WrapperScene() {
    BodyDef ground;
    ground.type = BodyType::Static;
    const BodyId g = world.CreateBody(ground);
    for (const Walls& w : kWalls) {
      ColliderDef c;
      c.size = w.size;
      c.offset = w.center;
      c.friction = 0.6f;
      world.AddCollider(g, c);
    }
    for (int i = 0; i < kBodies; ++i) {
      BodyDef bd;
      bd.position = StartPosition(i);
      bd.useAutoMass = true;  // same masses as the raw scene's densities
      // Matches the zero angularDamping of the raw scene.
      bd.angularDrag = 0.0f;
      const BodyId b = world.CreateBody(bd);
      ColliderDef c;
      c.friction = 0.6f;
      c.userData = static_cast<uint64_t>(i + 1);
      if (IsCircle(i)) {
        c.shape = ColliderShape::Circle;
        c.radius = 0.25f;
      } else {
        c.size = {0.5f, 0.5f};
      }
      world.AddCollider(b, c);
      bodies.push_back(b);
    }
  }

  // One fixed step as the runtime does it: step, write bodies back, walk the events.
  float Step() {
    const auto& events = world.Step(kDt);
    float sum = 0.0f;
    for (BodyId b : bodies) {
      const Vec2 p = world.GetPosition(b);
      sum += p.x + p.y + world.GetAngle(b);
    }
    for (const ContactEvent& e : events) sum += static_cast<float>(e.pointCount);
    return sum;
  }
};

struct RawScene {
  // The b2World owns its bodies and fixtures and frees them when destroyed; the pointers in bodies
  // are only borrowed.
  std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
  std::vector<b2Body*> bodies;

  RawScene() {
    b2BodyDef gd;
    // A default b2BodyDef is static, so the walls need no type set.
    b2Body* g = world->CreateBody(&gd);
    for (const Walls& w : kWalls) {
      b2PolygonShape box;
      // SetAsBox takes half extents, while Walls holds full sizes, hence the 0.5 factors.
      box.SetAsBox(0.5f * w.size.x, 0.5f * w.size.y, b2Vec2(w.center.x, w.center.y), 0.0f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.6f;
      g->CreateFixture(&fd);
    }
    for (int i = 0; i < kBodies; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position = b2Vec2(StartPosition(i).x, StartPosition(i).y);
      bd.angularDamping = 0.0f;
      b2Body* b = world->CreateBody(&bd);
      b2PolygonShape box;
      box.SetAsBox(0.25f, 0.25f);
      b2CircleShape circle;
      circle.m_radius = 0.25f;
      b2FixtureDef fd;
      fd.shape = IsCircle(i) ? static_cast<const b2Shape*>(&circle) : &box;
      fd.friction = 0.6f;
      fd.density = 1.0f;
      // CreateFixture clones the shape, so the local box and circle may go out of scope
      // afterwards.
      b->CreateFixture(&fd);
      bodies.push_back(b);
    }
  }

  float Step() {
    world->Step(kDt, 8, 3);
    float sum = 0.0f;
    for (b2Body* b : bodies) sum += b->GetPosition().x + b->GetPosition().y + b->GetAngle();
    return sum;
  }
};

template <class Scene>
double TimeSteps() {
  Scene scene;
  float sink = 0.0f;
  // The clock starts after the scene is built and stops before it is destroyed, so only the 100
  // steps count.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) sink += scene.Step();
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(sink);
  return std::chrono::duration<double>(end - start).count();
}

template <class Scene>
void BM_Scene(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    state.ResumeTiming();
    float sink = 0.0f;
    for (int i = 0; i < kSteps; ++i) sink += scene->Step();
    benchmark::DoNotOptimize(sink);
    state.PauseTiming();
    // Destroyed while the timer is paused, so teardown stays out of the result like construction.
    scene.reset();
    state.ResumeTiming();
  }
}

void BM_PhysicsRawBox2D(benchmark::State& state) { BM_Scene<RawScene>(state); }
void BM_PhysicsWrapper(benchmark::State& state) {
  BM_Scene<WrapperScene>(state);
  // Shows the scene really is in contact: touching pairs reported by the last step.
  WrapperScene scene;
  for (int i = 0; i < kSteps; ++i) scene.Step();
  state.counters["touching_pairs"] = benchmark::Counter(static_cast<double>(scene.world.Events().size()));
}

// Alternates the two so that both see the same machine state; reports wrapper time / raw time.
void BM_PhysicsWrapperVsRaw(benchmark::State& state) {
  double raw = 0.0, wrapped = 0.0;
  for (auto _ : state) {
    const double r = TimeSteps<RawScene>();
    const double w = TimeSteps<WrapperScene>();
    raw += r;
    wrapped += w;
    // UseManualTime makes the library report this value, the stepping time of both scenes, instead
    // of the whole iteration with its setup.
    state.SetIterationTime(r + w);
  }
  state.counters["raw_ms"] = benchmark::Counter(1000.0 * raw / static_cast<double>(state.iterations()));
  state.counters["wrapper_ms"] =
      benchmark::Counter(1000.0 * wrapped / static_cast<double>(state.iterations()));
  // A ratio of totals, not a mean of per-iteration ratios: 1.2 means the wrapper took 20% longer
  // overall.
  state.counters["ratio"] = benchmark::Counter(wrapped / raw);
}

BENCHMARK(BM_PhysicsRawBox2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsWrapper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsWrapperVsRaw)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

}  // namespace
