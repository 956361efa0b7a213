#pragma once
// A visit on the shipped content: the entrance scene of the package folder, loads through a fake hub,
// pointer input through the engine's injector, and the sounds started on the framework's channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/shapes/shell/GChapterPages.h"
#include "subgames/shapes/shell/GraphConstants.h"
#include "subgames/shapes/shell/GraphMainTaskHelperPage.h"

namespace orvo::shapes::testing {

namespace fs = std::filesystem;

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/GraphPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/Graph/Scenes/GraphEntrance.engine";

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

class ShapesVisit : public engine::testing::WorldTest {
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
    return fs::path(world.dataDir().path()) / "GameFiles/GraphData/GraphMainTaskRecord.json";
  }
  std::string RecordFile() const { return ReadFile(RecordPath()); }

  // Loads the entrance scene and waits for page 1.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Page<GChapter1MainUI>() != nullptr; }, 5.0))
        << world.log().Joined();
  }
  // Enters and moves on with the navigator until `chapter` is open.
  void EnterAt(int chapter) {
    Enter();
    for (int page = 1; page < chapter; ++page) {
      Nav()->BtnNextClicked();
      ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == page + 1; }, 5.0));
    }
  }

  GraphMainTaskHelperPage* Nav() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<GraphMainTaskHelperPage>();
  }
  template <class T>
  T* Page() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<T>();
  }
  int OpenChapter() const {
    auto* ui = OrvoFramework::GameMain::UI();
    if (ui == nullptr) return 0;
    for (const auto& [type, ref] : ui->Manager()->OpendUIs()) {
      if (auto* page = dynamic_cast<GChapterPage*>(ref.get())) return page->Chapter();
    }
    return 0;
  }
  static bool MaskShown(const GChapterPage* page) {
    return page != nullptr && page->mask != nullptr && page->mask->activeSelf();
  }

  // A node of the page by its path below the page's root.
  static engine::SceneObject* Node(const GChapterPage* page, const std::string& path) {
    if (page == nullptr) return nullptr;
    auto* found = page->transform().Find(path);
    return found == nullptr ? nullptr : &found->object();
  }
  // Screen point of a node on the overlay canvas (world units are screen pixels there).
  static engine::Vec2 ScreenOf(const engine::SceneObject* node) {
    const auto p = node->transform().position();
    return {p.x, p.y};
  }
  void Tap(const engine::SceneObject* node) {
    ASSERT_NE(node, nullptr);
    input.Tap(ScreenOf(node));
    world.Step(3);
  }
  void DragAlong(const std::vector<engine::Vec2>& path, int frames = 20) {
    input.Drag(path, frames);
    world.Step(frames + 3);
  }

  // Makes the clip at the address missing (the loader logs it and delivers none).
  void RemoveClip(const std::string& address) { shell->assets[address] = nullptr; }

  size_t Started(const std::string& address) {
    return world.log().Count("[sound] single " + ClipName(address));
  }
  // Runs until the page's mask is hidden (an intro or a feedback ended).
  bool UntilMaskHidden(const GChapterPage* page, double timeout = 30.0) {
    return world.RunUntil([&] { return !MaskShown(page); }, timeout);
  }

  kit::testing::FakeShell shell;
  engine::InputInjector input;
};

}  // namespace orvo::shapes::testing
