#pragma once
// A visit to a framework-based sub-game on its shipped content: the entrance scene of its package folder,
// loads through a fake hub, pointer input through the engine's injector, the sounds started on the
// framework's channels and the progress record in the test world's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "subgames/kit/testing/FakeShell.h"

namespace orvo::kit::testing {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The name a clip is logged by: its file name without the extension ("[sound] single 叮").
inline std::string ClipName(const std::string& address) { return fs::path(address).stem().string(); }

// The folder of a shipped package in the source tree ("BusPackage").
inline std::string PackageDir(const std::string& package) {
  return std::string(ORVO_SOURCE_DIR) + "/content/" + package;
}

// `Navigator` is the sub-game's act or chapter navigator page.
template <class Navigator>
class SubGameVisit : public engine::testing::WorldTest {
 protected:
  // `game` is the English name the record's folder and file are named by ("Bus":
  // "BusData/BusMainTaskRecord.json").
  SubGameVisit(std::string package, std::string entrance, std::string game)
      : packageDir_(PackageDir(package)), entrance_(std::move(entrance)), game_(std::move(game)) {}

  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::GameUtility::ClearAudioClips();
    world.AddContentRoot(packageDir_);
  }
  void TearDown() override {
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  fs::path RecordPath() const {
    return fs::path(world.dataDir().path()) / "GameFiles" / (game_ + "Data") /
           (game_ + "MainTaskRecord.json");
  }
  std::string RecordFile() const { return ReadFile(RecordPath()); }

  // Loads the entrance scene and waits until `arrived` holds.
  void EnterUntil(const std::function<bool()>& arrived) {
    world.runtime().scenes().LoadScene(entrance_);
    ASSERT_TRUE(world.RunUntil(arrived, 5.0)) << world.log().Joined();
  }
  // Leaves for an empty hub scene: the framework shuts down with the sub-game scene.
  void Leave() {
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(2);
  }
  void Settle() { world.Step(3); }

  Navigator* Nav() const { return Page<Navigator>(); }
  template <class T>
  T* Page() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->template GetUI<T>();
  }

  // A node of a page by its path below the page's root.
  static engine::SceneObject* Node(const engine::Component* page, const std::string& path) {
    if (page == nullptr) return nullptr;
    auto* found = page->transform().Find(path);
    return found == nullptr ? nullptr : &found->object();
  }
  // The screen point at the centre of a UI node (overlay canvas).
  static engine::Vec2 ScreenOf(const engine::SceneObject& node) {
    auto* rt = node.GetComponent<engine::ui::RectTransform>();
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, rt->WorldCenter());
  }
  void Tap(const engine::SceneObject* node) {
    ASSERT_NE(node, nullptr);
    input.Tap(ScreenOf(*node));
    world.Step(3);
  }

  // Makes the clip at the address missing (the loader logs it and delivers none).
  void RemoveClip(const std::string& address) { shell->assets[address] = nullptr; }
  size_t Single(const std::string& address) {
    return world.log().Count("[sound] single " + ClipName(address));
  }
  size_t Multiple(const std::string& address) {
    return world.log().Count("[sound] multiple " + ClipName(address));
  }

  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error;
    }));
  }
  // A template of the package, made into an object without a parent (null after a failure).
  engine::SceneObject* Load(const std::string& address) {
    std::string error;
    auto asset = world.runtime().assets().template LoadAs<engine::TemplateAsset>(address, &error);
    EXPECT_NE(asset, nullptr) << error;
    if (asset == nullptr) return nullptr;
    engine::SceneObject* root = engine::Instantiate(*asset, nullptr, &error);
    EXPECT_NE(root, nullptr) << error;
    return root;
  }
  // The page template loads without an error, carries the page's component and names these nodes.
  void ExpectPageCarriesItsNodes(const std::string& address, const std::string& component,
                                 const std::vector<std::string>& nodes) {
    SCOPED_TRACE(address);
    const size_t errors = Errors();
    engine::SceneObject* root = Load(address);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(engine::TypeNameOf(typeid(*logic)), component);
    logic->SetVariables();
    for (const auto& name : nodes) EXPECT_NE(logic->GetVariable(name), nullptr) << name;
    engine::Object::DestroyImmediate(root);
  }

  kit::testing::FakeShell shell;
  engine::InputInjector input;

 private:
  std::string packageDir_;
  std::string entrance_;
  std::string game_;
};

}  // namespace orvo::kit::testing
