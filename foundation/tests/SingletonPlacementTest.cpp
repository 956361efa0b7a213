// A singleton asked for from an Awake while a template or a scene is being activated finds the one
// placed in the new tree, wherever it sits, and makes no temporary instance.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace FoundationTests {

class PlacedService : public Dox44::Utils::BehaviourSingleton<PlacedService> {
 public:
  int handledAwake = 0;
  void HandleAwake() override { ++handledAwake; }
};

class ServiceAsker : public engine::Behaviour {
 public:
  // Static because the tests never hold the asker itself. SetUp clears it once per test, not per
  // placement; each activation overwrites what the last one left.
  static inline PlacedService* seen = nullptr;
  // Runs while the tree around it is still being activated, so the lookup has to reach a service
  // that may not have awoken yet.
  void Awake() override { seen = PlacedService::Instance(); }
};

}  // namespace FoundationTests

ENGINE_REGISTER_TYPE(FoundationTests::PlacedService, "Dox44.Tests.PlacedService") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(FoundationTests::ServiceAsker, "Dox44.Tests.ServiceAsker") { t.Base<engine::Behaviour>(); }

namespace {

using FoundationTests::PlacedService;
using FoundationTests::ServiceAsker;

// children is pasted in as it stands, so several nodes must already be joined with commas, and
// name and type must need no JSON escaping. An empty type gives an empty component list. Node("A",
// "T") gives {"name": "A", "components": [{"type": "T"}], "children": []}.
std::string Node(const std::string& name, const std::string& type, const std::string& children = "") {
  const std::string comps = type.empty() ? "" : R"({"type": ")" + type + R"("})";
  return R"({"name": ")" + name + R"(", "components": [)" + comps + R"(], "children": [)" + children + "]}";
}

struct Placement {
  const char* name;
  std::string tree;
  // Set where tree holds two nodes joined by a comma: that fits inside a scene's roots array but
  // is no JSON value by itself, so ByTemplate skips it.
  bool sceneOnly;
};

std::vector<Placement> Placements() {
  const std::string asker = "Dox44.Tests.ServiceAsker";
  const std::string service = "Dox44.Tests.PlacedService";
  return {
      {"OnAChild", Node("Root", asker, Node("Services", service)), false},
      {"OnALaterSibling", Node("Root", "", Node("Asker", asker) + "," + Node("Services", service)), false},
      {"OnALaterRoot", Node("Root", asker) + "," + Node("Services", service), true},
  };
}

class SingletonPlacement : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    ServiceAsker::seen = nullptr;
    world.AddContentRoot(dir.str());
  }
  void ExpectPlacedOneAdopted() {
    auto* placed = engine::SceneObject::Find("Services");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(ServiceAsker::seen, placed->GetComponent<PlacedService>());
    EXPECT_EQ(PlacedService::Instance(), placed->GetComponent<PlacedService>());
    // One means that the early adoption ran the hook and the service's own Awake did not run it
    // again.
    EXPECT_EQ(placed->GetComponent<PlacedService>()->handledAwake, 1);
    EXPECT_EQ(engine::SceneObject::Find("Temp Instance of Dox44.Tests.PlacedService"), nullptr);
    EXPECT_FALSE(world.log().Contains(engine::LogLevel::Warning, "No instance of")) << world.log().Joined();
  }
  engine::testing::TempDir dir;
};

TEST_F(SingletonPlacement, ByTemplate) {
  for (auto& p : Placements()) {
    if (p.sceneOnly) continue;
    SCOPED_TRACE(p.name);
    engine::SceneObject* root = world.FromJson(p.tree);
    ASSERT_NE(root, nullptr);
    ExpectPlacedOneAdopted();
    // The next placement uses the same object names, so this tree has to be gone before Find and
    // Instance are asked again.
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(SingletonPlacement, ByScene) {
  for (auto& p : Placements()) {
    SCOPED_TRACE(p.name);
    const std::string file = std::string("Services") + p.name + ".engine";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(dir.str() + "/" + file) << R"({"name": "S", "roots": [)" + p.tree + "]}";
    auto op = world.runtime().scenes().LoadSceneAsync(file);
    world.Step();
    ASSERT_TRUE(op->succeeded()) << op->error();
    ExpectPlacedOneAdopted();
  }
}

}  // namespace
