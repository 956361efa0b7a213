#pragma once
// A visit on the shipped content: the entrance scene of the package folder, loads through a fake hub,
// pointer input through the engine's injector, and the sounds started on the framework's channels.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "subgames/kit/testing/SubGameVisit.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMainTaskHelperPage.h"
#include "subgames/train/shell/TdMainTaskStart.h"

namespace orvo::train::testing {

namespace fs = std::filesystem;
using kit::testing::ClipName;
using kit::testing::ReadFile;
using kit::testing::WriteFile;

inline const std::string kPackageDir = kit::testing::PackageDir("TraindriverPackage");
inline const std::string kEntrance = "Assets/ProjectSpace/Traindriver/Scenes/TraindriverEntrance.engine";

class TrainVisit : public kit::testing::SubGameVisit<TdMainTaskHelperPage> {
 protected:
  TrainVisit() : SubGameVisit("TraindriverPackage", kEntrance, "Td") {}

  // Loads the entrance scene and waits for the start page.
  void Enter() {
    EnterUntil([&] { return Page<TdMainTaskStart>() != nullptr; });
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

  using SubGameVisit::ScreenOf;
  static engine::Vec2 ScreenOf(const engine::SceneObject* node) { return ScreenOf(*node); }
  // A tap that waits until the finger is lifted, then lets the page answer.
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

  void Clip(const std::string& address, double seconds) {
    shell->assets[address] = engine::audio::AudioClip::Placeholder(ClipName(address), seconds);
  }
};

}  // namespace orvo::train::testing
