#pragma once
// A visit on the shipped content: the entrance scene of the package folder, loads through a fake hub,
// pointer input through the engine's injector, and the sounds started on the framework's channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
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
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMainTaskHelperPage.h"
#include "subgames/train/shell/TdMainTaskStart.h"

namespace orvo::train::testing {

namespace fs = std::filesystem;

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/TraindriverPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/Traindriver/Scenes/TraindriverEntrance.engine";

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

// The name a clip is logged by: its file name without the extension.
inline std::string ClipName(const std::string& address) { return fs::path(address).stem().string(); }

class TrainVisit : public engine::testing::WorldTest {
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
    return fs::path(world.dataDir().path()) / "GameFiles/TdData/TdMainTaskRecord.json";
  }
  std::string RecordFile() const { return ReadFile(RecordPath()); }

  // Loads the entrance scene and waits for the start page.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Page<TdMainTaskStart>() != nullptr; }, 5.0)) << world.log().Joined();
  }
  void Leave() {
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(2);
  }
  // Straight to a page of the navigator (the pages before it are not needed).
  void Goto(int page) {
    Nav()->CloseCurPage();
    Nav()->CurrentProcedure = page;
    Nav()->OpenCurPage();
    Nav()->RefreshLeftAndRightBtnActive();
    ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == page; }, 5.0));
  }

  // Enters, goes to the chapter page `P` on page `page` and waits until its opening hid the mask.
  template <class P>
  P* OpenChapter(int page, double openingSeconds) {
    Enter();
    Goto(page);
    P* chapter = Page<P>();
    EXPECT_NE(chapter, nullptr);
    if (chapter == nullptr) return nullptr;
    EXPECT_TRUE(chapter->MaskActive()) << "the mask covers the page while the opening plays";
    EXPECT_TRUE(world.RunUntil([&] { return !chapter->MaskActive(); }, openingSeconds));
    return chapter;
  }

  TdMainTaskHelperPage* Nav() const { return Page<TdMainTaskHelperPage>(); }
  template <class T>
  T* Page() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<T>();
  }
  // 1 for the start page, chapter + 1 for a chapter page, 0 for none.
  int OpenPageNumber() const {
    auto* ui = OrvoFramework::GameMain::UI();
    if (ui == nullptr) return 0;
    int found = 0;
    for (const auto& [type, ref] : ui->Manager()->OpendUIs()) {
      if (auto* page = dynamic_cast<TdChapterPage*>(ref.get())) found = page->PageId();
      if (dynamic_cast<TdMainTaskStart*>(ref.get()) != nullptr) found = 1;
    }
    return found;
  }
  bool NavShown(const char* name) const {
    auto* node = Nav()->GetVariable(name);
    return node != nullptr && node->activeSelf();
  }

  static engine::Vec2 ScreenOf(const engine::SceneObject* node) {
    auto* rt = node->GetComponent<engine::ui::RectTransform>();
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, rt->WorldCenter());
  }
  void Tap(const engine::SceneObject* node) {
    ASSERT_NE(node, nullptr);
    input.Tap(ScreenOf(node));
    world.RunUntil([&] { return input.Idle(); }, 5.0);
    world.Step(2);
  }
  // Presses at `from`, moves to `to` over some frames, releases there, lets the contacts settle.
  void DragTo(engine::Vec2 from, engine::Vec2 to, int frames = 24) {
    input.Press(from);
    for (int f = 1; f <= frames; ++f) input.Move(from + (to - from) * (static_cast<float>(f) / frames));
    input.Release(to);
    world.RunUntil([&] { return input.Idle(); }, 60.0);
    world.Step(3);
  }
  // A node of a page by its path below the page's root.
  static engine::SceneObject* Node(const OrvoFramework::UILogicBase* page, const std::string& path) {
    if (page == nullptr) return nullptr;
    auto* found = page->transform().Find(path);
    return found == nullptr ? nullptr : &found->object();
  }

  void Clip(const std::string& address, double seconds) {
    shell->assets[address] = engine::audio::AudioClip::Placeholder(ClipName(address), seconds);
  }
  // Makes the clip at the address missing (the loader logs it and delivers none).
  void RemoveClip(const std::string& address) { shell->assets[address] = nullptr; }
  size_t Started(const std::string& address) { return world.log().Count("[sound] single " + ClipName(address)); }

  kit::testing::FakeShell shell;
  engine::InputInjector input;
};

}  // namespace orvo::train::testing
