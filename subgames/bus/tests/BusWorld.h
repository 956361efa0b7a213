#pragma once
// A visit to the bus sub-game on its shipped content (the kit's sub-game visit), with the act now open
// and a drag as a child's finger makes it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/MainTaskHelperPage.h"
#include "subgames/kit/testing/SubGameVisit.h"

namespace orvo::bus::testing {

using kit::testing::ClipName;
using kit::testing::ReadFile;
using kit::testing::WriteFile;
namespace fs = std::filesystem;

inline const std::string kPackageDir = kit::testing::PackageDir("BusPackage");
inline const std::string kEntrance = "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine";

// The record text of these acts, all finished, in this order.
inline std::string RecordOf(const std::vector<int>& acts) {
  std::string text = "[";
  for (int act : acts) {
    if (text.size() > 1) text += ",";
    text += R"({"SceneID":)" + std::to_string(act) + R"(,"Finished":true})";
  }
  return text + "]";
}
inline std::string RecordOf(std::initializer_list<int> acts) { return RecordOf(std::vector<int>(acts)); }

class BusVisit : public kit::testing::SubGameVisit<MainTaskHelperPage> {
 protected:
  BusVisit() : SubGameVisit("BusPackage", kEntrance, "Bus") {}

  // Loads the entrance scene and waits for the navigator on act 1.
  void Enter() {
    EnterUntil([&] { return Nav() != nullptr && OpenAct() == 1; });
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
  // Enters with acts 1 to `recordedThrough` recorded and moves the navigator on to `act`.
  void EnterAndOpen(int act, int recordedThrough) {
    std::vector<int> done;
    for (int recorded = 1; recorded <= recordedThrough; ++recorded) done.push_back(recorded);
    WriteFile(RecordPath(), RecordOf(done));
    Enter();
    // An act whose page the package lacks opens nothing; the navigator moves past it all the same.
    for (int next = 2; next <= act; ++next) {
      Nav()->BtnNextClicked();
      ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == next; }, 3.0));
      world.Step(2);
    }
    ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == act; }, 3.0));
  }
  bool NextShown() const { return Nav()->GetNodeActive("mBtnNext"); }
  bool PreShown() const { return Nav()->GetNodeActive("mBtnPre"); }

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
};

}  // namespace orvo::bus::testing
