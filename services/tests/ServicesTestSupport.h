#pragma once
// Fixtures shared by the app-services tests: a content folder in the test world's data folder with
// built-in resources and package sources written by the test, and packages started from them.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/tests/Files.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"

namespace orvo::services::testing {

// A component that hosts routines started by a test.
class RoutineHost : public engine::Behaviour {};

// Files the code under test writes go to the world's temporary folder, never the user's data folder.
inline void UseWorldDataFolder(engine::testing::TestWorld& world) {
  engine::storage::DataFolders::SetPersistentData(world.dataDir().path() / "data");
}

// Starts a package from its source folder under the content root (editor simulation) and makes it the
// default one. A package that does not start fails the test; set-up code stops on HasFailure().
inline std::shared_ptr<engine::assets::ResourcePackage> StartSourcePackage(engine::testing::TestWorld& world,
                                                                           const std::string& package) {
  auto& system = engine::assets::AssetSystem::Current();
  auto made = system.CreatePackage(package);
  engine::assets::InitializeParameters parameters;
  parameters.mode = engine::assets::PlayMode::EditorSimulation;
  auto init = made->Initialize(parameters);
  EXPECT_TRUE(world.RunUntil([&] { return init->isDone(); }, 2.0));
  EXPECT_TRUE(init->succeeded()) << init->error();
  system.SetDefaultPackage(made);
  return made;
}

class ContentTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    UseWorldDataFolder(world);
    engine::assets::AssetSystem::Current().SetContentRoot(content());
  }
  void TearDown() override { engine::storage::DataFolders::Reset(); }

  std::filesystem::path content() const { return world.dataDir().path() / "content"; }
  void WriteBuiltin(const std::string& path, const std::string& bytes) {
    engine::assets::testing::WriteFile(content() / "builtin" / path, bytes);
  }
  void WritePackageFile(const std::string& package, const std::string& address, const std::string& bytes) {
    const auto folder = content() / package;
    if (!std::filesystem::exists(folder / "package.json"))
      engine::assets::testing::WriteFile(folder / "package.json",
                                         R"({"name": ")" + package + R"(", "version": "1.0.0"})");
    engine::assets::testing::WriteFile(folder / address, bytes);
  }
  std::shared_ptr<engine::assets::ResourcePackage> StartSourcePackage(const std::string& package) {
    return services::testing::StartSourcePackage(world, package);
  }
};

}  // namespace orvo::services::testing
