/*
 * Tests the daily sign-in feature from three sides: the activity that decides and talks to the
 * account server, the manager that owns it and shares posters, and the panel that shows the days.
 * No real server takes part: a call under test leaves a request pending, the test inspects it
 * through LastSent, then settles it with Answer or FailNetwork. Order therefore matters, since an
 * answer belongs to a request that has already been sent. The wall clock and the log belong to the
 * fixture's world, so the day boundary and the error paths are checked exactly.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/activity/ActivityManager.h"
#include "shell/activity/SigninActivity.h"
#include "shell/activity/SigninActivityUI.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/tests/AccountTestSupport.h"

namespace orvo::shell::testing {
namespace {

using engine::platform::AndroidBridge;
using engine::platform::BridgeArg;
using engine::platform::DesktopBridgePeer;
using nlohmann::json;

// 2023-11-14 22:13:20 UTC, 2023-11-15 06:13:20 in the test clock's zone (UTC+8).
constexpr int64_t kSeconds = 1700000000;
// The same instant as kSeconds, in milliseconds. The day check has to give the same verdict for
// either unit.
constexpr int64_t kMillis = 1700000000000;
// The last millisecond of that local day, and the first of the next.
constexpr int64_t kSameLocalDayEnd = kMillis + (17 * 3600 + 46 * 60 + 39) * 1000 + 999;
// 06:13:20 plus 17:46:39.999 is 23:59:59.999, so this is 1700064000000, local midnight. One
// millisecond separates a refused sign-in from an allowed one.
constexpr int64_t kNextLocalDay = kSameLocalDayEnd + 1;

// The data block is present whatever the code is; a nonzero code just changes the message to
// "refused".
std::string SigninReply(int count, int64_t last, int code = 0) {
  return json{{"code", code}, {"message", code == 0 ? "ok" : "refused"},
              {"data", {{"signInCount", count}, {"lastSignInTime", last}}}}
      .dump();
}

// A sign-in panel with `days` day toggles, the button with its label, and the hidden gift panel.
std::string PanelJson(int days) {
  // The toggles are described twice: as references by path and as the child objects those paths
  // lead to. Both use the same name, so i = 0 gives "Days/Day1" and a child "Day1"; if they
  // differed, the reference would have nothing to find.
  json toggles = json::array(), children = json::array();
  for (int i = 0; i < days; ++i) {
    const std::string name = "Day" + std::to_string(i + 1);
    toggles.push_back({{"ref", "Days/" + name}, {"component", "Toggle"}});
    children.push_back({{"name", name}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Toggle"}}})}});
  }
  // signinBtn and signinBtnImage refer to two components of one object, so that object must carry
  // both an Image and a Button. The gift panel starts inactive, which lets a test tell that the
  // code switched it on.
  json panel = {
      {"name", "SigninPanel"},
      {"components",
       json::array({{{"type", "RectTransform"}},
                    {{"type", "SigninActivityUI"},
                     {"Toggles", toggles},
                     {"signinBtn", {{"ref", "SigninBtn"}, {"component", "Button"}}},
                     {"signinBtnImage", {{"ref", "SigninBtn"}, {"component", "Image"}}},
                     {"GfitPanelObj", {{"ref", "GiftPanel"}}}}})},
      {"children",
       json::array({{{"name", "Days"}, {"components", json::array({{{"type", "RectTransform"}}})}, {"children", children}},
                    {{"name", "SigninBtn"},
                     {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}})},
                     {"children", json::array({{{"name", "Label"},
                                                {"components", json::array({{{"type", "RectTransform"}},
                                                                            {{"type", "Text"}, {"text", "签到"}}})}}})}},
                    {{"name", "GiftPanel"}, {"active", false}, {"components", json::array({{{"type", "RectTransform"}}})}}})}};
  return panel.dump();
}

// Fixture holding the user's activity manager, its sign-in activity and the panel opened last,
// with helpers that read the panel's visible state.
class SigninTest : public AccountTest {
 protected:
  // The base set-up must run first because the manager is attached to its user object. The
  // activity is read straight after AddComponent, so the manager must have it in place by then.
  void SetUp() override {
    AccountTest::SetUp();
    manager = user->object().AddComponent<ActivityManager>();
    activity = manager->SigninActivity.get();
  }
  // The bridge peer is installed through a static call, not held by the fixture, so it is removed
  // here to keep one test's peer from reaching the next.
  void TearDown() override {
    AndroidBridge::InstallPeer(nullptr);
    AccountTest::TearDown();
  }
  // The panel's tab turns on; the count read it sends is answered.
  SigninActivityUI* OpenPanel(int count, int64_t last, int days = 8) {
    auto* root = world.FromJson(PanelJson(days));
    panel = root->GetComponent<SigninActivityUI>();
    panel->OnInit();
    Answer(SigninReply(count, last));
    return panel;
  }
  // Toggle states in the order of the panel's Toggles list, so index 0 is the first day.
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (const auto& toggle : panel->Toggles) marks.push_back(toggle->isOn());
    return marks;
  }
  std::string ButtonLabel() const { return panel->signinBtn->GetComponentInChildren<engine::ui::Text>(true)->text; }
  // Compares with the panel's own enabled colour, so changing that colour does not break the
  // tests.
  bool ButtonLooksEnabled() const { return panel->signinBtnImage->color == panel->buttonEnabledColor; }
  bool GiftShown() const { return panel->GfitPanelObj->activeSelf(); }
  // The expected marks for a full panel: MarksUpTo(3) is three true followed by five false. The
  // count must lie between 0 and 8, as the vector has eight entries and the index is not checked.
  std::vector<bool> MarksUpTo(int count) const {
    std::vector<bool> marks(8, false);
    for (int i = 0; i < count; ++i) marks[static_cast<size_t>(i)] = true;
    return marks;
  }

  // Plain pointers that own nothing. panel stays null until a test opens one, and the helpers
  // above dereference it without a check.
  ActivityManager* manager = nullptr;
  SigninActivity* activity = nullptr;
  SigninActivityUI* panel = nullptr;
};

TEST_F(SigninTest, MaySignInOncePerLocalDayUpToEightDays) {
  // An empty data means the count has not been read, which differs from a read count of zero: the
  // first refuses, the second allows.
  struct Case {
    const char* what;
    bool active;
    std::optional<SigninData> data;
    int64_t now;
    bool may;
  };
  // Rows isolate one reason each. With eight days and a last time of 0 the date would allow a
  // sign-in, so the count alone refuses. A last time three days ahead of kMillis falls on another
  // day than now, yet is refused, so comparing days for inequality would not be enough.
  const Case cases[] = {
      {"nothing read yet", true, std::nullopt, kNextLocalDay, false},
      {"never signed", true, SigninData{0, 0}, kMillis, true},
      {"all eight days signed", true, SigninData{8, 0}, kNextLocalDay, false},
      {"more than eight", true, SigninData{9, kSeconds}, kNextLocalDay, false},
      {"seconds, same local day", true, SigninData{3, kSeconds}, kSameLocalDayEnd, false},
      {"seconds, next local day", true, SigninData{3, kSeconds}, kNextLocalDay, true},
      {"milliseconds, same local day", true, SigninData{3, kMillis}, kSameLocalDayEnd, false},
      {"milliseconds, next local day", true, SigninData{3, kMillis}, kNextLocalDay, true},
      {"signed later than now", true, SigninData{3, kMillis + 86400000LL * 3}, kNextLocalDay, false},
      {"not active", false, SigninData{0, 0}, kMillis, false},
  };
  // One activity serves all rows, so each row sets all three inputs and nothing carries over from
  // the row before.
  for (const Case& c : cases) {
    activity->isActive = c.active;
    activity->signinData = c.data;
    world.wallClock().SetUnixMillis(c.now);
    EXPECT_EQ(activity->isSigin(), c.may) << c.what;
  }
}

TEST_F(SigninTest, ATimeThatNamesNoDateIsLoggedAndRefused) {
  // The last two values lie one step outside the limits tested below: 253402300800000 is
  // 253402300799999 plus 1, and -62135596801 is -62135596800 minus 1.
  for (int64_t bad : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                      int64_t{1000000000000}, int64_t{253402300800000}, int64_t{-62135596801}}) {
    world.log().Clear();
    activity->signinData = SigninData{2, bad};
    EXPECT_FALSE(activity->isSigin()) << bad;
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "时间戳转换错误：" + std::to_string(bad))) << bad;
  }
  // The first and the last convertible moments still are dates.
  for (int64_t good : {int64_t{-62135596800}, int64_t{253402300799999}}) {
    // The result is ignored because only the conversion matters here. The log is not cleared, but
    // the message contains the value, so errors left from the loop above cannot match.
    activity->signinData = SigninData{2, good};
    activity->isSigin();
    EXPECT_FALSE(world.log().Contains("时间戳转换错误：" + std::to_string(good))) << good;
  }
}

TEST_F(SigninTest, TheCountIsReadWithTheAppIdAndOnlyAnAcceptedReplyReplacesIt) {
  struct Case {
    const char* what;
    const char* body;  // null: the network fails
    std::optional<SigninData> held;
    bool called;
    const char* logged;
  };
  // The held column is what must remain afterwards. Every row starts from {1, 5}, so just the
  // accepted row moves to {4, kSeconds} and runs the callback.
  const Case cases[] = {
      {"accepted", R"({"code":0,"data":{"signInCount":4,"lastSignInTime":1700000000}})", SigninData{4, kSeconds}, true, ""},
      {"refused", R"({"code":3,"message":"no"})", SigninData{1, 5}, false, ""},
      {"no data", R"({"code":0,"data":null})", SigninData{1, 5}, false, "❌ 请求失败: "},
      {"malformed", R"({"code":0,"data":{"signInCount":"four"}})", SigninData{1, 5}, false, "❌ 请求失败: 解析失败"},
      {"no service", nullptr, SigninData{1, 5}, false, "❌ 请求失败: "},
  };
  for (const Case& c : cases) {
    activity->signinData = SigninData{1, 5};
    world.log().Clear();
    bool called = false;
    // The callback refers to a local of this iteration, so the request has to be settled before
    // the iteration ends.
    activity->GetSignin([&] { called = true; });
    EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Get) << c.what;
    EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/signin?product=7") << c.what;
    EXPECT_TRUE(world.log().Contains("get Signin 信息")) << c.what;
    if (c.body) Answer(c.body);
    else FailNetwork();
    // Stops the test if the optional is empty, since the next lines dereference it.
    ASSERT_TRUE(activity->signinData) << c.what;
    EXPECT_EQ(activity->signinData->signInCount, c.held->signInCount) << c.what;
    EXPECT_EQ(activity->signinData->lastSignInTime, c.held->lastSignInTime) << c.what;
    EXPECT_EQ(called, c.called) << c.what;
    if (*c.logged) {
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.logged)) << c.what << world.log().Joined();
    }
  }
}

TEST_F(SigninTest, EveryDeliveryOfTheUsersIdReadsTheCountWhileTheActivityIsEnabled) {
  // An exact count of one also proves that nothing was sent before the event.
  EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{42});
  ASSERT_EQ(SentCount(), 1u);
  EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/signin?product=7");
  // If the disabled activity still handled the event, the second launch would raise the count to
  // 2.
  activity->SetEnabled(false);
  EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{42});
  EXPECT_EQ(SentCount(), 1u);
}

TEST_F(SigninTest, ASignInPostsTheAppIdAndToastsItsOutcome) {
  struct Case {
    const char* what;
    const char* body;  // null: the network fails
    const char* toast;
    bool succeeded;
    const char* logged;
  };
  // A refusal is a valid reply with a nonzero code, while a null body stands for no reply. Both
  // give the same toast and failure callback, and differ in what is logged.
  const Case cases[] = {
      {"accepted", R"({"code":0})", "签到成功", true, "兑换成功！"},
      {"refused", R"({"code":1})", "签到失败", false, "[toast] 签到失败"},
      {"no service", nullptr, "签到失败", false, "❌ 网络错误: "},
  };
  for (const Case& c : cases) {
    pages->toasts.clear();
    // Counters instead of flags, so a callback that runs twice, or both callbacks running, fails
    // the test.
    int successes = 0, failures = 0;
    activity->PostSignin([&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Post) << c.what;
    EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/signin") << c.what;
    // Comparing parsed JSON ignores spacing but still fails on any additional field.
    EXPECT_EQ(json::parse(LastSent().body), json({{"product", 7}})) << c.what;
    if (c.body) Answer(c.body);
    else FailNetwork();
    EXPECT_EQ(pages->toasts, std::vector<std::string>{c.toast}) << c.what;
    EXPECT_EQ(successes, c.succeeded ? 1 : 0) << c.what;
    EXPECT_EQ(failures, c.succeeded ? 0 : 1) << c.what;
    EXPECT_TRUE(world.log().Contains(c.logged)) << c.what;
  }
}

TEST_F(SigninTest, TheManagerOwnsTheSignInActivityAndInitialisesItExceptOnGoogle) {
  // The manager's activity is the component found on the user object, not a second instance.
  EXPECT_EQ(activity, user->object().GetComponent<SigninActivity>());
  EXPECT_TRUE(activity->isActive);
  EXPECT_EQ(manager->GetAllOpenActivities(), std::vector<ActivityType>{ActivityType::Signin});
  EXPECT_TRUE(manager->IsActivityOpen(ActivityType::Signin));
  manager->activityStatus.clear();
  EXPECT_FALSE(manager->IsActivityOpen(ActivityType::Signin)) << "a kind without an entry is closed";
  manager->activityStatus[ActivityType::Signin] = true;

  build.channel = ChannelType::GOOGLE;
  // Cleared by hand so that a later true can only come from ActivityInit. The GOOGLE channel
  // leaves it false although the status entry says open; the ORVO channel sets it.
  activity->isActive = false;
  manager->ActivityInit();
  EXPECT_FALSE(activity->isActive);
  build.channel = ChannelType::ORVO;
  manager->ActivityInit();
  EXPECT_TRUE(activity->isActive);

  // Now the channel permits initialising and the status entry alone holds it back.
  activity->isActive = false;
  manager->activityStatus[ActivityType::Signin] = false;
  manager->ActivityInit();
  EXPECT_FALSE(activity->isActive) << "a closed activity stays as it is";
  EXPECT_TRUE(manager->GetAllOpenActivities().empty());
}

TEST_F(SigninTest, ThePanelShowsTheDaysSignedAndWhetherTodayMaySignIn) {
  world.wallClock().SetUnixMillis(kNextLocalDay);
  struct Case {
    const char* what;
    int count;
    int64_t last;
    bool may;
  };
  // Now is the first millisecond of the next local day. A last time of kSeconds is thus yesterday
  // and allows a sign-in, kNextLocalDay is today and does not, and the third row is stopped by its
  // count of eight.
  const Case cases[] = {
      {"signed yesterday", 3, kSeconds, true},
      {"signed today", 4, kNextLocalDay, false},
      {"all eight, never", 8, 0, false},
  };
  for (const Case& c : cases) {
    OpenPanel(c.count, c.last);
    EXPECT_EQ(panel->cur_SigninDayNum, c.count) << c.what;
    EXPECT_EQ(panel->maxSigninDayNum, 8) << c.what;
    EXPECT_EQ(Marks(), MarksUpTo(c.count)) << c.what;
    // Day toggles display state and must not react to taps, even on a day when signing in is
    // allowed.
    for (const auto& toggle : panel->Toggles) EXPECT_FALSE(toggle->interactable) << c.what;
    EXPECT_EQ(panel->signinBtn->interactable, c.may) << c.what;
    EXPECT_EQ(ButtonLooksEnabled(), c.may) << c.what;
    EXPECT_EQ(ButtonLabel(), c.may ? "签到" : "已签到") << c.what;
    EXPECT_FALSE(GiftShown()) << c.what;
  }
}

TEST_F(SigninTest, ATapShowsTheNewDayAtOnceAndTheServersCountAfterItConfirms) {
  world.wallClock().SetUnixMillis(kNextLocalDay);
  OpenPanel(3, kSeconds);
  // Nothing has answered the POST yet, so the checks that follow see the panel's own advance from
  // 3 to 4 days.
  panel->signinBtn->Press();
  EXPECT_EQ(Marks(), MarksUpTo(4));
  EXPECT_EQ(panel->cur_SigninDayNum, 4);
  EXPECT_FALSE(panel->signinBtn->interactable);
  EXPECT_FALSE(ButtonLooksEnabled());
  EXPECT_EQ(ButtonLabel(), "已签到");
  EXPECT_FALSE(GiftShown());
  EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Post);

  const size_t sent = SentCount();
  // Calls the handler directly, past the disabled button, to show that the handler itself refuses
  // a repeat while the first request is pending.
  panel->OnSigninButtonClicked();
  EXPECT_EQ(SentCount(), sent) << "a second tap before the answer sends nothing";

  // Confirming the POST triggers a fresh read of the count, which the next Answer settles.
  Answer(R"({"code":0})");
  EXPECT_EQ(pages->LastToast(), "签到成功");
  EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Get);
  Answer(SigninReply(4, kNextLocalDay));
  EXPECT_EQ(panel->cur_SigninDayNum, 4);
  EXPECT_EQ(Marks(), MarksUpTo(4));
  EXPECT_FALSE(activity->isSigin());
  // The one additional request is that read; a user refresh would make it two.
  EXPECT_EQ(SentCount(), sent + 1) << "no user refresh before the eighth day";
}

TEST_F(SigninTest, TheEighthSignInShowsTheGiftAtOnceAndRefreshesTheUserAfterTheServerConfirms) {
  world.wallClock().SetUnixMillis(kNextLocalDay);
  // Seven days, last signed the local day before, so the press takes the count to eight.
  OpenPanel(7, kMillis);
  panel->signinBtn->Press();
  EXPECT_TRUE(GiftShown());
  EXPECT_EQ(Marks(), MarksUpTo(8));
  // The first answer settles the POST and the second the count read. The user request follows
  // both, which is why it is the last one sent.
  Answer(R"({"code":0})");
  Answer(SigninReply(8, kNextLocalDay));
  EXPECT_EQ(panel->cur_SigninDayNum, 8);
  EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Get);
  // rfind with position 0 is a starts-with test, leaving the rest of the URL free.
  EXPECT_EQ(LastSent().url.rfind(std::string(kAccountServer) + "/v1/userFromToken", 0), 0u) << LastSent().url;
  EXPECT_TRUE(world.log().Contains("刷新用户信息"));

  // GiftShown reads the gift object's own active flag, so the check asks for more than its parent
  // being hidden.
  panel->object().SetActive(false);
  EXPECT_FALSE(GiftShown()) << "hiding the panel hides the gift";
}

// A sign-in that did not count leaves no mark: the panel shows what the service holds again.
TEST_F(SigninTest, ARefusedOrFailedSignInIsUndoneAndTheCountReadAgain) {
  struct Case {
    const char* what;
    const char* body;  // null: the network fails
    int before;
  };
  // Starting from 3 covers the marks and the button. Starting from 7 also covers the gift, which
  // the press shows and the failure must hide again.
  const Case cases[] = {
      {"refused", R"({"code":2})", 3},
      {"no service", nullptr, 3},
      {"refused eighth", R"({"code":2})", 7},
      {"eighth, no service", nullptr, 7},
  };
  for (const Case& c : cases) {
    world.wallClock().SetUnixMillis(kNextLocalDay);
    pages->toasts.clear();
    OpenPanel(c.before, kSeconds);
    panel->signinBtn->Press();
    if (c.body) Answer(c.body);
    else FailNetwork();
    // These checks run before the new read is answered, so the panel must restore the old count,
    // marks and button itself instead of waiting for the server.
    EXPECT_EQ(pages->toasts, std::vector<std::string>{"签到失败"}) << c.what;
    EXPECT_EQ(Marks(), MarksUpTo(c.before)) << c.what;
    EXPECT_EQ(panel->cur_SigninDayNum, c.before) << c.what;
    EXPECT_FALSE(GiftShown()) << c.what;
    EXPECT_TRUE(panel->signinBtn->interactable) << c.what;
    EXPECT_EQ(ButtonLabel(), "签到") << c.what;
    EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Get) << c.what << ": the count is read again";
    Answer(SigninReply(c.before, kSeconds));
    EXPECT_EQ(Marks(), MarksUpTo(c.before)) << c.what;
    EXPECT_TRUE(panel->signinBtn->interactable) << c.what << ": the user may try again";
    // Removes this row's panel so the next row does not run with two of them alive. The panel
    // pointer is stale until OpenPanel sets it again.
    engine::Object::DestroyImmediate(&panel->object());
  }
}

TEST_F(SigninTest, APanelWithoutEightDayTogglesShowsNoMarksAndStillSignsIn) {
  world.wallClock().SetUnixMillis(kNextLocalDay);
  OpenPanel(3, kSeconds, 7);
  // With seven toggles the stored count of 3 marks none of them, but the button still follows the
  // sign-in rule.
  EXPECT_EQ(Marks(), std::vector<bool>(7, false));
  EXPECT_TRUE(panel->signinBtn->interactable);
  panel->signinBtn->Press();
  EXPECT_EQ(LastSent().method, engine::net::HttpMethod::Post);
  // The press marks the new day alone: the count was 3, so index 3, the fourth toggle, turns on
  // while the first three stay off.
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true, false, false, false}));
}

TEST_F(SigninTest, APanelWithoutTheActivityManagerLogsAndSendsNothing) {
  // The manager pointer must not be used after this. The panel is opened by hand below because
  // OpenPanel would answer a request that is never sent.
  engine::Object::DestroyImmediate(manager);
  auto* root = world.FromJson(PanelJson(8));
  panel = root->GetComponent<SigninActivityUI>();
  panel->OnInit();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "找不到SigninActivity组件!"));
  EXPECT_EQ(SentCount(), 0u);
  // Pressing must also cope with the absent activity and send nothing.
  panel->signinBtn->Press();
  EXPECT_EQ(SentCount(), 0u);
}

// A single-colour poster with half alpha. The share test expects about 200 and 40 back, so the
// colour must not be blended by its alpha: over black, 200 would drop to about 100.
std::shared_ptr<engine::ui::Sprite> PosterSprite(int width, int height) {
  auto texture = std::make_shared<engine::ui::Texture2D>(width, height, engine::ui::Color32{200, 40, 40, 128});
  return engine::ui::Sprite::Create(texture);
}

TEST_F(SigninTest, APosterShareHandsJpegBytesOfEachPosterToTheBridge) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  peer->Answer("shareContent", {});
  AndroidBridge::InstallPeer(peer);
  user->object().AddComponent<ShareManager>();
  auto* configs = user->object().AddComponent<ConfigObjectManager>();

  // The configuration component exists but holds no poster asset yet.
  manager->ActivityShare(ActivityType::Signin, SharePlatformType::WEIXIN, "来签到", true);
  EXPECT_TRUE(peer->Calls().empty()) << "no poster configuration: nothing happens";

  auto posters = std::make_shared<ActivityAssetsConfigAsset>();
  posters->ActivityAssets.push_back({ActivityAssetsConfigAsset::ActivityType::Signin, PosterSprite(24, 16), "a.png"});
  // An entry without a sprite sits between two good ones, so skipping it must not end the loop or
  // disturb the order of the rest.
  posters->ActivityAssets.push_back({ActivityAssetsConfigAsset::ActivityType::Signin, nullptr, "missing.png"});
  posters->ActivityAssets.push_back({ActivityAssetsConfigAsset::ActivityType::Signin, PosterSprite(8, 40), "b.png"});
  configs->ActivityAssetsConfigAsset = posters;
  // Both values of the flag must give the same two image calls. A new peer per pass starts the
  // call list empty.
  for (bool hasImage : {true, false}) {
    peer = std::make_shared<DesktopBridgePeer>();
    peer->Answer("shareContent", {});
    AndroidBridge::InstallPeer(peer);
    manager->ActivityShare(ActivityType::Signin, SharePlatformType::QQ, "来签到", hasImage);
    const auto calls = peer->Calls();
    ASSERT_EQ(calls.size(), 2u) << "the poster without pixels is left out";
    const std::pair<int, int> sizes[] = {{24, 16}, {8, 40}};
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].method, "shareContent");
      ASSERT_EQ(calls[i].args.size(), 3u);
      EXPECT_EQ(calls[i].args[0], BridgeArg(std::string("QQ")));
      EXPECT_EQ(calls[i].args[1], BridgeArg(std::string("来签到")));
      // std::get throws if the argument holds another type, so a text argument fails the test
      // here.
      auto jpeg = std::get<std::vector<uint8_t>>(calls[i].args[2]);
      tjhandle tj = tjInitDecompress();
      int w = 0, h = 0, sub = 0, space = 0;
      ASSERT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space), 0);
      // The header gives the size needed for decoding: the 24 by 16 poster takes 24 * 16 * 3 =
      // 1152 bytes. The pitch of 0 passed below means rows without padding.
      std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
      ASSERT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0), 0);
      tjDestroy(tj);
      EXPECT_EQ(std::make_pair(w, h), sizes[i]);
      // JPEG is lossy, so the first pixel's red and green are compared with a tolerance of 8.
      EXPECT_NEAR(rgb[0], 200, 8);
      EXPECT_NEAR(rgb[1], 40, 8);
    }
  }
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "活动海报没有图片：missing.png"));
}

TEST_F(SigninTest, ATextShareIsLoggedAndSentAsText) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  peer->Answer("shareContent", {});
  AndroidBridge::InstallPeer(peer);
  user->object().AddComponent<ShareManager>();
  // Without the image flag the share goes out as text, although the activity is the same as in the
  // poster test. The bridge then receives two arguments, platform and text, instead of three.
  manager->ActivityShare(ActivityType::Signin, SharePlatformType::WEIXIN, "hello");
  EXPECT_TRUE(world.log().Contains("Signin--WEIXIN--hello"));
  // Must stop the test on a mismatch, since the next line reads the first call.
  ASSERT_EQ(peer->Calls().size(), 1u);
  EXPECT_EQ(peer->Calls()[0].args, (std::vector<BridgeArg>{std::string("WEIXIN"), std::string("hello")}));
}

}  // namespace
}  // namespace orvo::shell::testing
