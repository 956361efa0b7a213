// The shipped hub content: the permanent service object, the hub scene and its page table, set up on the
// real services from the source content folder, and the hub page's entrances and panels.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/ui/manager/UIManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/home/Home.h"
#include "shell/home/HomeScene.h"
#include "shell/gamebox/HubActions.h"
#include "shell/hubpages/HomeUI.h"
#include "shell/hubpages/HomeUserCenterUI.h"
#include "shell/language/LanguageastrDataObj.h"
#include "shell/hubpages/LaunchInfoUI.h"
#include "shell/hubpages/UserCentrePages.h"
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

TEST_F(ShippedHubTest, TheUserCentrePagesOpenFromThePageTableWithTheirNodes) {
  LoadHub();
  ASSERT_TRUE(world.RunUntil([&] { return HomeOpen(); }, 10.0));
  auto open = [&](const std::string& page) -> engine::SceneObject* {
    const std::string path = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/" + page + ".template";
    HubActions::Current().openPageWithoutArgument(page);
    if (!world.RunUntil([&] { return Pages()->HasUIForm(path); }, 5.0)) return nullptr;
    return Pages()->GetUIForm(path)->Handle();
  };
  engine::SceneObject* account = open("UserCentre_UserIDInfo");
  ASSERT_NE(account, nullptr);
  auto* user = account->GetComponent<UserIDInfoUI>();
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->phoneText && user->idText && user->QuitUserIDBtn && user->LogoutUserIDBtn_yes);
  EXPECT_EQ(user->idText->text, "ID:0");

  engine::SceneObject* aboutPage = open("UserCentre_AboutUS");
  ASSERT_NE(aboutPage, nullptr);
  auto* about = aboutPage->GetComponent<AboutUSUI>();
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(about->content);
  EXPECT_EQ(about->content->childCount(), 8u);
  EXPECT_TRUE(about->maObj && about->keFuObj && about->touSuObj && about->icpObj && about->TouSuInputField &&
              about->TouSuBtn && about->ICPBtn);
  EXPECT_FALSE(world.log().Contains("没有找到Button组件"));

  engine::SceneObject* list = open("UserCentre_GameInfo");
  ASSERT_NE(list, nullptr);
  auto* games = list->GetComponent<GameInfoUI>();
  ASSERT_TRUE(games && games->contentParent);
  EXPECT_EQ(games->contentParent->childCount(), OrvoGameManager::Instance()->configObjectManager->subTaskDataList.size());
  EXPECT_EQ(games->contentParent->childCount(), 10u);

  engine::SceneObject* consent = open("launchInfo");
  ASSERT_NE(consent, nullptr);
  auto* launch = consent->GetComponent<LaunchInfoUI>();
  ASSERT_NE(launch, nullptr);
  EXPECT_TRUE(launch->YesBtn && launch->NoBtn && launch->userAgreementBtn && launch->privacyPolicyBtn &&
              launch->childProtectionStatementBtn);
  // Agreeing stores the flag and closes the form.
  launch->YesBtn->onClick.Invoke();
  world.Step(2);
  EXPECT_FALSE(Pages()->HasUIForm("Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/launchInfo.template"));
}

TEST_F(ShippedHubTest, TheLanguageButtonNamesTheOtherLanguageAndASecondLanguageObjectGoes) {
  LoadHub();
  ASSERT_TRUE(world.RunUntil([&] { return HomeOpen(); }, 10.0));
  engine::SceneObject* page = Pages()->GetUIForm(kHomePage)->Handle();
  auto* centre = page->GetComponentInChildren<HomeUserCenterUI>(true);
  ASSERT_TRUE(centre && centre->LanagerSet);
  auto* label = centre->LanagerSet->GetComponentInChildren<engine::ui::Text>(true);
  ASSERT_NE(label, nullptr);
  auto settled = [] { return !LanguageastrDataObj::Instance()->isChangeLanguageing; };
  centre->changeLanguage();
  EXPECT_EQ(LanguageastrDataObj::Instance()->languageType, LanguageType::EN);
  EXPECT_EQ(label->text, "中文");
  ASSERT_TRUE(world.RunUntil(settled, 5.0));
  centre->changeLanguage();
  ASSERT_TRUE(world.RunUntil(settled, 5.0));
  EXPECT_EQ(LanguageastrDataObj::Instance()->languageType, LanguageType::ZH);
  EXPECT_EQ(label->text, "English");

  // The configuration steps again, as at the next hub set-up: one language object serves.
  auto* host = world.CreateWith<services::testing::RoutineHost>("Again");
  bool done = false;
  auto again = [](ConfigObjectManager* configs, bool* finished) -> engine::Routine {
    co_await configs->ConfigInit();
    *finished = true;
  };
  host->StartRoutine(again(OrvoGameManager::Instance()->configObjectManager.get(), &done));
  ASSERT_TRUE(world.RunUntil([&] { return done; }, 5.0));
  world.Step(2);
  EXPECT_EQ(engine::SceneObject::FindObjectsOfType<LanguageastrDataObj>(true).size(), 1u);
}

}  // namespace
}  // namespace orvo::shell
