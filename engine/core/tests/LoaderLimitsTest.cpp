// Damaged and hostile templates and scenes: every error names the file, the object path and the field,
// nesting and fan-out are bounded, numbers are range-checked, and a failed scene load loses nothing.
#include <chrono>
#include <fstream>

#include "engine/core/ContentJson.h"
#include "engine/core/ListenerEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace lim {

// The underlying short makes two kinds of bad value possible: 40000 does not fit the type at all,
// while 2 fits but matches no enumerator.
enum class Mode : short { Off, On };
// The gap between the values matters: 1 lies between the smallest and the largest enumerator and
// must still be refused.
enum Shade : int { kDark = 0, kLight = 3 };

// Has fields of many kinds, so that each kind of conversion can be made to fail. The static
// counters show whether a load ran any Awake or OnDestroy even when the test gets no object back,
// and SetUp resets them because they outlive each test.
class Fields : public Behaviour {
 public:
  static inline int awakes = 0;
  static inline int destroys = 0;
  int i = 0;
  float f = 0;
  uint8_t small = 0;
  int64_t big = 0;
  double d = 0;
  Mode mode = Mode::Off;
  Shade shade = kDark;
  bool flag = false;
  Vec3 pos{0};
  Quat rot{1, 0, 0, 0};
  Color tint;
  Ref<SceneObject> other;
  std::vector<int> list;
  ListenerEvent<> onDone;
  int hits = 0;
  void Awake() override { ++awakes; }
  void OnDestroy() override { ++destroys; }
  // Adds to the total, so one number shows the sum of the arguments of several listener calls.
  void Hit(int v) { hits += v; }
};

// The names given here are the keys used in the JSON texts and the names that the error messages
// must quote.
ENGINE_REGISTER_TYPE(Fields, "Tests.Loader.Fields") {
  t.Base<Behaviour>();
  t.Field("i", &Fields::i);
  t.Field("f", &Fields::f);
  t.Field("small", &Fields::small);
  t.Field("big", &Fields::big);
  t.Field("d", &Fields::d);
  t.Field("mode", &Fields::mode);
  t.Field("shade", &Fields::shade);
  t.Field("flag", &Fields::flag);
  t.Field("pos", &Fields::pos);
  t.Field("rot", &Fields::rot);
  t.Field("tint", &Fields::tint);
  t.Field("other", &Fields::other);
  t.Field("list", &Fields::list);
  t.Field("onDone", &Fields::onDone);
  t.Method("Hit", &Fields::Hit);
}

}  // namespace lim

namespace {

using lim::Fields;

// Opens all the objects first, puts the leaf into the innermost children list and then closes them
// in turn. Chain(2, X) gives N0 holding N1, whose children list holds X. An empty leaf leaves that
// list empty.
std::string Chain(int depth, const std::string& leaf = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "N)" + std::to_string(i) + R"(", "children": [)";
  s += leaf;
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// DeepArray(3) gives [[[]]].
std::string DeepArray(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The text follows a comma after the type, so it must hold at least one key with its value and no
// outer braces.
std::string WithFields(const std::string& fields) {
  return R"({"name": "A", "components": [{"type": "Tests.Loader.Fields", )" + fields + "}]}";
}

class Loaders : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    Fields::awakes = 0;
    Fields::destroys = 0;
    Write("Nested.template", R"({"name": "Nested", "children": [{"name": "Leaf",
        "components": [{"type": "Tests.Loader.Fields"}]}]})");
    world.AddContentRoot(dir.str());
  }
  // The stream is a temporary and closes at the end of the statement, so the file is complete when
  // the function returns.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir.str() + "/" + name) << text; }
  // Expects the load to fail and returns its message. The name "<test>" stands where a file name
  // would, so the message can be checked for its source. The JSON shown on a failure is cut to 200
  // characters because some callers pass thousands of nested levels.
  std::string Fails(const std::string& json) {
    std::string error;
    EXPECT_EQ(InstantiateJson(json, nullptr, "<test>", &error), nullptr) << json.substr(0, 200);
    return error;
  }
  // Runs the one frame in which the load finishes, so callers can read the result from the
  // returned operation at once.
  std::shared_ptr<AsyncOperation> Load(const std::string& scene) {
    auto op = world.runtime().scenes().LoadSceneAsync(scene);
    world.Step();
    return op;
  }
  engine::testing::TempDir dir;
};

TEST_F(Loaders, WrongValueKindsNameFileObjectAndField) {
  struct Case {
    std::string json;
    std::vector<std::string> expected;
  };
  // Left open on purpose: each case that uses it adds its own key and then closes the child, the
  // children list and the outer object.
  const std::string nested = R"({"name": "A", "children": [{"template": "Nested.template", "name": "Inner", )";
  // Each listed piece must occur in the message, in no fixed order. An override's path starts at
  // the nested template's root, but the message must give the full path from the outermost object,
  // so "Leaf" is reported as 'A/Inner/Leaf'. A child whose template value is wrong has no name
  // yet, so its path ends in a slash.
  const std::vector<Case> cases = {
      {R"({"name": 5})", {"'name'"}},
      {R"({"name": "A", "tag": 3})", {"'A'", "'tag'"}},
      {R"({"name": "A", "children": [{"name": "B", "active": "yes"}]})", {"'A/B'", "'active'"}},
      {R"({"name": "A", "layer": 99})", {"'A'", "'layer'", "out of range"}},
      {R"({"name": "A", "layer": -1})", {"'A'", "'layer'", "out of range"}},
      {R"({"name": "A", "layer": [1]})", {"'A'", "'layer'"}},
      {R"({"name": "A", "children": [{"template": 7}]})", {"'A/'", "'template'"}},
      {R"({"name": "A", "children": [{"template": "Nested.template", "name": 3}]})", {"'A'", "'name'"}},
      {nested + R"("active": 1}]})", {"'A/Inner'", "'active'"}},
      {nested + R"("overrides": [5]}]})", {"'A/Inner'", "override"}},
      {nested + R"("overrides": [{"path": 3}]}]})", {"'A/Inner'", "'path'"}},
      {nested + R"("overrides": [{"path": "Leaf", "active": "no"}]}]})", {"'A/Inner/Leaf'", "'active'"}},
      {nested + R"("overrides": [{"path": "Leaf", "name": 1}]}]})", {"'A/Inner/Leaf'", "'name'"}},
      {nested + R"("overrides": [{"path": "Leaf", "components": {}}]}]})", {"'A/Inner/Leaf'", "'components'"}},
      {nested + R"("overrides": [{"path": "Leaf", "components": [{"type": 5}]}]}]})", {"'A/Inner/Leaf'", "type"}},
      {nested + R"("overrides": [{"path": "Leaf", "components": [{"type": "Tests.Loader.Fields", "i": "x"}]}]}]})",
       {"'A/Inner/Leaf'", "field 'i'"}},
      {R"({"name": "A", "components": [5]})", {"'A'", "type"}},
      {WithFields(R"("enabled": "yes")"), {"'A'", "field 'enabled'"}},
      {WithFields(R"("tint": {"r": "x"})"), {"'A'", "field 'tint'"}},
      {WithFields(R"("pos": {"x": "a"})"), {"'A'", "field 'pos'"}},
      {WithFields(R"("pos": ["a", 1])"), {"'A'", "field 'pos'"}},
      {WithFields(R"("rot": {"w": "x"})"), {"'A'", "field 'rot'"}},
      {WithFields(R"("rot": [1, "x", 3])"), {"'A'", "field 'rot'"}},
      {WithFields(R"("other": {"ref": 5})"), {"'A'", "field 'other'", "\"ref\""}},
      {WithFields(R"("other": {"ref": "", "component": 5})"), {"'A'", "field 'other'", "'component'"}},
      {WithFields(R"("onDone": [{"target": {"ref": 3}, "method": "Hit"}])"), {"'A'", "field 'onDone[0]'", "'ref'"}},
      {WithFields(R"("onDone": [{"target": {"ref": ""}, "method": 3}])"), {"'A'", "field 'onDone[0]'", "'method'"}},
      {WithFields(R"("onDone": [{"target": {"ref": "", "component": 4}, "method": "Hit"}])"),
       {"'A'", "field 'onDone[0]'", "'component'"}},
      {WithFields(R"("onDone": [{"target": {"ref": "", "component": "Tests.Loader.Fields"}, "method": "Hit",
                                 "arg": {"ref": 1}}])"),
       {"'A'", "field 'onDone[0]'", "'ref'"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string error = Fails(c.json);
    // A search backwards from position 0 can only match at the start, so this checks that the
    // message begins with the source and the object.
    EXPECT_EQ(error.rfind("<test>: object '", 0), 0u) << error;
    for (auto& e : c.expected) EXPECT_NE(error.find(e), std::string::npos) << error;
  }
  // Also holds for the cases where the bad value sits deep in the tree or in a listener: the load
  // is refused before any Awake has run.
  EXPECT_EQ(Fields::awakes, 0);
}

TEST_F(Loaders, NumbersOutsideTheFieldsRangeAreRefused) {
  struct Case {
    std::string fields;
    bool ok;
    // Null in the rows that are to be refused. It is called only when ok is true.
    std::function<bool(const Fields&)> check;
  };
  // Most pairs sit on either side of a limit, such as 255 and 256 for the uint8_t field. A
  // fraction is cut off, so 2.9 becomes 2. The smallest int is written as -2147483647 - 1 because
  // 2147483648 does not fit an int literal. For a bool any number other than zero is true, so even
  // 1e300 is accepted there.
  const std::vector<Case> cases = {
      {R"("i": 2147483647)", true, [](const Fields& c) { return c.i == 2147483647; }},
      {R"("i": -2147483648)", true, [](const Fields& c) { return c.i == -2147483647 - 1; }},
      {R"("i": 2.9)", true, [](const Fields& c) { return c.i == 2; }},
      {R"("i": true)", true, [](const Fields& c) { return c.i == 1; }},
      {R"("i": 2147483648)", false, nullptr},
      {R"("i": -2147483649)", false, nullptr},
      {R"("i": 1e300)", false, nullptr},
      {R"("i": -1e300)", false, nullptr},
      {R"("i": 18446744073709551615)", false, nullptr},
      {R"("f": 3.4e38)", true, [](const Fields& c) { return c.f > 3.3e38f; }},
      {R"("f": 1e39)", false, nullptr},
      {R"("f": -1e300)", false, nullptr},
      {R"("small": 255)", true, [](const Fields& c) { return c.small == 255; }},
      {R"("small": 256)", false, nullptr},
      {R"("small": -1)", false, nullptr},
      {R"("small": 300.5)", false, nullptr},
      {R"("big": 9223372036854775807)", true, [](const Fields& c) { return c.big == INT64_MAX; }},
      {R"("big": 9223372036854775808)", false, nullptr},
      {R"("big": 9.3e18)", false, nullptr},
      {R"("big": -9.3e18)", false, nullptr},
      {R"("d": 1e300)", true, [](const Fields& c) { return c.d == 1e300; }},
      {R"("mode": 1)", true, [](const Fields& c) { return c.mode == lim::Mode::On; }},
      {R"("mode": 40000)", false, nullptr},
      {R"("mode": 2)", false, nullptr},
      {R"("mode": -7)", false, nullptr},
      {R"("shade": 3)", true, [](const Fields& c) { return c.shade == lim::kLight; }},
      {R"("shade": 1)", false, nullptr},
      {R"("shade": 123456789)", false, nullptr},
      {R"("shade": -7)", false, nullptr},
      {R"("flag": 1e300)", true, [](const Fields& c) { return c.flag; }},
      {R"("pos": [1e39, 0, 0])", false, nullptr},
      {R"("pos": {"x": 1e39})", false, nullptr},
      {R"("rot": [0, 1e300, 0])", false, nullptr},
      {R"("tint": [1, 1, 1e300, 1])", false, nullptr},
      {R"("list": [1, 10000000000])", false, nullptr},
      {R"("onDone": [{"target": {"ref": ""}, "method": "SetActive", "arg": 1e300}])", false, nullptr},
      {R"("onDone": [{"target": {"ref": ""}, "method": "SetActive", "arg": 3000000000}])", false, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string error;
    SceneObject* o = InstantiateJson(WithFields(c.fields), nullptr, "<test>", &error);
    if (c.ok) {
      ASSERT_NE(o, nullptr) << error;
      EXPECT_TRUE(c.check(*o->GetComponent<Fields>()));
      Object::DestroyImmediate(o);
    } else {
      EXPECT_EQ(o, nullptr);
      EXPECT_NE(error.find("out of range"), std::string::npos) << error;
      // Takes the field name from between the first two quotes of the case, so "small": 256 gives
      // small.
      const std::string field = c.fields.substr(1, c.fields.find('"', 1) - 1);
      // The closing quote is left out of the search, so that an error in a list entry, reported as
      // field 'onDone[0]', matches too.
      EXPECT_NE(error.find("field '" + field), std::string::npos) << error;
    }
  }
}

TEST_F(Loaders, ListenerArgumentsThatDoNotFitTheParameterPassAsZero) {
  // A string argument cannot be range-checked at load time; the call converts it safely.
  SceneObject* o = world.FromJson(WithFields(
      R"("onDone": [{"target": {"ref": "", "component": "Tests.Loader.Fields"}, "method": "Hit", "arg": "1e300"},
                    {"target": {"ref": "", "component": "Tests.Loader.Fields"}, "method": "Hit", "arg": "4"}])"));
  ASSERT_NE(o, nullptr);
  o->GetComponent<Fields>()->onDone.Invoke();
  // The text "1e300" does not fit an int and arrives as 0, while "4" arrives as 4, so the two
  // calls add up to 4.
  EXPECT_EQ(o->GetComponent<Fields>()->hits, 4);
}

// Two limits apply. Each object level takes two JSON levels, the object and its children list, so
// 200 objects make about 400 levels: too many for the object limit of 128 but within the JSON
// limit of 512. At 10000 objects the JSON limit is reached first, while parsing.
TEST_F(Loaders, DeepNestingIsRefusedWithFileAndPath) {
  // Object trees deeper than the object limit, within the JSON limit: the object path is named.
  std::string error = Fails(Chain(200));
  EXPECT_NE(error.find("<test>"), std::string::npos) << error;
  EXPECT_NE(error.find("nested deeper than 128 levels"), std::string::npos) << error;
  EXPECT_NE(error.find("'N0/N1/N2/N3/N4/"), std::string::npos) << error;
  // A long path is shortened in the middle, so the message stays readable at any depth.
  EXPECT_NE(error.find("/.../"), std::string::npos) << error;

  // Far deeper: refused while parsing, with the JSON path.
  error = Fails(Chain(10000));
  EXPECT_NE(error.find("<test>: nesting deeper than 512 levels at '/children/0/children/0/"), std::string::npos)
      << error;

  // The same from a file, and across nested templates.
  Write("Deep.template", Chain(10000));
  EXPECT_EQ(InstantiateAddress("Deep.template", nullptr, &error), nullptr);
  // For a template read from a file, the parse failure is looked for in the log, under the file's
  // own name.
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Deep.template: nesting deeper than 512 levels"))
      << world.log().Joined();
  Write("Lower.template", Chain(100));
  // Each file alone stays below 128 levels, but together they make about 200. The depth must
  // therefore be counted on through nested templates and not begin again with each file.
  Write("Upper.template", Chain(100, R"({"template": "Lower.template"})"));
  EXPECT_EQ(InstantiateAddress("Upper.template", nullptr, &error), nullptr);
  EXPECT_NE(error.find("nested deeper than 128 levels"), std::string::npos) << error;
  EXPECT_NE(error.find("Lower.template"), std::string::npos) << error;

  // Exactly at the limit still loads.
  EXPECT_NE(world.FromJson(Chain(128)), nullptr);
}

TEST_F(Loaders, NestedTemplateFanOutIsCapped) {
  // Sixteen children per level over five levels: more than a million objects if nothing stopped it.
  Write("Fan5.template", R"({"name": "Leaf", "components": [{"type": "Tests.Loader.Fields"}]})");
  // Each file names the next one 16 times, so six tiny files describe 16 to the power of 5, or
  // 1048576, leaves. No single file is large, and only a count over the whole instantiation can
  // stop this.
  for (int level = 4; level >= 0; --level) {
    std::string kids;
    for (int i = 0; i < 16; ++i)
      kids += std::string(i ? "," : "") + R"({"template": "Fan)" + std::to_string(level + 1) + R"(.template"})";
    Write("Fan" + std::to_string(level) + ".template",
          R"({"name": "L)" + std::to_string(level) + R"(", "children": [)" + kids + "]}");
  }
  // Taken before the attempt, so the check at the end can show that the refused tree left no
  // partly built root in the scene.
  const size_t rootsBefore = world.runtime().scenes().activeScene()->rootCount();
  std::string error;
  EXPECT_EQ(InstantiateAddress("Fan0.template", nullptr, &error), nullptr);
  EXPECT_NE(error.find("more than 100000 objects in one instantiation"), std::string::npos) << error;
  EXPECT_NE(error.find(".template"), std::string::npos) << error;
  EXPECT_EQ(Fields::awakes, 0);
  EXPECT_EQ(world.runtime().scenes().activeScene()->rootCount(), rootsBefore);
}

TEST_F(Loaders, FailedSingleSceneLoadKeepsTheLoadedScene) {
  Write("Good.engine", R"({"name": "Good", "roots": [{"name": "Keep", "components": [{"type": "Tests.Loader.Fields"}]}]})");
  ASSERT_TRUE(Load("Good.engine")->succeeded());
  // The reference turns false once its object is destroyed, so it shows after each failed load
  // whether the old scene is still there.
  Ref<SceneObject> keep(SceneObject::Find("Keep"));
  ASSERT_TRUE(keep);
  struct Case {
    const char* file;
    std::string text;
    const char* expected;
  };
  // The loads fail at different stages: in the JSON text, in its nesting, at an unknown type, at a
  // field's value or at a reference to an object that is not there. The old scene has to survive
  // each of them.
  const std::vector<Case> cases = {
      {"UnknownType.engine", R"({"roots": [{"name": "X", "components": [{"type": "No.Such"}]}]})", "No.Such"},
      {"WrongKind.engine", R"({"roots": [{"name": "X", "components": [{"type": "Tests.Loader.Fields", "i": "x"}]}]})",
       "field 'i'"},
      {"OutOfRange.engine", R"({"roots": [{"name": "X", "components": [{"type": "Tests.Loader.Fields", "i": 1e300}]}]})",
       "out of range"},
      {"BadReference.engine",
       R"({"roots": [{"name": "X", "components": [{"type": "Tests.Loader.Fields", "other": {"ref": "Y"}}]}]})", "'Y'"},
      {"DeepArray.engine",
       R"({"roots": [{"name": "X", "components": [{"type": "Tests.Loader.Fields", "list": )" + DeepArray(10000) + "}]}]}",
       "nesting deeper than 512 levels at '/roots/0/components/0/list/0/.../0/0/0"},
      {"RootsNotAList.engine", R"({"roots": {}})", "'roots' must be a list"},
      {"NotJson.engine", R"({"roots": [)", "not valid JSON"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    auto op = Load(c.file);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_NE(op->error().find(c.expected), std::string::npos) << op->error();
    // The file may be named in the operation's error or in the log, so both are searched as one
    // text.
    EXPECT_NE((op->error() + world.log().Joined()).find(c.file), std::string::npos) << op->error();
    EXPECT_TRUE(keep);
    EXPECT_EQ(world.runtime().scenes().activeScene()->name(), "Good");
    EXPECT_EQ(world.runtime().scenes().sceneCount(), 1u);
    // Fields::destroys would rise if the kept scene's component were destroyed, even if an object
    // of the same name took its place.
    EXPECT_EQ(Fields::destroys, 0);
    EXPECT_TRUE(keep && keep->activeInHierarchy());
  }
  // A good load afterwards still replaces it.
  Write("Next.engine", R"({"name": "Next", "roots": [{"name": "Fresh"}]})");
  ASSERT_TRUE(Load("Next.engine")->succeeded());
  EXPECT_FALSE(keep);
  // The count of one is the component on Keep. The new scene's root has no Fields component, so
  // nothing else can add to it.
  EXPECT_EQ(Fields::destroys, 1);
}

TEST_F(Loaders, UnloadingASceneWithManyRootsIsLinear) {
  // 200,000 roots took seconds when every root's removal searched the root list; linear work takes a
  // small fraction of the bound even under the sanitizers.
  auto& scenes = world.runtime().scenes();
  Scene* big = scenes.CreateScene("Big");
  // New objects go into the active scene, so this must come before the loop. The root count is
  // checked afterwards to make sure that the scene really holds them.
  scenes.SetActiveScene(big);
  constexpr int kRoots = 200000;
  for (int i = 0; i < kRoots; ++i) SceneObject::Create("r");
  ASSERT_EQ(big->rootCount(), static_cast<size_t>(kRoots));
  // The clock starts after the roots are created, so only the unloading is measured.
  const auto started = std::chrono::steady_clock::now();
  scenes.UnloadNow(big);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(seconds, 4.0);
  // Only the scene that the world had before "Big" was created is left.
  EXPECT_EQ(scenes.sceneCount(), 1u);
}

}  // namespace
