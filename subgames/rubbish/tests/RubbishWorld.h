#pragma once
// A visit on the shipped content: the entrance scene of the package folder, loads through a fake hub, and
// stand-in pages for the chapters whose classes are not built yet, so that every page number opens a
// page that completes on command (it records its key and presses "next", as a finished chapter does).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "framework/testing/SceneJson.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/testing/PackageContent.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"
#include "subgames/rubbish/shell/RubbishCarMainTaskHelperPage.h"
#include "subgames/rubbish/startend/RubbishCarStartEndPages.h"

namespace orvo::rubbish::testing {

namespace fs = std::filesystem;

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/RubbishCarPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/RubbishCar/Scenes/RubbishCarEntrance.engine";

using kit::testing::ClipName;
using kit::testing::ReadFile;
using kit::testing::WriteFile;

// The stand-in page class for a chapter class name, by the order of the names below.
const engine::TypeInfo* StubPageOf(const std::string& className);
inline const std::vector<std::string>& StubbedClasses() {
  static const std::vector<std::string> names = {
      "RChapter1MainUI",  "RChapter2MainUI",  "RChapter3MainUI",  "RChapter4MainUI",  "RChapter5MainUI",
      "RChapter6MainUI",  "RChapter7MainUI",  "RChapter8MainUI",  "RChapter9MainUI",  "RChapter10MainUI",
      "RChapter13MainUI", "RChapter14MainUI", "RChapter15MainUI", "RChapter18MainUI", "RChapter19MainUI",
      "RChapter20MainUI"};
  return names;
}
std::string StubTemplateAddress(size_t index);
std::string StubTemplateJson(size_t index);

class RubbishVisit : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::GameUtility::ClearAudioClips();
    world.AddContentRoot(kPackageDir);
    for (size_t i = 0; i < StubbedClasses().size(); ++i) {
      shell->assets[StubTemplateAddress(i)] =
          OrvoFramework::Testing::TemplateFrom(StubTemplateAddress(i), StubTemplateJson(i));
    }
  }
  void TearDown() override {
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  fs::path RecordPath() const {
    return fs::path(world.dataDir().path()) / "GameFiles/RubbishData/RubbishMainTaskRecord.json";
  }
  std::string RecordFile() const { return ReadFile(RecordPath()); }
  size_t Saves() { return world.log().Count("成功存储对象 " + RecordPath().string()); }

  // Loads the entrance scene and waits for the start page.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Page<RubbishCarMainTaskStart>() != nullptr; }, 5.0))
        << world.log().Joined();
  }
  // Puts stand-ins under the chapter page numbers (again after each route append), so that a walk over
  // the list is about the list and not about the chapters' games.
  void Stub() {
    for (auto& [number, type] : Nav()->MainTaskProcedureDic) {
      if (const engine::TypeInfo* stub = StubPageOf(ClassOf(number))) type = stub;
    }
  }
  // Takes the classes off the chapter page numbers: those pages open nothing.
  void Unbuild() {
    for (auto& [number, type] : Nav()->MainTaskProcedureDic) {
      if (StubPageOf(ClassOf(number)) != nullptr) type = nullptr;
    }
  }
  std::string ClassOf(int number) const {
    // The class names of the list, rebuilt from the navigator's own tables by key.
    const std::string key = Nav()->KeyOf(number);
    for (const auto& page : RubbishCarMainTaskHelperPage::FirstPages())
      if (key == page.key) return page.className;
    for (RubbishType route : {RubbishType::HarmfulRubbish, RubbishType::KitchenRubbish, RubbishType::Recyclables})
      for (const auto& page : RubbishCarMainTaskHelperPage::RoutePages(route))
        if (key == page.key) return page.className;
    return {};
  }
  // The current page completes: it records its key (the hub none) and presses next.
  void Complete() {
    const std::string key = Nav()->KeyOf(Nav()->CurrentProcedure);
    RecordAndPressNext(key == "rChapter5" ? std::string() : key);
    world.Step(3);
  }

  RubbishCarMainTaskHelperPage* Nav() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<RubbishCarMainTaskHelperPage>();
  }
  template <class T>
  T* Page() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<T>();
  }
  // The pages open below the navigator.
  size_t OpenPages() const {
    size_t count = 0;
    for (const auto& [type, ref] : OrvoFramework::GameMain::UI()->Manager()->OpendUIs())
      if (ref && dynamic_cast<RubbishCarMainTaskHelperPage*>(ref.get()) == nullptr) ++count;
    return count;
  }
  bool NextShown() const { return Nav()->GetNodeActive("mBtnNext"); }
  bool PreShown() const { return Nav()->GetNodeActive("mBtnPre"); }

  // Makes the asset at the address missing (its load delivers none).
  void RemoveAsset(const std::string& address) { shell->assets[address] = nullptr; }
  size_t Started(const std::string& address) {
    return world.log().Count("[sound] single " + ClipName(address));
  }

  kit::testing::FakeShell shell;
};

}  // namespace orvo::rubbish::testing
