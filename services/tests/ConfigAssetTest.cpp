// Configuration assets found by their type's short name: the built-in singleton, the package styles,
// the ID-indexed groups, and the build configuration.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TypeBuilder.h"
#include "services/config/BaseConfigToolRes.h"
#include "services/config/ConfigGroups.h"
#include "services/config/ConfigSingletons.h"
#include "services/tests/ServicesTestSupport.h"

namespace configtest {

// Each test writes a JSON asset into the built-in content or a package, then asks the asset's C++
// type for its instance and checks what came back. The small types here are registered with the
// engine under the name that the JSON gives as its "type", and the field names given at
// registration are the keys under "fields", so both must stay in step. Built-in types and
// synchronous package types answer from Instance(), while asynchronous ones answer through a
// callback that may need the world to run first. Package files are written before the package is
// started.
class ToolTips : public Dox44::Utils::ConfigResSingleton<ToolTips> {
 public:
  std::string text;
  int enabledCount = 0;
  // Counts runs of the hook, which lets a test tell a repeated access from a repeated load: the
  // pointer stays the same while the count rises.
  void HandleOnEnable() override { ++enabledCount; }
};
ENGINE_REGISTER_TYPE(ToolTips, "Tests.Config.ToolTips") {
  t.Base<engine::ConfigAsset>();
  t.Field("text", &ToolTips::text);
}

class LevelTable : public Dox44::Utils::ConfigBundleAsyncSingleton<LevelTable> {
 public:
  int levels = 0;
};
ENGINE_REGISTER_TYPE(LevelTable, "Tests.Config.LevelTable") {
  t.Base<engine::ConfigAsset>();
  t.Field("levels", &LevelTable::levels);
}

class SyncTable : public Dox44::Utils::ConfigBundleSyncSingleton<SyncTable> {
 public:
  int rows = 0;
};
ENGINE_REGISTER_TYPE(SyncTable, "Tests.Config.SyncTable") {
  t.Base<engine::ConfigAsset>();
  t.Field("rows", &SyncTable::rows);
}

// The element type shared by the three groups below. ID() supplies the key under which a group
// files the element, and Describe names the JSON keys of one entry in "_configs".
struct Goods : Dox44::Utils::IConfigConfig {
  int id = 0;
  std::string title;
  int ID() const override { return id; }
  static void Describe(engine::StructSchema<Goods>& s) {
    s.Field("id", &Goods::id);
    s.Field("title", &Goods::title);
  }
};

// The three groups hold the same elements and differ in their base class, which decides where the
// asset comes from and whether the caller waits for it.
class GoodsGroup : public Dox44::Utils::ConfigResConfigGroup<Goods, GoodsGroup> {};
ENGINE_REGISTER_TYPE(GoodsGroup, "Tests.Config.GoodsGroup") {
  t.Base<engine::ConfigAsset>();
  t.Field("_configs", &GoodsGroup::_configs);
}

class ShopGroup : public Dox44::Utils::ConfigBundleAsyncConfigGroup<Goods, ShopGroup> {};
ENGINE_REGISTER_TYPE(ShopGroup, "Tests.Config.ShopGroup") {
  t.Base<engine::ConfigAsset>();
  t.Field("_configs", &ShopGroup::_configs);
}

class StallGroup : public Dox44::Utils::ConfigBundleSyncConfigGroup<Goods, StallGroup> {};
ENGINE_REGISTER_TYPE(StallGroup, "Tests.Config.StallGroup") {
  t.Base<engine::ConfigAsset>();
  t.Field("_configs", &StallGroup::_configs);
}

}  // namespace configtest

namespace orvo::services {
namespace {

using configtest::Goods;
using configtest::GoodsGroup;
using configtest::LevelTable;
using configtest::ShopGroup;
using configtest::StallGroup;
using configtest::SyncTable;
using configtest::ToolTips;
using Dox44::Utils::ConfigAssetAddress;

class ConfigAssets : public testing::ContentTest {};

// The namespace is dropped from the name, both for configtest types and for BaseConfigToolRes, and
// the built-in path is that short name plus ".asset". Renaming a class therefore changes the file
// it looks for.
TEST_F(ConfigAssets, FileNameIsTheShortTypeName) {
  EXPECT_EQ(ToolTips::FileName(), "ToolTips");
  EXPECT_EQ(GoodsGroup::FileName(), "GoodsGroup");
  EXPECT_EQ(BaseConfigToolRes::FileName(), "BaseConfigToolRes");
  EXPECT_EQ(ConfigAssetAddress::BuiltinPath(typeid(ToolTips)), "ToolTips.asset");
}

TEST_F(ConfigAssets, BuiltinSingletonLoadsOnceAndRunsItsHookOnEveryAccess) {
  WriteBuiltin("ToolTips.asset", R"({"type": "Tests.Config.ToolTips", "fields": {"text": "你好"}})");
  ToolTips* first = ToolTips::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "你好");
  EXPECT_EQ(first->enabledCount, 1);
  ToolTips* second = ToolTips::Instance();
  EXPECT_EQ(second, first);
  // The second access returned the same object yet ran the hook again, so work placed in
  // HandleOnEnable must tolerate being repeated.
  EXPECT_EQ(first->enabledCount, 2);
}

// No file is written here, so this also relies on the ToolTips loaded by the test above not being
// carried over into this one.
TEST_F(ConfigAssets, MissingBuiltinSingletonIsNull) { EXPECT_EQ(ToolTips::Instance(), nullptr); }

TEST_F(ConfigAssets, TwoAsyncRequestsBeforeTheLoadEachGetOneCallInOrder) {
  WritePackageFile("ConfigPackage", "Assets/ProjectSpace/Cfg/LevelTable.asset",
                   R"({"type": "Tests.Config.LevelTable", "fields": {"levels": 7}})");
  StartSourcePackage("ConfigPackage");
  // Keeps the request number beside the pointer, so that the order of the answers and the sharing
  // of one object can both be checked.
  std::vector<std::pair<int, LevelTable*>> calls;
  LevelTable::GetInstance([&](LevelTable* t) { calls.push_back({1, t}); });
  LevelTable::GetInstance([&](LevelTable* t) { calls.push_back({2, t}); });
  // While the asset is still to be loaded, GetInstance returns without having called back.
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(world.RunUntil([&] { return calls.size() >= 2; }, 2.0));
  // RunUntil stops as soon as two calls are in, so a few more steps give a surplus call the chance
  // to show up before the exact count is checked.
  world.Step(3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[1].first, 2);
  ASSERT_NE(calls[0].second, nullptr);
  EXPECT_EQ(calls[0].second, calls[1].second);
  EXPECT_EQ(calls[0].second->levels, 7);
  // Loaded: the next request is answered at once.
  LevelTable* third = nullptr;
  // No step of the world follows, so the callback must run inside GetInstance itself for the next
  // check to hold.
  LevelTable::GetInstance([&](LevelTable* t) { third = t; });
  EXPECT_EQ(third, calls[0].second);
}

TEST_F(ConfigAssets, FailedAsyncLoadAnswersEveryCallerWithNull) {
  // An unrelated file lets the package start normally while holding no LevelTable asset, so it is
  // the lookup that fails and not the package.
  WritePackageFile("ConfigPackage", "Assets/Other.txt", "x");
  StartSourcePackage("ConfigPackage");
  int calls = 0;
  LevelTable::GetInstance([&](LevelTable* t) {
    EXPECT_EQ(t, nullptr);
    ++calls;
  });
  LevelTable::GetInstance([&](LevelTable* t) {
    EXPECT_EQ(t, nullptr);
    ++calls;
  });
  ASSERT_TRUE(world.RunUntil([&] { return calls == 2; }, 2.0));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "LevelTable"));
}

TEST_F(ConfigAssets, AddressPrefixPicksTheSubGamesOwnCopy) {
  // Two folders hold an asset of the same file name, told apart by rows: 1 in A and 2 in B. The
  // prefix set below must lead to the 2.
  WritePackageFile("ConfigPackage", "Assets/ProjectSpace/A/SyncTable.asset",
                   R"({"type": "Tests.Config.SyncTable", "fields": {"rows": 1}})");
  WritePackageFile("ConfigPackage", "Assets/ProjectSpace/B/Configs/SyncTable.asset",
                   R"({"type": "Tests.Config.SyncTable", "fields": {"rows": 2}})");
  StartSourcePackage("ConfigPackage");
  ConfigAssetAddress::SetAddressPrefix<SyncTable>("Assets/ProjectSpace/B/Configs/");
  EXPECT_EQ(SyncTable::ResourcePath(), "Assets/ProjectSpace/B/Configs/SyncTable.asset");
  ASSERT_NE(SyncTable::Instance(), nullptr);
  EXPECT_EQ(SyncTable::Instance()->rows, 2);
  // Undoes the prefix, which belongs to the type and not to this fixture object. The next test
  // keeps its SyncTable under folder A, where a prefix still naming folder B would not lead.
  ConfigAssetAddress::SetAddressPrefix<SyncTable>("");
}

TEST_F(ConfigAssets, SyncPackageSingletonFindsItsAssetByFileName) {
  WritePackageFile("ConfigPackage", "Assets/ProjectSpace/A/SyncTable.asset",
                   R"({"type": "Tests.Config.SyncTable", "fields": {"rows": 4}})");
  StartSourcePackage("ConfigPackage");
  ASSERT_NE(SyncTable::Instance(), nullptr);
  EXPECT_EQ(SyncTable::Instance()->rows, 4);
}

// Three entries but two distinct IDs: 3 appears first and last with different titles, so a lookup
// of 3 shows which of them was kept.
constexpr const char* kGoods3_5_3 = R"({"type": "Tests.Config.GoodsGroup", "fields": {"_configs": [
  {"id": 3, "title": "first three"}, {"id": 5, "title": "five"}, {"id": 3, "title": "second three"}]}})";

TEST_F(ConfigAssets, GroupKeepsTheFirstOfARepeatedIdAndLogsItOnce) {
  WriteBuiltin("GoodsGroup.asset", kGoods3_5_3);
  GoodsGroup* group = GoodsGroup::Instance();
  ASSERT_NE(group, nullptr);
  // All() is the list as loaded, repeated entry included. Dropping the later duplicate affects
  // lookup by ID and not this count.
  EXPECT_EQ(group->All().size(), 3u);
  Goods* three = nullptr;
  ASSERT_TRUE(group->TryGetConfigByID(3, three));
  EXPECT_EQ(three->title, "first three");
  ASSERT_NE(group->GetConfigByID(5), nullptr);
  // One repeated entry gives one line, and the lookups made above have not added to it.
  EXPECT_EQ(world.log().Count("config with same ID: 3"), 1u);
}

TEST_F(ConfigAssets, GroupLogsAMissingElementWithItsIndexAndMapsTheRest) {
  WriteBuiltin("GoodsGroup.asset", R"({"type": "Tests.Config.GoodsGroup", "fields": {"_configs": [
    {"id": 1}, null, {"id": 2}]}})");
  GoodsGroup* group = GoodsGroup::Instance();
  ASSERT_NE(group, nullptr);
  // The index in the message counts from zero: in the list 1, null, 2 the missing element is item
  // 1.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "ConfigResConfigGroup [GoodsGroup]'s 1 item is null."));
  EXPECT_NE(group->GetConfigByID(1), nullptr);
  EXPECT_NE(group->GetConfigByID(2), nullptr);
}

TEST_F(ConfigAssets, GroupLookupOfAnAbsentIdFailsWithItsErrorLine) {
  WriteBuiltin("GoodsGroup.asset", kGoods3_5_3);
  GoodsGroup* group = GoodsGroup::Instance();
  ASSERT_NE(group, nullptr);
  Goods dummy;
  // Starts out pointing at a real object, so the null found afterwards proves that a failed lookup
  // overwrites its output argument.
  Goods* none = &dummy;
  EXPECT_FALSE(group->TryGetConfigByID(9, none));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(group->GetConfigByID(9), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Get not exist goods in CollectionSystemModel id:9"));
}

TEST_F(ConfigAssets, MissingBuiltinGroupLogsAndFreeInstanceLoadsAgain) {
  // The failure is not remembered: once the file has been written, the next Instance() call loads
  // it without any FreeInstance in between.
  EXPECT_EQ(GoodsGroup::Instance(), nullptr);
  EXPECT_TRUE(world.log().Contains("No instance of GoodsGroup found !"));
  WriteBuiltin("GoodsGroup.asset", kGoods3_5_3);
  GoodsGroup* loaded = GoodsGroup::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->All().size(), 3u);
  // The file now holds one entry instead of three. The loaded group still reports 3, and the new
  // count of 1 appears after FreeInstance forces another load.
  WriteBuiltin("GoodsGroup.asset", R"({"type": "Tests.Config.GoodsGroup", "fields": {"_configs": [{"id": 8}]}})");
  EXPECT_EQ(GoodsGroup::Instance()->All().size(), 3u);  // cached
  GoodsGroup::FreeInstance();
  ASSERT_NE(GoodsGroup::Instance(), nullptr);
  EXPECT_EQ(GoodsGroup::Instance()->All().size(), 1u);
}

// Covers both package routes without calling any set-up on the group. The synchronous group must
// find ID 6 straight from Instance(), and the asynchronous one must have its map by the time its
// callback hands it over. The repeated ID 4 is logged once, which shows the map was not built
// twice.
TEST_F(ConfigAssets, PackageGroupsBuildTheirIdMapWhenLoaded) {
  WritePackageFile("ConfigPackage", "Assets/Cfg/ShopGroup.asset",
                   R"({"type": "Tests.Config.ShopGroup", "fields": {"_configs": [{"id": 4}, {"id": 4}]}})");
  WritePackageFile("ConfigPackage", "Assets/Cfg/StallGroup.asset",
                   R"({"type": "Tests.Config.StallGroup", "fields": {"_configs": [{"id": 6}]}})");
  StartSourcePackage("ConfigPackage");
  ASSERT_NE(StallGroup::Instance(), nullptr);
  EXPECT_NE(StallGroup::Instance()->GetConfigByID(6), nullptr);
  ShopGroup* shop = nullptr;
  ShopGroup::GetInstance([&](ShopGroup* g) { shop = g; });
  ASSERT_TRUE(world.RunUntil([&] { return shop != nullptr; }, 2.0));
  EXPECT_NE(shop->GetConfigByID(4), nullptr);
  EXPECT_EQ(world.log().Count("config with same ID: 4"), 1u);
}

TEST_F(ConfigAssets, BuildConfigurationReadsHostTypeAndVersion) {
  // UrlType is stored as a number and read into an enum, 3 becoming OnLineDev. SDK_DefineSymbol is
  // left out of the JSON, so the value checked below is the one the class supplies itself.
  WriteBuiltin("BaseConfigToolRes.asset",
               R"({"type": "BaseConfigToolRes", "fields": {"UrlType": 3, "Version": "1.0.3", "BuildNum": "7"}})");
  BaseConfigToolRes* config = BaseConfigToolRes::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->UrlType, HostUrlType::OnLineDev);
  EXPECT_FALSE(config->IsOfflineMode());
  EXPECT_EQ(config->Version, "1.0.3");
  EXPECT_EQ(config->SDK_DefineSymbol, "BRANCH_SDK");
  // Changes the loaded object, and the next Instance() call sees the new version although the file
  // still says 1.0.3.
  config->SetVersionString("2.0.0");
  EXPECT_EQ(BaseConfigToolRes::Instance()->Version, "2.0.0");
}

}  // namespace
}  // namespace orvo::services
