// The start and menu scenes: each entry's request, the start button's login gate and its 2 s lock, the back
// button per scene, the banner, the title animation, the player figure picked among those there, and the
// shipped scenes reached by name through the scene loader down to the racer and the word-card browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/sidemodes/CardGameScene.h"
#include "subgames/excavator/sidemodes/MenuScenes.h"
#include "subgames/excavator/sidemodes/WordCardScene.h"
#include "subgames/excavator/sidemodes/tests/BuiltinAddresses.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ORVO_SOURCE_DIR) / "content";
const fs::path kBuiltin = kContent / "builtin";
const std::vector<std::string> kListed{"StartScene", "MainMenuScene", "ExcessiveScene", "DiggerRun",
                                       "WordCardScene", "garden", "StoryScene"};

// The entrance's pieces: the scene loader over the side modes' names, the host bridge and the overlay.
class MenuWorld : public testing::ExcavatorWorld {
 protected:
  void Entrance() {
    connect = world.CreateWith<ConnectMgr>("ConnectMgr");
    overlay = world.CreateWith<TotalMgr>("TotalMgr");
    mgr = world.CreateWith<SceneMgr>("SceneMgr");
    // The scene list and the first scene's path are filled in before the three frames run, so the
    // loader never steps without them.
    mgr->_ScenesNames = kListed;
    mgr->_firstScenePath = "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine";
    world.Step(3);
  }
  // The scene loader's answer to one request, once it has settled.
  void Settle() { ASSERT_TRUE(world.RunUntil([&] { return !mgr->IsLoading; }, 5.0)); }
  // A failed ASSERT in here leaves only this helper, not the test that called it, so later
  // expectations may fail as a consequence of the first one.
  void Change(const std::string& name) {
    mgr->ChangeScene(name);
    Settle();
    ASSERT_EQ(mgr->_currentSceneName, name);
  }

  ConnectMgr* connect = nullptr;
  TotalMgr* overlay = nullptr;
  SceneMgr* mgr = nullptr;
};

class MenuRoutes : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    for (const std::string& name : kListed) StandInScene(name);
    StandInScene("PictureBook");  // loadable, but not in the loader's list
    Entrance();
  }
};

TEST_F(MenuRoutes, EachEntryAsksForItsSceneAndAnUnlistedOneIsIgnored) {
  auto* menu = world.CreateWith<MainMenuScene>("MainMenu");
  auto* intermediate = world.CreateWith<Excessivecene>("Intermediate");
  auto* racer = world.CreateWith<CardGameScene>("Racer");
  world.Step();
  struct Route {
    const char* handler;
    std::function<void()> request;
    std::string scene;  // empty: the request changes nothing
  };
  // The order matters, as each request starts from the scene the one before it reached.
  // ExcessiveScene is asked for twice, first from StoryScene and then from DiggerRun, so every
  // listed request is a real change. The unlisted one comes last, with garden showing.
  const std::vector<Route> routes{
      {"EnterMainStory", [&] { menu->EnterMainStory(); }, "StoryScene"},
      {"EnterWordCard", [&] { menu->EnterWordCard(); }, "ExcessiveScene"},
      {"EnterGame", [&] { intermediate->EnterGame(); }, "DiggerRun"},
      {"BackToExcessiveScene", [&] { racer->BackToExcessiveScene(); }, "ExcessiveScene"},
      {"EnterWordCard", [&] { intermediate->EnterWordCard(); }, "WordCardScene"},
      {"EnterMyHome", [&] { menu->EnterMyHome(); }, "garden"},
      {"EnterComic", [&] { menu->EnterComic(); }, ""},
  };
  for (const Route& route : routes) {
    const std::string before = mgr->_currentSceneName;
    route.request();
    // This has to be read before Settle, which waits until IsLoading is false again. An accepted
    // request raises the flag at once, and an ignored one leaves it down.
    EXPECT_EQ(mgr->IsLoading, !route.scene.empty()) << route.handler;
    Settle();
    // For the ignored request the name must be the one noted beforehand: garden before EnterComic
    // and garden after it.
    EXPECT_EQ(mgr->_currentSceneName, route.scene.empty() ? before : route.scene) << route.handler;
  }
  // The request is logged even though it is ignored, which tells an ignored entry from a handler
  // that did nothing.
  EXPECT_TRUE(world.log().Contains("[excavator] EnterComic asks for PictureBook"));
  EXPECT_FALSE(SceneLoaded("PictureBook"));
}

TEST_F(MenuRoutes, TheBackButtonStaysOnTheStartGoesFromTheMainMenuToTheStartAndFromTheIntermediateMenuToTheMainMenu) {
  Change("StartScene");
  overlay->ClickBackBtn();
  // No request at all may start here. Checking only the scene name would also pass if the start
  // scene were loaded over again.
  EXPECT_FALSE(mgr->IsLoading);
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");

  Change("MainMenuScene");
  overlay->ClickBackBtn();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");

  // Reached from the racer, the intermediate menu still goes back to the main menu.
  Change("DiggerRun");
  // The scene shown before this one is now DiggerRun. Going back by history would return to the
  // racer, so reaching MainMenuScene shows that this scene has a fixed way back.
  Change("ExcessiveScene");
  overlay->ClickBackBtn();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "MainMenuScene");

  // Any other scene goes back to the one shown before it.
  Change("ExcessiveScene");
  Change("WordCardScene");
  overlay->ClickBackBtn();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "ExcessiveScene");
}

class StartButton : public MenuRoutes {
 protected:
  void SetUp() override {
    MenuRoutes::SetUp();
    Change("StartScene");
    start = world.CreateWith<StartScene>("Start");
    button = world.CreateWith<engine::ui::Button>("StartBtn");
    start->_nextSceneBut = button;
    world.Step();
    // The first frame of the start scene locks the button for the title animation. Unlocking it
    // after that frame lets the tests tap straight away instead of waiting for the entrance to
    // play.
    button->interactable = true;
  }
  StartScene* start = nullptr;
  engine::ui::Button* button = nullptr;
};

TEST_F(StartButton, ALoggedInChildGoesToTheMainMenuAndTheButtonIsLockedForTwoSeconds) {
  // The lock is measured from the tap, not from the end of the scene change, so the time is taken
  // before the handler runs.
  const double tapped = world.runtime().time().time;
  start->EnterMainMenuScene(button);
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(mgr->IsLoading);
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "MainMenuScene");
  // A second tap while locked does nothing; the lock ends 2 s after the tap.
  button->Press();
  EXPECT_FALSE(mgr->IsLoading);
  // The count stays at one because Press on a button that is not interactable never reaches the
  // handler.
  EXPECT_EQ(world.log().Count("start tapped"), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return button->interactable; }, 5.0));
  // The lock's end is seen only at a frame boundary, so two frames of slack are allowed, plus a
  // tiny amount for rounding.
  EXPECT_NEAR(world.runtime().time().time - tapped, 2.0, 2 * world.dt() + 1e-6);
}

TEST_F(StartButton, WithoutAKnownLoginNothingIsRequestedAndAFailureIsOnlyLogged) {
  // Two kinds of missing login are tried: false, a known answer that the child is not logged in,
  // and an empty optional, where no answer has come yet. Treating the empty one as a success would
  // let the child through too early.
  for (std::optional<bool> login : {std::optional<bool>(false), std::optional<bool>()}) {
    connect->Connect()._isLogin = login;
    start->EnterMainMenuScene(button);
    EXPECT_FALSE(mgr->IsLoading);
    EXPECT_EQ(mgr->_currentSceneName, "StartScene");
    // 2.1 s is just past the 2 s lock. The button must be usable again even though no scene change
    // followed, and the second round needs it unlocked.
    world.RunFor(2.1);
    EXPECT_TRUE(button->interactable);
  }
  // The failure event is sent directly through the shared dispatcher. It may leave its log line,
  // but the child stays on the start scene.
  EventDispatcher::Instance().DispatchEvent(EventNameDef::LOGIN_FAIL);
  EXPECT_TRUE(world.log().Contains(">>>>>>登陆失败"));
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");
}

TEST_F(StartButton, LeavingTheStartRemovesItsLoginHandlers) {
  // The dispatcher is a single shared instance that outlives the scene object. A handler still
  // registered would run on a destroyed StartScene when the success event comes, so destruction
  // has to remove it.
  engine::Object::DestroyImmediate(start->sceneObject());
  world.Step();
  EventDispatcher::Instance().DispatchEvent(EventNameDef::LOGIN_SUCCESS);
  EXPECT_FALSE(mgr->IsLoading);
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");
}

TEST_F(StartButton, TheFilingLinkOpensTheAddressSetOnTheScene) {
  std::vector<std::vector<std::string>> launched;
  // The launcher is replaced by one that records the command and reports success, so no browser
  // opens during the test.
  engine::platform::Platform::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  start->_filingUrl = "https://filing.example.org/lookup";
  start->ClickURL();
  // Reset before the assertions, because the lambda refers to the local list. If the ASSERT below
  // returned early with the lambda still installed, a later launch would write to a list that no
  // longer exists.
  engine::platform::Platform::SetLauncher(nullptr);
  ASSERT_EQ(launched.size(), 1u);
  // Only the last argument is compared, as the address follows whatever opener command precedes
  // it.
  EXPECT_EQ(launched[0].back(), "https://filing.example.org/lookup");
}

// The banner strip with its link button and the ticker text in it.
class Banner : public MenuRoutes {
 protected:
  // Builds the strip with the given banner text and runs two frames. The text is set first, so it
  // is already there when the menu component starts.
  void Show(const std::string& text) {
    connect->Connect().WalkingText = text;
    auto* strip = world.Create("Strip");
    link = world.CreateWith<engine::ui::Button>("Link", strip);
    auto* ticker = world.Create("Text", strip);
    ticker->AddComponent<engine::ui::RectTransform>();
    shown = ticker->AddComponent<engine::ui::Text>();
    auto* walking = ticker->AddComponent<kit::LinkWalkingText>();
    walking->textContent = shown;
    strip->AddComponent<engine::ui::RectTransform>();
    // The link starts hidden, as a banner without an address would leave it.
    link->sceneObject()->SetActive(false);
    strip->AddComponent<engine::ui::Button>();
    auto* menu = world.CreateWith<MainMenuScene>("MainMenu");
    menu->_walkingText = walking;
    world.Step(2);
    // The locals strip and walking hide the fields of the same name, so the fields must be set
    // through this-> for the tests to see them.
    this->strip = strip;
    this->walking = walking;
  }
  engine::SceneObject* strip = nullptr;
  engine::ui::Button* link = nullptr;
  engine::ui::Text* shown = nullptr;
  kit::LinkWalkingText* walking = nullptr;
};

TEST_F(Banner, AnEmptyBannerHidesTheStrip) {
  Show("");
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_TRUE(world.log().Contains(" 内容存在：False"));
}

TEST_F(Banner, ATextWithALinkShowsTheTextAndEnablesTheLink) {
  // The banner text carries its address after "||". The part before the bars is what the ticker
  // shows, and the part after them becomes the link's url.
  Show("新的故事上线啦||https://example.org/news");
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_TRUE(world.log().Contains(" 内容存在：True"));
  EXPECT_EQ(shown->text, "新的故事上线啦");
  EXPECT_EQ(walking->url(), "https://example.org/news");
  ASSERT_NE(walking->openUrlButton(), nullptr);
  EXPECT_TRUE(walking->openUrlButton()->enabled());
}

class StartEntrance : public MenuWorld {
 protected:
  // Loads the real figure templates once per test. If one fails to load, the ASSERT ends SetUp and
  // the test body is not run, so the tests can rely on all the figures being there.
  void SetUp() override {
    MenuWorld::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(kContent);
    world.AddContentRoot(kBuiltin.string());
    for (int i = 0; i < StartScene::kPlayerFigures; ++i) {
      std::string error;
      auto figure = engine::assets::AssetSystem::Current().LoadBuiltin<engine::TemplateAsset>(
          "ResMenus/Players/Player" + std::to_string(i) + ".template", &error);
      ASSERT_NE(figure, nullptr) << error;
      figures.push_back(figure);
    }
  }
  // A start scene with `count` of the figures, three children before the figure goes in.
  StartScene* Make(size_t count) {
    auto* root = world.Create("StartRoot");
    for (const char* child : {"Background", "Ground", "Title"}) world.Create(child, root);
    auto* start = root->AddComponent<StartScene>();
    // Copies the first `count` figures, so `count` must not exceed the number loaded. The list is
    // filled before the caller's next frame, when the figure is picked.
    start->_playerBaseTemplateList.assign(figures.begin(), figures.begin() + static_cast<long>(count));
    return start;
  }
  std::vector<std::shared_ptr<engine::TemplateAsset>> figures;
};

TEST_F(StartEntrance, AFigureIsPickedAmongThoseThereAndBecomesTheThirdChild) {
  for (size_t count : {size_t{9}, size_t{4}, size_t{1}}) {
    std::set<std::string> made;
    // The seeds are fixed, so each run makes the same 60 picks. With nine figures that is enough
    // for each to turn up, and with one figure the same one must come up every time.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      engine::Random::InitState(seed);
      StartScene* start = Make(count);
      world.Step();
      ASSERT_NE(start->player(), nullptr) << count << " figures, seed " << seed;
      // Index 2 puts the figure after Background and Ground and before Title, so it is drawn
      // between the ground and the title.
      EXPECT_EQ(start->player()->transform().GetSiblingIndex(), 2);
      made.insert(start->player()->name());
      // Destroyed at once, so that the 60 rounds don't pile up start scenes in the world.
      engine::Object::DestroyImmediate(start->sceneObject());
    }
    EXPECT_EQ(made.size(), count) << "every figure there is picked, and none past them";
    // The digit follows the six letters of "Player", so Player3 gives 3. With four figures only 0
    // to 3 may appear. Reading one character is enough because the numbers run from 0 to 8.
    for (const std::string& name : made) EXPECT_LT(std::stoi(name.substr(6, 1)), static_cast<int>(count)) << name;
    EXPECT_EQ(world.log().Contains("player figures; picking among those"), count < 9) << count;
    // Cleared so that the warning logged for four figures can't satisfy the check for the next
    // count.
    world.log().Clear();
  }
  // With an empty list there is nothing to draw from. The scene must come up without a figure and
  // say so in the log, not index into the list.
  StartScene* none = Make(0);
  world.Step();
  EXPECT_EQ(none->player(), nullptr);
  EXPECT_TRUE(world.log().Contains("0 of 9 player figures"));
}

TEST_F(StartEntrance, TheTitleGrowsInRisesAndThenTheButtonFadesInUnlocksAndPulses) {
  auto* root = world.Create("StartRoot");
  auto* title = world.CreateWith<engine::ui::RawImage>("Title", root);
  auto* buttonObject = world.Create("StartBtn", root);
  auto* image = buttonObject->AddComponent<engine::ui::Image>();
  auto* button = buttonObject->AddComponent<engine::ui::Button>();
  // The button's own scale of 0.5 is the low end of the pulse, which later swings between 0.5 and
  // 0.7.
  buttonObject->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  auto* item = world.Create("Sun", root);
  // Hidden at first, so the check after one frame shows that the start scene itself switches its
  // items on.
  item->SetActive(false);
  auto* start = root->AddComponent<StartScene>();
  start->_nameImage = title;
  start->_nextSceneBut = button;
  start->_Items = {item};
  world.Step();
  EXPECT_TRUE(item->activeSelf());
  EXPECT_FALSE(button->interactable);
  EXPECT_NEAR(image->color.a, 0.0f, 1e-4);
  EXPECT_LT(title->transform().localScale().x, 0.25f) << "it starts small";
  EXPECT_LT(title->color.a, 0.1f) << "and transparent";
  // The checks follow the animation's timeline: at about 1.5 s the title is at 0.7 and opaque, at
  // about 3 s it has risen and shrunk to 0.5, and at about 4.55 s the button has faded in and
  // unlocked.
  world.RunFor(1.5);
  EXPECT_NEAR(title->transform().localScale().x, 0.7f, 0.02f);
  EXPECT_NEAR(title->color.a, 1.0f, 0.02f);
  world.RunFor(1.5);
  EXPECT_NEAR(title->transform().localPosition().y, StartScene::kTitleY, 1.0f);
  EXPECT_NEAR(title->transform().localScale().x, 0.5f, 0.02f);
  EXPECT_FALSE(button->interactable) << "locked while it fades in";
  world.RunFor(1.55);
  EXPECT_TRUE(button->interactable);
  EXPECT_NEAR(image->color.a, 1.0f, 0.02f);
  float smallest = 10, largest = 0;
  // The condition is never true, so this runs the full 4 s and uses the last argument to sample
  // the scale along the way. The false result is expected and therefore not checked.
  world.RunUntil([&] { return false; }, 4.0, [&] {
    smallest = std::min(smallest, button->transform().localScale().x);
    largest = std::max(largest, button->transform().localScale().x);
  });
  EXPECT_NEAR(largest, 0.7f, 0.02f);
  EXPECT_NEAR(smallest, 0.5f, 0.05f);
  // Leaving the start ends the pulse.
  engine::Object::DestroyImmediate(start);
  // Only the StartScene component is gone, while the button lives on. A pulse still running would
  // keep changing the scale during the next second.
  const float left = button->transform().localScale().x;
  world.RunFor(1.0);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, left);
}

// The shipped scenes, reached by name through the scene loader as the child would reach them.
class ShippedMenus : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(kContent);
    world.AddContentRoot(kBuiltin.string());
    Entrance();
  }
  engine::ui::Button* ButtonAt(const std::string& path) const {
    auto* node = engine::SceneObject::Find(path);
    return node != nullptr ? node->GetComponent<engine::ui::Button>() : nullptr;
  }
  // Press does nothing on a locked button, and Settle then returns at once, so tapping too early
  // shows up only in the caller's check of the scene name.
  void Tap(const std::string& path) {
    auto* button = ButtonAt(path);
    ASSERT_NE(button, nullptr) << path;
    button->Press();
    Settle();
  }
};

TEST_F(ShippedMenus, TheSideModesAreFoundAmongTheBuiltInScenesAndTheStoryInThePackage) {
  EXPECT_EQ(SceneMgr::SceneAddress("StartScene"), "Resources/ResScenes/StartScene.engine");
  EXPECT_EQ(SceneMgr::SceneAddress("ExcessiveScene"), "Resources/ResScenes/ExcessiveScene.engine");
  // The racer's address is built from the constant that GameStart uses, so both ways into the
  // racer must lead to the same scene file.
  EXPECT_EQ(SceneMgr::SceneAddress("DiggerRun"), std::string(GameStart::kRacerScene) + ".engine");
  EXPECT_EQ(SceneMgr::SceneAddress("WordCardScene"), "Resources/ResScenes/WordCardScene.engine");
  // A name not found among the built-in scenes falls back to the package's scene folder. The
  // address is formed even when no such scene exists there.
  EXPECT_EQ(SceneMgr::SceneAddress("Nowhere"), "Assets/ProjectSpace/Excavator/Scenes/Nowhere.engine");
}

TEST_F(ShippedMenus, FromTheStartThroughTheMenusToTheRacerAndTheBrowserAndBack) {
  Change("StartScene");
  auto* start = engine::SceneObject::FindObjectOfType<StartScene>();
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->player(), nullptr);
  EXPECT_TRUE(start->_carAni->enabled());
  // The start button unlocks about 4.55 s into the entrance. Tapping before that would leave the
  // child on the start scene.
  world.RunFor(4.6);
  Tap("Canvas/StartBtn");
  EXPECT_EQ(mgr->_currentSceneName, "MainMenuScene");
  // The old scene's objects must be gone after the change, not just covered by the new scene.
  EXPECT_EQ(engine::SceneObject::FindObjectOfType<StartScene>(), nullptr);
  auto* banner = engine::SceneObject::Find("Canvas")->transform().Find("Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->sceneObject()->activeSelf()) << "no banner text here";
  Tap("Canvas/WordCardsBtn");
  EXPECT_EQ(mgr->_currentSceneName, "ExcessiveScene");
  Tap("Canvas/GameBtn");
  EXPECT_EQ(mgr->_currentSceneName, "DiggerRun");
  EXPECT_NE(engine::SceneObject::Find("Canvas/ChoosePanel"), nullptr) << "the racer itself is loaded";
  auto* racer = engine::SceneObject::FindObjectOfType<CardGameScene>();
  ASSERT_NE(racer, nullptr);
  racer->BackToExcessiveScene();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "ExcessiveScene");
  EXPECT_EQ(engine::SceneObject::FindObjectOfType<CardGameScene>(), nullptr) << "the racer went with its scene";
  Tap("Canvas/WordCardBtn");
  EXPECT_EQ(mgr->_currentSceneName, "WordCardScene");
  EXPECT_NE(engine::SceneObject::FindObjectOfType<WordCardScene>(), nullptr);
  // From here the back button alone leads home: from the word cards to the intermediate menu by
  // history, then to the main menu and to the start by their fixed routes.
  overlay->ClickBackBtn();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "ExcessiveScene");
  overlay->ClickBackBtn();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "MainMenuScene");
  overlay->ClickBackBtn();
  Settle();
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

TEST_F(ShippedMenus, EachMenuSceneLoadsItsNamedPiecesAndKeepsTheLayoutRulesUnderTheHubOverlay) {
  for (const char* name : {"StartScene", "MainMenuScene", "ExcessiveScene", "OrvoTown"}) {
    // Loads by address through the runtime, past SceneMgr, which also allows OrvoTown, a scene
    // that is not in the loader's list.
    auto loading = world.runtime().scenes().LoadSceneAsync(SceneMgr::SceneAddress(name), engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world.RunUntil([&] { return loading->isDone(); }, 3.0)) << name;
    ASSERT_TRUE(loading->succeeded()) << name << ": " << loading->error();
    world.RunFor(4.6);  // the start scene's entrance has played
    auto* canvas = engine::SceneObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr) << name;
    ASSERT_NE(shell::testing::ShowInGameOverlay(world, *canvas), nullptr);
    // Each finding becomes a failure of its own and the loop goes on, so one run reports all the
    // layout problems of all four scenes.
    for (const std::string& finding : engine::ui::testing::CheckLayout(*canvas)) ADD_FAILURE() << name << ": " << finding;
    auto* scene = world.runtime().scenes().GetSceneByName(SceneMgr::SceneAddress(name));
    ASSERT_NE(scene, nullptr);
    // Each scene is unloaded before the next is loaded, because the pieces are looked up by the
    // name "Canvas", which every one of these scenes uses.
    auto unloading = world.runtime().scenes().UnloadSceneAsync(scene);
    ASSERT_TRUE(world.RunUntil([&] { return unloading->isDone(); }, 3.0));
    // A canvas still at the root after the unload does not belong to the scene. It is destroyed so
    // that it can't be found or measured together with the next scene.
    for (auto* overlayRoot : engine::SceneObject::FindObjectsOfType<engine::ui::Canvas>())
      if (overlayRoot->sceneObject()->transform().parent() == nullptr)
        engine::Object::DestroyImmediate(overlayRoot->sceneObject());
    world.Step();
  }
  EXPECT_TRUE(world.log().Contains("StartScene: player figure"));
  EXPECT_TRUE(world.log().Contains("orvo_game_screen_16"));
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

// Every address the menu scenes and their figures name is built in or in the package's clips.
TEST(MenuContent, EveryAddressTheMenusNameIsThere) {
  // Works on the files alone, without a world, so an address that no test happens to load is still
  // checked.
  std::vector<fs::path> files;
  for (const char* name : {"StartScene", "MainMenuScene", "ExcessiveScene", "OrvoTown"})
    files.push_back(kBuiltin / "Resources/ResScenes" / (std::string(name) + ".engine"));
  for (const auto& entry : fs::recursive_directory_iterator(kBuiltin / "ResMenus"))
    if (entry.path().extension() == ".template" || entry.path().extension() == ".controller") files.push_back(entry.path());
  const size_t checked = testing::ExpectBuiltInAddresses(files, "ResMenus/", kBuiltin);
  // Guards against an empty pass: if the search found no files or no addresses, nothing would be
  // missing and the check would mean nothing.
  EXPECT_GT(checked, 30u);
  // The music lies in the package and not among the built-in files, so it is looked up separately,
  // with ".mp3.clip" added to the name in the constant.
  const fs::path clips = kContent / "ExcavatorPackage/Assets/ProjectSpace/Excavator/BundlePacks/Audios";
  for (const std::string& clip : {std::string(StartScene::kBgm), std::string(MainMenuScene::kBgm)})
    EXPECT_TRUE(fs::exists(clips / (clip + ".mp3.clip"))) << clip;
}

}  // namespace
}  // namespace orvo::excavator
