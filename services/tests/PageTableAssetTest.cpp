// The form manager's page table read from a content asset: nested page entries with their template,
// page key and group.
#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Template.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

// Writes a table and one template into a package, loads the table by address and checks how each
// kind of entry is filled, including one that the file leaves out.
class PageTableAsset : public testing::ContentTest {};

TEST_F(PageTableAsset, LoadsItsEntriesFromThePackage) {
  constexpr const char* kDialog = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/UI/Dialog.template";
  constexpr const char* kTable = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Configs/AppUIConfigAsset.asset";
  // The template must exist in the package for the dialog entry's asset reference to resolve.
  WritePackageFile("MainPackage", kDialog, R"({"name": "Dialog"})");
  // The raw string is broken around kDialog so that the asset reference and the page key use the
  // same path. Groups are stored as numbers: 2 reads as Popup, 3 as Toast and 4 as System.
  WritePackageFile("MainPackage", kTable, std::string(R"({"type": "AppUIConfigAsset", "fields": {
      "dialog": {"asset": ")") + kDialog + R"(", "Path": ")" + kDialog + R"(", "group": 2},
      "toast": {"Path": "Assets/Toast.template", "group": 3},
      "download": {"Path": "Assets/Download.template", "group": 4}}})");
  StartSourcePackage("MainPackage");
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<AppUIConfigAsset>(kTable);
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
  auto table = handle->GetAsset<AppUIConfigAsset>();
  ASSERT_NE(table, nullptr) << handle->error();
  ASSERT_NE(table->dialog.asset, nullptr);
  EXPECT_EQ(table->dialog.Path, kDialog);
  EXPECT_EQ(table->dialog.group, AppUIConfigAsset::Group::Popup);
  EXPECT_EQ(table->toast.group, AppUIConfigAsset::Group::Toast);
  // An entry with a path but no asset keeps a null template, so the path alone does not load one.
  EXPECT_EQ(table->toast.asset, nullptr);
  EXPECT_EQ(table->download.group, AppUIConfigAsset::Group::System);
  // The file has no home entry, so these are its defaults: group Main and an empty path.
  EXPECT_EQ(table->home.group, AppUIConfigAsset::Group::Main);
  EXPECT_TRUE(table->home.Path.empty());
}

}  // namespace
}  // namespace orvo::services
