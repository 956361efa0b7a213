// Template load time: a 200-object template from an offline package, loaded through the AssetSystem
// (bundle read, JSON parse) and instantiated under a parent, frames stepped until each is done.
// Prints the median of several rounds for a cold load (unused assets unloaded first, so the bundle
// is opened and read again), a warm load (the asset still held) and the instantiation.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Packer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace engine::assets;
using orvo::bench::Median;

// What every leaf carries: plain fields and a reference resolved inside the template.
class BenchLeaf : public engine::Behaviour {
 public:
  int value = 0;
  std::string label;
  engine::Ref<engine::SceneObject> root;
};

// The type name and the field names have to match the "type" and the keys that BigTemplate writes,
// or the leaves would not get their component and values.
ENGINE_REGISTER_TYPE(BenchLeaf, "Bench.Leaf") {
  t.Base<engine::Behaviour>();
  t.Field("value", &BenchLeaf::value);
  t.Field("label", &BenchLeaf::label);
  t.Field("root", &BenchLeaf::root);
}

constexpr int kObjects = 200;
// Follows from the counting in BigTemplate and has to change with it: 18 full groups bring the
// count to 1 + 18 * 11 = 199, and the last group takes the 200th place, leaving 18 * 10 leaves.
constexpr size_t kLeaves = 180;
constexpr int kRounds = 31;
constexpr const char* kAddress = "Assets/ProjectSpace/Bench/Big.template";

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Root, 19 groups of 10 leaves: 1 + 19 + 180 = 200 objects; each leaf carries a Bench.Leaf.
std::string BigTemplate() {
  std::string json = R"({"name": "Big", "children": [)";
  int objects = 1;
  for (int g = 0; objects < kObjects; ++g) {
    if (g) json += ",";
    json += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)";
    ++objects;
    // Stops at ten leaves or at the object limit, whichever comes first; a group that uses up the
    // last place gets an empty child list, which is still valid JSON.
    for (int i = 0; i < 10 && objects < kObjects; ++i, ++objects) {
      if (i) json += ",";
      // The running object count serves as the value, so every leaf carries a different number.
      json += R"({"name": "Leaf)" + std::to_string(i) + R"(", "layer": 5, "active": true, "components": [)" +
              R"({"type": "Bench.Leaf", "value": )" + std::to_string(objects) +
              R"(, "label": "leaf", "root": {"ref": ""}}]})";
    }
    json += "]}";
  }
  return json + "]}";
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the packer finds the complete
  // file.
  std::ofstream(path, std::ios::binary) << bytes;
}

template <class Op>
bool StepUntilDone(engine::Runtime& runtime, const Op& op) {
  // An operation that is already done takes no step at all. The limit of 100 frames turns one that
  // never finishes into a failure instead of a hang.
  for (int frame = 0; frame < 100 && !op.isDone(); ++frame) runtime.Step(1.0 / 30.0);
  return op.isDone() && op.succeeded();
}

}  // namespace

int main() {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  const orvo::bench::ScratchFolder scratch("orvo-template-bench-");
  if (!scratch.ok()) return 1;
  const fs::path& root = scratch.path();
  Write(root / "src" / "package.json", R"({"name": "BenchPackage", "version": "1.0.0"})");
  // The address doubles as the path below the source folder, so the file is packed under the same
  // name that the loads ask for.
  Write(root / "src" / kAddress, BigTemplate());
  // The target lies below the content root that is set later, in a folder named like the package
  // that CreatePackage asks for.
  if (!Packer().Pack(root / "src", root / "content" / "packages" / "BenchPackage").ok) return 1;

  int status = 0;
  {
    engine::Runtime runtime;
    AssetSystem& system = AssetSystem::Current();
    system.SetContentRoot(root / "content");
    auto package = system.CreatePackage("BenchPackage");
    InitializeParameters parameters;
    parameters.mode = PlayMode::Offline;
    if (!StepUntilDone(runtime, *package->Initialize(parameters))) return 1;
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");

    std::vector<double> cold, warm, instantiate;
    for (int round = 0; round < kRounds && status == 0; ++round) {
      // The handles of the round before went out of scope with its loop body and its instance was
      // destroyed, so this function no longer holds the template and it can be unloaded. Done
      // before the clock starts.
      StepUntilDone(runtime, *package->UnloadUnusedAssets());
      auto start = Clock::now();
      auto handle = package->LoadAssetAsync<engine::TemplateAsset>(kAddress);
      // A failure lets the round run on; the loop condition then ends the run, and no medians are
      // printed.
      if (!StepUntilDone(runtime, *handle)) status = 1;
      cold.push_back(Millis(Clock::now() - start));

      start = Clock::now();
      // The first handle is still in scope here and keeps the asset loaded, which is what makes
      // this load the warm one.
      auto again = package->LoadAssetAsync<engine::TemplateAsset>(kAddress);
      if (!StepUntilDone(runtime, *again)) status = 1;
      warm.push_back(Millis(Clock::now() - start));

      start = Clock::now();
      auto made = handle->InstantiateAsync(parent);
      if (!StepUntilDone(runtime, *made)) status = 1;
      instantiate.push_back(Millis(Clock::now() - start));
      // The check and the removal come after the last sample is taken, so they are not part of any
      // figure.
      if (engine::SceneObject* instance = made->instance()) {
        const auto leaves = instance->GetComponentsInChildren<BenchLeaf>(true);
        // The size is compared first, so front() is not reached on an empty list. The first leaf's
        // reference must lead to this very instance, which shows that references were resolved
        // inside the copy.
        if (leaves.size() != kLeaves || !leaves.front()->root || leaves.front()->root.get() != instance) {
          std::fprintf(stderr, "the leaves do not carry their component (%zu found)\n", leaves.size());
          status = 1;
        }
        // Removed at once, so that the parent does not gather 200 more objects each round, 6,200
        // by the end, and slow the later ones.
        engine::Object::DestroyImmediate(instance);
      }
    }
    if (status == 0) {
      std::printf("template of %d objects from an offline package, median of %d rounds:\n", kObjects, kRounds);
      std::printf("  cold load   %.3f ms\n", Median(cold));
      std::printf("  warm load   %.3f ms\n", Median(warm));
      std::printf("  instantiate %.3f ms\n", Median(instantiate));
      // This adds two medians that may come from different rounds; it is not the median of the
      // per-round sums.
      std::printf("  cold load + instantiate %.3f ms\n", Median(cold) + Median(instantiate));
    } else {
      std::fprintf(stderr, "a load or instantiation failed\n");
    }
  }
  return status;
}
