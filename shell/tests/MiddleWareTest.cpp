/*
 * Exercises the static facade through which game code loads assets and reaches ads, sharing,
 * rating, sound and statistics. The work runs on a host scene object: loads are routines on it and
 * their callbacks come on a later frame, so a test makes the host, starts calls, runs the world
 * and then looks. Services go through delegates, with defaults standing in until one is installed;
 * for ads these are the host's test panels. Host, facade and delegates are static state, reset
 * around every fixture test. The last fixture tests use the kit's interface for sub-games and the
 * shipped service object.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/middleware/MiddleWareShellPort.h"
#include "shell/middleware/OrvolandMiddleWare.h"
#include "subgames/kit/shellapi/OrvoGameManager.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace Dox44::PMiddleWare {
namespace {

using engine::SceneObject;

constexpr const char* kText = "Assets/Fixture/readme.txt";
constexpr const char* kTemplate = "Assets/Fixture/Thing.template";
// Written to neither package, unlike the two above.
constexpr const char* kMissing = "Assets/Fixture/missing.txt";

// A fixture package "SubPackage" as the default package, a "MainPackage" beside it, and a host with test
// ad panels built the way scene data builds them.
class MiddleWare : public orvo::services::testing::ContentTest {
 protected:
  // The static state is reset first, so a test does not depend on the one before. Files are
  // written before their package is started.
  void SetUp() override {
    ContentTest::SetUp();
    OrvolandMiddleWareSceneObject::ResetForTests();
    OrvolandMiddleWare::ResetForTests();
    WritePackageFile("MainPackage", "Assets/Main/note.txt", "main");
    WritePackageFile("SubPackage", kText, "hello");
    WritePackageFile("SubPackage", kTemplate, R"({"name": "Thing"})");
    main = StartSourcePackage("MainPackage");
    sub = StartSourcePackage("SubPackage");
  }
  // Delegates and facade outlive the world, so they are put back before the base class takes it
  // down. Null brings back the default services.
  void TearDown() override {
    OrvolandMiddleWareSceneObject::ResetForTests();
    OrvolandMiddleWare::ResetForTests();
    IADDelegate::SetDelegate(nullptr);
    IShareDelegate::SetDelegate(nullptr);
    ContentTest::TearDown();
  }

  engine::ui::Button* MakeButton(const std::string& name, SceneObject* parent) {
    return world.CreateWith<engine::ui::Button>(name, parent);
  }
  SceneObject* MakePanel(const std::string& name, SceneObject* parent) {
    SceneObject* panel = world.Create(name, parent);
    panel->SetActive(false);
    return panel;
  }
  // The host object inactive while its fields are set, then woken, as a template would.
  OrvolandMiddleWareSceneObject* MakeHost() {
    // The panel component wires its buttons when it is enabled. If the root were active, that
    // would happen in AddComponent, before the button fields are set.
    SceneObject* root = world.Create("OrvolandMiddleWare");
    root->SetActive(false);
    auto* host = root->AddComponent<OrvolandMiddleWareSceneObject>();
    auto* ad = root->AddComponent<EditorDummyAD>();
    ad->_bannerPanel = MakePanel("Banner", root);
    ad->_interstitialPanel = MakePanel("Interstitial", root);
    ad->_rewardedPanel = MakePanel("Rewarded", root);
    ad->_mrecPanel = MakePanel("MRec", root);
    ad->_btnCloseInterstitial = MakeButton("CloseInterstitial", ad->_interstitialPanel.get());
    ad->_btnCloseRewarded = MakeButton("CloseRewarded", ad->_rewardedPanel.get());
    ad->_btnCloseAndGetRewarded = MakeButton("CloseAndGetRewarded", ad->_rewardedPanel.get());
    ad->_btnCloseMRec = MakeButton("CloseMRec", ad->_mrecPanel.get());
    // Shown by the panels while no real ad service is installed and hidden otherwise.
    ad->_hasImplementObjects.push_back(MakePanel("NoServiceMarker", root));
    host->DummyAD = ad;
    root->SetActive(true);
    return host;
  }

  // Kept so that tests can ask about loaded assets and open handles.
  std::shared_ptr<engine::assets::ResourcePackage> main, sub;
};

// A failed load still calls back once, with null. That holds for an asset of another type, a
// missing address, and an address that exists only in a package other than the default.
TEST_F(MiddleWare, ALoadGivesTheAssetOnlyWhenItHasTheRequestedType) {
  MakeHost();
  struct Case {
    const char* what;
    const char* address;
    bool asTemplate;
    bool found;
  };
  const Case cases[] = {
      {"text as text", kText, false, true},
      {"template as template", kTemplate, true, true},
      {"text as template (mistyped)", kText, true, false},
      {"missing address", kMissing, false, false},
      {"an address of another package", "Assets/Main/note.txt", false, false},
  };
  for (const Case& c : cases) {
    int calls = 0;
    bool found = false;
    // The type is a template argument, fixed at compile time, so each needs a branch of its own.
    if (c.asTemplate)
      OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(c.address, [&](std::shared_ptr<engine::TemplateAsset> a) {
        ++calls;
        found = a != nullptr;
      });
    else
      OrvolandMiddleWare::LoadAsync<engine::TextAsset>(c.address, [&](std::shared_ptr<engine::TextAsset> a) {
        ++calls;
        found = a != nullptr;
      });
    // The callbacks hold references to this round's calls and found, so they have to arrive before
    // the round ends.
    world.RunFor(0.5);
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
  }
}

TEST_F(MiddleWare, TwoLoadsOfOneAddressAreTwoLoadsWithTwoCalls) {
  MakeHost();
  std::vector<std::string> texts;
  auto record = [&](std::shared_ptr<engine::TextAsset> a) { texts.push_back(a ? a->text() : "none"); };
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>(kText, record);
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>(kText, record);
  EXPECT_TRUE(texts.empty()) << "callbacks come on a later frame";
  world.RunFor(0.5);
  EXPECT_EQ(texts, (std::vector<std::string>{"hello", "hello"}));
  // Released is not unloaded: the asset may stay in the package until its unused assets are
  // dropped, as the Unload test shows.
  EXPECT_EQ(sub->ReferenceCount(kText), 0) << "each load releases its handle";
}

TEST_F(MiddleWare, AnIERoutineThatIsNeverRunLoadsAndCallsNothing) {
  MakeHost();
  int calls = 0;
  {
    // Creating the routine runs none of its body. It is destroyed unused at the end of this block,
    // so neither a load nor a callback may follow.
    engine::Routine routine =
        OrvolandMiddleWare::IELoadAsync<engine::TextAsset>(kText, [&](std::shared_ptr<engine::TextAsset>) { ++calls; });
  }
  world.RunFor(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sub->IsLoaded(kText));
}

TEST_F(MiddleWare, AnIERoutineRunInsideTheCallersRoutineEndsAfterItsCallback) {
  MakeHost();
  std::vector<std::string> steps;
  auto* runner = world.CreateWith<orvo::services::testing::RoutineHost>("Runner");
  // steps is a parameter, not a capture. The lambda is a temporary that is gone once StartRoutine
  // returns, and its captures would go with it, whereas parameters live in the routine's own frame
  // across the wait.
  runner->StartRoutine([](std::vector<std::string>& steps) -> engine::Routine {
    OrvolandMiddleWare::AssetCallback<engine::TextAsset> done = [&](std::shared_ptr<engine::TextAsset> a) {
      steps.push_back(a ? a->text() : "none");
    };
    // The caller continues after the callback has run, so "hello" is recorded before "after" and
    // code behind the wait can use the callback's result.
    co_await OrvolandMiddleWare::IELoadAsync<engine::TextAsset>(kText, done);
    steps.push_back("after");
  }(steps));
  world.RunFor(0.5);
  EXPECT_EQ(steps, (std::vector<std::string>{"hello", "after"}));
}

TEST_F(MiddleWare, ALoadWithAnEmptyCallbackRunsAndCallsNothing) {
  MakeHost();
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>(kText, nullptr);
  OrvolandMiddleWare::LoadRawFileAsync(kText, nullptr);
  OrvolandMiddleWare::InstantiateSceneObjectAsync(kTemplate, nullptr);
  world.RunFor(0.5);
  // Without a callback the only trace of a load is in the package and the scene, so those are
  // checked.
  EXPECT_TRUE(sub->IsLoaded(kText)) << "the load ran";
  EXPECT_NE(SceneObject::Find("Thing(Clone)"), nullptr) << "the instance was made";
  for (const auto& entry : world.log().Entries())
    EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}

TEST_F(MiddleWare, WithoutAHostTheErrorIsLoggedAndNothingCallsBack) {
  int calls = 0;
  // No MakeHost here. The calls do not create a host themselves; they log an error and drop the
  // callback, so a caller without a host must not wait for an answer.
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>(kText, [&](std::shared_ptr<engine::TextAsset>) { ++calls; });
  OrvolandMiddleWare::LoadRawFileAsync(kText, [&](std::optional<std::string>) { ++calls; });
  world.RunFor(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sub->IsLoaded(kText));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Problem during the creation of OrvolandMiddleWareSceneObject"));
  EXPECT_FALSE(OrvolandMiddleWareSceneObject::IsInited());
}

TEST_F(MiddleWare, ARoutineWhoseHostIsDestroyedStopsWithoutCallingBack) {
  auto* host = MakeHost();
  int calls = 0;
  OrvolandMiddleWare::InstantiateSceneObjectAsync(kTemplate, [&](SceneObject*) { ++calls; });
  // Destroyed before any frame has run. The load is pending on the host, so it ends with it and
  // the callback is not called, not even with null.
  engine::Object::DestroyImmediate(&host->object());
  world.RunFor(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(OrvolandMiddleWareSceneObject::IsInited());
}

TEST_F(MiddleWare, RawFilesAndInstancesArriveThroughTheirCallbacks) {
  MakeHost();
  // Starts with a value so that a callback without data can be told from no callback at all:
  // missing must change from "unset" to nullopt.
  std::optional<std::string> bytes = "unset";
  std::optional<std::string> missing = "unset";
  SceneObject* instance = nullptr;
  OrvolandMiddleWare::LoadRawFileAsync(kText, [&](std::optional<std::string> b) { bytes = std::move(b); });
  OrvolandMiddleWare::LoadRawFileAsync(kMissing, [&](std::optional<std::string> b) { missing = std::move(b); });
  OrvolandMiddleWare::InstantiateSceneObjectAsync(kTemplate, [&](SceneObject* made) { instance = made; });
  world.RunFor(0.5);
  EXPECT_EQ(bytes, std::optional<std::string>("hello"));
  EXPECT_EQ(missing, std::nullopt);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->name(), "Thing(Clone)");
  EXPECT_EQ(instance->transform().parent(), nullptr);
  // The handle is given back although the instance still exists.
  EXPECT_EQ(sub->ReferenceCount(kTemplate), 0);
}

TEST_F(MiddleWare, TheFirstMainPackageNameWinsAndUnloadReleasesItsUnusedAssets) {
  OrvolandMiddleWare::Unload();  // no name yet: nothing happens
  OrvolandMiddleWare::SetMainPackageName("MainPackage");
  // Ignored, because a name is already set.
  OrvolandMiddleWare::SetMainPackageName("SubPackage");
  EXPECT_EQ(OrvolandMiddleWare::MainPackageName(), "MainPackage");

  auto mainLoad = main->LoadAssetAsync("Assets/Main/note.txt");
  auto subLoad = sub->LoadAssetAsync(kText);
  ASSERT_TRUE(world.RunUntil([&] { return mainLoad->isDone() && subLoad->isDone(); }, 2.0));
  // Giving back the handles leaves both assets loaded but unused, which is what Unload looks for.
  // It has to clear the one in MainPackage and leave the other.
  mainLoad->Release();
  subLoad->Release();
  OrvolandMiddleWare::Unload();
  // The release may need some frames to finish.
  world.RunFor(0.5);
  EXPECT_FALSE(main->IsLoaded("Assets/Main/note.txt"));
  EXPECT_TRUE(sub->IsLoaded(kText)) << "the default package is not the one released";
}

TEST_F(MiddleWare, TheRewardedPanelReportsFalseOnCloseAndTrueOnCloseAndGet) {
  auto* host = MakeHost();
  EditorDummyAD& ad = *host->DummyAD;
  std::vector<bool> results;
  OrvolandMiddleWare::ShowRewardedAd("Bus", "", [&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(ad._rewardedPanel->activeSelf());
  EXPECT_TRUE(ad._hasImplementObjects[0]->activeSelf()) << "no ad service is installed";
  ad._btnCloseRewarded->onClick.Invoke();
  EXPECT_FALSE(ad._rewardedPanel->activeSelf());
  // Also shows that a callback belongs to one showing: if the first were kept, results would hold
  // more than two entries after the next click.
  OrvolandMiddleWare::ShowRewardedAd("Bus", "", [&](bool ok) { results.push_back(ok); });
  ad._btnCloseAndGetRewarded->onClick.Invoke();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));

  OrvolandMiddleWare::ShowRewardedAd("Bus", "", nullptr);
  ad._btnCloseAndGetRewarded->onClick.Invoke();
  EXPECT_EQ(results.size(), 2u) << "a call without a callback is allowed";

  // The interstitial has one way out, and closing it reports true, unlike closing the rewarded
  // panel.
  OrvolandMiddleWare::ShowInterstitialAds("Bus", "", [&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(ad._interstitialPanel->activeSelf());
  ad._btnCloseInterstitial->onClick.Invoke();
  EXPECT_FALSE(ad._interstitialPanel->activeSelf());
  EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(OrvolandMiddleWare::IsInterstitialReady());
  EXPECT_TRUE(OrvolandMiddleWare::IsRewardedAdReady());
}

TEST_F(MiddleWare, TheBannerFollowsTheDefaultServiceButTheFacadeShowsNone) {
  auto* host = MakeHost();
  // The facade's ShowBanner opens nothing even with the default service current, whereas
  // HideBanner and IsBannerShowing do reach the service. The banner is therefore opened through
  // the delegate to test those two.
  OrvolandMiddleWare::ShowBanner();
  EXPECT_FALSE(host->DummyAD->_bannerPanel->activeSelf());
  EXPECT_FALSE(OrvolandMiddleWare::IsBannerShowing());
  IADDelegate::GetCurrentDelegate().ShowBanner();
  EXPECT_TRUE(host->DummyAD->_bannerPanel->activeSelf());
  EXPECT_TRUE(OrvolandMiddleWare::IsBannerShowing());
  OrvolandMiddleWare::HideBanner();
  EXPECT_FALSE(host->DummyAD->_bannerPanel->activeSelf());
  EXPECT_FALSE(OrvolandMiddleWare::IsBannerShowing());
}

TEST_F(MiddleWare, DisabledPanelsUnwireTheirButtons) {
  auto* host = MakeHost();
  std::vector<bool> results;
  OrvolandMiddleWare::ShowRewardedAd("Bus", "", [&](bool ok) { results.push_back(ok); });
  // Takes the click handlers off the buttons, so the click below finds no listener. The waiting
  // callback is kept.
  host->DummyAD->SetEnabled(false);
  host->DummyAD->_btnCloseRewarded->onClick.Invoke();
  EXPECT_TRUE(results.empty());
  host->DummyAD->SetEnabled(true);
  host->DummyAD->_btnCloseRewarded->onClick.Invoke();
  // A single entry: enabling again wires each button once, and the click now delivers the callback
  // given before the panel was disabled.
  EXPECT_EQ(results, (std::vector<bool>{false}));
}

// An installed service is current; installing none makes the default current again.
struct RecordingAd : IAD {
  // Number of rewarded ads asked for; the other requests leave no trace.
  int rewarded = 0;
  void ShowBanner() override {}
  void HideBanner() override {}
  bool IsBannerShowing() override { return false; }
  void ShowInterstitialAds(const std::string&, const std::string&, BoolAction) override {}
  void ShowRewardedAd(const std::string&, const std::string&, BoolAction callBack) override {
    ++rewarded;
    if (callBack) callBack(true);
  }
  // Both answer false where the default service answers true, so the facade's answer tells which
  // service is current.
  bool IsInterstitialReady() override { return false; }
  bool IsRewardedAdReady() override { return false; }
  void ShowDebugger() override {}
};

TEST_F(MiddleWare, AnInstalledServiceReplacesTheDefaultUntilNoneIsInstalled) {
  auto* host = MakeHost();
  auto installed = std::make_shared<RecordingAd>();
  OrvolandMiddleWare::SetADDelegate(installed);
  EXPECT_TRUE(IADDelegate::HasImplement());
  OrvolandMiddleWare::ShowRewardedAd("Bus", "", nullptr);
  EXPECT_EQ(installed->rewarded, 1);
  EXPECT_FALSE(OrvolandMiddleWare::IsRewardedAdReady());
  EXPECT_FALSE(host->DummyAD->_rewardedPanel->activeSelf());

  // Called on the panel component directly, past the facade, since the facade now leads to the
  // installed service. Showing a panel is what updates the marker.
  host->DummyAD->ShowRewarded(nullptr);
  EXPECT_FALSE(host->DummyAD->_hasImplementObjects[0]->activeSelf()) << "hidden while a service is installed";

  OrvolandMiddleWare::SetADDelegate(nullptr);
  EXPECT_FALSE(IADDelegate::HasImplement());
  EXPECT_TRUE(OrvolandMiddleWare::IsRewardedAdReady());
}

TEST_F(MiddleWare, TheDefaultServicesLogAndNeverCallBack) {
  bool called = false;
  // Callers must not rely on an answer while no share service is installed: the default logs the
  // link and drops the callback.
  OrvolandMiddleWare::DoShare("https://share.example/x", [&](bool) { called = true; });
  world.RunFor(0.2);
  EXPECT_FALSE(called);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "You Has not Implement IShare delegate."));
  EXPECT_TRUE(world.log().Contains("DoShare link:https://share.example/x"));

  OrvolandMiddleWare::ShowRating();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "You Has not Implement IRating delegate."));
  EXPECT_TRUE(world.log().Contains("Show Rating ...."));

  // The flag is logged as True or False with a capital, unlike the usual C++ text for a bool.
  OrvolandMiddleWare::SetSoundOpenOrClose(true);
  OrvolandMiddleWare::SetSoundOpenOrClose(false);
  EXPECT_TRUE(world.log().Contains("EmptySoundVibDelegate set isOpen:True you need imp ISoundVib"));
  EXPECT_TRUE(world.log().Contains("EmptySoundVibDelegate set isOpen:False you need imp ISoundVib"));

  // Cleared so that the count below covers exactly these three calls, one warning for each.
  world.log().Clear();
  OrvolandMiddleWare::ReportEvent("e");
  OrvolandMiddleWare::ReportEvent("e", {StaticParameter("p", 1)});
  OrvolandMiddleWare::ReportFailedStage("s", "c");
  EXPECT_EQ(world.log().Count("You Has not Implement IStatic delegate."), 3u);
  OrvolandMiddleWare::ExitSubLevel();
}

// Sub-games reach the host through the kit's shell interface while the host lives, and only then.
TEST_F(MiddleWare, TheSubGamesShellInterfaceIsServedByTheHostWhileItLives) {
  EXPECT_FALSE(orvo::kit::OrvolandMiddleWareSceneObject::IsInited());
  auto* host = MakeHost();
  EXPECT_TRUE(orvo::kit::OrvolandMiddleWareSceneObject::IsInited());
  std::vector<std::string> got;
  orvo::kit::OrvolandMiddleWare::LoadAsync<engine::TextAsset>(
      kText, [&](std::shared_ptr<engine::TextAsset> a) { got.push_back(a ? a->text() : "none"); });
  // The type rule holds through this interface too: a text asked for as a template arrives as
  // null.
  orvo::kit::OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(
      kText, [&](std::shared_ptr<engine::TemplateAsset> a) { got.push_back(a ? "template" : "none"); });
  SceneObject* instance = nullptr;
  orvo::kit::OrvolandMiddleWare::InstantiateSceneObjectAsync(kTemplate, [&](SceneObject* made) { instance = made; });
  world.RunFor(0.5);
  EXPECT_EQ(got, (std::vector<std::string>{"hello", "none"}));
  EXPECT_NE(instance, nullptr);

  int overs = 0;
  // The first of the three handlers is the one that SubTaskOver reaches; the other two stay empty.
  MiddleWareShellPort::SetVisitHandlers({[&] { ++overs; }, nullptr, nullptr});
  orvo::kit::OrvoGameManager::Instance().SubTaskOver();
  EXPECT_EQ(overs, 1);
  // The handler refers to the local overs, so it must be taken out before the test returns.
  MiddleWareShellPort::SetVisitHandlers({});

  // Destroying the host also withdraws the port, so sub-games are not left with a pointer to a
  // dead host.
  engine::Object::DestroyImmediate(&host->object());
  EXPECT_FALSE(orvo::kit::OrvolandMiddleWareSceneObject::IsInited());
  EXPECT_EQ(orvo::kit::ShellPort::Current(), nullptr);
}

// The permanent service object of the main package carries the host and its four test panels, wired.
TEST_F(MiddleWare, TheShippedServiceObjectHostsTheFacadeWithItsFourPanels) {
  std::ifstream in(std::string(ORVO_SOURCE_DIR) +
                   "/content/MainPackage/Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Utils/AfterHotfixBasicComponent.template");
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened gives an empty text; stopping here names the cause before the
  // lookups below fail.
  ASSERT_FALSE(text.str().empty());
  world.FromJson(text.str());
  auto* host = OrvolandMiddleWareSceneObject::Instance();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->DummyAD);
  EditorDummyAD& ad = *host->DummyAD;
  for (const auto* panel : {ad._bannerPanel.get(), ad._interstitialPanel.get(), ad._rewardedPanel.get(), ad._mrecPanel.get()}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << panel->name();
  }
  // The shipped object has two of these markers, where the host made by MakeHost has one.
  ASSERT_EQ(ad._hasImplementObjects.size(), 2u);
  std::vector<bool> results;
  OrvolandMiddleWare::ShowRewardedAd("Bus", "", [&](bool ok) { results.push_back(ok); });
  ad._btnCloseAndGetRewarded->onClick.Invoke();
  OrvolandMiddleWare::ShowInterstitialAds("Bus", "", [&](bool ok) { results.push_back(ok); });
  ad._btnCloseInterstitial->onClick.Invoke();
  // Opened by hand, as no facade call is used for this panel; its close button must be wired all
  // the same. It adds nothing to results, which holds one true from each of the two ads above.
  ad._mrecPanel->SetActive(true);
  ad._btnCloseMRec->onClick.Invoke();
  EXPECT_FALSE(ad._mrecPanel->activeSelf());
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

// Doubles print without needless digits, so 3.0 reads like the integer 3. The exponent form begins
// at 1E+15, while 1e14 is still written out, and on the small side 0.0001 is plain but 1.5e-7 is
// not. The exponent has a sign and at least two digits.
TEST(StaticParameterText, TheValueReadsAsTextInTheInvariantForm) {
  struct Case {
    StaticParameter parameter;
    std::string text;
  };
  const Case cases[] = {
      {StaticParameter("s", "abc"), "abc"},
      {StaticParameter("i", -42), "-42"},
      {StaticParameter("d", 0.1), "0.1"},
      {StaticParameter("d", 2.5), "2.5"},
      {StaticParameter("d", 3.0), "3"},
      {StaticParameter("d", -1234.5678), "-1234.5678"},
      {StaticParameter("d", 1e14), "100000000000000"},
      {StaticParameter("d", 1e15), "1E+15"},
      {StaticParameter("d", 1.5e-7), "1.5E-07"},
      {StaticParameter("d", 0.0001), "0.0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.parameter.GetString(), c.text) << c.text;
  // The constructor argument picks the type, so 1.0 and 1 differ here although whole doubles print
  // without a decimal point.
  EXPECT_EQ(StaticParameter("d", 1.0).Type, StaticParameterType::Double);
  EXPECT_EQ(StaticParameter("i", 1).Type, StaticParameterType::Int);
}

TEST(BranchIdentifiers, TwentyThreeDistinctIdentifiersSharingTheirFirstTwentyCharacters) {
  std::set<std::string> ids;
  // 16 scene names and 7 motions go into one set, so an identifier used twice, even across the two
  // enums, leaves fewer than 23.
  for (int i = 0; i <= 15; ++i)
    ids.insert(WXSceneStatic::GetBranchIdBySceneName(static_cast<WXSceneStatic::StaticSceneName>(i)));
  for (int i = 0; i <= 6; ++i)
    ids.insert(WXSceneStatic::GetBranchIdByBigLevelMotion(static_cast<WXSceneStatic::BigLevelMotion>(i)));
  ASSERT_EQ(ids.size(), 23u);
  const std::string prefix = ids.begin()->substr(0, 20);
  for (const auto& id : ids) {
    // With 20 of the 22 characters shared, the last two alone tell the identifiers apart.
    EXPECT_EQ(id.size(), 22u);
    EXPECT_EQ(id.substr(0, 20), prefix);
  }
  // 16 is the first value past the scene names and -1 lies before the motions. Both give an empty
  // string, so a caller can recognise a value without an identifier.
  EXPECT_EQ(WXSceneStatic::GetBranchIdBySceneName(static_cast<WXSceneStatic::StaticSceneName>(16)), "");
  EXPECT_EQ(WXSceneStatic::GetBranchIdByBigLevelMotion(static_cast<WXSceneStatic::BigLevelMotion>(-1)), "");
}

}  // namespace
}  // namespace Dox44::PMiddleWare
