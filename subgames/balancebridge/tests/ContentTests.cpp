// The content check of the sub-game's package: the scene and every level template load, the level list
// names the shipped templates, the pages carry the fields their classes use, every address named by code
// or content is in the package, and each page keeps the layout rules when shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/tests/LayoutCheck.h"
#include "subgames/balancebridge/tests/BalanceBridgeWorld.h"

namespace orvo::balancebridge {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::BalanceBridgeVisit;
using testing::kPackageDir;

json Parse(const std::string& address) {
  std::ifstream in(fs::path(kPackageDir) / address);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

bool InPackage(const std::string& address) {
  const fs::path path = fs::path(kPackageDir) / address;
  return fs::exists(path) || fs::exists(path.string() + ".clip") || fs::exists(path.string() + ".sprite");
}

void CollectAddresses(const json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text.rfind("Assets/", 0) == 0) out.insert(text);
  } else if (node.is_array() || node.is_object()) {
    for (const auto& child : node) CollectAddresses(child, out);
  }
}

TEST(BalanceBridgePackageContent, EveryNamedAddressIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "BalanceBridgePackage");
  EXPECT_TRUE(InPackage(testing::kEntrance));
  std::set<std::string> named;
  for (const auto& entry : fs::recursive_directory_iterator(kPackageDir)) {
    const std::string file = entry.path().string();
    for (const char* suffix : {".template", ".engine", ".asset"})
      if (file.size() > 8 && file.ends_with(suffix)) CollectAddresses(Parse(fs::relative(entry.path(), kPackageDir).string()), named);
  }
  EXPECT_GT(named.size(), 20u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
  // The level list's rows, and the configuration's own address as code builds it.
  BalanceBridgeLevelDataConfig::RegisterAddress();
  EXPECT_TRUE(InPackage(BalanceBridgeLevelDataConfig::ResourcePath()));
  const json rows = Parse(BalanceBridgeLevelDataConfig::ResourcePath()).at("fields").at("All");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    const BalanceBridgeLevelItem item({row.at("ID"), row.at("Name"), row.at("TemplateLocation"), row.at("UseCar")});
    EXPECT_TRUE(InPackage(item.GetLevelLocation())) << item.GetLevelLocation();
  }
}

TEST(BalanceBridgePackageContent, TwelveClipsArePlaceholders) {
  size_t clips = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kPackageDir)) {
    if (!entry.path().string().ends_with(".mp3.clip")) continue;
    ++clips;
    const double length = Parse(fs::relative(entry.path(), kPackageDir).string()).at("length").get<double>();
    EXPECT_GT(length, 0.0) << entry.path();
  }
  EXPECT_EQ(clips, 12u);
}

// Loaded through the shipped scene: every page field and car part is set, every level template
// instantiates with its map, its spawn point and its bound, the car levels with a win trigger and a wall.
TEST_F(BalanceBridgeVisit, SceneAndLevelsCarryWhatTheirClassesUse) {
  Enter();
  auto* control = View<BalanceBridgeControlUI>();
  EXPECT_TRUE(control->mMoveLeft && control->mMoveRight && control->mRuleBtn && control->mRestartBtn &&
              control->mNextBtn && control->mTimerText);
  auto* rules = View<BalanceBridgeRuleUI>();
  EXPECT_TRUE(rules->Level1CloseButton && rules->Level2CloseButton && rules->Level3CloseButton);
  ASSERT_EQ(rules->LevelRules.size(), 3u);
  auto* settlement = View<BalanceBridgeSettlementUI>();
  EXPECT_TRUE(settlement->timerTxt && settlement->percentTxt);
  auto* warning = View<BalanceBridgeWarningHintUI>();
  EXPECT_TRUE(warning->CloseButton && warning->RestartButton && warning->WarningText);
  EXPECT_TRUE(View<LoaderMapTransitionUI>()->TransitionImage);
  EXPECT_TRUE(View<Level3TimerUI>()->TimerText);
  EXPECT_TRUE(Car()->RearWheel && Car()->FrontWheel && Car()->Pivot && Car()->Body);
  EXPECT_TRUE(Car()->object().CompareTag("Player"));
  EXPECT_TRUE(Scene()->GetController<BalanceBridgeSceneLevelLoader>()->VirtualCamera);
#define X(name) EXPECT_TRUE(BalanceBridgeAudioClip::name) << #name;
  BALANCEBRIDGE_CLIPS(X)
#undef X
  for (const char* name : {"Level1", "Level2", "Level3"}) {
    SCOPED_TRACE(name);
    auto* level = engine::InstantiateAddress(testing::kLevels + name + ".template");
    ASSERT_NE(level, nullptr);
    auto* map = level->GetComponent<BalanceBridgeStageMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->SpawnPoint && map->CameraBoundCollider);
    EXPECT_TRUE(map->CameraBoundCollider->isTrigger()) << "the bound touches nothing";
    const bool car = std::string(name) != "Level3";
    EXPECT_EQ(level->GetComponentInChildren<BalanceBridgeWinLevelTrigger>() != nullptr, car);
    EXPECT_NE(level->GetComponentInChildren<LevelWallCollider>(), nullptr);
    engine::Object::Destroy(level);
    world.Step();
  }
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[balancebridge]")) << world.log().Joined();
}

TEST_F(BalanceBridgeVisit, EveryPageKeepsTheLayoutRulesWhenShown) {
  Enter();
  auto check = [&](engine::Behaviour* page, const char* what) {
    page->object().SetActive(true);
    world.Step(2);
    for (const std::string& finding : engine::ui::testing::CheckLayout(page->object()))
      ADD_FAILURE() << what << ": " << finding;
  };
  check(View<BalanceBridgeControlUI>(), "control bar");
  View<BalanceBridgeRuleUI>()->Activate();
  check(View<BalanceBridgeRuleUI>(), "rules of map 1");
  View<BalanceBridgeRuleUI>()->Deactivate();
  View<BalanceBridgeSettlementUI>()->Activate();
  check(View<BalanceBridgeSettlementUI>(), "settlement");
  View<BalanceBridgeSettlementUI>()->Deactivate();
  View<BalanceBridgeWarningHintUI>()->ShowWarning(BalanceBridgeWarningHintType::BothSideSame);
  check(View<BalanceBridgeWarningHintUI>(), "warning");
  EXPECT_EQ(View<BalanceBridgeWarningHintUI>()->WarningText->text, "桥的两边动物要有区别哦。");
}

}  // namespace
}  // namespace orvo::balancebridge
