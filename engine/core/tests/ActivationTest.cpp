// Activation of new trees: everything a template or a scene creates is active in hierarchy before the
// first Awake of it runs, so lookups from an Awake see the whole new tree.
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace act {

// The flag is set only in Awake, so code that finds a Marker can also tell whether the Marker's
// own Awake has already run.
class Marker : public Behaviour {
 public:
  bool awoken = false;
  void Awake() override { awoken = true; }
};

// Looks for the marker from its Awake, the ways content code does.
class Seeker : public Behaviour {
 public:
  // Static because the tree is built from JSON: the test holds no pointer to the Seeker until its
  // Awake is already over. The fixture sets it before each test and clears it afterwards, and null
  // makes Awake record nothing.
  static inline std::vector<std::string>* trace = nullptr;
  void Awake() override {
    Marker* global = SceneObject::FindObjectOfType<Marker>();
    Marker* below = object().root()->GetComponentInChildren<Marker>();
    SceneObject* byName = SceneObject::Find("Target");
    if (trace) {
      trace->push_back(std::string("global:") + (global ? "found" : "missing"));
      trace->push_back(std::string("below-root:") + (below ? "found" : "missing"));
      trace->push_back(std::string("by-name:") + (byName ? "found" : "missing"));
      // The expected answer is "no": the marker must be found while its own Awake is still to
      // come. A "yes" would mean that the marker woke before the Seeker and the lookup proved
      // nothing about activation.
      trace->push_back(std::string("marker-awoken:") + (global && global->awoken ? "yes" : "no"));
    }
  }
};

ENGINE_REGISTER_TYPE(Marker, "Tests.Activation.Marker") { t.Base<Behaviour>(); }
ENGINE_REGISTER_TYPE(Seeker, "Tests.Activation.Seeker") { t.Base<Behaviour>(); }

}  // namespace act

namespace {

constexpr const char* kSeeker = R"({"type": "Tests.Activation.Seeker"})";
constexpr const char* kMarker = R"({"type": "Tests.Activation.Marker"})";

// Both lists are pasted in as raw JSON, so several entries must already be joined with commas. The
// default empty string gives an empty children list.
std::string Node(const std::string& name, const std::string& components, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "components": [)" + components + R"(], "children": [)" + children + "]}";
}

// The two flags follow from the shape of the tree. A list of two roots is not one JSON object, so
// it can only be used in a scene, and a marker under the second root cannot be reached from the
// Seeker's root.
struct Placement {
  const char* name;
  std::string tree;  // one template root, or a list of scene roots
  bool sceneOnly;
  bool belowSameRoot;
};

// In each placement the Seeker stands before the marker in document order, so its Awake has to
// look at objects that come later.
std::vector<Placement> Placements() {
  return {
      {"Child", Node("Root", kSeeker, Node("Mid", "", Node("Target", kMarker))), false, true},
      {"LaterSibling", Node("Root", "", Node("First", kSeeker) + "," + Node("Target", kMarker)), false, true},
      {"LaterRoot", Node("Root", kSeeker) + "," + Node("Other", "", Node("Target", kMarker)), true, false},
  };
}

class Activation : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    act::Seeker::trace = &trace;
    world.AddContentRoot(dir.str());
  }
  void TearDown() override { act::Seeker::trace = nullptr; }
  // The lines must stay in the order in which Seeker::Awake pushes them, since whole vectors are
  // compared.
  std::vector<std::string> Expected(bool belowSameRoot) const {
    return {"global:found", std::string("below-root:") + (belowSameRoot ? "found" : "missing"), "by-name:found",
            "marker-awoken:no"};
  }
  std::vector<std::string> trace;
  engine::testing::TempDir dir;
};

TEST_F(Activation, AwakeOfATemplateSeesEveryObjectOfTheTreeActive) {
  for (auto& p : Placements()) {
    if (p.sceneOnly) continue;
    SCOPED_TRACE(p.name);
    trace.clear();
    SceneObject* root = world.FromJson(p.tree);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(trace, Expected(p.belowSameRoot));
    // Removed at once so that the next placement cannot find the Marker or the "Target" of this
    // one and pass for the wrong reason.
    Object::DestroyImmediate(root);
  }
}

TEST_F(Activation, AwakeInsideANestedTemplateSeesTheOuterTree) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the template is loaded.
  std::ofstream(dir.str() + "/Inner.template") << Node("Inner", kSeeker);
  SceneObject* root = world.FromJson(Node("Outer", "", R"({"template": "Inner.template"},)" + Node("Target", kMarker)));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(trace, Expected(true));
}

TEST_F(Activation, AwakeOfAScenesFirstRootSeesEveryRootActive) {
  for (auto& p : Placements()) {
    SCOPED_TRACE(p.name);
    trace.clear();
    const std::string file = std::string("Scene") + p.name + ".engine";
    // The tree text is placed inside the roots list, which is what makes the comma-joined pair of
    // LaterRoot valid here.
    std::ofstream(dir.str() + "/" + file) << R"({"name": "S", "roots": [)" + p.tree + "]}";
    auto op = world.runtime().scenes().LoadSceneAsync(file);
    world.Step();
    ASSERT_TRUE(op->succeeded()) << op->error();
    EXPECT_EQ(trace, Expected(p.belowSameRoot));
  }
}

TEST_F(Activation, AnObjectThatAnEarlierAwakeSwitchesOffNeverWakes) {
  class Switcher : public Behaviour {
   public:
    void Awake() override {
      if (SceneObject* b = SceneObject::Find("B")) b->SetActive(false);
    }
  };
  auto* holder = world.Create("Holder");
  // Switched off before anything is added, so no Awake runs during the set-up and both components
  // wait for the single activation below.
  holder->SetActive(false);
  holder->AddComponent<Switcher>();
  auto* b = world.Create("B", holder);
  auto* late = b->AddComponent<act::Marker>();
  holder->SetActive(true);  // the Switcher wakes first and turns B off before B's turn
  EXPECT_FALSE(late->awoken);
  EXPECT_FALSE(b->activeInHierarchy());
  // The Awake was held back, not lost: it runs when B itself is activated for the first time.
  b->SetActive(true);
  EXPECT_TRUE(late->awoken);
}

}  // namespace
