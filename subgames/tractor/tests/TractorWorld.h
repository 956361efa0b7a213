#pragma once
// A visit on the shipped content: the entrance scene of the package folder, loads through a fake hub,
// and the sounds started on the framework's channels. A fixture may replace the navigator's task table
// (stub pages for the tasks not built yet); the shipped table comes back after each test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/tractor/shell/DataStore.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/MainTaskHelperPage.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor::testing {

namespace fs = std::filesystem;

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/TractorPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/Tractor/Scenes/TractorEntrance.engine";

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

class TractorVisit : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::GameUtility::ClearAudioClips();
    world.AddContentRoot(kPackageDir);
  }
  void TearDown() override {
    MainTaskHelperPage::UseTasks(std::nullopt);
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  fs::path RecordPath() const {
    return fs::path(world.dataDir().path()) / "GameFiles/TractorData/TractorMainTaskRecord.json";
  }
  std::string RecordFile() const { return ReadFile(RecordPath()); }

  // Loads the entrance scene and waits for task 2.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 2; }, 5.0)) << world.log().Joined();
  }
  // Leaves for an empty hub scene (the framework shuts down).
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
  // The task page now open (at most one), or null.
  TaskPage* Open() const {
    auto* ui = OrvoFramework::GameMain::UI();
    if (ui == nullptr) return nullptr;
    TaskPage* found = nullptr;
    int count = 0;
    for (const auto& [type, ref] : ui->Manager()->OpendUIs()) {
      if (auto* page = dynamic_cast<TaskPage*>(ref.get())) {
        found = page;
        ++count;
      }
    }
    EXPECT_LE(count, 1) << "one task page at a time";
    return found;
  }
  int OpenTask() const {
    auto* page = Open();
    return page == nullptr ? 0 : page->Task();
  }
  bool NextShown() const { return Nav() != nullptr && Nav()->GetNodeActive("mBtnNext"); }
  bool PreShown() const { return Nav() != nullptr && Nav()->GetNodeActive("mBtnPre"); }
  static bool BackdropShown() {
    auto* backdrop = DataStore::Instance()->Task2BG.get();
    return backdrop != nullptr && backdrop->activeSelf();
  }

  // Enters (unless a task is open) and moves on with "next" until `task` is open (the tasks before it
  // left unfinished).
  void GoTo(int task) {
    if (OpenTask() == 0) Enter();
    while (OpenTask() < task) {
      const int before = OpenTask();
      Nav()->NextPage();
      ASSERT_TRUE(world.RunUntil([&] { return OpenTask() > before; }, 5.0)) << world.log().Joined();
    }
    ASSERT_EQ(OpenTask(), task);
  }
  // The clip at `address` lasts `seconds` from its next load on.
  void ClipLasts(const std::string& address, double seconds) {
    shell->assets[address] = engine::audio::AudioClip::Placeholder(ClipName(address), seconds);
  }
  static double Now() { return engine::Time::unscaledTimeAsDouble(); }
  static engine::Vec2 CentreOf(const engine::SceneObject* object) {
    const auto p = object->transform().position();
    return {p.x, p.y};
  }
  // Presses at `from`, drags to `to` in six steps, the first a few pixels long, and releases there: a
  // piece grabbed at `from` lands at `to`.
  void DragTo(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 way = to - from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    const engine::Vec2 nudge = length > 0 ? way * (12.0f / length) : engine::Vec2(12, 0);
    input.Press(from);
    world.Step();
    input.Move(from + nudge);
    world.Step();
    for (int i = 1; i <= 5; ++i) {
      input.Move(from + nudge + (way - nudge) * (static_cast<float>(i) / 5.0f));
      world.Step();
    }
    input.Release(to);
    world.Step();
  }
  void Tap(const engine::SceneObject* object) {
    input.Tap(CentreOf(object));
    world.Step(2);
  }

  size_t Started(const std::string& address) { return world.log().Count("[sound] single " + ClipName(address)); }
  size_t Saves() { return world.log().Count("成功存储对象"); }

  kit::testing::FakeShell shell;
  engine::InputInjector input;
};

}  // namespace orvo::tractor::testing
