// The hub's pages and small components: buttons by distribution channel, the user centre, the account
// page's phone mask, the about page's links by index, the game list, the slider-coupled scroll view,
// the screen-edge blocks, the floating decorations, the idle bubble emitter, the back-to-hub button and
// the reward records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/bundlepools/BundlePoolManager.h"
#include "shell/account/AccountServices.h"
#include "shell/activity/ActivityManager.h"
#include "shell/config/AppConfig.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/LinkUrlPath.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/home/FastEntry.h"
#include "shell/home/HomeDecorations.h"
#include "shell/home/HubServices.h"
#include "shell/home/RewardData.h"
#include "shell/hubpages/HomeActivityCenterUI.h"
#include "shell/hubpages/HomeUI.h"
#include "shell/hubpages/HomeUserCenterUI.h"
#include "shell/hubpages/SliderChangedScrollRectUI.h"
#include "shell/hubpages/UserCentrePages.h"
#include "shell/login/LoginManager.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell {
namespace {

// Fixture for hub pages built by hand from bare objects. It records addresses meant for the
// browser instead of opening them and puts the process-wide services back after each test.
class HubPageTest : public testing::ShellContentTest {
 protected:
  void SetUp() override {
    ShellContentTest::SetUp();
    engine::platform::Platform::Reset();
    // The address is taken to be the last argument of the launch command; a command without
    // arguments is recorded as an empty string. Returning true reports a successful launch.
    engine::platform::Platform::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.empty() ? std::string() : argv.back());
      return true;
    });
  }
  // The launcher holds this fixture, and the actions installed by tests hold references to their
  // local variables, so both are dropped here. Registered scene elements are cleared before the
  // base takes down the world that owns them.
  void TearDown() override {
    engine::platform::Platform::Reset();
    HubServices::Install({});
    HubActions::Install({});
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    ShellContentTest::TearDown();
  }
  // Switches the app to another distribution channel by writing fresh config files and loading
  // them again. It can be called repeatedly in one test, as the channel test does.
  void UseChannel(ChannelType channel) {
    WriteBuiltin("AppConfig/AppConfigAsset.asset",
                 R"({"type": "AppConfigAsset", "fields": {"RuntimePlatformType": 1, "ChannelType": )" +
                     std::to_string(static_cast<int>(channel)) +
                     R"(, "isProServer": false, "appId": 7, "UmAppId": 3, "versionName": "1.0.0",
                         "debugLogEnable": true, "appOrientation": 0, "languageType": 0}})");
    WriteBuiltin("AppConfig/AppHostConfigAsset.asset",
                 R"({"type": "AppHostConfigAsset", "fields": {"serverEnvName": "dev", "salt": "s",
                     "gameServerHttpHost_dev": "https://dev.api.test", "gameServerHttpHost_pro": "https://api.test"}})");
    WriteBuiltin("AppConfig/AppLogConfigAsset.asset", R"({"type": "AppLogConfigAsset", "fields": {"console": true}})");
    // AppConfig is a single shared instance, so it has to be reset before it will take up the
    // files just written for another channel.
    AppConfig::Instance().ResetForTests();
    // The store is emptied before loading, so values saved under the previous channel cannot play
    // a part.
    store_->DeleteAll();
    AppConfig::Instance().LoadConfig();
    // Confirms that the number written into the file came back as the wanted channel. ASSERT_EQ
    // returns from this function on failure, which is why it has to be void.
    ASSERT_EQ(AppConfig::Instance().ChannelType(), channel);
  }
  // A button without any graphic; that is enough because the tests call onClick directly instead
  // of tapping.
  engine::ui::Button* MakeButton(const std::string& name, engine::SceneObject* parent) {
    return world.Create(name, parent)->AddComponent<engine::ui::Button>();
  }
  std::vector<std::string> opened;  // addresses handed to the system browser
};

// --- hub page and user centre by channel ------------------------------------------------------------------

struct HubPageRig {
  // The rig only points at these objects. They belong to the world and are destroyed with the page
  // at the end of each pass.
  engine::SceneObject* page = nullptr;
  HomeUI* ui = nullptr;
  HomeUserCenterUI* centre = nullptr;
  engine::ui::Button *gift = nullptr, *icp = nullptr, *user = nullptr;
  engine::ui::Image* age = nullptr;
  engine::ui::Button *login = nullptr, *about = nullptr, *language = nullptr, *games = nullptr;
  SubLevelEntrance* book = nullptr;
};

TEST_F(HubPageTest, ChannelsDecideWhichHubButtonsShow) {
  // The flags name the buttons that must be switched on for the channel; the rest must be switched
  // off.
  struct Case {
    ChannelType channel;
    bool gift, icp, age, login, about, language;
  };
  const Case cases[] = {
      {ChannelType::GOOGLE, false, false, false, false, false, true},
      {ChannelType::APPLE, false, true, true, false, false, true},
      {ChannelType::ORVO, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    UseChannel(c.channel);
    HubPageRig r;
    r.page = world.Create("home");
    // The page is built while inactive, so its components are enabled only after all their fields
    // are set. On an active page they would start with empty references.
    r.page->SetActive(false);
    r.gift = MakeButton("GiftBtn", r.page);
    r.icp = MakeButton("ICPBtn", r.page);
    r.user = MakeButton("UserCenterBtn", r.page);
    r.age = world.Create("CADPAImage", r.page)->AddComponent<engine::ui::Image>();
    auto* centreObject = world.Create("UserCenterUI", r.page);
    r.games = MakeButton("GameButton", centreObject);
    r.login = MakeButton("LoginRegisterButton", centreObject);
    r.about = MakeButton("ABoutUSButton", centreObject);
    r.language = MakeButton("LanagerSet", centreObject);
    r.centre = centreObject->AddComponent<HomeUserCenterUI>();
    r.centre->GameButton = r.games;
    r.centre->LoginRegisterButton = r.login;
    r.centre->ABoutUSButton = r.about;
    r.centre->LanagerSet = r.language;
    auto* bookObject = world.Create("BookEntrance", r.page);
    bookObject->AddComponent<engine::ui::Button>();
    r.book = bookObject->AddComponent<SubLevelEntrance>();
    r.book->ProjetEnName = "HarwickGoodStory";
    // Switched off beforehand, so finding it on later proves that the hub page turned it on.
    bookObject->SetActive(false);
    auto* homeObject = world.Create("Home");
    homeObject->AddComponent<HomeInputController>();
    r.ui = r.page->AddComponent<HomeUI>();
    r.ui->GiftBtn = r.gift;
    r.ui->ICPBtn = r.icp;
    r.ui->UserCenterBtn = r.user;
    r.ui->CADPAImage = r.age;
    r.ui->UserCenterUI = r.centre;
    r.ui->subLevelEntrance = {r.book};
    // The moment under test: activation runs the page's own set-up, which reads the channel and
    // switches the buttons.
    r.page->SetActive(true);

    EXPECT_EQ(r.gift->object().activeSelf(), c.gift);
    EXPECT_EQ(r.icp->object().activeSelf(), c.icp);
    EXPECT_EQ(r.age->object().activeSelf(), c.age);
    EXPECT_EQ(r.login->object().activeSelf(), c.login);
    EXPECT_EQ(r.about->object().activeSelf(), c.about);
    EXPECT_EQ(r.language->object().activeSelf(), c.language);
    EXPECT_TRUE(r.games->object().activeSelf());
    EXPECT_TRUE(r.book->object().activeSelf()) << "the picture-book entrance shows on every channel";
    // Emptied for each channel, so the comparison below demands exactly one opened address.
    opened.clear();
    // Invoke ignores visibility, so the link is checked on the Google channel too, where the
    // button itself is hidden.
    r.icp->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{LinkUrlPath::ICP});
    engine::Object::DestroyImmediate(r.page);
    // The home object is not a child of the page and has to be destroyed separately, or the next
    // channel would find two of them.
    engine::Object::DestroyImmediate(homeObject);
  }
}

TEST_F(HubPageTest, UserCentreOpensItsPagesByName) {
  UseChannel(ChannelType::ORVO);
  std::vector<std::string> pages;
  HubActions a;
  // Only this action is provided, so opening a page in any other way would not be recorded.
  a.openPageWithoutArgument = [&](const std::string& page) { pages.push_back(page); };
  HubActions::Install(std::move(a));
  auto* centreObject = world.Create("UserCenterUI");
  centreObject->SetActive(false);
  auto* close = MakeButton("CloseBtn", centreObject);
  auto* games = MakeButton("GameButton", centreObject);
  auto* about = MakeButton("ABoutUSButton", centreObject);
  // The login and language buttons are left unset here, so the component has to cope with missing
  // ones.
  auto* centre = centreObject->AddComponent<HomeUserCenterUI>();
  centre->CloseBtn = close;
  centre->GameButton = games;
  centre->ABoutUSButton = about;
  centreObject->SetActive(true);
  games->onClick.Invoke();
  about->onClick.Invoke();
  // The names must match exactly and in the order of the clicks, since they are how the form side
  // finds the page.
  EXPECT_EQ(pages, (std::vector<std::string>{"UserCentre_GameInfo", "UserCentre_AboutUS"}));
  // The close button hides the whole user centre, including itself.
  close->onClick.Invoke();
  EXPECT_FALSE(centreObject->activeSelf());
}

// --- activity centre ------------------------------------------------------------------------------------

// Records the sign-in page's opening; everything else of the account pages does nothing.
class RecordingAccountPages : public AccountPages {
 public:
  void ShowToast(const std::string&) override {}
  void CloseAllLoadingPages() override {}
  void OpenLoginPage(int) override { ++loginPages; }
  // CloseLoginPage does nothing here, so once a sign-in page has been opened it is reported as
  // open for the rest of the test.
  bool IsLoginPageOpen() override { return loginPages > 0; }
  void CloseLoginPage() override {}
  void ClosePage(UI::Framework::IUIForm*) override {}
  int loginPages = 0;
};

TEST_F(HubPageTest, TheActivityCentreAsksSignedOutUsersToSignInAndReopensAfterwards) {
  auto pages = std::make_shared<RecordingAccountPages>();
  AccountPages::Install(pages);
  auto* managers = world.Create("Managers");
  auto* game = managers->AddComponent<OrvoGameManager>();
  // The game manager and the activity manager are joined by hand, as no scene does it in this
  // test.
  game->activityManager = managers->AddComponent<ActivityManager>();
  auto* login = managers->AddComponent<LoginManager>();

  auto* page = world.Create("home");
  page->SetActive(false);
  auto* centreObject = world.Create("ActivityCenterUI", page);
  // The centre is off in its own right, so activating the page below does not show it yet; the
  // test decides when that happens.
  centreObject->SetActive(false);
  auto* tab = world.Create("SigninTab", centreObject)->AddComponent<engine::ui::Toggle>();
  auto* label = world.Create("Label", &tab->object())->AddComponent<engine::ui::Text>();
  auto* panel = world.Create("SigninPanel", centreObject);
  auto* centre = centreObject->AddComponent<HomeActivityCenterUI>();
  // A single entry, so the index 0 in the log lines checked below stands for this tab and panel.
  centre->activityItems = {{ActivityType::Signin, tab, panel}};
  auto* hub = page->AddComponent<HomeUI>();
  hub->ActivityCenterUI = centre;
  page->SetActive(true);

  // Signed out: the sign-in page opens and the centre hides.
  centreObject->SetActive(true);
  // Showing the centre while signed out does two things at once: it opens one sign-in page and
  // takes the centre away again.
  EXPECT_EQ(pages->loginPages, 1);
  EXPECT_FALSE(centreObject->activeSelf());
  // While that sign-in runs, showing the centre hides it again at once.
  centreObject->SetActive(true);
  EXPECT_FALSE(centreObject->activeSelf());
  // The recorder now reports the sign-in page as open, and the count stays at 1: no second page is
  // put on top of the first.
  EXPECT_EQ(pages->loginPages, 1);

  // The sign-in succeeds: the centre shows with the remembered activity's panel.
  login->IsLogin = true;
  login->HandleLoginSuccess();
  EXPECT_TRUE(centreObject->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(tab->isOn());
  EXPECT_TRUE(world.log().Contains("m_ActivityIndex:0"));
  EXPECT_TRUE(world.log().Contains("setActivityIndex:0"));
  world.Step();  // the first frame wires the tabs
  EXPECT_EQ(label->color, centre->selectedColor);
  // Switching the tab off must hide its panel and give the label its other colour; the wiring made
  // in the first frame does both.
  tab->SetIsOn(false);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(label->color, centre->unselectedColor);
  // The recorder was installed for the whole process, so it is taken out again at the end.
  AccountPages::Install(nullptr);
}

TEST_F(HubPageTest, TheActivityCentreRefusesAnUnknownIndex) {
  auto* centre = world.CreateWith<HomeActivityCenterUI>("ActivityCenterUI");
  // Index 1 is the first one outside the valid range of 0 to 0. It must be refused with an error
  // in the log that names the index and the range.
  centre->OpenActivityByIndex(1);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "索引 1 超出范围！有效范围：0 ~ 0"));
}

// --- account page ---------------------------------------------------------------------------------------

TEST(UserIDInfo, MasksPhoneNumbersOfSevenCharactersAndMore) {
  // Numbers under seven characters are left alone. From seven on, the first three and last four
  // are kept around four stars: 13812345678 gives 138, the stars and 5678. Seven is the shortest
  // length at which the two kept parts do not overlap.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"123456", "123456"}, {"1234567", "123****4567"}, {"13812345678", "138****5678"}};
  for (const auto& [phone, shown] : cases) EXPECT_EQ(UserIDInfoUI::MaskPhone(phone), shown) << phone;
}

// --- about page -----------------------------------------------------------------------------------------

TEST_F(HubPageTest, AboutPageButtonsActByTheirIndex) {
  auto* page = world.Create("UserCentre_AboutUS");
  // Inactive until all fields are set, because the page looks through its content for buttons when
  // it is activated.
  page->SetActive(false);
  auto* content = world.Create("Content", page);
  std::vector<engine::ui::Button*> links;
  // The position among the content's children is what gives a button its index, so the order of
  // creation matters.
  for (int i = 0; i < 8; ++i) links.push_back(MakeButton("Link" + std::to_string(i), content));
  world.Create("Spacer", content);  // no button: skipped with a warning
  auto panel = [&](const char* name) {
    auto* p = world.Create(name, page);
    return p;
  };
  auto* ma = panel("Ma");
  auto* kefu = panel("KeFu");
  auto* tousu = panel("TouSu");
  auto* icp = panel("Icp");
  auto* field = world.Create("Field", tousu)->AddComponent<engine::ui::InputField>();
  auto* send = MakeButton("Send", tousu);
  auto* icpLink = MakeButton("IcpLink", icp);
  auto* about = page->AddComponent<AboutUSUI>();
  about->content = &content->transform();
  about->maObj = ma;
  about->keFuObj = kefu;
  about->touSuObj = tousu;
  about->icpObj = icp;
  about->TouSuInputField = field;
  about->TouSuBtn = send;
  about->ICPBtn = icpLink;
  page->SetActive(true);
  // The panels were created active, so finding them off shows that the page hides them when it
  // opens.
  for (auto* p : {ma, kefu, tousu, icp}) EXPECT_FALSE(p->activeSelf()) << p->name();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "子物体 Spacer 没有找到Button组件"));

  // A link either hands an address to the browser or shows one panel; each row fills in one of the
  // two and leaves the other empty.
  struct Case {
    int index;
    std::string url;                 // handed to the browser, or empty
    engine::SceneObject* shown;      // panel shown, or none
  };
  const Case cases[] = {{0, "", ma},
                        {1, LinkUrlPath::Orvo, nullptr},
                        {2, LinkUrlPath::PrivacyPolicy, nullptr},
                        {3, LinkUrlPath::UserAgreement, nullptr},
                        {4, LinkUrlPath::ChildProtectionStatement, nullptr},
                        {5, "", tousu},
                        {6, "", kefu},
                        {7, "", icp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The panels and the recorded addresses are cleared before each click, so what is found
    // afterwards comes from this link alone.
    for (auto* p : {ma, kefu, tousu, icp}) p->SetActive(false);
    opened.clear();
    // Filled beforehand so that the check for index 5 can tell whether opening the feedback panel
    // empties the field.
    field->SetText("old words");
    links[static_cast<size_t>(c.index)]->onClick.Invoke();
    EXPECT_TRUE(world.log().Contains("按钮 " + std::to_string(c.index) + " 被点击"));
    EXPECT_EQ(opened, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
    // Compares pointers: the expected panel must be on and the other three off. With a null entry
    // all four must be off.
    for (auto* p : {ma, kefu, tousu, icp}) EXPECT_EQ(p->activeSelf(), p == c.shown) << p->name();
    if (c.index == 5) {
      EXPECT_EQ(field->text(), "");
    }
  }

  // Feedback: thanks, an empty field, the panel hidden; nothing is sent.
  field->SetText("more songs please");
  opened.clear();
  send->onClick.Invoke();
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(tousu->activeSelf());
  // This test sets up no toast page, so the thanks is looked for in the log.
  EXPECT_TRUE(world.log().Contains(AboutUSUI::ThanksToast));
  EXPECT_TRUE(opened.empty());
  // The registry panel's link: the panel goes, the registry opens.
  icp->SetActive(true);
  // The registry address is opened from here and not by the link at index 7, which only shows the
  // panel.
  icpLink->onClick.Invoke();
  EXPECT_FALSE(icp->activeSelf());
  EXPECT_EQ(opened, std::vector<std::string>{LinkUrlPath::ICP});
}

TEST_F(HubPageTest, AboutPageWithoutContentSaysSo) {
  auto* page = world.Create("UserCentre_AboutUS");
  page->SetActive(false);
  // The content reference is left empty on purpose; activation has to report it in the log instead
  // of searching through nothing.
  page->AddComponent<AboutUSUI>();
  page->SetActive(true);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Content未分配！"));
}

// --- game list -------------------------------------------------------------------------------------------

TEST_F(HubPageTest, AGameListEntryEntersItsProjectAndAnEmptyOneDoesNothing) {
  std::vector<std::string> calls;
  HubActions a;
  // Returns true as a successful start would, so the entry goes on to open the overlay page.
  a.openSubTask = [&](const std::string& name, const std::string& path) {
    calls.push_back("open " + name + " " + path);
    return true;
  };
  a.closeBGM = [] {};
  // Reports the overlay as not open yet, so that opening it is what the entry should do.
  a.isPageOpen = [](const std::string&) { return false; };
  a.openPage = [&](const std::string& page, const std::string& argument) { calls.push_back(page + "(" + argument + ")"); };
  a.recordScene = [](const std::string&, bool) {};
  HubActions::Install(std::move(a));
  // The level model is shared by the whole process, so the test puts it into the hub state first
  // and again at the end.
  GameBox::Instance().BoxLevelModel.SetExitSubLevel();

  auto* itemObject = world.Create("Item");
  auto* button = MakeButton("Open", itemObject);
  auto* item = itemObject->AddComponent<SubGameItem>();
  item->openButton = button;
  // The component was added to an active object before its button was set. Switching the object
  // off and on makes it attach its listener to the button it now has.
  itemObject->SetActive(false);
  itemObject->SetActive(true);  // listens while shown
  button->onClick.Invoke();
  // Without item data a click must neither start a project nor change the level state.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());

  SubTaskData data;
  data.SubTaskName = "挖掘机";
  data.SubTaskName_en = "Excavator";
  data.SubTaskPath = "Assets/ProjectSpace/Excavator/Scenes/ExcavatorEntrance.engine";
  item->SetItemData(data);
  button->onClick.Invoke();
  // The English name and not the Chinese one is used, both for starting the project and as the
  // argument of the overlay page, and the start comes first.
  EXPECT_EQ(calls, (std::vector<std::string>{"open Excavator Assets/ProjectSpace/Excavator/Scenes/ExcavatorEntrance.engine",
                                             "subTaskMain(Excavator)"}));
  EXPECT_TRUE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
  // Hidden, the entry drops its listeners.
  calls.clear();
  itemObject->SetActive(false);
  // The button object still exists and its event is raised, so the empty list shows that the entry
  // really removed its listener.
  button->onClick.Invoke();
  EXPECT_TRUE(calls.empty());
  GameBox::Instance().BoxLevelModel.SetExitSubLevel();
}

// --- slider-coupled scroll view --------------------------------------------------------------------------

TEST_F(HubPageTest, SliderAndScrollViewFollowEachOtherInverted) {
  // The content is 1500 high in a view of 300, which leaves 1200 to scroll. Inertia is off, so a
  // position that was set does not drift on.
  engine::SceneObject* root = world.FromJson(R"({"name": "List", "active": false,
      "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"},
          {"type": "ScrollRect", "inertia": false, "content": {"ref": "View/Content", "component": "RectTransform"}}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
           "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [400, 1500]}]}]},
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]})");
  ASSERT_NE(root, nullptr);
  auto* scroll = root->transform().Find("View")->sceneObject()->GetComponent<engine::ui::ScrollRect>();
  auto* slider = root->transform().Find("Slider")->sceneObject()->GetComponent<engine::ui::Slider>();
  int sliderEvents = 0;
  // Counts how often the slider reports a change, which makes an echo between the two controls
  // visible.
  slider->onValueChanged.AddListener(engine::Delegate<void(float)>([&](float) { ++sliderEvents; }));
  auto* coupling = root->AddComponent<SliderChangedScrollRectUI>();
  coupling->scrollRect = scroll;
  coupling->slider = slider;
  root->SetActive(true);
  // The scroll view measures from the bottom and the slider from the top, so the start of the list
  // is 1 for the one and 0 for the other.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(slider->value(), 0);

  // Counting starts again here, so changes made while the coupling was set up do not matter.
  sliderEvents = 0;
  slider->SetValue(0.25f);
  // One minus the slider's value: 0.25 gives 0.75.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
  EXPECT_EQ(sliderEvents, 1) << "the scroll view's answer does not come back to the slider";
  scroll->SetVerticalNormalizedPosition(0.4f);
  // The same rule the other way round: a scroll position of 0.4 puts the slider at 0.6.
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  // Both guard flags must be down again after an update; one left up would stop the coupling in
  // that direction.
  EXPECT_FALSE(coupling->isUpdatingFromScroll);
  EXPECT_FALSE(coupling->isUpdatingFromSlider);
}

// --- decorations -----------------------------------------------------------------------------------------

TEST_F(HubPageTest, ScreenEdgeBlocksSitAtTheCameraEdges) {
  auto* cameraObject = world.Create("Main Camera");
  // The components are not handed a camera, so the tag is what marks this one as the main camera.
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // The orthographic size is half the height of the view, so the top edge lies at y = 5.
  camera->orthographicSize = 5;
  struct Case {
    int width, height;
    float halfWidth;
  };
  // Half the width is 5 times width over height: about 8.889 for 1920 by 1080 and 5 for the
  // square. The float stands first in the product, since 1920 / 1080 in whole numbers would give
  // 1.
  const Case cases[] = {{1920, 1080, 5.0f * 1920 / 1080}, {1000, 1000, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine::Screen::SetResolution(c.width, c.height);
    auto* blocks = world.Create("Blocks");
    blocks->SetActive(false);
    auto* fit = blocks->AddComponent<FitScreenBlock>();
    fit->topBlock = &world.Create("Top", blocks)->transform();
    fit->leftBlock = &world.Create("Left", blocks)->transform();
    fit->rightBlock = &world.Create("Right", blocks)->transform();
    auto* corner = world.Create("Corner");
    // The odd y and z values make it visible which coordinates the component keeps: y stays at -3,
    // while z is set to 0.
    corner->transform().SetPosition({0, -3, 7});
    corner->SetActive(false);
    corner->AddComponent<FitScreenRightBottom>()->disToRight = 1.5f;
    blocks->SetActive(true);
    corner->SetActive(true);
    EXPECT_EQ(fit->topBlock->position(), engine::Vec3(0, 5, 0));
    EXPECT_NEAR(fit->leftBlock->position().x, -c.halfWidth, 1e-4);
    EXPECT_NEAR(fit->rightBlock->position().x, c.halfWidth, 1e-4);
    // The corner object keeps its distance from the right edge: at 1920 by 1080 it stands at about
    // 8.889 - 1.5 = 7.389.
    EXPECT_NEAR(corner->transform().position().x, c.halfWidth - 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(corner->transform().position().y, -3);
    EXPECT_FLOAT_EQ(corner->transform().position().z, 0);
    // Both are destroyed so that the next resolution is met by new objects that place themselves
    // afresh.
    engine::Object::DestroyImmediate(blocks);
    engine::Object::DestroyImmediate(corner);
  }
  // The resolution is a global setting, so the default is restored for the tests that follow.
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(HubPageTest, AFloaterWithNoDelayMovesOnTheNextFrame) {
  auto* cloud = world.Create("Cloud");
  cloud->transform().SetLocalPosition({2, 3, 0});
  cloud->SetActive(false);
  auto* floater = cloud->AddComponent<ObjectFloaterRandom>();
  floater->Curve = engine::anim::AnimationCurve::Linear(0, 0, 1, 1);
  // Speed has a y part only, so x must stay at 2 while the cloud rises.
  floater->Speed = {0, 10, 0};
  // An empty range fixes the random delay at 0 s, which makes the test repeatable.
  floater->randomRange = {0, 0};
  cloud->SetActive(true);
  // Activation alone must not move the cloud; motion begins with the frames below.
  EXPECT_EQ(cloud->transform().localPosition(), engine::Vec3(2, 3, 0));
  world.Step();  // Start: the original position is kept, the delay of 0 s begins
  world.Step();
  world.Step();
  EXPECT_TRUE(floater->enabled());
  EXPECT_FLOAT_EQ(cloud->transform().localPosition().x, 2);
  EXPECT_GT(cloud->transform().localPosition().y, 3);
  // The remembered starting point must not follow the moving object, as the floating is meant to
  // be around it.
  EXPECT_EQ(floater->originalPos, engine::Vec3(2, 3, 0));
}

TEST_F(HubPageTest, TheBubbleEmitterMakesNothingWithoutBubblesAndIsNotPartOfTheHub) {
  auto* homeObject = world.Create("Home");
  homeObject->SetActive(false);
  homeObject->AddComponent<HomeInputController>();
  auto* shooter = homeObject->AddComponent<HomeBubbleShooter>();
  // A location is given, so an empty list cannot be the reason why no bubble appears.
  shooter->locationsOfBubble = {"Assets/Bubbles/Bubble.template"};
  auto* home = homeObject->AddComponent<Home>();
  homeObject->SetActive(true);
  // Once registered, the hub element is updated with the world, and with it the controllers it has
  // taken in.
  Dox44::SElement::SceneElementManager::Instance().RegisterElement(home);
  // The emitter sits on the same object as the input controller, yet only the latter may be among
  // the hub's controllers.
  EXPECT_FALSE(home->Controllers().Contains<HomeBubbleShooter>());
  EXPECT_TRUE(home->Controllers().Contains<HomeInputController>());
  world.RunFor(3);
  EXPECT_FLOAT_EQ(shooter->tick, 0) << "the hub element does not update the emitter";

  // Driven by hand and with no "Bubbles" object, the timer runs and nothing is asked of the pools.
  for (int i = 0; i < 75; ++i) {
    world.Step();
    shooter->HandleUpdate();
  }
  EXPECT_LT(shooter->tick, shooter->shootCD);
  EXPECT_FALSE(services::BundlePoolManager::IsInited());
}

// --- back-to-hub button and rewards ----------------------------------------------------------------------

TEST_F(HubPageTest, FastEntryGoesHomeOnlyFromASubLevel) {
  // Only requests that really load a scene are kept; a scene that is merely recorded is ignored.
  std::vector<std::string> loads;
  bool overlayOpen = false;
  HubActions a;
  // Lets the test play the overlay page being opened and closed by flipping one flag.
  a.isPageOpen = [&](const std::string& page) { return overlayOpen && page == "subTaskMain"; };
  a.recordScene = [&](const std::string& path, bool load) {
    if (load) loads.push_back(path);
  };
  a.makeDefaultPackage = [](const std::string&) {};
  HubActions::Install(std::move(a));
  auto* object = world.Create("FastEntry");
  object->SetActive(false);
  auto* button = object->AddComponent<engine::ui::Button>();
  auto* group = object->AddComponent<engine::ui::CanvasGroup>();
  object->AddComponent<FastEntry>()->btnClick = button;
  object->SetActive(true);
  GameBox::Instance().BoxLevelModel.SetExitSubLevel();
  // The button sets its visibility during a frame, so each change of state below is followed by a
  // step before it is checked.
  world.Step();
  EXPECT_EQ(group->alpha, 0.0f) << "shown in the hub, where it does nothing";
  EXPECT_FALSE(group->blocksRaycasts);
  // Invoke goes past the raycast block, so this shows that the click handler itself refuses to act
  // in the hub.
  button->onClick.Invoke();
  EXPECT_TRUE(loads.empty());
  GameBox::Instance().BoxLevelModel.SetEnterSubLevel({"挖掘机", "Excavator", "x"});
  world.Step();
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);
  // Still inside the sub level, but now with the overlay open, so the button has to give way.
  overlayOpen = true;
  world.Step();
  EXPECT_EQ(group->alpha, 0.0f) << "shown beside the overlay's own home button";
  EXPECT_FALSE(group->blocksRaycasts);
  overlayOpen = false;
  world.Step();
  EXPECT_EQ(group->alpha, 1.0f);
  button->onClick.Invoke();
  // Exactly one load, of the hub scene; the earlier click in the hub added none.
  EXPECT_EQ(loads, std::vector<std::string>{"Assets/ProjectSpace/0Main_Orvoland/Scenes/Home.engine"});
  // Going home also clears the level state, which leaves the shared model as the next test expects
  // it.
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
}

TEST(RewardClaimHandle, MergeSumsCountsPerGoodsIdInOrderOfFirstAppearance) {
  // Goods 7 and 3 appear twice, so 2 + 5 = 7 and 1 + 4 = 5. Goods 9 has a count of 0 and is still
  // kept. The result order 7, 3, 9 is that of first appearance and not a sorted one.
  const std::vector<RewardData> list = {{7, 2}, {3, 1}, {7, 5}, {9, 0}, {3, 4}};
  const std::vector<RewardData> merged = RewardClaimHandle::Merge(list);
  // Stops the test on a wrong size, because the loop uses the same index for the expected list of
  // three.
  ASSERT_EQ(merged.size(), 3u);
  const std::pair<int, int> expected[] = {{7, 7}, {3, 5}, {9, 0}};
  for (size_t i = 0; i < merged.size(); ++i) {
    EXPECT_EQ(merged[i].GoodsID, expected[i].first);
    EXPECT_EQ(merged[i].Count, expected[i].second);
  }
  EXPECT_EQ(RewardData(7, 12).GetShowNumber(), "X12");
  EXPECT_EQ(RewardData(7, 12).GetIntValue(), 12);
}

}  // namespace
}  // namespace orvo::shell
