// The content check of the excavator's package: every template and scene loads, every address that code
// or content names is in the package, the scenes carry the objects their scripts use, and the pages keep
// the layout rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Template.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/anim/Animator.h"
#include "subgames/excavator/story/ItmeEvent.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "engine/camera/Camera.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/excavator/chapters/CarComponentInfo.h"
#include "subgames/excavator/chapters/ChooseCarState.h"
#include "subgames/excavator/chapters/ChooseClothesState.h"
#include "subgames/excavator/chapters/EnterState.h"
#include "subgames/excavator/chapters/FillGasState.h"
#include "subgames/excavator/chapters/S1State.h"
#include "subgames/excavator/chapters/S2State.h"
#include "subgames/excavator/chapters/S3State.h"
#include "subgames/excavator/chapters/S4State.h"
#include "subgames/excavator/chapters/S5State.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"
#include "subgames/excavator/tests/ShippedStory.h"
#include "subgames/excavator/tests/RigWorld.h"
#include "subgames/kit/rope/Rope.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the files of the shipped package in two ways: by reading them as JSON and by loading them
// into a simulated world that runs them. The JSON side collects addresses and compares them with
// the files on disk. The world side instantiates pages and scenes, checks their layout, and then
// plays the chapters with injected presses, drags and taps. The play tests share a fixture that
// opens the shipped story, moves to a chapter by the front arrow and waits on chapter state or log
// lines. Their waits are upper limits in simulated seconds, so a chapter that stalls fails its
// test instead of hanging it.
const fs::path kPackageDir = fs::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage";
// Scene addresses are relative to the package folder, so the same text serves as a file path below
// it and as the name given to the scene loader.
const std::string kEntrance = "Assets/ProjectSpace/Excavator/Scenes/ExcavatorEntrance.engine";
const std::string kStory = "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine";

// A missing or malformed file makes the parser throw, which the test framework reports as a
// failure of the running test.
json Parse(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// A picture or clip is held as its descriptor beside the address.
bool Holds(const std::string& address) {
  // The empty suffix covers files stored under their own address, such as templates and scenes. A
  // picture at Body0.png is found as Body0.png.sprite.
  for (const char* suffix : {"", ".sprite", ".clip"}) {
    if (fs::is_regular_file(kPackageDir / (address + suffix))) return true;
  }
  return false;
}

// Walks the whole tree and keeps strings that begin with Assets/. Iterating a JSON object yields
// its values, so an address used as a key is not collected. The set drops repeats, so an address
// named in several files is checked once.
void CollectAddresses(const json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    // Searching backwards from position 0 can match at the very start and nowhere else, so text
    // that merely mentions such a path further in is left out.
    if (s.rfind("Assets/", 0) == 0) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& item : j) CollectAddresses(item, out);
  }
}

// The extension is the part from the last dot, dot included, so Body0.png.sprite counts as
// .sprite. The order follows the directory walk and is not sorted, so callers must not rely on it.
std::vector<fs::path> Files(const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kPackageDir)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  }
  return files;
}

TEST(ExcavatorPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(Parse(kPackageDir / "package.json").at("name"), "ExcavatorPackage");
  std::set<std::string> named{kEntrance, kStory};
  for (const char* extension : {".template", ".engine", ".asset"}) {
    for (const auto& file : Files(extension)) CollectAddresses(Parse(file), named);
  }
  const json story = Parse(kPackageDir / kStory);
  for (const auto& root : story.at("roots")) {
    for (const auto& child : root.value("children", json::array())) {
      for (const auto& component : child.value("components", json::array())) {
        // The story's controller is looked for on children of the scene's roots, one level down.
        // Moving it to another depth means changing these loops.
        if (component.at("type") != "CanvasMgr") continue;
        // The scene holds bare chapter names, which the prefix test in CollectAddresses passes
        // over. They become full addresses here through the path helper that the game's code
        // provides.
        for (const auto& chapter : component.at("_stateCanvasLocation"))
          named.insert(ExcavatorPathHelper::GetMainStoryTemplatesPath(chapter.get<std::string>()));
        EXPECT_EQ(component.at("_stateCanvasLocation").size(), 13u);
        for (const auto& bar : component.at("_playerBarsLocation"))
          named.insert(ExcavatorPathHelper::PlayerBarTemplatesPath(bar.get<std::string>()));
        // One variant number picks the bar, the arm and the bucket, so the three lists must be
        // equally long.
        EXPECT_EQ(component.at("_playerBarsLocation").size(), component.at("_playerArms").size());
        EXPECT_EQ(component.at("_playerArms").size(), component.at("_playerShovels").size());
      }
    }
  }
  // Clip names live in code constants and not in the content, so the JSON walk cannot find them. A
  // clip constant added to a chapter has to be added here too, or its file goes unchecked.
  for (const char* clip : {Player::kArmMoveSound, EnterState::kMusic, EnterState::kVoice, ChooseCarState::kMusic,
                           ChooseCarState::kOpening, ChooseCarState::kSteps, ChooseCarState::kConveyor,
                           ChooseCarState::kWeld, ChooseCarState::kReturn, ChooseCarState::kClimbIn,
                           FillGasState::kMusic, FillGasState::kOpening, FillGasState::kInstruction,
                           FillGasState::kWrongVoice, FillGasState::kWrongSound, FillGasState::kRightSound,
                           FillGasState::kArrive, FillGasState::kDoor, FillGasState::kDriverDown, FillGasState::kFlash,
                           FillGasState::kWalk, FillGasState::kTakeNozzle, FillGasState::kPressVoice,
                           FillGasState::kGurgle, FillGasState::kSpeedSound, FillGasState::kDone,
                           FillGasState::kPraise, FillGasState::kLeave, S1State::kMusic, S1State::kOpening,
                           S1State::kLeverVoice, S1State::kTruckEngine, S1State::kPourVoice, S1State::kPourSound,
                           S2State::kMusic, S2State::kSpinning, S2State::kHintVoice, S2State::kHint3, S2State::kHint2,
                           S2State::kSurprise, S2State::kOut, S3State::kMusic, S3State::kOpening1,
                           S3State::kOpening2, S3State::kRightSound, S3State::kRightVoice, S3State::kWrongSound,
                           S3State::kWrongVoice, S4State::kMusic, S4State::kOpening, S4State::kPourSound,
                           S4State::kMagicSound, S4State::kWallVoice, S4State::kDropSound, S4State::kBrickSound,
                           S4State::kChaseSound, S4State::kFallSound, S4State::kHouseSound, S5State::kMusic,
                           S5State::kOpening, S5State::kFlash, S5State::kTruckSound, S5State::kArmSound,
                           S5State::kArrivedVoice, S5State::kTapVoice, S5State::kHookSound, S5State::kCaughtVoice,
                           S5State::kMissedVoice, S5State::kSetSound, S5State::kRoofSound})
    named.insert(ExcavatorPathHelper::AudiosDirectoryPath(clip));
  EXPECT_GT(named.size(), 20u);
  for (const auto& address : named) EXPECT_TRUE(Holds(address)) << address;
}

class ExcavatorContentTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    // With the package as a content root, addresses in this world resolve to the shipped files
    // instead of assets made by a test.
    world.AddContentRoot(kPackageDir.string());
  }
};

TEST_F(ExcavatorContentTest, TheEntrancesOwnButtonsLieClearOfTheHubsOverlay) {
  // The entrance's overlay (settings, back) stays over the story and the side modes; the hub's corner
  // buttons lie over it, so none of its buttons may sit under them.
  const json scene = Parse(kPackageDir / "Assets/ProjectSpace/Excavator/Scenes/ExcavatorEntrance.engine");
  // Points into the parsed scene, which therefore has to stay alive until the node is copied
  // below.
  const json* overlayNode = nullptr;
  // Visits nodes at any depth and keeps the last match. The object test must come first, because
  // asking a JSON array or string for a named value throws. The function type is spelled out so
  // that the lambda can call itself.
  std::function<void(const json&)> find = [&](const json& node) {
    if (node.is_object() && node.value("name", "") == "Overlay" && node.contains("children")) overlayNode = &node;
    if (node.is_object() || node.is_array())
      for (const auto& child : node) find(child);
  };
  find(scene);
  ASSERT_NE(overlayNode, nullptr);
  // The parsed scene is constant, so the handlers are removed from a copy.
  json copy = *overlayNode;
  // Its buttons call the entrance's manager, which this world does not have: only where they lie is checked.
  std::function<void(json&)> strip = [&](json& node) {
    if (node.is_object()) {
      // Erasing a key that is not there does nothing, so components without a handler pass through
      // unchanged.
      if (node.contains("components"))
        for (auto& c : node["components"]) c.erase("onClick");
      if (node.contains("children"))
        for (auto& child : node["children"]) strip(child);
    }
  };
  strip(copy);
  auto* canvas = world.FromJson(copy.dump());
  ASSERT_NE(canvas, nullptr);
  // Shows that the loaded node really is the overlay with its settings button. Without it a wrong
  // match could pass the layout check with nothing to test.
  ASSERT_NE(canvas->transform().Find("SettingBtn"), nullptr);
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *canvas), nullptr);
  world.Step();
  // The checker returns one text for each broken rule. Comparing with an empty list makes a
  // failure print them.
  EXPECT_EQ(engine::ui::testing::CheckLayout(*canvas), std::vector<std::string>{});
}

TEST_F(ExcavatorContentTest, EveryChapterTemplateLoadsAndKeepsTheLayoutRules) {
  // The scaler works from 1920 x 1080 and matches height alone, so the pages are laid out at the
  // size they are measured in.
  auto* canvas = world.FromJson(R"({"name": "Canvas", "components": [{"type": "RectTransform"},
      {"type": "Canvas", "renderMode": 0}, {"type": "CanvasScaler", "uiScaleMode": 1,
       "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}]})");
  ASSERT_NE(canvas, nullptr);
  // The hub's overlay lies over every page; no button of a page may sit under its corner buttons.
  auto* overlay = shell::testing::ShowInGameOverlay(world, *canvas);
  ASSERT_NE(overlay, nullptr);
  std::vector<fs::path> templates;
  for (const auto& file : Files(".template")) {
    const std::string folder = file.parent_path().filename().string();
    // Other templates, such as arms and buckets, are parts of the rig and not pages, so the layout
    // rules are not applied to them.
    if (folder == "MainStoryTemplates" || folder == "PlayerBar") templates.push_back(file);
  }
  // Counts chapters and bars together. A new template in either folder means raising this number,
  // and a lost one is noticed here.
  EXPECT_EQ(templates.size(), 16u);
  for (const auto& file : templates) {
    // The generic form uses forward slashes on any platform, as the package's addresses do.
    const std::string address = fs::relative(file, kPackageDir).generic_string();
    std::string error;
    auto* page = engine::InstantiateAddress(address, canvas, &error);
    ASSERT_NE(page, nullptr) << address << ": " << error;
    // A page just instantiated comes after the overlay among the canvas's children. The overlay
    // must be moved back to the end to lie on top, as it does in the hub.
    overlay->transform().SetAsLastSibling();
    world.Step();
    EXPECT_EQ(engine::ui::testing::CheckLayout(*canvas), std::vector<std::string>{}) << address;
    if (file.parent_path().filename() == "MainStoryTemplates") {
      // Saved hidden: a chapter loaded ahead starts only when the controller shows it.
      EXPECT_FALSE(Parse(file).value("active", true)) << address << " is saved shown";
      // The first check ran on the page as saved, hidden. Showing it lets its components start,
      // and the layout is then checked again with its contents visible.
      page->SetActive(true);
      world.Step();
      EXPECT_EQ(engine::ui::testing::CheckLayout(*canvas), std::vector<std::string>{}) << address;
      // A chapter's own buttons, hidden until they are wanted, keep the rules too.
      for (const char* hidden : {"SpeedButton", "Countdown"}) {
        auto* button = page->transform().Find(hidden);
        // A chapter without this button is skipped, since the two names are not found on each
        // page.
        if (button == nullptr) continue;
        // A button stays shown once switched on, so on a page with both, the countdown is checked
        // together with the speed button.
        button->object().SetActive(true);
        world.Step();
        EXPECT_EQ(engine::ui::testing::CheckLayout(*canvas), std::vector<std::string>{}) << address << " " << hidden;
      }
    }
    if (file.parent_path().filename() == "PlayerBar") {
      auto* lever = page->transform().Find("GreenBtn");
      EXPECT_TRUE(lever && lever->object().GetComponent<engine::ui::Button>()) << address << " has no GreenBtn button";
    }
    // The page is removed before the next one is made. The step lets the removal take effect, so
    // two pages never share the canvas during a check.
    engine::Object::Destroy(page);
    world.Step();
  }
}

TEST_F(ExcavatorContentTest, TheVariantsListNamesEveryPictureOfEachOfTheThreeExcavators) {
  std::string error;
  auto asset = world.runtime().assets().LoadAs<CarComponentInfo>(
      "Assets/ProjectSpace/Excavator/BundlePacks/Configs/CarComponentInfo.asset", &error);
  ASSERT_NE(asset, nullptr) << error;
  ASSERT_EQ(asset->CarList.size(), 3u);
  for (const auto& car : asset->CarList) {
    // Seven pictures for each of three cars, 21 in all. A null one means that the address in the
    // list did not lead to a picture.
    for (const auto* picture : {&car.Body.Base, &car.Body.Heads, &car.Body.Rocker, &car.UpArm, &car.DownArm, &car.EmptyPaw,
                                &car.FullPaw})
      EXPECT_NE(*picture, nullptr);
  }
  // Lists that all pointed at the same picture would pass the null checks, so two cars are also
  // compared with each other.
  EXPECT_NE(asset->CarList[0].Body.Heads, asset->CarList[1].Body.Heads);
}

TEST_F(ExcavatorContentTest, TheEntranceSceneBringsTheStorySceneWhoseControllerShowsTheFirstChapter) {
  // Additive loading keeps what is already in the world, and the story scene is later loaded
  // beside the entrance in the same way.
  world.runtime().scenes().LoadScene(kEntrance, engine::LoadSceneMode::Additive);
  world.Step(3);
  ASSERT_TRUE(SceneLoaded("ExcavatorEntrance"));
  auto* scenes = SceneMgr::Instance();
  ASSERT_NE(scenes, nullptr);
  EXPECT_NE(ConnectMgr::Instance(), nullptr);
  ASSERT_NE(TotalMgr::Instance(), nullptr);
  EXPECT_TRUE(TotalMgr::Instance()->_settingPanel);
  EXPECT_TRUE(scenes->_loadingAni);
  EXPECT_EQ(scenes->_ScenesNames, (std::vector<std::string>{"StartScene", "MainMenuScene", "ExcessiveScene", "DiggerRun",
                                                            "WordCardScene", "garden", "StoryScene"}));
  // The entrance asks the shell for the story scene, and the shell of this world records the
  // request. The scene itself is loaded by the test further down.
  ASSERT_EQ(shell->sceneLoads.size(), 1u);
  EXPECT_EQ(shell->sceneLoads[0].first, kStory);
  EXPECT_EQ(SceneMgr::SceneAddress("StoryScene"), kStory);

  world.runtime().scenes().LoadScene(kStory, engine::LoadSceneMode::Additive);
  auto* canvas = static_cast<CanvasMgr*>(nullptr);
  // Both chapters are awaited because the controller makes the following chapter ahead of time.
  // The names checked next end in (Clone), since they are instances of templates.
  ASSERT_TRUE(world.RunUntil([&] {
    canvas = CanvasMgr::Instance();
    return canvas && canvas->CurStory && canvas->_nextStory;
  }, 3.0));
  EXPECT_EQ(canvas->CurStory->name(), "EnterState(Clone)");
  EXPECT_EQ(canvas->_nextStory->name(), "ChooseClothesState(Clone)");
  EXPECT_FALSE(canvas->_frontButton->activeSelf());
  ASSERT_NE(AudioManager::Instance(), nullptr);
  EXPECT_TRUE(AudioManager::Instance()->BgmAudioSource);
  EXPECT_TRUE(AudioManager::Instance()->VoiceAudioSource);
  // The story hides the overlay's public buttons.
  EXPECT_FALSE(TotalMgr::Instance()->_publicButtonList.at(0)->activeSelf());
  // The loaded scene is known by the name ExcavatorStoryScene, while its address and the scene
  // list say StoryScene. A lookup by the short name would not be the same query.
  for (auto* root : engine::Runtime::Current().scenes().GetSceneByName("ExcavatorStoryScene")->GetRootGameObjects()) {
    if (root->name() == "Canvas") {
      EXPECT_EQ(engine::ui::testing::CheckLayout(*root), std::vector<std::string>{});
    }
  }
}

class ExcavatorRigContentTest : public ExcavatorContentTest {
 protected:
  void SetUp() override {
    ExcavatorContentTest::SetUp();
    canvas = testing::OpenShippedStory(world);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the canvas
    // without checking it again.
    ASSERT_NE(canvas, nullptr);
  }
  bool FrontArrowTo(int index) { return testing::FrontArrowTo(world, *canvas, index); }
  // The chapter of type T, reached by the front arrow as chapter `index`, once `ready` holds for it.
  template <class T, class Ready>
  T* ArriveAt(int index, Ready ready, double seconds) {
    T* site = nullptr;
    // The instance is assigned before it is tested, so the readiness check runs on a chapter that
    // exists. A refused arrow or a timeout gives null, which the callers assert on.
    if (!FrontArrowTo(index) || !world.RunUntil([&] { return (site = T::Instance()) != nullptr && ready(*site); }, seconds))
      return nullptr;
    return site;
  }
  // Missing parts are reported in the log with the site's name or without it, so both beginnings
  // must be absent. It belongs at the end of a test, when the chapter has run through.
  void ExpectNothingMissing(const std::string& site) {
    EXPECT_EQ(world.log().Count("[excavator] " + site + ": no "), 0u);
    EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
  }
  // A real tap through the camera's raycaster on a world point.
  void TapWorld(engine::Vec3 at) {
    engine::InputInjector in;
    in.Tap(Screen(at));
    while (!in.Idle()) world.Step();
    world.Step();
  }
  // Drops the depth of the projected point, since the pointer works in screen pixels.
  engine::Vec2 Screen(engine::Vec3 at) const {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(at);
    return {p.x, p.y};
  }
  // A press at `from`, moved to `to` and released there.
  void DragPointer(engine::Vec2 from, engine::Vec2 to) {
    engine::InputInjector in;
    in.Press(from);
    // The pointer travels in 10 steps and does not jump, so the drag passes through places in
    // between as a hand would. The short hold before the release lets the dragged object arrive
    // and its contacts be noticed.
    in.Drag({from, to}, 10);
    in.Wait(3);
    in.Release(to);
    while (!in.Idle()) world.Step();
  }
  // The screen rectangles a child cannot reach through: the hub overlay's buttons (shown here over the
  // story's canvas as the hub shows it) and the player bar.
  std::vector<engine::Rect> CoveredOnScreen() {
    std::vector<engine::Rect> covered;
    // Puts the hub's overlay on the canvas object above the story's controller. It does so on each
    // call, so a test calls this once and keeps the list.
    auto* overlay = shell::testing::ShowInGameOverlay(world, canvas->transform().parent()->object());
    if (overlay == nullptr) return covered;
    std::vector<engine::ui::RectTransform*> rects;
    for (auto* button : overlay->GetComponentsInChildren<engine::ui::Button>()) {
      if (auto* rect = button->GetComponent<engine::ui::RectTransform>()) rects.push_back(rect);
    }
    // The bar counts when it is really on screen and a variant has been placed under it. In a
    // chapter without the rig it takes up no room.
    if (canvas->_playerCanvas->activeInHierarchy() && canvas->_playerCanvas->transform().childCount() > 0) {
      rects.push_back(canvas->_playerCanvas->GetChild(0)->GetComponent<engine::ui::RectTransform>());
    }
    for (auto* rect : rects) {
      if (rect == nullptr) continue;
      // Corner 0 is the lower left and corner 2 the upper right, so their difference is the size.
      // A bar with corners (20, 20) and (680, 320) becomes the rectangle at (20, 20), 660 wide and
      // 300 high.
      const auto corners = rect->GetWorldCorners();
      covered.emplace_back(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    }
    return covered;
  }
  // Whether a world box of the given half size shows whole on screen, clear of every covered rectangle.
  ::testing::AssertionResult InViewAndClear(const engine::SceneObject& object, engine::Vec2 half,
                                            const std::vector<engine::Rect>& covered) {
    const engine::Vec3 at = object.transform().position();
    // Tests the four corners of the box. Half sizes of 0.65 and 0.7 stand for a box 1.3 wide and
    // 1.4 high around the object's position.
    for (float dx : {-half.x, half.x}) {
      for (float dy : {-half.y, half.y}) {
        const engine::Vec2 p = Screen({at.x + dx, at.y + dy, at.z});
        // The limits are the 1920 x 1080 screen of the test world. A corner exactly on the edge
        // still counts as inside.
        if (p.x < 0 || p.y < 0 || p.x > 1920 || p.y > 1080) return ::testing::AssertionFailure() << object.name() << " leaves the screen";
        for (const auto& r : covered) {
          if (r.Contains(p)) return ::testing::AssertionFailure() << object.name() << " lies under a button or the bar";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The expected colour is read from the picture's own descriptor, so changing a placeholder's
  // colour does not break the drawing test. Text that is no hex colour falls back to the default
  // colour.
  static engine::ui::Color32 ColourOf(const std::string& picture) {
    const json descriptor = Parse(kPackageDir / ("Assets/ProjectSpace/Excavator/Artworks/Texture/" + picture + ".png.sprite"));
    return engine::ui::ToColor32(engine::Color::FromHex(descriptor.at("color").get<std::string>()).value_or(engine::Color()));
  }
  CanvasMgr* canvas = nullptr;
};

TEST_F(ExcavatorRigContentTest, TheStorySceneHoldsTheRigTheBarCanvasAndTheTipAndEveryVariantServesThem) {
  ASSERT_TRUE(canvas->_player && canvas->_playerCanvas);
  EXPECT_FALSE(canvas->_player->activeSelf());
  EXPECT_FALSE(canvas->_playerCanvas->activeSelf());
  auto* player = canvas->_player->GetComponent<Player>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(canvas->_playerCanvas->GetComponent<ControlButton>(), nullptr);
  // The scene's own bucket serves until assembly picks one.
  ASSERT_TRUE(canvas->CurPlayerShovel && canvas->CurPlayerArm);
  // Child order matters in a bucket template: child 0 serves as the first shovel and child 1 as
  // the second.
  EXPECT_EQ(player->Shovels[0].get(), canvas->CurPlayerShovel->GetChild(0));
  EXPECT_EQ(player->Shovels[1].get(), canvas->CurPlayerShovel->GetChild(1));
  ASSERT_TRUE(player->Rope);
  EXPECT_FALSE(player->Rope->activeSelf());
  auto* tip = ActionTip::Instance();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->IsOpen());
  auto* tipPicture = tip->GetComponent<engine::ui::RawImage>();
  ASSERT_NE(tipPicture, nullptr);
  EXPECT_NE(tipPicture->mainTexture(), nullptr);

  canvas->SetPlayerActive(true, true, true);
  for (int variant = 0; variant < static_cast<int>(canvas->_playerBarsLocation.size()); ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    // Bar, arm and bucket are changed separately, as assembly may combine different variants. The
    // three frames after them let the replaced parts disappear before anything is counted.
    canvas->ResetPlayerBase(variant);
    canvas->UpdatePlayerDownArm(variant);
    canvas->UpdatePlayerBasket(variant);
    world.Step(3);
    ASSERT_TRUE(canvas->CurPlayerBase);
    // Exactly one bar shows that the one of the variant before was removed and not merely covered.
    EXPECT_EQ(canvas->_playerCanvas->transform().childCount(), 1u);
    ASSERT_NE(ControlButton::Instance(), nullptr);
    EXPECT_TRUE(ControlButton::Instance()->GreenBtn);
    // Two children under the rig mean that changing parts replaces them. Leftovers would make the
    // number grow with each variant.
    EXPECT_EQ(canvas->_player->transform().childCount(), 2u);
    ASSERT_TRUE(player->Shovels[0] && player->Shovels[1] && player->Rope);
    EXPECT_EQ(engine::ui::testing::CheckLayout(*canvas->_playerCanvas), std::vector<std::string>{});
  }
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}

TEST_F(ExcavatorRigContentTest, TheLeverIsDrawnAboveTheChapterAndTheBucketAtTheRigsHome) {
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  // Drawing needs a graphics context, so a machine without one skips this test and does not fail
  // it.
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  auto* render = engine::render::RenderSystem::Current();
  render->SetBackend(renderer);
  canvas->SetPlayerActive(true, true, true);
  canvas->ResetPlayerBase(0);
  world.Step(3);
  // The chapter page covers the world; the rig shows where a chapter leaves it room.
  canvas->CurStory->SetActive(false);
  world.Step();
  render->RenderNow();
  const auto frame = renderer->ReadScreen();
  // The renderer is detached before the first assertion, since a failed one returns at once and
  // would leave it attached to the render system.
  render->SetBackend(nullptr);
  ASSERT_TRUE(frame.has_value());
  auto near = [](engine::ui::Color32 a, engine::ui::Color32 b) {
    // Allows 4 steps on each channel for rounding in drawing. The channels are widened to int
    // before the subtraction, so a negative difference does not wrap.
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
  };
  // The bar sits 20 px from the lower left corner, 660 x 300; the lever's centre is 100 px in from its
  // right edge, mid-height (pictures are sampled beside their centred labels).
  EXPECT_TRUE(near(frame->GetPixel32(20 + 660 - 100, 20 + 150 + 45), ColourOf("PlayerBar/GreenBtn")));
  // The pixel (60, 170) lies 40 px in from the bar's left edge at half its height, on the body and
  // away from the lever.
  EXPECT_TRUE(near(frame->GetPixel32(20 + 40, 20 + 150), ColourOf("PlayerBar/Body0")));
  // The bucket at home (8.95, 6.68) under a camera 8 units high each way: 67.5 px a unit.
  const int x = static_cast<int>(960 + 8.95 * 67.5), y = static_cast<int>(540 + 6.68 * 67.5);
  // The bucket's centre comes out at 960 + 604 = 1564 across and 540 + 450 = 990 up. The sample at
  // (1564, 955) sits 35 px below it, about half a unit, to miss the centred label.
  EXPECT_TRUE(near(frame->GetPixel32(x, y - 35), ColourOf("Rig/Bucket0")));
}

TEST_F(ExcavatorRigContentTest, AChildDragsTheRightGarmentOfThePackagesFirstPanelOntoTheDriver) {
  // The next chapter is made ahead, and the step is requested once it is there.
  ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(canvas->_nextStory); }, 2.0));
  canvas->NextState(false);
  ChooseClothesState* clothes = nullptr;
  // Having an instance is not enough, because the garments are read from the current panel, which
  // is set a little later.
  ASSERT_TRUE(world.RunUntil([&] { return (clothes = ChooseClothesState::Instance()) && static_cast<bool>(clothes->_curShowPanel); }, 2.0));
  EXPECT_EQ(clothes->_panels.size(), 5u);
  EXPECT_EQ(clothes->_ogSprites.size(), 5u);
  ClothItem* right = nullptr;
  int rights = 0;
  for (size_t j = 0; j < clothes->_curShowPanel->transform().childCount(); ++j) {
    auto* item = clothes->_curShowPanel->GetChild(j)->GetComponent<ClothItem>();
    ASSERT_NE(item, nullptr);
    // A garment without its picture would leave the limb blank when dropped, so the shipped link
    // is checked on each one.
    EXPECT_TRUE(item->m_showSprite);
    if (item->_rightAnswer) {
      right = item;
      ++rights;
    }
  }
  // With no right garment the child could not go on, and with two the choice would be unclear. The
  // assertion also guards the pointer used below.
  ASSERT_EQ(rights, 1);
  // On the overlay canvas world points are screen pixels.
  const engine::Vec3 from = right->transform().position();
  const engine::Vec3 to = right->_aim->transform().position();
  engine::InputInjector in;
  in.Press({from.x, from.y});
  in.Drag({{from.x, from.y}, {to.x, to.y}}, 20);
  in.Wait(3);
  in.Release({to.x, to.y});
  while (!in.Idle()) world.Step();
  world.Step(2);
  EXPECT_TRUE(world.log().Contains("_isTriggerTrue"));
  EXPECT_EQ(right->_aim->sprite, right->m_showSprite);
  EXPECT_TRUE(right->_aim->transform().Find("par")->object().activeSelf());
  // The index moves on when the narration has ended, so this limit has to be longer than the
  // shipped clip.
  EXPECT_TRUE(world.RunUntil([&] { return clothes->_curLimbIndex == 1; }, 5.0));
}

TEST_F(ExcavatorRigContentTest, AChildBuildsTheExcavatorByDraggingThePackagesOptionsAndItsPartsServeTheRig) {
  // Two steps lead from the intro past the clothes chapter to assembly. Each waits for the
  // following chapter to be made first.
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(canvas->_nextStory); }, 2.0));
    canvas->NextState(false);
  }
  ChooseCarState* assembly = nullptr;
  ASSERT_TRUE(world.RunUntil([&] { return (assembly = ChooseCarState::Instance()) != nullptr; }, 2.0));
  ASSERT_EQ(assembly->_optionGroups.size(), 5u);
  ASSERT_EQ(assembly->_dragTriggerGroups.size(), 5u);
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto screen = [&](engine::Vec3 at) {
    const engine::Vec3 p = camera->WorldToScreenPoint(at);
    return engine::Vec2{p.x, p.y};
  };
  // Option 1 of each row, dragged with the pointer onto the glowing point.
  constexpr int kChoice = 1;
  // Remembered now because the chapter hands this object over at its end. The last checks compare
  // it with the car the controller then holds.
  engine::SceneObject* panel = assembly->_choosePanel.get();
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // The row and the connect point change with the step, so both are read after the chapter
    // reports this step and is ready for a drag.
    ASSERT_TRUE(world.RunUntil([&] { return assembly->IsReady && assembly->CurrentStepIndex() == step; }, 5.0));
    auto* row = assembly->_optionGroups[static_cast<size_t>(step)].get();
    // A row has other children before its options, so option 1 is child kFirstOption + 1 and the
    // row needs at least kFirstOption + 2 children.
    ASSERT_GE(row->transform().childCount(), static_cast<size_t>(ChooseCarState::kFirstOption + 2));
    auto* option = row->GetChild(ChooseCarState::kFirstOption + kChoice);
    const engine::Vec2 from = screen(option->transform().position());
    const engine::Vec2 to = screen(assembly->GetCurrentConnectPoint());
    engine::InputInjector in;
    in.Press(from);
    in.Drag({from, to}, 10);
    in.Wait(3);
    in.Release(to);
    while (!in.Idle()) world.Step();
    world.Step(2);
    // An accepted option is moved under the panel that becomes the car. One that was refused would
    // still hang in its row.
    EXPECT_EQ(option->transform().parent(), &assembly->ChoosePanel->transform());
  }
  ASSERT_TRUE(canvas->CurPlayerBase && canvas->CurPlayerArm && canvas->CurPlayerShovel);
  // Only the beginning of the name is compared, because an instance carries a suffix after the
  // template's name. Arm1, Bucket1 and the second bar all follow from choosing option 1.
  EXPECT_EQ(canvas->CurPlayerArm->name().rfind("Arm1", 0), 0u);
  EXPECT_EQ(canvas->CurPlayerShovel->name().rfind("Bucket1", 0), 0u);
  EXPECT_EQ(canvas->CurPlayerBase->name().rfind(canvas->_playerBarsLocation[kChoice], 0), 0u);
  // The worker climbs in, the machine drives off, and the refuelling chapter gets it.
  ASSERT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == 3; }, 12.0));
  // The index changes first and the handover may follow a frame later, so two steps pass before
  // the car is read.
  world.Step(2);
  EXPECT_EQ(canvas->Car.get(), panel);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] assembly: no "), 0u);
}


TEST_F(ExcavatorRigContentTest, TheAssembledCarReachesTheStationWhosePumpsAndSpeedButtonAnswerAChildsTaps) {
  // Through the assembly by the front arrow: the default car is handed over.
  ASSERT_TRUE(FrontArrowTo(3));
  FillGasState* station = nullptr;
  ASSERT_TRUE(world.RunUntil([&] { return (station = FillGasState::Instance()) != nullptr; }, 2.0));
  // The car drives in and the opening plays before the pumps answer, and a tap made earlier would
  // be lost.
  ASSERT_TRUE(world.RunUntil([&] { return station->_isReady && station->PumpsEnabled(); }, 15.0));
  engine::SceneObject* car = canvas->Car.get();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->activeInHierarchy());
  EXPECT_NEAR(car->transform().position().x, FillGasState::kCarStopX, 0.01);
  ASSERT_EQ(station->_gasGun.size(), 3u);
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The parameter hides the fixture's world inside this lambda, so the steps are made through
  // this->world.
  auto tap = [&](engine::Vec3 world) {
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    engine::InputInjector in;
    in.Tap({p.x, p.y});
    while (!in.Idle()) this->world.Step();
    this->world.Step(2);
  };
  // One shared material makes the three pumps glow.
  for (int k = 0; k < 3; ++k) {
    auto* pump = station->_stage->transform().Find("Pump" + std::to_string(k));
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->object().GetComponent<engine::ui::Renderer>()->sharedMaterial, station->_gasGunMaterial);
  }
  // Pump 0 is the wrong one. It must be noticed in the log without starting the driver, and pump 1
  // then starts him.
  tap(station->_stage->transform().Find("Pump0")->position());
  EXPECT_TRUE(world.log().Contains(" >>>>>wrong"));
  EXPECT_FALSE(world.log().Contains(">>>>>move"));
  tap(station->_stage->transform().Find("Pump1")->position());
  EXPECT_TRUE(world.log().Contains(">>>>>move"));
  ASSERT_TRUE(world.RunUntil([&] { return station->_isGas; }, 10.0));
  // The driver is back beside the car with the nozzle on its hose.
  EXPECT_EQ(station->_gasGun[1]->transform().parent(), &station->_manHand->transform());
  // Segment length sets how far the hose reaches, and it must have grown to its longest by the
  // time the driver stands at the car.
  EXPECT_NEAR(station->_hose->ropeSegLen, FillGasState::kHoseLongest, 0.001);
  const float counted = station->_countTime;
  engine::InputInjector in;
  ASSERT_TRUE(in.TapNode(station->_SpeedButton->Path()));
  while (!in.Idle()) world.Step();
  // Ordinary time also passes while the tap is played, so the gain is more than the button's own
  // share.
  EXPECT_GT(station->_countTime - counted, FillGasState::kSpeedTapSeconds);
  EXPECT_EQ(world.log().Count("[excavator] refuelling: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}


TEST_F(ExcavatorRigContentTest, TheSitesLeverDigsWithTheRigBuiltInAssemblyAndTheTruckFollowsAChildsDrag) {
  ASSERT_TRUE(FrontArrowTo(4));
  S1State* site = nullptr;
  ASSERT_TRUE(world.RunUntil([&] { return (site = S1State::Instance()) != nullptr; }, 2.0));
  // Assembly left early: the rig carries the default arm and bucket, the bar is the default body's.
  ASSERT_TRUE(canvas->CurPlayerArm && canvas->CurPlayerShovel && canvas->CurPlayerBase);
  EXPECT_EQ(canvas->CurPlayerArm->name().rfind("Arm0", 0), 0u);
  auto* control = ControlButton::Instance();
  // The control is looked up again on each try, since it may not exist yet when the site opens.
  // The lever is tapped once it accepts input, or the tap would do nothing.
  ASSERT_TRUE(world.RunUntil([&] { return (control = ControlButton::Instance()) && control->GreenBtn &&
                                          control->GreenBtn->interactable; }, 10.0));
  EXPECT_TRUE(canvas->_player->activeSelf());
  EXPECT_TRUE(canvas->_playerCanvas->activeSelf());
  ASSERT_EQ(site->_holes.size(), 4u);
  ASSERT_EQ(site->_mounds.size(), 4u);
  engine::InputInjector in;
  ASSERT_TRUE(in.TapNode(control->GreenBtn->object().Path()));
  while (!in.Idle()) world.Step();
  // The dig is counted as soon as the lever is tapped, while the hole itself is reported when the
  // arm has finished its movement.
  EXPECT_EQ(site->_digTimes, 1);
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 1: hole 1 dug"); }, 15.0));
  EXPECT_FLOAT_EQ(site->_holes[0]->color.a, 1);
  EXPECT_TRUE(site->_mounds[0]->activeSelf());
  // The last hole brings the truck; once it pours, a drag of the pointer pulls it along the trench.
  site->_digTimes = 3;
  // Three digs are set as already done, so this tap makes the fourth and last hole without playing
  // the ones between.
  ASSERT_TRUE(in.TapNode(control->GreenBtn->object().Path()));
  while (!in.Idle()) world.Step();
  ASSERT_TRUE(world.RunUntil([&] { return site->_isCount; }, 30.0));
  EXPECT_TRUE(site->_timeCount->activeSelf());
  MixCar* truck = site->_car.get();
  ASSERT_NE(truck, nullptr);
  auto* camera = engine::Camera::main();
  // The truck's place is taken after the count has begun, so the pointer presses where it stands
  // at that moment.
  const engine::Vec3 at = camera->WorldToScreenPoint(truck->transform().position());
  const float before = truck->transform().position().x;
  in.Press({at.x, at.y});
  in.Drag({{at.x, at.y}, {at.x - 500, at.y}}, 10);
  // Holds the pointer at the far end, 500 px to the left, so the truck has time to follow before
  // the release.
  in.Wait(60);
  in.Release({at.x - 500, at.y});
  while (!in.Idle()) world.Step();
  EXPECT_LT(truck->transform().position().x, before - 0.5f);
  EXPECT_EQ(world.log().Count("[excavator] site 1: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}


TEST_F(ExcavatorRigContentTest, FourTapsOnThePushSpotOfTheShippedMudPitFreeTheForklift) {
  ASSERT_TRUE(FrontArrowTo(5));
  S2State* site = nullptr;
  // Waits until the arrival is under way. Otherwise the first wait for standing still below could
  // succeed before the forklift has moved at all.
  ASSERT_TRUE(world.RunUntil([&] { return (site = S2State::Instance()) != nullptr && site->_isMove; }, 2.0));
  ASSERT_EQ(site->buttons.size(), 3u);
  ASSERT_EQ(site->_pivots.size(), 2u);
  ASSERT_EQ(site->_manStates.size(), 3u);
  // The pivots share the holder that moves with the forklift.
  EXPECT_EQ(site->_pivots[0]->transform().parent(), site->_pivots[1]->transform().parent());
  for (int push = 1; push <= 4; ++push) {
    SCOPED_TRACE("push " + std::to_string(push));
    // A push sets the forklift moving, and the next tap is made after it has come to rest.
    ASSERT_TRUE(world.RunUntil([&] { return !site->_isMove; }, 15.0));
    engine::InputInjector in;
    ASSERT_TRUE(in.TapNode(site->buttons[2]->object().Path()));
    // The push number is part of the logged text, so a tap that was ignored or counted twice is
    // noticed at that push.
    EXPECT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 2: push " + std::to_string(push)); }, 1.0));
  }
  EXPECT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == 6; }, 15.0));
  EXPECT_EQ(world.log().Count("[excavator] site 2: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}

TEST_F(ExcavatorRigContentTest, AChildDragsTheShippedSandBucketsToTheirNumbersAndTheLastEndsTheSite) {
  // Accepts the chapter as soon as it exists, since the lists can be checked before the opening is
  // over. Readiness is awaited separately below.
  S3State* site = ArriveAt<S3State>(6, [](S3State&) { return true; }, 2.0);
  ASSERT_NE(site, nullptr);
  ASSERT_EQ(site->_buckets.size(), 5u);
  ASSERT_EQ(site->_options.size(), 5u);
  ASSERT_EQ(site->_covers.size(), 5u);
  ASSERT_NE(site->_shiningMat, nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return site->IsReady; }, 15.0));
  // A wrong bucket's home is taken as a world point and set back as a local one: the same only when the
  // buckets' parent sits at the origin, unturned and unscaled.
  const engine::Transform* parent = site->_buckets[0]->transform().parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_TRUE(testing::Near(parent->position(), {0, 0, 0}));
  EXPECT_TRUE(testing::Near(parent->lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(testing::Near(parent->eulerAngles(), {0, 0, 0}));
  std::set<engine::SceneObject*> aims;
  for (const auto& bucket : site->_buckets) {
    SCOPED_TRACE(bucket->name());
    EXPECT_EQ(bucket->transform().parent(), parent);
    auto* number = bucket->GetChild(0);
    ASSERT_NE(number, nullptr);
    // One material makes every number glow.
    EXPECT_EQ(number->GetComponent<engine::ui::Renderer>()->sharedMaterial, site->_shiningMat);
    auto* aim = bucket->GetComponent<Bucket>()->_aimObj.get();
    ASSERT_NE(aim, nullptr);
    // The target must be one of the site's own spots. With the five different targets counted
    // after the loop, the buckets and spots pair up one to one.
    EXPECT_NE(std::find(site->_options.begin(), site->_options.end(), aim), site->_options.end());
    // The drop point lies at depth -1: a spot at another depth would shrink the reach of a drop.
    EXPECT_FLOAT_EQ(aim->transform().position().z, -1);
    aims.insert(aim);
  }
  EXPECT_EQ(aims.size(), 5u);
  const auto covered = CoveredOnScreen();
  // An empty list would let the checks below pass without testing anything, so at least three
  // rectangles are required.
  EXPECT_GE(covered.size(), 3u);
  for (const auto& bucket : site->_buckets) EXPECT_TRUE(InViewAndClear(*bucket, {0.65f, 0.7f}, covered));
  for (const auto& spot : site->_options) EXPECT_TRUE(InViewAndClear(*spot, {0.7f, 0.7f}, covered));
  // The debris hides each number where the shuffle left its bucket.
  for (size_t i = 0; i < 5; ++i) {
    const engine::Vec3 number = site->_buckets[i]->GetChild(0)->transform().position();
    bool hidden = false;
    // Covers and buckets need not share an index after the shuffle, so any cover within 0.1 of the
    // number will do.
    for (const auto& cover : site->_covers) hidden = hidden || Distance(cover->transform().position(), number) < 0.1f;
    EXPECT_TRUE(hidden) << site->_buckets[i]->name();
  }
  // A real drag onto another bucket's number sends it home; onto its own, it stays; the fifth ends the site.
  auto spotOf = [&](size_t i) { return site->_buckets[i]->GetComponent<Bucket>()->_aimObj->transform().position(); };
  // Bucket 0 is dropped on the number of bucket 1, which gives a real spot with the wrong owner.
  DragPointer(Screen(site->_buckets[0]->transform().position()), Screen(spotOf(1)));
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains(" goes home"); }, 15.0));
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("bucket " + std::to_string(i));
    // The bucket before must have settled, including the one sent home, before the site accepts
    // another drag.
    ASSERT_TRUE(world.RunUntil([&] { return site->IsReady; }, 15.0));
    DragPointer(Screen(site->_buckets[i]->transform().position()), Screen(spotOf(i)));
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("site 3: " + site->_buckets[i]->name() + " is on its number"); }, 15.0));
  }
  EXPECT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == 7; }, 10.0));
  ExpectNothingMissing("site 3");
}

TEST_F(ExcavatorRigContentTest, AChildsTapsOnTheShippedSiteFourPourTheSandAndLayTheWallTheCatThenPasses) {
  S4State* site = ArriveAt<S4State>(7, [](S4State& s) { return s._isReady; }, 5.0);
  ASSERT_NE(site, nullptr);
  ASSERT_EQ(site->_bricks.size(), 15u);
  ASSERT_EQ(site->_bricksTips.size(), 15u);
  ASSERT_GT(site->_buckets.size(), static_cast<size_t>(site->_curBucketIndex));
  for (int i = 0; i < 15; ++i) {
    auto* place = site->_bricksTips[static_cast<size_t>(i)].get();
    // The code holds the brick places as a table and the template holds them as objects. Both must
    // agree, or a brick would land beside its marker.
    EXPECT_TRUE(testing::Near(place->transform().localPosition(), S4Points::BrickAimPos[static_cast<size_t>(i)])) << i;
    ASSERT_NE(place->GetChild(0), nullptr);
    EXPECT_FALSE(place->GetChild(0)->activeSelf());
    // Brick and place have the same grandparent, so the positions of both branches are measured
    // from one common origin.
    EXPECT_EQ(site->_bricks[static_cast<size_t>(i)]->transform().parent()->parent(), place->transform().parent()->parent());
  }
  for (const auto& bucket : site->_buckets) EXPECT_NE(bucket->GetChild(0), nullptr);
  ASSERT_TRUE(site->_catAni && site->_dogAni && site->_doneHouse && site->_cementDroplet);
  // Setting the flag and reading it back shows that the shipped animator knows it. It is cleared
  // again so that the cat does not jump before the wall is done.
  site->_catAni->SetBool(S4State::kJump, true);
  EXPECT_TRUE(site->_catAni->GetBool(S4State::kJump));
  site->_catAni->SetBool(S4State::kJump, false);
  // The finished house has to begin fully transparent, so that it can appear at the end.
  EXPECT_FLOAT_EQ(site->_doneHouse->GetComponent<engine::ui::SpriteRenderer>()->color.a, 0);
  const auto covered = CoveredOnScreen();
  // These three areas take the child's taps, and one under a button or the bar would never receive
  // them.
  for (const auto* area : {site->_bucketEvent.get(), site->_brickEvent.get(), site->_cementEvent.get()}) {
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(InViewAndClear(area->object(), {0.5f, 0.5f}, covered));
  }
  // Real taps through the camera's raycaster on the table, then the cement and the brick piles in turn.
  auto tap = [&](const ItmeEvent* area) { TapWorld(area->transform().position()); };
  // The sand comes first: the wall can be laid once this has been poured.
  tap(site->_bucketEvent.get());
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 4: the wall can be laid"); }, 15.0));
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE("brick " + std::to_string(i));
    ASSERT_TRUE(world.RunUntil([&] { return site->_isReady; }, 5.0));
    tap(site->_cementEvent.get());
    // The cement shows as the place's first child. A brick is laid on cement already spread, so
    // the tap on the pile waits for it.
    ASSERT_TRUE(world.RunUntil([&] { return site->_isReady && site->_bricksTips[static_cast<size_t>(i)]->GetChild(0)->activeSelf(); }, 5.0));
    tap(site->_brickEvent.get());
    EXPECT_TRUE(world.log().Contains("[excavator] site 4: brick " + std::to_string(i) + " laid"));
  }
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("well done"); }, 10.0));
  EXPECT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == 8; }, 10.0));
  ExpectNothingMissing("site 4");
}

TEST_F(ExcavatorRigContentTest, TheShippedCranesHookReachesTheBeamFromBothEndsOfItsSwingAndSetsAllFourOnTheRoof) {
  S5State* site = ArriveAt<S5State>(8, [](S5State& s) { return s._isReady; }, 20.0);
  ASSERT_NE(site, nullptr);
  ASSERT_EQ(site->_beams.size(), 4u);
  ASSERT_TRUE(site->_hook && site->_hook->GetComponent<Hook>() && site->_WholeRoof && site->_beamParent && site->_manAni);
  // The hook reports what it touches to the chapter through this link, so it must lead to the
  // instance that is running.
  EXPECT_EQ(site->_hook->GetComponent<Hook>()->_s5State.get(), site);
  const auto covered = CoveredOnScreen();
  EXPECT_TRUE(InViewAndClear(site->_touchEvent->object(), {3.5f, 2.5f}, covered));
  auto tapAt = [&](float armX) {
    // Waits for the swinging arm to come within 0.12 of the wanted place, for up to 40 s, and taps
    // in that same frame. The chapter must also be ready, because the hook may still be out from
    // the tap before.
    EXPECT_TRUE(world.RunUntil([&] { return site->_isReady && std::abs(site->FrontArmX() - armX) < 0.12f; }, 40.0)) << armX;
    TapWorld(site->_touchEvent->transform().position());
  };
  // Both ends of the swing lie outside the window: the hook reaches the beam and misses.
  for (float end : {S5Points::FrontArmMinPosX + 0.1f, S5Points::FrontArmMaxPosX - 0.1f}) {
    // Both ends log the same line, so the number from before the tap is kept and has to grow. A
    // plain search would find the first miss again at the second end.
    const size_t misses = world.log().Count("[excavator] site 5: beam 0 missed");
    tapAt(end);
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Count("[excavator] site 5: beam 0 missed") > misses; }, 10.0)) << end;
  }
  // A miss must come from the arm's position and not from a hook that falls short. This line in
  // the log would mean that the hook never reached the beam.
  EXPECT_FALSE(world.log().Contains("without touching the beam"));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("beam " + std::to_string(i));
    tapAt(S5Points::FrontArmCatchPosX);
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 5: beam " + std::to_string(i) + " is on the roof"); }, 40.0));
    // A beam that is set belongs to the roof's holder, so it no longer moves with the hook.
    EXPECT_EQ(site->_beams[static_cast<size_t>(i)]->transform().parent(), &site->_beamParent->transform());
  }
  EXPECT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == 9; }, 10.0));
  // Repeated after the four catches, so the reach is proven for the later beams as well as the
  // first.
  EXPECT_FALSE(world.log().Contains("without touching the beam"));
  ExpectNothingMissing("site 5");
}

}  // namespace
}  // namespace orvo::excavator
