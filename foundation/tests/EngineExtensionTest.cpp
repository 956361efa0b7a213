/*
 * Runs the text, mail, scene tree, random pick, GUI matrix, UI camera and type catalogue helpers
 * on small inputs with known answers. Helpers that need scene objects are tested through a fixture
 * whose world creates the objects and captures the log; the pure ones do without it. Some state is
 * shared by the whole process (the random seed, the screen size, the mail launcher), so a test
 * sets what it depends on before calling the helper. Where bad input is tried, both the fallback
 * value and the logged error are checked.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "foundation/runtime/DelayGetComponent.h"
#include "foundation/extensions/EmailHelpler.h"
#include "foundation/extensions/EngineExtension.h"
#include "foundation/extensions/GUIMatrixProvider.h"
#include "foundation/extensions/RuntimeReflectionUtility.h"
#include "engine/core/TypeCatalogue.h"
#include "foundation/extensions/SceneObjectExtend.h"
#include "foundation/extensions/TextStrHelper.h"
#include "foundation/extensions/TransformExtension.h"
#include "foundation/extensions/UICamera.h"

using namespace Dox44::Utils;

namespace {

// An empty component type, so that the typed lookups below have a target which is present only
// where a test adds it.
class Marker : public engine::Behaviour {};

struct EngineExtensionTest : engine::testing::WorldTest {};

TEST(TextStrHelperTest, UnitChineseTable) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0"},           {7, "7"},       {9999, "9999"},         {12345, "1.2万"},
      {50000000, "0.5亿"}, {1234567, "123.5万"}, {1000000000000ull, "1.0兆"},
      {1234567890123456ull, "???"},
      // "F1" rounds an exact half up: 1.25 gives 1.3
      {12500, "1.3万"},   {22500, "2.3万"}, {125000000, "1.3亿"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(TextStrHelper::GetUnitChinese(num), text) << num;
}

TEST(TextStrHelperTest, ThousandsSeparators) {
  EXPECT_EQ(TextStrHelper::GetDouString(0), "0");
  EXPECT_EQ(TextStrHelper::GetDouString(999), "999");
  EXPECT_EQ(TextStrHelper::GetDouString(1000), "1,000");
  EXPECT_EQ(TextStrHelper::GetDouString(1234567), "1,234,567");
  // Six digits must not get a leading comma, as grouping from the right ends exactly at the first
  // digit.
  EXPECT_EQ(TextStrHelper::GetDouString(123456), "123,456");
}

TEST(TextStrHelperTest, HexColoursAndTags) {
  // Channels are cut down to whole bytes, not rounded: 0.5 * 255 = 127.5 gives 7F, and 0.3 * 255 =
  // 76.5 gives 4C. Alpha is left out, so an alpha of 0 in the third case changes nothing.
  EXPECT_EQ(TextStrHelper::ToHex({1, 0.5f, 0, 1}), "#FF7F00");
  EXPECT_EQ(TextStrHelper::ToHex(engine::Color::White()), "#FFFFFF");
  EXPECT_EQ(TextStrHelper::ToHex({0.1f, 0.2f, 0.3f, 0}), "#19334C");
  EXPECT_EQ(TextStrHelper::IncludeColorAddGreenOrRed("+5", true), "<color=#8DFF4C>+5</color>");
  EXPECT_EQ(TextStrHelper::IncludeColor("x", engine::Color::Red()), "<color=#FF0000>x</color>");
  // Spaces between the digit pairs are skipped; 80 is 128 in decimal, hence 128 / 255 for green.
  const auto c = TextStrHelper::HexToColor("FF 80 00");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  // The capture has to exist before the bad string is parsed, or the error would not be in it. The
  // result then falls back to white.
  engine::LogCapture log;
  EXPECT_EQ(TextStrHelper::HexToColor("XYZ"), engine::Color::White());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HexToColor"));
  EXPECT_EQ(TextStrHelper::RemoveFirstSpace(" ab"), "ab");
  EXPECT_EQ(TextStrHelper::RemoveFirstSpace(""), "");
  // Only a space at the very start is removed; one further in stays.
  EXPECT_EQ(TextStrHelper::RemoveFirstSpace("a b"), "a b");
}

TEST(TextStrHelperTest, NumToColorWrapsTheFirstNineNumbers) {
  // Ten numbers go in and nine get tags, so the tenth shows where the replacing stops. The loop
  // builds the tagged part, for example "a", the tagged 1 and a space for i = 1, and "j10" is
  // added bare.
  const std::string out = TextStrHelper::NumToColor("a1 b2 c3 d4 e5 f6 g7 h8 i9 j10", true);
  std::string expected;
  for (int i = 1; i <= 9; ++i)
    expected += std::string(1, static_cast<char>('a' + i - 1)) + "<color=#8DFF4C>" + std::to_string(i) + "</color> ";
  expected += "j10";
  EXPECT_EQ(out, expected);
  // Sign, star, digits, point and percent sign are taken as one run, so a single pair of tags
  // encloses "-*12.5%".
  EXPECT_EQ(TextStrHelper::NumToColor("hp -*12.5% up", false), "hp <color=#FF0000>-*12.5%</color> up");
  // The mixed form colours by sign and never touches its own colour codes.
  EXPECT_EQ(TextStrHelper::NumToColor("+3 -4 5"),
            "<color=#8DFF4C>+3</color> <color=#FF0000>-4</color> <color=#8DFF4C>5</color>");
}

TEST(EmailHelplerTest, FieldsAreEscapedWithSpacesAsPercent20) {
  // Bytes are escaped one by one, so 中 becomes its three UTF-8 bytes E4 B8 AD.
  EXPECT_EQ(EmailHelpler::MyEscapeURL("a b+c&d=中"), "a%20b%2Bc%26d%3D%E4%B8%AD");
  std::vector<std::string> opened;
  engine::platform::Platform::SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  EXPECT_TRUE(EmailHelpler::SendEmail("kid@example.com", "Hi there", "Line 1\nx&y"));
  engine::LogCapture log;
  // An address with its own "?cc=" part would add a mail header, so it is refused before the
  // launcher is reached; the size check below still finds one link.
  EXPECT_FALSE(EmailHelpler::SendEmail("a@b.c?cc=evil@x.y", "s", "b"));
  engine::platform::Platform::SetLauncher(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  // The line break turns into %0A and the "&" of the body into %26, otherwise the body would end
  // at that point.
  EXPECT_EQ(opened[0], "mailto:kid@example.com?subject=Hi%20there&body=Line%201%0Ax%26y");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SendEmail refused"));
}

TEST_F(EngineExtensionTest, ChildSearchTestsDirectChildrenFirst) {
  auto* root = world.Create("root");
  auto* a = world.Create("A", root);
  world.Create("Btn1", a);
  auto* btn2 = world.Create(" Btn2 ", root);
  // A comes before " Btn2 " and holds a Btn1, yet " Btn2 " is found: the children of one level are
  // compared before the search goes deeper. The last argument asks for the full name, which is why
  // "Btn" alone finds nothing two lines down.
  EXPECT_EQ(EngineExtension::GetChildRecursionByName(*root, "Btn", false), btn2);
  EXPECT_EQ(EngineExtension::GetChildRecursionByName(*root, "Btn1", true)->name(), "Btn1");
  EXPECT_EQ(EngineExtension::GetChildRecursionByName(*root, "Btn", true), nullptr);
  std::vector<engine::SceneObject*> all;
  EngineExtension::GetChildRecursionByName(*root, "Btn", false, all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], btn2);
  EXPECT_EQ(all[1]->name(), "Btn1");
  // The leading space of the child's name need not be given. This check stays on the first level,
  // so Btn1 below A does not count.
  EXPECT_TRUE(EngineExtension::ExistChildByName(*root, "Btn2 "));
  EXPECT_FALSE(EngineExtension::ExistChildByName(*root, "Btn1"));
  EXPECT_TRUE(EngineExtension::IsChildRecursionCheck(*root, all[1]));
  // An object counts as part of its own subtree.
  EXPECT_TRUE(EngineExtension::IsChildRecursionCheck(*root, root));
  EXPECT_FALSE(EngineExtension::IsChildRecursionCheck(*a, btn2));
  EXPECT_EQ(EngineExtension::GetSceneObjectPath(*all[1]), "root/A/Btn1");
}

TEST_F(EngineExtensionTest, LayerChangeSkipsExcludedObjectsButVisitsTheirChildren) {
  auto* root = world.Create("root");
  auto* excluded = world.Create("ex", root);
  excluded->SetLayer(3);
  auto* grand = world.Create("g", excluded);
  // The new layer is 5, and the layers listed after it are left alone. The object on layer 3 keeps
  // it, but the walk still goes on to its child.
  EngineExtension::SetLayerIncludeChild(*root, 5, 3, 4);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(excluded->layer(), 3);
  EXPECT_EQ(grand->layer(), 5);
}

TEST_F(EngineExtensionTest, TransformSettersReplaceOneValue) {
  auto* o = world.Create("o");
  auto& t = o->transform();
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalScale({2, 3, 4});
  EngineExtension::SetLocalPositionY(t, 9);
  // The flag picks the sign of x and keeps its size: 2 becomes -2, and false brings back 2.
  EngineExtension::SetLocalScaleXDirection(t, true);
  EXPECT_EQ(t.localPosition(), engine::Vec3(1, 9, 3));
  EXPECT_EQ(t.localScale(), engine::Vec3(-2, 3, 4));
  EngineExtension::SetLocalScaleXDirection(t, false);
  EXPECT_EQ(t.localScale().x, 2);
  EngineExtension::SetLocalEulerAnglesZ(t, 90);
  EXPECT_NEAR(t.localEulerAngles().z, 90, 1e-3);
  TransformExtension::ResetLocal(t);
  EXPECT_EQ(t.localPosition(), engine::Vec3(0));
  EXPECT_EQ(t.localScale(), engine::Vec3(1));
  TransformExtension::SetActive(t, false);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(EngineExtension::IsGrounded(4) && EngineExtension::IsBumping(5) && !EngineExtension::IsHittingHead(5));
}

TEST_F(EngineExtensionTest, DelayGetComponentRefetchesAfterDestroy) {
  auto* o = world.Create("holder");
  DelayGetComponent<Marker> lazy;
  // A failed lookup must not be remembered, since the same holder has to find the component once
  // it is added.
  EXPECT_EQ(lazy.Get(o), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "holder not get component"));
  auto* first = o->AddComponent<Marker>();
  EXPECT_EQ(lazy.Get(o), first);
  // Immediate destruction makes the kept reference dead at once, so the next Get has to notice
  // that and search again.
  engine::Object::DestroyImmediate(first);
  auto* second = o->AddComponent<Marker>();
  EXPECT_EQ(lazy.Get(o), second);
}

TEST_F(EngineExtensionTest, RandomPicksUseTheSeededSource) {
  const std::vector<int> list = {1, 2, 3, 4, 5};
  engine::Random::InitState(7);
  const auto a = EngineExtension::GetRandomList(list);
  engine::Random::InitState(7);
  const auto b = EngineExtension::GetRandomList(list);
  EXPECT_EQ(a, b);
  // Sorting a copy shows that the shuffle neither loses nor repeats an element.
  auto sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, list);
  // An empty list has nothing to pick, so the default value comes back along with an error.
  EXPECT_EQ(EngineExtension::GetRandomValue(std::vector<int>{}), 0);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Get random candidate length 0"));
}

TEST_F(EngineExtensionTest, ComponentSearchesIncludeInactiveObjects) {
  auto* root = world.Create("root");
  auto* hidden = world.Create("hidden", root);
  hidden->SetActive(false);
  auto* deep = world.Create("deep", hidden)->AddComponent<Marker>();
  EXPECT_EQ(SceneObjectExtend::GetComponentInChildrenRecursively<Marker>(*root), deep);
  // The upward search starts at the object itself, so it returns the object's own transform and
  // not that of its parent.
  EXPECT_EQ(SceneObjectExtend::GetComponentInParentRecursively<engine::Transform>(deep->object()),
            &deep->object().transform());
  auto detached = engine::SceneObject::CreateDetached("template");
  EXPECT_FALSE(SceneObjectExtend::IsInScene(*detached));
}

TEST_F(EngineExtensionTest, GuiMatrixFitsTheReferenceSize) {
  engine::Screen::SetResolution(1920, 1080);
  // The scale is the width over 960: 1920 gives 2, and 1024 gives about 1.067. Both axes share it,
  // so nothing is stretched, and the matrix must follow a resolution change between two calls.
  EXPECT_FLOAT_EQ(GUIMatrixProvider::Get()[0][0], 2.0f);
  engine::Screen::SetResolution(1024, 768);
  const auto& m = GUIMatrixProvider::Get();
  EXPECT_FLOAT_EQ(m[0][0], 1024.0f / 960.0f);
  EXPECT_FLOAT_EQ(m[1][1], 1024.0f / 960.0f);
  EXPECT_FLOAT_EQ(m[2][2], 1.0f);
  EXPECT_FLOAT_EQ(m[3][0], 0.0f);
}

TEST_F(EngineExtensionTest, CanvasTakesTheUiCameraOnFirstEnableOnly) {
  auto* camObj = world.Create("UICamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  // The camera has to be in place before the canvas component is added, because adding it to an
  // active object enables it straight away.
  camObj->AddComponent<UICamera>()->Camera = cam;
  auto* canvasObj = world.Create("Canvas");
  auto* canvas = canvasObj->AddComponent<engine::ui::Canvas>();
  canvasObj->AddComponent<UICameraCanvas>();
  EXPECT_EQ(canvas->worldCamera.get(), cam);
  // Clearing the field and switching the object off and on shows that a later enable leaves the
  // field as it is.
  canvas->worldCamera = nullptr;
  canvasObj->SetActive(false);
  canvasObj->SetActive(true);
  EXPECT_EQ(canvas->worldCamera.get(), nullptr);
}

TEST(RuntimeReflectionUtilityTest, CatalogueModulesAndTypes) {
  EXPECT_EQ(RuntimeReflectionUtility::GetName("Game, Version=1.0"), "Game");
  EXPECT_TRUE(RuntimeReflectionUtility::IsBannedAssembly("mscorlib"));
  const auto& runtime = RuntimeReflectionUtility::GetRuntimeAssemblies();
  EXPECT_EQ(std::find(runtime.begin(), runtime.end(), "mscorlib"), runtime.end());
  const auto types = RuntimeReflectionUtility::GetEngineObjectTypes();
  auto has = [&](const char* name) {
    return std::any_of(types.begin(), types.end(), [&](const engine::TypeInfo* t) { return t->fullName == name; });
  };
  EXPECT_TRUE(has("Dox44.Utils.UICamera"));
  EXPECT_TRUE(has("Engine.Transform"));
  EXPECT_FALSE(has("System.Int32"));
  const auto* behaviour = engine::TypeCatalogue::Instance().Find<engine::Behaviour>();
  // This stops the test on null, as the type is dereferenced in the next call.
  ASSERT_NE(behaviour, nullptr);
  const auto creatable = RuntimeReflectionUtility::AllSimpleCreatableTypesDerivingFrom(*behaviour);
  EXPECT_TRUE(std::none_of(creatable.begin(), creatable.end(), [](const engine::TypeInfo* t) { return t->isAbstract; }));
  EXPECT_TRUE(std::any_of(creatable.begin(), creatable.end(),
                          [](const engine::TypeInfo* t) { return t->fullName == "Dox44.Utils.UICameraCanvas"; }));
}

}  // namespace
