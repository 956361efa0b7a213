#pragma once
// The account code of AccountTestSupport.h with the hub's form manager on the shipped page table, read
// from the content folder, and a finger that taps the screen through the input system.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/tests/ServicesTestSupport.h"
#include "services/ui/loader/ResourceManager.h"
#include "services/ui/manager/UIManager.h"
#include "shell/tests/AccountTestSupport.h"

namespace orvo::shell::testing {

inline constexpr const char* kShippedPageTable =
    "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/ConfigAssets/UIConfig/AppUIConfigAsset.asset";

class ShippedPagesTest : public AccountTest {
 protected:
  // Leaves the account pages installed by AccountTest; a test installs the form manager's pages itself.
  void SetUp() override {
    AccountTest::SetUp();
    services::testing::UseWorldDataFolder(world);
    UI::Framework::ResourceManager::ReleaseAllAssets();
    auto& assets = engine::assets::AssetSystem::Current();
    assets.SetContentRoot(std::filesystem::path(ORVO_SOURCE_DIR) / "content");
    services::testing::StartSourcePackage(world, "MainPackage");
    ASSERT_FALSE(HasFailure());
    auto loaded = assets.LoadAssetAsync<services::AppUIConfigAsset>(kShippedPageTable);
    ASSERT_TRUE(world.RunUntil([&] { return loaded->isDone(); }, 2.0));
    table = loaded->GetAsset<services::AppUIConfigAsset>();
    ASSERT_NE(table, nullptr) << loaded->error();
    manager = world.CreateWith<UI::Framework::UIManager>("UIRoot");
    manager->SetPortrait(table);
  }
  void TearDown() override {
    UI::Framework::ResourceManager::ReleaseAllAssets();
    engine::storage::DataFolders::Reset();
    AccountTest::TearDown();
  }

  // The screen point at the middle of a component's rectangle.
  static engine::Vec2 Centre(const engine::Component& c) {
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&c.transform());
    const engine::Vec3 centre = rect->TransformPoint(engine::Vec3(rect->rect().center(), 0.0f));
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
  }
  // Plays the injected touches out, and one frame more for what they started.
  void Run(engine::InputInjector& in) {
    while (!in.Idle()) world.Step();
    world.Step();
  }
  // A finger on the screen point, as a child taps.
  void Tap(engine::Vec2 point) {
    engine::InputInjector in;
    in.Tap(point);
    Run(in);
  }

  std::shared_ptr<services::AppUIConfigAsset> table;
  UI::Framework::UIManager* manager = nullptr;
};

}  // namespace orvo::shell::testing
