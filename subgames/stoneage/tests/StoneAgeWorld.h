#pragma once
// A headless stone-age scene for tests: the framework root of the package's entrance scene (the three
// procedures, the five data models, sound, timers and pages) and a template for every page (the start
// page with its two buttons), served by the fake shell.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "framework/kernel/GameMain.h"
#include "framework/testing/SceneJson.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/testing/PackageContent.h"
#include "subgames/stoneage/models/HomelandModels.h"
#include "subgames/stoneage/models/ItemTable.h"
#include "subgames/stoneage/models/PVPDataModel.h"
#include "subgames/stoneage/pages/StoneAgePages.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"

namespace orvo::stoneage::testing {

namespace fs = std::filesystem;

using kit::testing::ReadFile;
using kit::testing::WriteFile;

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/StoneEraPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/StoneEra/Scenes/StoneEraEntrance.engine";

inline std::string PageJson(const std::string& type, const std::vector<std::string>& buttons) {
  std::string vars;
  std::string children;
  for (const auto& n : buttons) {
    vars += std::string(vars.empty() ? "" : ",") + R"({"Name": ")" + n + R"(", "Node": {"ref": ")" + n + R"("}})";
    children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + n +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
  }
  return R"({"name": ")" + type + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type + R"("},
    {"type": "OrvoFramework.KvTemplate", "Variables": [)" + vars + R"(]}], "children": [)" + children + "]}";
}

// The package's entrance scene: the framework root (procedures, data models, layers) and the camera its
// canvas draws through.
inline nlohmann::json SceneJson() { return nlohmann::json::parse(ReadFile(fs::path(kPackageDir) / kEntrance)); }

// What every stone-age test world has: the open pages, the data models, a tap on a page's button.
class StoneAgeWorldBase : public engine::testing::WorldTest {
 public:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::HuxGameUtility::AudioClips().clear();
  }
  void TearDown() override {
    OrvoFramework::HuxGameUtility::AudioClips().clear();
    engine::storage::DataFolders::Reset();
  }
  template <class P>
  P* Page() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<P>();
  }
  template <class M>
  M* Model() const {
    auto* models = OrvoFramework::GameMain::DataModel();
    return models == nullptr ? nullptr : models->GetGlobalControl<M>();
  }
  template <class P = StartPage>
  void Click(const std::string& node) {
    auto* page = Page<P>();
    ASSERT_NE(page, nullptr);
    auto* button = page->template GetVariableComponent<engine::ui::Button>(node);
    ASSERT_NE(button, nullptr) << node;
    button->onClick.Invoke();
    world.Step(2);
  }
  // Leaves for an empty scene: the data models shut down.
  void Leave() {
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(2);
  }

  fs::path Data(const std::string& relative) const {
    return fs::path(world.dataDir().path()) / "GameFiles/StoneAgeData" / relative;
  }
  fs::path DogFile() const { return Data("HomeLand/HLDogDataPath.json"); }
  fs::path TaskFile() const { return Data("HomeLand/HLTaskData.json"); }
  fs::path ToolFile() const { return Data("HomeLand/HLToolData.json"); }
  fs::path PVPFile() const { return Data("PVP/PVEData.json"); }

  kit::testing::FakeShell shell;
};

class StoneAgeWorld : public StoneAgeWorldBase {
 public:
  void SetUp() override {
    StoneAgeWorldBase::SetUp();
    for (const auto& page : AllPages()) {
      const std::vector<std::string> buttons =
          std::string(page.type) == "StartPage" ? std::vector<std::string>{"mHomelandBtn", "mPvpBtn"}
                                                : std::vector<std::string>{};
      shell->assets[page.address] = OrvoFramework::Testing::TemplateFrom(page.address, PageJson(page.type, buttons));
    }
    shell->assets[kStartBgm] = engine::audio::AudioClip::Placeholder("start-bgm", 60.0);
  }

  // Loads the sub-game's scene and runs until the data models are ready and the start page is open;
  // `built` runs once the scene's objects exist, before the models read their files.
  void Enter(std::function<void()> built = {}) {
    const nlohmann::json json = SceneJson();
    const std::string scene = "StoneEraEntrance" + std::to_string(++entries_);
    world.runtime().scenes().RegisterBuilder(scene, [json, built](engine::Scene& into) {
      auto roots = engine::BuildSceneRoots(json, kEntrance);
      ASSERT_FALSE(roots.empty());
      engine::SceneObject::AttachRoots(std::move(roots), into);
      if (built) built();
    });
    world.runtime().scenes().LoadScene(scene);
    ASSERT_TRUE(world.RunUntil([&] { return Page<StartPage>() != nullptr; }, 5.0));
    world.Step(2);
  }
  int entries_ = 0;
};

// A visit through the real package: its content folder, a fresh data folder, the entrance scene.
class StoneEraPackageWorld : public StoneAgeWorldBase {
 public:
  void SetUp() override {
    StoneAgeWorldBase::SetUp();
    world.AddContentRoot(kPackageDir);
  }
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Page<StartPage>() != nullptr; }, 5.0)) << world.log().Joined();
    world.Step(2);
  }
  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                             [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; }));
  }
};

}  // namespace orvo::stoneage::testing
