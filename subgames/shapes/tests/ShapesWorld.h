#pragma once
// A visit to the shapes sub-game on its shipped content (the kit's sub-game visit), with the chapter now
// open and a drag along a path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subgames/kit/testing/SubGameVisit.h"
#include "subgames/shapes/shell/GChapterPages.h"
#include "subgames/shapes/shell/GraphConstants.h"
#include "subgames/shapes/shell/GraphMainTaskHelperPage.h"

namespace orvo::shapes::testing {

using kit::testing::ClipName;
using kit::testing::ReadFile;
using kit::testing::WriteFile;
namespace fs = std::filesystem;

inline const std::string kPackageDir = kit::testing::PackageDir("GraphPackage");
inline const std::string kEntrance = "Assets/ProjectSpace/Graph/Scenes/GraphEntrance.engine";

class ShapesVisit : public kit::testing::SubGameVisit<GraphMainTaskHelperPage> {
 protected:
  ShapesVisit() : SubGameVisit("GraphPackage", kEntrance, "Graph") {}

  // Loads the entrance scene and waits for page 1.
  void Enter() {
    EnterUntil([&] { return Page<GChapter1MainUI>() != nullptr; });
  }
  // Enters and moves on with the navigator until `chapter` is open.
  void EnterAt(int chapter) {
    Enter();
    for (int page = 1; page < chapter; ++page) {
      Nav()->BtnNextClicked();
      ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == page + 1; }, 5.0));
    }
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

  void DragAlong(const std::vector<engine::Vec2>& path, int frames = 20) {
    input.Drag(path, frames);
    world.Step(frames + 3);
  }
  // Runs until the page's mask is hidden (an intro or a feedback ended).
  bool UntilMaskHidden(const GChapterPage* page, double timeout = 30.0) {
    return world.RunUntil([&] { return !MaskShown(page); }, timeout);
  }
};

}  // namespace orvo::shapes::testing
