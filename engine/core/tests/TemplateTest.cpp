/*
 * Builds object trees from JSON and checks fields, references, listeners, nesting, layers, error
 * texts and cloning. Two behaviours registered by name give the JSON something to fill: one holds
 * events, the other holds references and the values that listeners change. SetUp writes a nested
 * template to a temporary directory and adds it as a content root, which must happen before any
 * JSON names that file. Good input goes through the world's FromJson, while bad input goes to
 * InstantiateJson, which hands back the error text.
 */
#include <fstream>

#include "engine/core/ListenerEvent.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace tpl {

class TestButton : public Behaviour {
 public:
  ListenerEvent<> onClick;
  ListenerEvent<int> onValue;
};

class Linker : public Behaviour {
 public:
  Ref<SceneObject> other;
  Ref<TestButton> button;
  Ref<Linker> nestedLinker;
  std::vector<int> numbers;
  std::string label;
  Color tint;
  // Set by Awake and not registered as a field, so true proves that both references were filled
  // before the hook ran.
  bool refsReadyInAwake = false;
  int clicks = 0;
  int lastValue = 0;
  void Awake() override { refsReadyInAwake = other && button; }
  void OnClicked() { ++clicks; }
  void OnValue(int v) { lastValue = v; }
};

ENGINE_REGISTER_TYPE(TestButton, "Tests.TestButton") {
  t.Base<Behaviour>();
  t.Field("onClick", &TestButton::onClick);
  t.Field("onValue", &TestButton::onValue);
}
// These strings are the names that JSON fields and listener entries use, so renaming one breaks
// the templates that mention it.
ENGINE_REGISTER_TYPE(Linker, "Tests.Linker") {
  t.Base<Behaviour>();
  t.Field("other", &Linker::other);
  t.Field("button", &Linker::button);
  t.Field("nestedLinker", &Linker::nestedLinker);
  t.Field("numbers", &Linker::numbers);
  t.Field("label", &Linker::label);
  t.Field("tint", &Linker::tint);
  t.Method("OnClicked", &Linker::OnClicked);
  t.Method("OnValue", &Linker::OnValue);
}

}  // namespace tpl

using tpl::Linker;
using tpl::TestButton;

class TemplateTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The inner button reference names only the object Leaf, so the component has to be found from
    // the type of the field.
    std::ofstream(dir.str() + "/Nested.template") << R"({
      "name": "Nested",
      "components": [ { "type": "Tests.Linker", "label": "inner", "other": {"ref": "Leaf"}, "button": {"ref": "Leaf"} } ],
      "children": [ { "name": "Leaf", "components": [ { "type": "Tests.TestButton" } ] } ]
    })";
    world.AddContentRoot(dir.str());
  }
  engine::testing::TempDir dir;
};

TEST_F(TemplateTest, ReferencesListenersAndNestedTemplatesResolveBeforeAwake) {
  // The root's component points at objects further down, the nested template's root among them, so
  // a reference can't be resolved until the object it names exists. The override switches off Leaf
  // in this instance only.
  SceneObject* root = world.FromJson(R"({
    "name": "Page",
    "components": [
      { "type": "Tests.Linker", "label": "outer", "numbers": [1, 2, 3], "tint": "#FF8000",
        "other": {"ref": "Buttons/Ok"}, "button": {"ref": "Buttons/Ok", "component": "Tests.TestButton"},
        "nestedLinker": {"ref": "Inner", "component": "Tests.Linker"} }
    ],
    "children": [
      { "name": "Buttons", "children": [
        { "name": "Ok", "components": [
          { "type": "Tests.TestButton",
            "onClick": [ {"target": {"ref": "", "component": "Tests.Linker"}, "method": "OnClicked"} ],
            "onValue": [ {"target": {"ref": "", "component": "Tests.Linker"}, "method": "OnValue"} ] } ] } ] },
      { "template": "Nested.template", "name": "Inner", "overrides": [ { "path": "Leaf", "active": false } ] }
    ]
  })");
  ASSERT_NE(root, nullptr);
  // The loaded object counts as an instance, hence the suffix.
  EXPECT_EQ(root->name(), "Page(Clone)");
  auto* linker = root->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_TRUE(linker->refsReadyInAwake);
  EXPECT_EQ(linker->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(linker->tint.ToHexRGB(), "FF8000");
  ASSERT_TRUE(linker->nestedLinker);
  EXPECT_EQ(linker->nestedLinker->label, "inner");
  // Leaf is inactive here through the override, and references to it resolve all the same.
  EXPECT_TRUE(linker->nestedLinker->refsReadyInAwake);
  EXPECT_FALSE(root->FindChild("Inner/Leaf")->activeSelf());

  linker->button->onClick.Invoke();
  linker->button->onValue.Invoke(7);
  linker->button->onClick.RemoveAllListeners();  // runtime listeners only
  // The listener declared in JSON survives the removal, so this call takes clicks from 1 to 2.
  linker->button->onClick.Invoke();
  EXPECT_EQ(linker->clicks, 2);
  EXPECT_EQ(linker->lastValue, 7);
}

TEST_F(TemplateTest, LoadErrorsNameFileObjectAndField) {
  // Each expected piece must occur somewhere in the error text, in no set order.
  struct Case {
    const char* json;
    std::vector<std::string> expected;
  };
  // Entries count from zero: "x" is the second number, so the error must name numbers[1].
  const std::vector<Case> cases = {
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "No.Such"}]}]})", {"<test>", "A/B", "No.Such"}},
      {R"({"name": "A", "components": [{"type": "Tests.Linker", "speed": 3}]})", {"<test>", "'A'", "speed"}},
      {R"({"name": "A", "components": [{"type": "Tests.Linker", "other": {"ref": "Missing"}}]})",
       {"'A'", "other", "Missing"}},
      {R"({"name": "A", "components": [{"type": "Tests.Linker", "numbers": [1, "x"]}]})", {"numbers[1]"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // A failed build returns null and no partial tree. The "<test>" argument is the source name
    // that the errors quote.
    EXPECT_EQ(InstantiateJson(c.json, nullptr, "<test>", &error), nullptr);
    for (auto& e : c.expected) EXPECT_NE(error.find(e), std::string::npos) << error;
  }
}

// Layers by name: the built-in table, the game's own layers, and a name nobody defined.
TEST_F(TemplateTest, LayersAreNamedFromTheLayerTable) {
  const std::vector<std::pair<std::string, int>> layers{
      {"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5}, {"Enemy", 8}, {"PlayerTrigger", 9}};
  for (const auto& [name, number] : layers) {
    SCOPED_TRACE(name);
    // The name is spliced into the JSON unescaped, so names in the table must not contain quotes
    // or backslashes.
    SceneObject* o = world.FromJson(R"({"name": "A", "layer": ")" + name + R"("})");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->layer(), number);
    // Checks the way back too: JSON turned the name into a number, this turns the number into the
    // name.
    EXPECT_EQ(Layers::LayerToName(number), name);
  }
  std::string error;
  EXPECT_EQ(InstantiateJson(R"({"name": "A", "layer": "Nobody"})", nullptr, "<test>", &error), nullptr);
  EXPECT_NE(error.find("unknown layer 'Nobody'"), std::string::npos) << error;
}

TEST_F(TemplateTest, CloneKeepsFieldsAndRemapsInnerReferences) {
  SceneObject* root = world.FromJson(R"({
    "name": "Item",
    "components": [ { "type": "Tests.Linker", "label": "x", "other": {"ref": "Child"}, "button": {"ref": "Child"} } ],
    "children": [ { "name": "Child", "components": [ { "type": "Tests.TestButton" } ] } ]
  })");
  // Moved after loading, so the copy must take the object's present state and not the template's.
  root->transform().SetLocalPosition({3, 4, 0});
  SceneObject* copy = Instantiate(*root);
  EXPECT_EQ(copy->name(), "Item(Clone)(Clone)");
  auto* l = copy->GetComponent<Linker>();
  EXPECT_EQ(l->label, "x");
  // Must be the copy's own child. A reference still aimed at the original would let work on the
  // copy change the original.
  EXPECT_EQ(l->other.get(), copy->FindChild("Child"));
  EXPECT_EQ(copy->transform().localPosition(), Vec3(3, 4, 0));
}
