// The shipped hub content: the permanent service object, the hub scene and its page table, set up on the
// real services from the source content folder, and the hub page's entrances and panels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "engine/ui/tests/UiTestSupport.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/home/Home.h"
#include "shell/home/HomeDecorations.h"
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
constexpr const char* kPageTableFile =
    "/content/MainPackage/Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/ConfigAssets/UIConfig/"
    "AppUIConfigAsset.asset";

// The page keys of the shipped page table with their page addresses, in the table's order.
std::vector<std::pair<std::string, std::string>> ShippedPages() {
  std::ifstream in(std::string(ORVO_SOURCE_DIR) + kPageTableFile);
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::pair<std::string, std::string>> pages;
  if (table.is_discarded()) return pages;
  for (const auto& [key, entry] : table["fields"].items()) pages.emplace_back(key, entry.value("Path", std::string()));
  return pages;
}

// The screen point at the middle of a node's rectangle.
engine::Vec2 Centre(const engine::Component& c) {
  const auto& rect = dynamic_cast<const engine::ui::RectTransform&>(c.transform());
  const engine::Vec3 centre = rect.TransformPoint(engine::Vec3(rect.rect().center(), 0.0f));
  return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
}

// A page's own close button: the shown button named for closing, else none.
engine::ui::Button* CloseButtonOf(engine::SceneObject& page) {
  for (auto* button : page.GetComponentsInChildren<engine::ui::Button>())
    if (engine::ui::testing::layout_detail::IsCloseButton(button->object())) return button;
  return nullptr;
}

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
  // The hub with its page open.
  void OpenHub() {
    LoadHub();
    ASSERT_TRUE(world.RunUntil([&] { return HomeOpen(); }, 10.0)) << world.log().Joined();
  }
  // Opens a page by its key as the user centre does, and lets it settle; null when it does not open.
  UI::Framework::UIForm* OpenPage(const std::string& key, const std::string& path) {
    HubActions::Current().openPageWithoutArgument(key);
    if (!world.RunUntil([&] { return Pages()->HasUIForm(path); }, 5.0)) return nullptr;
    world.Step(2);
    return dynamic_cast<UI::Framework::UIForm*>(Pages()->GetUIForm(path));
  }
  // A finger on the screen point, played out, and a frame more for what it started.
  void Tap(engine::Vec2 point) {
    engine::InputInjector in;
    in.Tap(point);
    while (!in.Idle()) world.Step();
    world.Step();
  }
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

// Every page of the shipped table, opened over the hub and closed through its own close button (or by the
// form manager, for a page without one): it is hidden afterwards, and a tap where it lay reaches what is
// below it, here a catcher under every page.
TEST_F(ShippedHubTest, EveryPageOfTheTableIsHiddenOnceClosedAndLetsTapsThrough) {
  OpenHub();
  const auto pages = ShippedPages();
  ASSERT_GE(pages.size(), 14u);
  engine::ui::Canvas* below = engine::ui::testsupport::MakeCanvas("Below", -1000);
  auto& stretch = dynamic_cast<engine::ui::RectTransform&>(below->transform());
  stretch.SetAnchors({0, 0}, {1, 1});
  stretch.SetSizeDelta({0, 0});
  auto* catcher = engine::ui::testsupport::AddImage(&below->object(), "Catcher", {960, 540}, {1920, 1080});
  int caught = 0;
  catcher->object().AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++caught; });
  // The hub page itself goes last: the others open over it.
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& page : pages)
    if (page.second != kHomePage) order.push_back(page);
  for (const auto& page : pages)
    if (page.second == kHomePage) order.push_back(page);

  for (const auto& [key, path] : order) {
    SCOPED_TRACE(key);
    UI::Framework::UIForm* form = Pages()->HasUIForm(path) ? dynamic_cast<UI::Framework::UIForm*>(Pages()->GetUIForm(path))
                                                           : OpenPage(key, path);
    ASSERT_NE(form, nullptr) << world.log().Joined();
    engine::Ref<engine::SceneObject> handle(form->Handle());
    ASSERT_TRUE(handle->activeInHierarchy());
    if (engine::ui::Button* close = CloseButtonOf(*handle)) {
      Tap(Centre(*close));
    } else {
      Pages()->CloseUIForm(form, std::any{});
      world.Step(2);
    }
    EXPECT_FALSE(Pages()->HasUIForm(path));
    EXPECT_TRUE(!handle.get() || !handle->activeInHierarchy()) << "still shown";
    const int before = caught;
    Tap({960, 540});
    EXPECT_EQ(caught, before + 1) << "the tap did not reach the page below";
  }
}

// The layout rules on every page of the table as the hub opens it, on the hub page and each of its panels,
// and on the service object's home button canvas that stays over every screen.
TEST_F(ShippedHubTest, EveryShippedPageKeepsTheLayoutRulesAtFullHd) {
  OpenHub();
  auto check = [&](const engine::SceneObject& root, const std::string& what) {
    for (const std::string& finding : engine::ui::testing::CheckLayout(root)) ADD_FAILURE() << what << ": " << finding;
  };
  for (const auto& [key, path] : ShippedPages()) {
    if (path == kHomePage) continue;
    UI::Framework::UIForm* form = OpenPage(key, path);
    ASSERT_NE(form, nullptr) << key;
    check(*form->Handle(), key);
    Pages()->CloseUIForm(form, std::any{});
    world.Step(2);
  }
  // The hub page's panels cover it as pages of their own do, so each is checked on its own.
  engine::SceneObject* hub = Pages()->GetUIForm(kHomePage)->Handle();
  check(*hub, "home");
  for (const char* panel : {"UserCenterUI", "ActivityCenterUI", "MathQuiz"}) {
    engine::SceneObject* shown = hub->transform().Find(panel)->sceneObject();
    shown->SetActive(true);
    world.Step();
    check(*shown, panel);
    shown->SetActive(false);
  }
  // The home button shows inside a sub-game.
  GameBox::Instance().BoxLevelModel.SetEnterSubLevel({"石器时代", "StoneEra", "x"});
  world.Step();
  engine::SceneObject* fast = engine::SceneObject::Find("FastEntryCanvas");
  ASSERT_NE(fast, nullptr);
  const auto findings = engine::ui::testing::CheckLayout(*fast);
  GameBox::Instance().BoxLevelModel.SetExitSubLevel();
  for (const std::string& finding : findings) ADD_FAILURE() << "FastEntryCanvas: " << finding;
}

// The home button that stays over every screen covers no button of the hub page or of the in-game overlay.
TEST_F(ShippedHubTest, TheFastEntryButtonCoversNoOtherButton) {
  OpenHub();
  engine::SceneObject* fast = engine::SceneObject::Find("FastEntryCanvas/FastEntry");
  ASSERT_NE(fast, nullptr);
  const auto box = [](const engine::Component& c) {
    const auto& rect = dynamic_cast<const engine::ui::RectTransform&>(c.transform());
    return engine::ui::testing::layout_detail::BoxOf(rect, rect.rect());
  };
  const auto fastBox = box(*fast->GetComponent<engine::ui::Button>());
  UI::Framework::UIForm* overlay =
      OpenPage("subTaskMain", "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/subTaskMain.template");
  ASSERT_NE(overlay, nullptr);
  for (engine::SceneObject* page : {Pages()->GetUIForm(kHomePage)->Handle(), overlay->Handle()}) {
    for (auto* button : page->GetComponentsInChildren<engine::ui::Button>()) {
      EXPECT_FALSE(fastBox.Overlaps(box(*button), 0.5f))
          << "FastEntry at " << fastBox.Describe() << " covers " << button->object().Path() << " at "
          << box(*button).Describe();
    }
  }
}

// The sky's clouds and balloon float behind the hub page: wherever their float takes them, none lies under
// a button or an entrance (a plain box behind a button reads as part of it), and each is drawn from its
// own picture rather than as a bare rectangle.
TEST_F(ShippedHubTest, TheSkyDecorationsFloatClearOfEveryButtonAndShowTheirPictures) {
  OpenHub();
  engine::SceneObject* sky = engine::SceneObject::Find("Background/Decorations");
  ASSERT_NE(sky, nullptr);
  ASSERT_EQ(sky->transform().childCount(), 3u);
  const auto box = [](const engine::ui::RectTransform& rect) {
    return engine::ui::testing::layout_detail::BoxOf(rect, rect.rect());
  };
  engine::SceneObject* hub = Pages()->GetUIForm(kHomePage)->Handle();
  // The entrances and the page's own buttons, the picture book's entrance too (its code shows it).
  std::vector<engine::ui::Button*> buttons;
  for (const char* group : {"Entrances", "Buttons"}) {
    for (auto* button : hub->transform().Find(group)->object().GetComponentsInChildren<engine::ui::Button>(true))
      buttons.push_back(button);
  }
  ASSERT_EQ(buttons.size(), 13u);
  for (std::size_t i = 0; i < sky->transform().childCount(); ++i) {
    engine::SceneObject& decoration = sky->transform().GetChild(i)->object();
    auto* floater = decoration.GetComponent<ObjectFloaterRandom>();
    ASSERT_NE(floater, nullptr) << decoration.name();
    // Its whole float: the rest box widened by the float's reach on each axis.
    auto reach = box(dynamic_cast<const engine::ui::RectTransform&>(decoration.transform()));
    reach.xMin -= std::abs(floater->Speed.x);
    reach.xMax += std::abs(floater->Speed.x);
    reach.yMin -= std::abs(floater->Speed.y);
    reach.yMax += std::abs(floater->Speed.y);
    for (auto* button : buttons) {
      const auto at = box(dynamic_cast<const engine::ui::RectTransform&>(button->transform()));
      EXPECT_FALSE(reach.Overlaps(at, 0.5f)) << decoration.name() << " floating over " << reach.Describe()
                                             << " reaches " << button->object().Path() << " at " << at.Describe();
    }
    auto* picture = decoration.GetComponent<engine::ui::Image>();
    ASSERT_NE(picture, nullptr) << decoration.name();
    EXPECT_TRUE(picture->activeSprite()) << decoration.name() << " is drawn as a bare rectangle";
  }
}

// Each entrance's waiting decoration in its corner is a drawn shape, not a bare white square that reads
// as a picture that failed to load.
TEST_F(ShippedHubTest, EveryEntranceDrawsItsWaitingDecorationFromItsPicture) {
  OpenHub();
  engine::SceneObject* hub = Pages()->GetUIForm(kHomePage)->Handle();
  const auto& entrances = hub->GetComponent<HomeUI>()->subLevelEntrance;
  ASSERT_EQ(entrances.size(), 10u);
  for (const auto& entrance : entrances) {
    engine::Transform* wait = entrance->transform().Find("Wait");
    ASSERT_NE(wait, nullptr) << entrance->ProjetEnName;
    auto* picture = wait->object().GetComponent<engine::ui::Image>();
    ASSERT_NE(picture, nullptr) << entrance->ProjetEnName;
    EXPECT_TRUE(picture->activeSprite()) << entrance->ProjetEnName << "'s waiting decoration is a bare square";
  }
}

// Every text of the shipped templates and scenes has its glyphs in the font the game draws with, and so do
// the hub pages' texts as they are filled.
TEST_F(ShippedHubTest, EveryShippedTextHasItsGlyphsInTheFont) {
  const auto path = engine::ui::FontFace::FindCjkFontPath();
  if (!path) GTEST_SKIP() << "no CJK font installed";
  const auto face = engine::ui::FontFace::Load(*path);
  ASSERT_TRUE(face);
  // Every content folder: the built-in resources and each package.
  for (const auto& folder : std::filesystem::directory_iterator(std::string(ORVO_SOURCE_DIR) + "/content")) {
    if (!folder.is_directory()) continue;
    for (const std::string& finding : engine::ui::testing::MissingGlyphsInContent(folder.path(), *face))
      ADD_FAILURE() << folder.path().filename().string() << "/" << finding;
  }
  OpenHub();
  for (const auto& [key, page] : ShippedPages()) {
    UI::Framework::UIForm* form = Pages()->HasUIForm(page) ? dynamic_cast<UI::Framework::UIForm*>(Pages()->GetUIForm(page))
                                                           : OpenPage(key, page);
    ASSERT_NE(form, nullptr) << key;
    for (const std::string& finding : engine::ui::testing::MissingGlyphs(*form->Handle(), *face))
      ADD_FAILURE() << key << ": " << finding;
  }
}

// The user centre dims the hub behind its board, and every page it opens covers that board whole, so no
// part of it shows around the page as a grey slab.
TEST_F(ShippedHubTest, TheUserCentreDimsTheHubAndThePagesItOpensCoverItsBoard) {
  OpenHub();
  using engine::ui::testing::layout_detail::BoxOf;
  engine::SceneObject* hub = Pages()->GetUIForm(kHomePage)->Handle();
  engine::SceneObject* centre = hub->transform().Find("UserCenterUI")->sceneObject();
  centre->SetActive(true);
  world.Step();
  const auto* dim = centre->GetComponent<engine::ui::Image>();
  ASSERT_NE(dim, nullptr);
  const auto dimBox = BoxOf(dim->rectTransform(), dim->rectTransform().rect());
  EXPECT_TRUE((engine::ui::testing::ScreenBox{0, 0, 1920, 1080}.Inside(dimBox, 0.5f))) << dimBox.Describe();
  EXPECT_GE(dim->color.a, 0.3f);
  EXPECT_LT(std::max({dim->color.r, dim->color.g, dim->color.b}), 0.2f) << "a dark layer";
  const auto* board = dynamic_cast<const engine::ui::RectTransform*>(centre->transform().Find("Board"));
  ASSERT_NE(board, nullptr);
  const auto boardBox = BoxOf(*board, board->rect());

  for (const char* page : {"UserCentre_GameInfo", "login", "UserCentre_UserIDInfo", "UserCentre_AboutUS"}) {
    UI::Framework::UIForm* form =
        OpenPage(page, std::string("Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/") + page + ".template");
    ASSERT_NE(form, nullptr) << page;
    // The page's own card: its largest picture short of the whole screen.
    engine::ui::testing::ScreenBox card;
    for (const auto* picture : engine::ui::testing::layout_detail::Pictures(*form->Handle())) {
      const auto box = BoxOf(picture->rectTransform(), picture->rectTransform().rect());
      if (box.Area() < 1920.0f * 1080.0f - 1.0f && box.Area() > card.Area()) card = box;
    }
    EXPECT_TRUE(boardBox.Inside(card, 0.5f)) << page << ": the card at " << card.Describe()
                                             << " leaves the user centre's board at " << boardBox.Describe() << " showing";
    Pages()->CloseUIForm(form, std::any{});
    world.Step(2);
  }
}

// The game list's rows put every name and every description at the same left edge, the description under
// its name.
TEST_F(ShippedHubTest, TheGameListRowsStartTheirNamesAndDescriptionsInOneColumn) {
  OpenHub();
  UI::Framework::UIForm* form =
      OpenPage("UserCentre_GameInfo", "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/UserCentre_GameInfo.template");
  ASSERT_NE(form, nullptr);
  auto* games = form->Handle()->GetComponent<GameInfoUI>();
  ASSERT_TRUE(games && games->contentParent);
  ASSERT_EQ(games->contentParent->childCount(), 10u);
  std::vector<float> lefts;
  for (size_t i = 0; i < games->contentParent->childCount(); ++i) {
    auto* item = games->contentParent->GetChild(i)->object().GetComponent<SubGameItem>();
    ASSERT_TRUE(item && item->nameText && item->connectText);
    engine::ui::testing::ScreenBox name, info;
    ASSERT_TRUE(engine::ui::testing::layout_detail::DrawnBox(*item->nameText, name)) << item->object().name();
    ASSERT_TRUE(engine::ui::testing::layout_detail::DrawnBox(*item->connectText, info)) << item->object().name();
    EXPECT_LE(info.yMax, name.yMin + 0.5f) << item->object().name() << ": the description is not under its name";
    lefts.push_back(name.xMin);
    lefts.push_back(info.xMin);
  }
  for (float left : lefts) EXPECT_NEAR(left, lefts.front(), 0.5f);
}

// The built-in scenes' canvases with their panels shown: the consent panel of the first scene and the
// loading view of the loading scene (its intro video, which covers the whole screen, hidden).
TEST_F(ShippedHubTest, TheBuiltInScenesKeepTheLayoutRulesAtFullHd) {
  struct Case {
    const char* scene;
    const char* panel;
    const char* cover;  // what the scene's own flow shows over the panel for a while, hidden for the check
  };
  for (const Case& c : {Case{"FirstStart", "LaunchInfo", nullptr}, Case{"Loading", "GameLoadingUI", "GameLoadingUI/VideoPanel"}}) {
    SCOPED_TRACE(c.scene);
    std::ifstream in(std::string(ORVO_SOURCE_DIR) + "/content/builtin/Scenes/" + c.scene + ".engine");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    // Under a plain holder, so that the scene's references from its roots resolve.
    nlohmann::json holder = {{"name", c.scene}, {"children", nlohmann::json::array()}};
    for (const auto& root : scene["roots"]) holder["children"].push_back(root);
    engine::SceneObject* held = world.FromJson(holder.dump());
    ASSERT_NE(held, nullptr);
    engine::Transform* found = held->transform().Find("Canvas");
    ASSERT_NE(found, nullptr);
    engine::SceneObject* canvas = &found->object();
    engine::Transform* panel = canvas->transform().Find(c.panel);
    ASSERT_NE(panel, nullptr);
    panel->object().SetActive(true);
    if (c.cover) canvas->transform().Find(c.cover)->object().SetActive(false);
    world.Step();
    for (const std::string& finding : engine::ui::testing::CheckLayout(*canvas)) ADD_FAILURE() << c.scene << ": " << finding;
    engine::Object::Destroy(held);
    world.Step();
  }
}

}  // namespace
}  // namespace orvo::shell
