// The first scene and the loading scene's entry: the splash, consent by the stored setting, agree and
// refuse, the policy links through the system browser, and the entrance template after loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/utility/PathHelper.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/browser/BrowserWrapper.h"
#include "shell/startup/FirstStartScene.h"
#include "shell/tests/LoadingTestSupport.h"

namespace orvo::shell {
namespace {

namespace storage = engine::storage;
namespace platform = engine::platform;

// Builds the first scene by hand: a splash image, the consent panel with its five buttons, and the
// two behaviours wired to them. Nothing runs until Start, so a test can prepare the stored
// settings first.
class FirstSceneTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    platform::Platform::Reset();
    // Registers a small Loading scene holding one marker object, so the scene change can be tested
    // without the real loading flow.
    world.runtime().scenes().RegisterBuilder("Loading", [](engine::Scene& scene) {
      (void)scene;
      engine::SceneObject::Create("LoadingMarker");
    });
    auto* canvas = world.Create("Canvas");
    splash = world.Create("Splash", canvas)->AddComponent<engine::ui::Image>();
    panel = world.Create("LaunchInfo", canvas);
    auto button = [&](const char* name) { return world.Create(name, panel)->AddComponent<engine::ui::Button>(); };
    yes = button("YesBtn");
    no = button("NoBtn");
    agreement = button("UserAgreementBtn");
    privacy = button("PrivacyPolicyBtn");
    child = button("ChildProtectionStatementBtn");
    panel->SetActive(false);
    auto* holder = world.Create("FirstStartScene");
    // The holder stays inactive while the component is added and its fields are filled; activating
    // it in Start is what lets the scene begin.
    holder->SetActive(false);
    scene = holder->AddComponent<FirstStartScene>();
    scene->fristLaunchUI = panel;
    scene->mTexture = splash;
    auto* info = panel->AddComponent<LaunchInfoUIBehaviour>();
    info->firstStartScene = scene;
    info->YesBtn = yes;
    info->NoBtn = no;
    info->userAgreementBtn = agreement;
    info->privacyPolicyBtn = privacy;
    info->childProtectionStatementBtn = child;
    // Records the command line instead of opening a browser, and returns true as a successful
    // launch would.
    platform::Platform::SetLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  // The launcher captures this fixture, so it must not stay installed once the fixture is gone.
  void TearDown() override { platform::Platform::Reset(); }
  void Start() { scene->object().SetActive(true); }
  bool InLoadingScene() {
    auto* active = world.runtime().scenes().activeScene();
    return active && active->name() == "Loading";
  }

  // These objects belong to the world and go away with the first scene, so they must not be used
  // after Loading has replaced it.
  engine::ui::Image* splash = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::ui::Button *yes = nullptr, *no = nullptr, *agreement = nullptr, *privacy = nullptr, *child = nullptr;
  FirstStartScene* scene = nullptr;
  // One argument list for each launcher call, in call order.
  std::vector<std::vector<std::string>> launched;
};

// store prepares the settings before the scene starts, and agreed is the outcome expected after
// the splash.
struct ConsentCase {
  const char* what;
  std::function<void()> store;
  bool agreed;
};

class SplashTest : public FirstSceneTest, public ::testing::WithParamInterface<ConsentCase> {};

// The splash lasts one second on every run; any stored value counts as consent.
TEST_P(SplashTest, LastsOneSecondThenConsentDecides) {
  GetParam().store();
  Start();
  EXPECT_TRUE(splash->object().activeSelf());
  EXPECT_FLOAT_EQ(splash->color.a, 1.0f);
  // Stops just short of the one second. A straight fade from 1 would stand at about 0.1 here, so
  // the 0.2 limit leaves room for frame steps.
  world.RunFor(0.9);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(InLoadingScene());
  EXPECT_LT(splash->color.a, 0.2f);
  // Brings the total to 1.1 seconds, past the end of the splash.
  world.RunFor(0.2);
  if (GetParam().agreed) {
    EXPECT_TRUE(world.log().Contains("使用须知 已授权True"));
    // The decision is logged first; the scene change is looked for one step later.
    world.Step();
    EXPECT_TRUE(InLoadingScene());
  } else {
    EXPECT_TRUE(world.log().Contains("?使用须知 未授权False"));
    EXPECT_TRUE(panel->activeSelf());
    // A few more steps give an unwanted scene change time to show.
    world.Step(3);
    EXPECT_FALSE(InLoadingScene());
  }
}

// The cases differ in the type and value stored, down to 0 and the text "no", to show that the
// key's presence decides and not what it holds. Tests are named by index because the descriptions
// contain spaces, which test names do not allow.
INSTANTIATE_TEST_SUITE_P(Consent, SplashTest,
                         ::testing::Values(ConsentCase{"first run", [] {}, false},
                                           ConsentCase{"int 0 as written", [] { storage::StoredSettings::SetInt("isAgreeLaunch", 0); }, true},
                                           ConsentCase{"another int", [] { storage::StoredSettings::SetInt("isAgreeLaunch", 7); }, true},
                                           ConsentCase{"a text", [] { storage::StoredSettings::SetString("isAgreeLaunch", "no"); }, true}),
                         [](const auto& info) { return std::to_string(info.index); });

// Since any stored value counts as consent, refusing must leave the key absent, or the next run
// would skip the question.
TEST_F(FirstSceneTest, RefuseQuitsAndStoresNothing) {
  Start();
  world.RunFor(1.1);
  ASSERT_TRUE(panel->activeSelf());
  no->onClick.Invoke();
  EXPECT_TRUE(platform::Platform::IsQuitting());
  EXPECT_FALSE(storage::StoredSettings::HasKey("isAgreeLaunch"));
  world.Step(2);
  EXPECT_FALSE(InLoadingScene());
}

TEST_F(FirstSceneTest, AgreeStoresIntZeroAndLoadingReplacesTheFirstScene) {
  Start();
  world.RunFor(1.1);
  ASSERT_TRUE(panel->activeSelf());
  yes->onClick.Invoke();
  EXPECT_TRUE(world.log().Contains("使用须知 授权成功False"));
  ASSERT_TRUE(storage::StoredSettings::HasKey("isAgreeLaunch"));
  // The default of -1 differs from the expected 0, so a 0 can only come from the store.
  EXPECT_EQ(storage::StoredSettings::GetInt("isAgreeLaunch", -1), 0);
  EXPECT_TRUE(scene->isPlay);
  // The reference turns false once its object is destroyed, which the raw pointer could not show.
  engine::Ref<FirstStartScene> held(scene);
  world.Step();
  EXPECT_TRUE(InLoadingScene());
  EXPECT_FALSE(held);  // the first scene's objects are gone
  // One scene left means Loading replaced the first scene and was not added beside it.
  EXPECT_EQ(world.runtime().scenes().sceneCount(), 1u);
}

TEST_F(FirstSceneTest, ALinkKeepsThePanelAndHandsItsAddressToTheLauncher) {
  Start();
  world.RunFor(1.1);
  ASSERT_TRUE(panel->activeSelf());
  const std::vector<std::pair<engine::ui::Button*, std::string>> links = {
      {agreement, LaunchInfoUIBehaviour::UserAgreement},
      {privacy, LaunchInfoUIBehaviour::PrivacyPolicy},
      {child, LaunchInfoUIBehaviour::ChildProtectionStatement},
  };
  for (const auto& [button, address] : links) {
    // Cleared for each link, so the count of one below belongs to this click alone.
    launched.clear();
    button->onClick.Invoke();
    ASSERT_EQ(launched.size(), 1u) << address;
    // Only the last argument is compared, as the command in front of it is the launcher's concern.
    EXPECT_EQ(launched[0].back(), address);
    world.Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(InLoadingScene());
  }
  EXPECT_TRUE(world.log().Contains("BrowserWrapper/OpenBrowserWithNoAAR()/"));
  // Agreeing must still work after the links have been followed.
  yes->onClick.Invoke();
  EXPECT_TRUE(storage::StoredSettings::HasKey("isAgreeLaunch"));
  world.Step();
  EXPECT_TRUE(InLoadingScene());
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty text, on
// which json::parse throws.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped first scene's splash is a picture of the game's name, not a flat colour.
TEST(ShippedSplash, ShowsTheGamesName) {
  engine::testing::TestWorld world;
  const std::filesystem::path builtin = std::filesystem::path(ORVO_SOURCE_DIR) / "content" / "builtin";
  world.AddContentRoot(builtin.string());
  const auto scene = nlohmann::json::parse(ReadText(builtin / "Scenes" / "FirstStart.engine"));
  std::string sprite;
  // Looks only at the direct children of the first root. If the Splash node or its Image is
  // missing, the name stays empty and the assertion below stops the test.
  for (const auto& child : scene.at("roots")[0].at("children"))
    if (child.at("name") == "Splash")
      for (const auto& c : child.at("components"))
        if (c.value("type", "") == "Image") sprite = c.value("sprite", "");
  ASSERT_FALSE(sprite.empty());
  const auto descriptor = nlohmann::json::parse(ReadText(builtin / (sprite + ".sprite")));
  // The label ties the picture to the product name; the pixel count further down only shows that
  // something is drawn.
  EXPECT_NE(descriptor.value("label", "").find(OrvoFramework::PathHelper::kProductName), std::string::npos);
  auto picture = world.runtime().assets().LoadAs<engine::ui::Sprite>(sprite);
  ASSERT_TRUE(picture && picture->texture);
  const engine::ui::Texture2D& t = *picture->texture;
  EXPECT_EQ(t.width(), 1920);
  EXPECT_EQ(t.height(), 1080);
  // The name is written across the middle in ink that stands out; the top and bottom are the plain fill.
  const engine::ui::Color32 fill = t.GetPixel32(0, 0);
  int ink = 0;
  // Samples every second pixel both ways, a quarter of the picture: 960 by 540 points.
  for (int y = 0; y < t.height(); y += 2)
    for (int x = 0; x < t.width(); x += 2) {
      // For a height of 1080 the band lies between rows 405 and 675, so the sampled rows are 406
      // to 674.
      const bool middle = y > t.height() * 3 / 8 && y < t.height() * 5 / 8;
      const bool differs = !(t.GetPixel32(x, y) == fill);
      if (middle) {
        ink += differs;
      } else {
        // A single differing sample outside the band ends the test and prints its position.
        ASSERT_FALSE(differs) << x << "," << y;
      }
    }
  // The band has 135 sampled rows of 960 points, 129600 in all, so this asks for nearly 4 percent
  // of them to be ink.
  EXPECT_GT(ink, 5000);
}

// Both ways of opening a page must report failure through their result and the log: the plug-in
// because there is no Android, the other because the launcher returns false.
TEST(BrowserWrapper, ThePlugInPathFailsCleanlyOffAndroid) {
  engine::testing::TestWorld world;
  auto* browser = world.CreateWith<BrowserWrapper>("browser");
  EXPECT_FALSE(browser->OpenBrowserWithAAR("https://www.orvoland.example/"));
  EXPECT_TRUE(world.log().Contains("BrowserWrapper/OpenBrowserWithAAR()/"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, platform::AndroidBridge::kNotOnAndroid));
  platform::Platform::SetLauncher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(browser->OpenBrowserWithNoAAR("https://www.orvoland.example/"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "could not open"));
  platform::Platform::Reset();
}

// The loading scene's entry: after loading completes, the entrance template loads and is instantiated.
class EntranceTest : public services::testing::ContentTest {
 protected:
  // The element manager is a singleton, so elements registered by one test would otherwise still
  // be there in the next.
  void TearDown() override {
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    ContentTest::TearDown();
  }
  // Leaves the entry hooked to the rig's completion action, so a test can call LoadingCompleted
  // directly in place of the whole loading flow.
  GameLoadingScene* MakeEntry(const std::string& address) {
    rig.Build(world);
    rig.view->isVideoPlayEnd = true;  // the flow itself does not start
    auto* entry = world.CreateWith<GameLoadingScene>("GameLoadingScene");
    entry->hotFixedEntranceLocation = address;
    world.Step();  // Start hooks the completion action
    return entry;
  }
  testing::LoadingRig rig;
};

TEST_F(EntranceTest, CompletionLoadsAndInstantiatesTheEntranceTemplate) {
  const std::string address = "Assets/ProjectSpace/Main/Entrance/HotfixSceneEntrance.template";
  WritePackageFile("MainPackage", address, R"({"name": "HotfixSceneEntrance"})");
  StartSourcePackage("MainPackage");
  MakeEntry(address);
  rig.process->LoadingCompleted();
  // The log line and the object are waited for separately, as the object may appear in a later
  // step.
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("Instantiate " + address); }, 2.0));
  EXPECT_TRUE(world.log().Contains("Loading " + address));
  // The suffix marks the instance made from the template.
  ASSERT_TRUE(world.RunUntil([] { return engine::SceneObject::Find("HotfixSceneEntrance(Clone)") != nullptr; }, 2.0));
}

TEST_F(EntranceTest, AFailedTemplateLoadIsReportedWithItsAddress) {
  // The package holds a different template, so it starts normally and only the requested address
  // is absent.
  WritePackageFile("MainPackage", "Assets/ProjectSpace/Main/Other.template", R"({"name": "Other"})");
  StartSourcePackage("MainPackage");
  const std::string address = "Assets/ProjectSpace/Main/Entrance/Missing.template";
  MakeEntry(address);
  rig.process->LoadingCompleted();
  ASSERT_TRUE(world.RunUntil(
      [&] { return world.log().Contains(engine::LogLevel::Error, "the entrance template '" + address + "'"); }, 2.0));
  // The failure must end the sequence before the instantiation step is logged.
  EXPECT_FALSE(world.log().Contains("Instantiate " + address));
}

}  // namespace
}  // namespace orvo::shell
