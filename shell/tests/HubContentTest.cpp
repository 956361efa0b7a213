// The shipped hub content: the permanent service object, the hub scene and its page table, set up on the
// real services from the source content folder, and the hub page's entrances and panels.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/ui/manager/UIManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/home/Home.h"
#include "shell/home/HomeScene.h"
#include "shell/hubpages/HomeUI.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell {
namespace {

constexpr const char* kHomePage = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/home.template";

class ShippedHubTest : public testing::ShellContentTest {
 protected:
  void SetUp() override {
    ShellContentTest::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(std::string(ORVO_SOURCE_DIR) + "/content");
    StartSourcePackage("MainPackage");
    GameBox::Instance().IsAfterHotfixBasicComponentLoad = false;
  }
  void TearDown() override {
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    ShellContentTest::TearDown();
  }
  // The road's last steps: the permanent service object, then the hub scene.
  void LoadHub() {
    auto* host = world.CreateWith<services::testing::RoutineHost>("Host");
    host->StartRoutine(GameBox::TryLoadAHBComponent());
    ASSERT_TRUE(world.RunUntil([] { return GameBox::Instance().IsAfterHotfixBasicComponentLoad; }, 5.0));
    auto load = services::SceneManagerOrvo::LoadScene(services::SceneManagerOrvo::HomeScene,
                                                      engine::LoadSceneMode::Single);
    ASSERT_TRUE(world.RunUntil([&] { return load->isDone(); }, 5.0));
    ASSERT_TRUE(load->succeeded()) << load->error();
  }
  UI::Framework::UIManager* Pages() { return UI::Framework::UIManager::Instance(); }
  bool HomeOpen() { return Pages() && Pages()->HasUIForm(kHomePage); }
};

TEST_F(ShippedHubTest, TheHubSetsItselfUpAndOpensItsPageWithTenWiredEntrances) {
  LoadHub();
  ASSERT_TRUE(world.RunUntil([&] { return HomeOpen(); }, 10.0)) << world.log().Joined();
  EXPECT_TRUE(world.log().Contains("ConfigInit 222"));
  EXPECT_TRUE(world.log().Contains("LanguageManagerInit "));
  EXPECT_EQ(OrvoGameManager::Instance()->curSubTaskEnName, "Home");

  engine::SceneObject* page = Pages()->GetUIForm(kHomePage)->Handle();
  auto* ui = page->GetComponent<HomeUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->subLevelEntrance.size(), 10u);
  std::set<std::string> names;
  for (const auto& entrance : ui->subLevelEntrance) {
    ASSERT_TRUE(entrance);
    names.insert(entrance->ProjetEnName);
    EXPECT_TRUE(entrance->IsUnlock()) << entrance->ProjetEnName;
    EXPECT_TRUE(entrance->object().activeSelf()) << entrance->ProjetEnName;
    EXPECT_TRUE(entrance->anim) << entrance->ProjetEnName;
    ASSERT_TRUE(entrance->objDrop) << entrance->ProjetEnName;
    EXPECT_FALSE(entrance->objDrop->activeSelf());
  }
  EXPECT_EQ(names.size(), 10u);
  EXPECT_TRUE(names.count(HomeUI::PictureBookProject));
  // The hub scene's controller took the entrances.
  auto* home = Dox44::SElement::SceneElementManager::Instance().Resolve<Home>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->StateModel().CurrentState(), HomeState::Standby);
  auto* input = home->GetComponent<HomeInputController>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->subLevelEntrance.size(), 10u);
  // Both panels and the gate start hidden; the gate has four answers.
  for (const char* hidden : {"UserCenterUI", "ActivityCenterUI", "MathQuiz"})
    EXPECT_FALSE(page->transform().Find(hidden)->sceneObject()->activeSelf()) << hidden;
  EXPECT_EQ(page->transform().Find("MathQuiz/Board/Answers")->childCount(), 4u);
}

}  // namespace
}  // namespace orvo::shell
