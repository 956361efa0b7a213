// The content check of the excavator's package: every template and scene loads, every address that code
// or content names is in the package, the scenes carry the objects their scripts use, and the pages keep
// the layout rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Template.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kPackageDir = fs::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage";
const std::string kEntrance = "Assets/ProjectSpace/Excavator/Scenes/ExcavatorEntrance.engine";
const std::string kStory = "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine";

json Parse(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// A picture or clip is held as its descriptor beside the address.
bool Holds(const std::string& address) {
  for (const char* suffix : {"", ".sprite", ".clip"}) {
    if (fs::is_regular_file(kPackageDir / (address + suffix))) return true;
  }
  return false;
}

void CollectAddresses(const json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.rfind("Assets/", 0) == 0) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& item : j) CollectAddresses(item, out);
  }
}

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
  for (const char* extension : {".template", ".engine"}) {
    for (const auto& file : Files(extension)) CollectAddresses(Parse(file), named);
  }
  const json story = Parse(kPackageDir / kStory);
  for (const auto& root : story.at("roots")) {
    for (const auto& child : root.value("children", json::array())) {
      for (const auto& component : child.value("components", json::array())) {
        if (component.at("type") != "CanvasMgr") continue;
        for (const auto& chapter : component.at("_stateCanvasLocation"))
          named.insert(ExcavatorPathHelper::GetMainStoryTemplatesPath(chapter.get<std::string>()));
        EXPECT_EQ(component.at("_stateCanvasLocation").size(), 13u);
      }
    }
  }
  EXPECT_GT(named.size(), 20u);
  for (const auto& address : named) EXPECT_TRUE(Holds(address)) << address;
}

class ExcavatorContentTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    world.AddContentRoot(kPackageDir.string());
  }
};

TEST_F(ExcavatorContentTest, EveryChapterTemplateLoadsAndKeepsTheLayoutRules) {
  auto* canvas = world.FromJson(R"({"name": "Canvas", "components": [{"type": "RectTransform"},
      {"type": "Canvas", "renderMode": 0}, {"type": "CanvasScaler", "uiScaleMode": 1,
       "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}]})");
  ASSERT_NE(canvas, nullptr);
  const auto templates = Files(".template");
  EXPECT_EQ(templates.size(), 13u);
  for (const auto& file : templates) {
    const std::string address = fs::relative(file, kPackageDir).generic_string();
    std::string error;
    auto* page = engine::InstantiateAddress(address, canvas, &error);
    ASSERT_NE(page, nullptr) << address << ": " << error;
    world.Step();
    EXPECT_EQ(engine::ui::testing::CheckLayout(*page), std::vector<std::string>{}) << address;
    engine::Object::Destroy(page);
    world.Step();
  }
}

TEST_F(ExcavatorContentTest, TheEntranceSceneBringsTheStorySceneWhoseControllerShowsTheFirstChapter) {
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
  ASSERT_EQ(shell->sceneLoads.size(), 1u);
  EXPECT_EQ(shell->sceneLoads[0].first, kStory);
  EXPECT_EQ(SceneMgr::SceneAddress("StoryScene"), kStory);

  world.runtime().scenes().LoadScene(kStory, engine::LoadSceneMode::Additive);
  auto* canvas = static_cast<CanvasMgr*>(nullptr);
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
  for (auto* root : engine::Runtime::Current().scenes().GetSceneByName("ExcavatorStoryScene")->GetRootGameObjects()) {
    if (root->name() == "Canvas") {
      EXPECT_EQ(engine::ui::testing::CheckLayout(*root), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace orvo::excavator
