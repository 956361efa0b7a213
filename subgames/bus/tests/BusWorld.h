#pragma once
// A visit on the shipped content: the entrance scene of the package folder, loads through a fake hub,
// pointer input through the engine's injector, and the sounds started on the framework's channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/MainTaskHelperPage.h"
#include "subgames/kit/testing/FakeShell.h"

namespace orvo::bus::testing {

namespace fs = std::filesystem;

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/BusPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine";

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

// The record text of these acts, all finished, in this order.
inline std::string RecordOf(std::initializer_list<int> acts) {
  std::string text = "[";
  for (int act : acts) {
    if (text.size() > 1) text += ",";
    text += R"({"SceneID":)" + std::to_string(act) + R"(,"Finished":true})";
  }
  return text + "]";
}

// The name a clip is logged by: its file name without the extension ("[sound] single 01惊讶").
inline std::string ClipName(const std::string& address) { return fs::path(address).stem().string(); }

class BusVisit : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::GameUtility::ClearAudioClips();
    world.AddContentRoot(kPackageDir);
  }
  void TearDown() override {
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  fs::path RecordPath() const {
    return fs::path(world.dataDir().path()) / "GameFiles/BusData/BusMainTaskRecord.json";
  }
  std::string RecordFile() const { return ReadFile(RecordPath()); }

  // Loads the entrance scene and waits for the navigator on act 1.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Nav() != nullptr && OpenAct() == 1; }, 5.0))
        << world.log().Joined();
  }
  // Leaves for an empty hub scene: the framework shuts down with the sub-game scene.
  void Leave() {
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(2);
  }
  void Settle() { world.Step(3); }

  MainTaskHelperPage* Nav() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<MainTaskHelperPage>();
  }
  template <class T>
  T* Page() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<T>();
  }
  // The act page now open (0 for none); at most one is.
  int OpenAct() const {
    auto* ui = OrvoFramework::GameMain::UI();
    if (ui == nullptr) return 0;
    int act = 0;
    int count = 0;
    for (const auto& [type, ref] : ui->Manager()->OpendUIs()) {
      if (auto* page = dynamic_cast<BusTaskPage*>(ref.get())) {
        act = page->Act();
        ++count;
      }
    }
    EXPECT_LE(count, 1) << "one act page at a time";
    return act;
  }
  bool NextShown() const { return Nav()->GetNodeActive("mBtnNext"); }
  bool PreShown() const { return Nav()->GetNodeActive("mBtnPre"); }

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
  // Presses at `from`, moves along `path` a few frames per point, rests on the last point, releases there
  // and lets the contacts settle.
  void DragAlong(engine::Vec2 from, const std::vector<engine::Vec2>& path, int framesPerPoint = 10) {
    input.Press(from);
    engine::Vec2 at = from;
    // A short first step starts the drag close to where the finger went down, as a real drag does.
    if (!path.empty() && glm::distance(from, path.front()) > 0.0f) {
      at = from + glm::normalize(path.front() - from) * 12.0f;
      input.Move(at);
    }
    for (engine::Vec2 to : path) {
      for (int f = 1; f <= framesPerPoint; ++f)
        input.Move(at + (to - at) * (static_cast<float>(f) / framesPerPoint));
      at = to;
    }
    // The finger rests a moment before it lifts, as a child's does: the contacts of the last point count.
    for (int f = 0; f < 3; ++f) input.Move(at);
    input.Release(at);
    world.RunUntil([&] { return input.Idle(); }, 60.0);
    world.Step(2);
  }

  // Makes the clip at the address missing (the loader logs it and delivers none).
  void RemoveClip(const std::string& address) { shell->assets[address] = nullptr; }

  size_t Single(const std::string& address) {
    return world.log().Count("[sound] single " + ClipName(address));
  }
  size_t Multiple(const std::string& address) {
    return world.log().Count("[sound] multiple " + ClipName(address));
  }

  kit::testing::FakeShell shell;
  engine::InputInjector input;
};

}  // namespace orvo::bus::testing
