#pragma once
// A world for the excavator's scene objects: the fake hub shell, a persistent data folder of the test's
// own, and empty stand-in scenes for the side modes' names (registered by name, so the scene loader takes
// them as they are).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "subgames/kit/testing/FakeShell.h"

namespace orvo::excavator::testing {

class ExcavatorWorld : public engine::testing::WorldTest {
 protected:
  void SetUp() override { engine::storage::DataFolders::SetPersistentData(world.dataDir().path()); }
  void TearDown() override { engine::storage::DataFolders::Reset(); }

  // A scene of that name holding one object of the same name.
  void StandInScene(const std::string& name) {
    world.runtime().scenes().RegisterBuilder(name, [name](engine::Scene&) { engine::SceneObject::Create(name); });
  }
  bool SceneLoaded(const std::string& name) const {
    auto* scene = engine::Runtime::Current().scenes().GetSceneByName(name);
    return scene != nullptr && scene->isLoaded();
  }

  kit::testing::FakeShell shell;
};

}  // namespace orvo::excavator::testing
