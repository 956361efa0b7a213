// The shipped sign-in page "login" on the hub's form manager: its panels, the on-screen keyboard and its
// manager driven by taps, and the sign-in roads started from the page with the web service faked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/login/Keyboard.h"
#include "shell/login/KeyboardManager.h"
#include "shell/login/LoginUI.h"
#include "shell/tests/ShippedPagesTestSupport.h"

namespace orvo::shell::testing {
namespace {

using engine::platform::AndroidBridge;
using engine::platform::DesktopBridgePeer;
using engine::ui::InputField;
using UI::Framework::UIManager;
using ContentType = engine::ui::InputFieldModel::ContentType;

// The tests find the open page under this template path, so it must be the one the shipped page
// table gives for the login page.
constexpr const char* kLoginPage = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/login.template";
// The phone has 11 digits and the code 6, exactly the lengths the keyboard allows in the two
// fields.
constexpr const char* kPhone = "13800000000";
constexpr const char* kCode = "531975";

// The form manager's pages, with every toast also recorded.
class RecordingFormPages : public AccountPages {
 public:
  // Recorded before it is passed on, so a toast is seen by the tests even when the page table has
  // no page to show it.
  void ShowToast(const std::string& text) override {
    toasts.push_back(text);
    real->ShowToast(text);
  }
  void CloseAllLoadingPages() override { real->CloseAllLoadingPages(); }
  void OpenLoginPage(int mode) override { real->OpenLoginPage(mode); }
  bool IsLoginPageOpen() override { return real->IsLoginPageOpen(); }
  void CloseLoginPage() override { real->CloseLoginPage(); }
  void ClosePage(UI::Framework::IUIForm* form) override { real->ClosePage(form); }
  // Empty when there was no toast, so a test can compare with "" to say that none came.
  std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }

  // The form manager's real pages do the work; this class just listens in.
  std::shared_ptr<AccountPages> real = AccountPages::FormManager();
  std::vector<std::string> toasts;
};

// Runs the real login page from the shipped content and works it with injected touches, while the
// web service is faked through SentCount, LastSent and Answer of the account fixture. OpenPage
// must come first: it fills in the pointers that the other helpers use.
class SignInPage : public ShippedPagesTest {
 protected:
  void SetUp() override {
    ShippedPagesTest::SetUp();
    // After the base SetUp, which installs the account fixture's own pages and would replace
    // these.
    AccountPages::Install(formPages);
  }
  void TearDown() override {
    // The clipboard belongs to the platform and outlives the test, so text left in it would bring
    // up the paste button in a later one.
    engine::platform::Platform::SetClipboardText("");
    ShippedPagesTest::TearDown();
  }

  // Counts the open forms of the template, so a page opened twice shows as 2.
  int OpenCount() const { return static_cast<int>(manager->GetUIForms(kLoginPage).size()); }
  // Null until the form has loaded and carries its LoginUI logic, which is why OpenPage polls it.
  LoginUI* Page() const {
    auto* form = dynamic_cast<UI::Framework::UIForm*>(manager->GetUIForm(kLoginPage));
    return form ? dynamic_cast<LoginUI*>(form->Logic()) : nullptr;
  }
  // Opens the page through the sign-in flow and waits for it.
  LoginUI* OpenPage() {
    // Goes through the sign-in flow, not the form manager, so the sign-in lock and the choice of
    // mode are exercised too.
    login->OpenLoginUI();
    EXPECT_TRUE(world.RunUntil([&] { return Page() != nullptr; }, 2.0)) << world.log().Joined();
    page = Page();
    if (page) {
      // These pointers belong to the page just opened. Once it closes they are stale until the
      // next OpenPage.
      keyboard = page->GetComponent<KeyboardManager>();
      board = keyboard ? keyboard->keyboard.get() : nullptr;
      phone = page->PhoneInputField.get();
      code = page->CodeInputField.get();
    }
    return page;
  }
  using ShippedPagesTest::Tap;
  void Tap(const engine::Component& c) { Tap(Centre(c)); }
  // Taps a field and waits for the keyboard to finish sliding in.
  void Select(const InputField& field) {
    Tap(field);
    // The slide-in takes 0.3 s, so after 0.4 s the keys are at their final places and can be hit.
    world.RunFor(0.4);
  }
  // Looks the key up by its object's name directly under the keyboard panel; null when there is
  // none, which the callers do not check.
  engine::ui::Button* Key(const std::string& name) const {
    engine::Transform* found = board->keyboardPanel->transform().Find(name);
    return found ? found->object().GetComponent<engine::ui::Button>() : nullptr;
  }
  void TapKeys(const std::string& digits) {
    for (char digit : digits) Tap(*Key(std::string("Key") + digit));
  }
  // Holds the field down past the long-press time, then lets go.
  void LongPress(const InputField& field) {
    // One injector serves both the press and the release, so they belong to the same finger. The
    // 0.1 s beyond the limit leaves room for the frame in which the press is noticed.
    engine::InputInjector in;
    in.Press(Centre(field));
    Run(in);
    world.RunFor(KeyboardManager::kLongPressSeconds + 0.1);
    in.Release(Centre(field));
    Run(in);
  }
  bool PanelShown() const { return board->IsKeyboardActive(); }
  std::string Label() const { return page->SendCodeBtn_text ? page->SendCodeBtn_text->text : "<none>"; }
  bool NoSecretsStored(const std::vector<std::string>& secrets) {
    // The expectations name the secret that leaked, while the returned value lets the calling test
    // fail on its own line as well.
    bool clean = true;
    for (const std::string& secret : secrets) {
      EXPECT_FALSE(world.log().Contains(secret)) << secret;
      EXPECT_EQ(SaveFileText().find(secret), std::string::npos) << secret;
      clean = clean && !world.log().Contains(secret) && SaveFileText().find(secret) == std::string::npos;
    }
    return clean;
  }

  std::shared_ptr<RecordingFormPages> formPages = std::make_shared<RecordingFormPages>();
  LoginUI* page = nullptr;
  KeyboardManager* keyboard = nullptr;
  Keyboard* board = nullptr;
  InputField* phone = nullptr;
  InputField* code = nullptr;
};

TEST_F(SignInPage, OpensInTheModeTheCarrierAllowsAndOnlyOnceUntilItIsClosed) {
  struct Case {
    const char* what;
    bool envAvailable;
    bool peerOpensCarrierPage;
    bool quickShown;
  };
  // The middle case is the fallback: the device offers carrier login, but nothing takes the call
  // that opens its page, so the SMS panel has to appear.
  const Case cases[] = {
      {"no carrier login", false, false, false},
      {"carrier page cannot open: SMS code only", true, false, false},
      {"carrier page opens", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty answer lets the call succeed without sending a message back, so the carrier page
    // counts as open and the sign-in keeps waiting.
    auto peer = std::make_shared<DesktopBridgePeer>();
    if (c.peerOpensCarrierPage) peer->Answer("umGetTokenPage", {});
    AndroidBridge::InstallPeer(c.peerOpensCarrierPage ? peer : nullptr);
    // The case before may have changed this flag, so each starts from the same value.
    login->IsOpenQuickLogin = true;
    um->isEnvAvailable = c.envAvailable;
    world.log().Clear();
    login->OpenLoginUI();
    ASSERT_NE(OpenPage(), nullptr);  // a second open while signing in is refused
    world.Step(3);
    // OpenLoginUI was called twice above, yet one page is open.
    EXPECT_EQ(OpenCount(), 1);
    EXPECT_EQ(page->QuickLogin->activeSelf(), c.quickShown);
    EXPECT_EQ(page->CodeLogin->activeSelf(), !c.quickShown);
    EXPECT_TRUE(world.log().Contains("打开登录界面"));
    EXPECT_TRUE(world.log().Contains(std::string("是否支持快捷登录:") + (c.quickShown ? "1" : "0")));
    // The call is tried whenever the device offers carrier login, even when no peer is there to
    // take it.
    EXPECT_EQ(world.log().Contains("CallAndroidMethod umGetTokenPage()"), c.envAvailable);
    // Turned off just in the middle case, where the carrier page was tried and did not open:
    // available is true and the peer is false, so false is expected.
    EXPECT_EQ(login->IsOpenQuickLogin, !c.envAvailable || c.peerOpensCarrierPage);
    EXPECT_TRUE(login->IsLoging);

    Tap(*page->closeLoginBtn);
    world.Step(2);
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_FALSE(login->IsLoging);
    // Closing the page turns quick login on again, so the next opening tries the carrier once
    // more.
    EXPECT_TRUE(login->IsOpenQuickLogin);
  }
  // After a close the page opens again.
  um->isEnvAvailable = false;
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(OpenCount(), 1);
}

TEST_F(SignInPage, SignsInWithDigitsTypedOnTheKeyboardAndKeepsTheSecretsOutOfLogAndSave) {
  ASSERT_NE(OpenPage(), nullptr);
  Select(*phone);
  TapKeys(kPhone);
  Select(*code);
  TapKeys(kCode);
  EXPECT_EQ(phone->text(), kPhone);
  EXPECT_EQ(code->text(), kCode);

  Tap(*page->LoginBtn);  // the agreement is not ticked yet
  EXPECT_EQ(formPages->LastToast(), LoginUI::kAgreementToast);
  // Without the agreement nothing may leave the device, not even the check of the code.
  EXPECT_EQ(SentCount(), 0u);
  Tap(*page->IsAgreeLogin);
  ASSERT_TRUE(page->IsAgreeLogin->isOn());
  Tap(*page->LoginBtn);
  ASSERT_EQ(SentCount(), 1u);
  EXPECT_EQ(LastSent().url, std::string(kAccountServer) +
                                "/v1/checkAuthCode?phoneNumber=13800000000&authCode=531975&checkType=0");
  // Accepting the code is the first of two requests; its answer sets off the login request checked
  // next.
  Answer(R"({"code":0})");
  EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/login");
  // The expiry lies after Now(), so the new token is not out of date on arrival.
  Answer(R"({"code":0,"data":{"userId":42,"token":"tok-sms-page","expireTime":)" +
         std::to_string(Now() + 86400000) + "}}");
  world.Step(2);
  EXPECT_TRUE(login->IsLogin);
  EXPECT_FALSE(login->IsLoging);
  EXPECT_EQ(OpenCount(), 0);  // the sign-in closed the page
  EXPECT_EQ(formPages->LastToast(), "登录成功");
  EXPECT_TRUE(world.log().Contains("提示: 登录成功"));
  // Both the typed code and the token the server returned are searched for, in the log and in the
  // save file.
  EXPECT_TRUE(NoSecretsStored({kCode, "tok-sms-page"}));
}

TEST_F(SignInPage, OnlyDigitsLeaveThePageAndEmptyFieldsAreAnsweredWithToasts) {
  ASSERT_NE(OpenPage(), nullptr);
  // Ticked beforehand, so the missing agreement cannot be the reason why a login is stopped.
  page->IsAgreeLogin->SetIsOn(true);
  struct Case {
    const char* what;
    bool sendCode;  // else the login button
    const char* phone;
    const char* code;
    const char* toast;  // null: none
  };
  // The signed texts are as long as valid ones, "-1380000000" with 11 characters and "-53197" with
  // 6. A check of the length alone would let them through; the minus has to be noticed.
  const Case cases[] = {
      {"no phone for a code", true, "", "", nullptr},
      {"a signed phone for a code", true, "-1380000000", "", LoginUI::kEmptyFieldToast},
      {"no code", false, kPhone, "", LoginUI::kEmptyFieldToast},
      {"no phone", false, "", kCode, LoginUI::kEmptyFieldToast},
      {"a signed phone", false, "-1380000000", kCode, LoginUI::kEmptyFieldToast},
      {"a signed code", false, kPhone, "-53197", LoginUI::kEmptyFieldToast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    formPages->toasts.clear();
    phone->SetText(c.phone);
    code->SetText(c.code);
    ASSERT_EQ(phone->text(), c.phone);  // the integer fields take a leading minus from a hardware keyboard
    Tap(c.sendCode ? *page->SendCodeBtn : *page->LoginBtn);
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(formPages->LastToast(), c.toast ? c.toast : "");
    // A refused tap must not cost the user the sixty seconds.
    EXPECT_EQ(Label(), LoginUI::kSendCodeLabel);  // no wait started
    EXPECT_TRUE(page->SendCodeBtn->interactable);
  }
}

TEST_F(SignInPage, TheSendButtonWaitsSixtySecondsAfterTheTap) {
  ASSERT_NE(OpenPage(), nullptr);
  // Quarter-second frames add up exactly in floating point, so the label can be checked right at
  // the limits.
  world.SetDt(0.25);
  auto* image = page->SendCodeBtn->GetComponent<engine::ui::Image>();
  const engine::Color normal = image->color;
  phone->SetText(kPhone);
  // Pressed directly, because a tap would run frames that already use up part of the sixty
  // seconds.
  page->SendCodeBtn->Press();
  ASSERT_EQ(SentCount(), 1u);
  EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/authCode");
  EXPECT_EQ(Label(), "60s");
  EXPECT_FALSE(page->SendCodeBtn->interactable);
  EXPECT_FLOAT_EQ(image->color.r, 0.5f);
  page->SendCodeBtn->Press();  // not interactable: no second request
  EXPECT_EQ(SentCount(), 1u);
  world.RunFor(1.0);
  EXPECT_EQ(Label(), "59s");
  // 59.75 s have passed and 0.25 s remain, which is rounded up and shown as "1s". The next quarter
  // second ends the wait and does not show "0s".
  world.RunFor(58.75);
  EXPECT_EQ(Label(), "1s");
  EXPECT_FALSE(page->SendCodeBtn->interactable);
  world.RunFor(0.25);
  EXPECT_EQ(Label(), LoginUI::kSendCodeLabel);
  EXPECT_TRUE(page->SendCodeBtn->interactable);
  // The colour goes back to what it was before the wait, not to a fixed white.
  EXPECT_FLOAT_EQ(image->color.r, normal.r);
  EXPECT_FLOAT_EQ(image->color.g, normal.g);
}

TEST_F(SignInPage, KeysBackspaceAndPasteEditAtTheCaretWithinTheFieldsLength) {
  ASSERT_NE(OpenPage(), nullptr);
  struct Case {
    const char* what;
    bool codeField;
    ContentType type;
    const char* start;
    int caret;
    const char* key;        // a key name, or null for a paste
    const char* clipboard;  // for a paste
    const char* expected;
    int expectedCaret;
  };
  // In the first case the 7 goes in after "13812", giving 12 digits; the last is cut off, leaving
  // "13812734567" with the caret at 6. In the last, "88" after the leading 1 gives "188999" with
  // the caret behind the pasted text, at 3.
  const Case cases[] = {
      {"a key into a full phone field", false, ContentType::IntegerNumber, "13812345678", 5, "Key7", "",
       "13812734567", 6},
      {"backspace at the caret", false, ContentType::IntegerNumber, "123", 2, "BackspaceKey", "", "13", 1},
      {"backspace at 0", false, ContentType::IntegerNumber, "123", 0, "BackspaceKey", "", "123", 0},
      {"backspace on empty", false, ContentType::IntegerNumber, "", 0, "BackspaceKey", "", "", 0},
      {"paste into a decimal field", false, ContentType::DecimalNumber, "", 0, nullptr, "12a.3.4", "12.34",
       5},
      {"paste into an integer field", false, ContentType::IntegerNumber, "", 0, nullptr, "12a.3.4", "1234",
       4},
      {"paste into an alphanumeric field", false, ContentType::Alphanumeric, "", 0, nullptr, "12a.3.4",
       "12a34", 5},
      {"8 digits pasted into the code field", true, ContentType::IntegerNumber, "", 0, nullptr, "12345678",
       "123456", 6},
      {"paste in the middle", false, ContentType::IntegerNumber, "1999", 1, nullptr, "88", "188999", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputField* field = c.codeField ? code : phone;
    field->SetCharacterLimit(0);  // the keyboard keeps the length on its own
    // The type is set before the text, so the text is taken under the rules of this case.
    field->SetContentType(c.type);
    field->SetText(c.start);
    Select(*field);
    ASSERT_EQ(board->TargetInputField(), field);
    EXPECT_EQ(board->MaxInputLength(), c.codeField ? 6 : 11);
    if (c.key) {
      // Set after Select, because the tap that selects the field also moves the caret.
      field->SetCaretPosition(c.caret);
      Tap(*Key(c.key));
    } else {
      engine::platform::Platform::SetClipboardText(c.clipboard);
      LongPress(*field);
      ASSERT_TRUE(board->isOnPaste);
      // Set after the long press for the same reason: the press is a touch on the field and moves
      // the caret.
      field->SetCaretPosition(c.caret);
      Tap(*board->pasteButton);
      EXPECT_FALSE(board->isOnPaste);
      EXPECT_FALSE(board->pasteButton->object().activeSelf());
    }
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(field->caretPosition(), c.expectedCaret);
    EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
    // The same two fields serve all the cases, so the type and limit are put back before the next
    // one.
    field->SetContentType(ContentType::IntegerNumber);
    field->SetCharacterLimit(c.codeField ? 6 : 11);
  }
}

TEST(KeyboardPaste, KeepsWhatTheFieldsContentTypeAllows) {
  struct Case {
    ContentType type;
    const char* text;
    const char* kept;
  };
  // A decimal keeps its first point and drops later ones, so "..1-2" gives ".12". The integer
  // filter drops a minus, although the field itself accepts one. Alphanumeric loses the dash, the
  // space and the underscore, while standard and password texts pass unchanged.
  const Case cases[] = {
      {ContentType::DecimalNumber, "12a.3.4", "12.34"}, {ContentType::DecimalNumber, "..1-2", ".12"},
      {ContentType::IntegerNumber, "12a.3.4", "1234"},  {ContentType::IntegerNumber, "-1 2\n3", "123"},
      {ContentType::Alphanumeric, "12a.3.4", "12a34"},  {ContentType::Alphanumeric, "ab-C 9_", "abC9"},
      {ContentType::Standard, "12a.3.4", "12a.3.4"},    {ContentType::Password, "a b", "a b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Keyboard::FilterPastedContent(c.text, c.type), c.kept)
        << c.text << " as " << static_cast<int>(c.type);
}

TEST_F(SignInPage, TheLongPressOffersThePasteButtonAboveTheCaretOnlyWithClipboardText) {
  ASSERT_NE(OpenPage(), nullptr);
  phone->SetText("1380");
  Tap(*phone);
  LongPress(*phone);  // empty clipboard
  EXPECT_FALSE(board->isOnPaste);
  // The check for a long press has ended even though it offered nothing, so holding on does not
  // try again.
  EXPECT_FALSE(keyboard->isCheckLongPress);

  engine::platform::Platform::SetClipboardText("1234");
  // Past the last of the four digits, where no character follows the caret, so the button is
  // placed by the digit before it.
  phone->SetCaretPosition(4);
  LongPress(*phone);
  ASSERT_TRUE(board->isOnPaste);
  EXPECT_FALSE(keyboard->isCheckLongPress);
  // 30 screen units above the top right of the caret's character (the last one, the caret being past it).
  const engine::ui::Text& text = *phone->textComponent;
  const engine::Vec2 lineTop = text.LineOrigin(0);
  // Repeats the placement on its own: the caret's x and the top of the line, both in the text's
  // local space, are turned into world coordinates.
  const engine::Vec3 corner = text.transform().TransformPoint(
      engine::Vec3(lineTop.x + text.layout().CaretPosition(4).x, lineTop.y, 0.0f));
  const engine::Vec3 placed = board->pasteButton->transform().position();
  EXPECT_NEAR(placed.x, corner.x, 0.01);
  EXPECT_NEAR(placed.y, corner.y + Keyboard::kPasteButtonLift, 0.01);

  // A release before the long-press time shows nothing.
  board->HidePasteButton();
  engine::InputInjector in;
  in.Press(Centre(*phone));
  Run(in);
  world.RunFor(0.3);
  in.Release(Centre(*phone));
  Run(in);
  // Leaves time for a timer that the release had failed to cancel.
  world.RunFor(0.5);
  EXPECT_FALSE(board->isOnPaste);
}

TEST_F(SignInPage, PressesOnKeysKeepTheKeyboardAndPressesElsewhereHideIt) {
  ASSERT_NE(OpenPage(), nullptr);
  Select(*phone);
  ASSERT_TRUE(PanelShown());
  ASSERT_TRUE(keyboard->isKeyboardActive);

  // Switching fields keeps the panel up and retargets it.
  Tap(*code);
  // The press on the other field counts as a press elsewhere for the first one, yet it must not
  // start a hide.
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(board->TargetInputField(), code);
  EXPECT_EQ(board->MaxInputLength(), 6);
  EXPECT_EQ(keyboard->currentFocusedInput.get(), code);
  EXPECT_TRUE(code->isFocused());
  EXPECT_FALSE(phone->isFocused());

  // A key press hides only the paste button.
  engine::platform::Platform::SetClipboardText("99");
  LongPress(*code);
  ASSERT_TRUE(board->isOnPaste);
  Tap(*Key("Key1"));
  EXPECT_FALSE(board->isOnPaste);
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(keyboard->isKeyboardActive);
  EXPECT_EQ(code->text(), "1");

  // The caret keeper gives the field its focus back after a key took it.
  EXPECT_FALSE(code->isFocused());
  // The keeper works at intervals, so the focus returns within one interval and not in the same
  // frame. The caret must come back behind the typed digit, not at the start.
  world.RunFor(KeyboardManager::kCaretKeeperSeconds + 0.1);
  EXPECT_TRUE(code->isFocused());
  EXPECT_EQ(code->caretPosition(), 1);

  // A press outside the fields and the keyboard hides it; a selection during the hide is ignored.
  Tap({100.0f, 1000.0f});
  // The manager's state drops at once, while the panel is still sliding away.
  EXPECT_FALSE(keyboard->isKeyboardActive);
  EXPECT_EQ(keyboard->currentFocusedInput.get(), nullptr);
  EXPECT_FALSE(code->isFocused());
  EXPECT_EQ(engine::ui::UISystem::Current()->currentSelectedGameObject(), nullptr);
  Tap(*phone);
  // Longer than the 0.2 s hide, so the panel is really gone and was not brought back by the
  // ignored tap.
  world.RunFor(0.3);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(keyboard->isKeyboardActive);
  Tap(*phone);  // after the hide the next selection shows it again
  world.RunFor(0.4);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(board->TargetInputField(), phone);

  // Enter hides the panel alone; the manager stays active and the next selection shows it again.
  Tap(*Key("EnterKey"));
  world.RunFor(0.3);
  EXPECT_FALSE(PanelShown());
  // Unlike a press outside, Enter leaves the manager active, so showing the keyboard again cannot
  // depend on that flag alone.
  EXPECT_TRUE(keyboard->isKeyboardActive);
  Tap(*code);
  world.RunFor(0.4);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(board->TargetInputField(), code);
}

TEST_F(SignInPage, TheKeyboardSlidesInEasedOutAndLeavesEasedInWithShorterFades) {
  ASSERT_NE(OpenPage(), nullptr);
  // Frames of 0.05 s divide the animations evenly: 0.15 s fade and 0.3 s move on the way in, 0.1 s
  // and 0.2 s on the way out.
  world.SetDt(0.05);
  auto* panel = board->keyboardPanel.get();
  auto* group = board->panelGroup.get();
  ASSERT_TRUE(panel && group);
  EXPECT_FALSE(PanelShown());
  // At rest the panel lies 500 units below its shown place and is fully transparent.
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -500.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);

  struct Sample {
    float y, alpha;
  };
  // Takes its sample after each step, so index i is the state after i + 1 frames.
  auto sample = [&](int frames) {
    std::vector<Sample> samples;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      samples.push_back({panel->anchoredPosition().y, group->alpha});
    }
    return samples;
  };
  board->ShowKeyboard();
  const std::vector<Sample> show = sample(8);
  // 0.05 s steps: the fade ends after 3 of them, the move after 6; ease-out runs ahead of a linear move.
  EXPECT_FLOAT_EQ(show[2].alpha, 1.0f);
  EXPECT_LT(show[2].y, 0.0f);
  EXPECT_LT(show[1].alpha, 1.0f);
  // After 3 of 6 steps a linear move would be at -250; easing out has already brought the panel
  // higher.
  EXPECT_GT(show[2].y, -500.0f + 500.0f * 0.5f);
  EXPECT_LT(show[4].y, 0.0f);
  EXPECT_FLOAT_EQ(show[5].y, 0.0f);

  board->HideKeyboard();
  const std::vector<Sample> hide = sample(6);
  // The fade ends after 2 steps, the move after 4; ease-in lags behind a linear move.
  EXPECT_FLOAT_EQ(hide[1].alpha, 0.0f);
  EXPECT_GT(hide[0].alpha, 0.0f);
  // After 2 of 4 steps a linear move would be at -250; easing in has not gone that far down yet.
  EXPECT_GT(hide[1].y, -500.0f * 0.5f);
  EXPECT_TRUE(PanelShown() == false);
  EXPECT_FLOAT_EQ(hide[3].y, -500.0f);
  // One frame before the end the panel is still on its way, so the move does take all four.
  EXPECT_FALSE(hide[2].y == -500.0f);
}

TEST_F(SignInPage, CarrierResultsCloseOrReopenTheRealPage) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  // As soon as the carrier page is asked for, the peer sends a success message with a token back
  // to the service object.
  peer->Answer("umGetTokenPage",
               {{kServiceObject, "OnAndroidMessage",
                 R"(umOnTokenSuccess:{"code":"600000","msg":"ok","token":"CARRIER-SECRET-2"})"}});
  AndroidBridge::InstallPeer(peer);
  um->isEnvAvailable = true;
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_TRUE(page->QuickLogin->activeSelf());
  world.Step(2);
  ASSERT_EQ(SentCount(), 1u);
  // The carrier's token is exchanged at the web service, with no typing by the user.
  EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/phoneFromToken");
  Answer(R"({"code":0,"data":{"phone":"13900000000","userId":8,"token":"tok-carrier-page","expireTime":)" +
         std::to_string(Now() + 3600000) + "}}");
  world.Step(2);
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(formPages->LastToast(), "登录成功！");
  EXPECT_TRUE(NoSecretsStored({"CARRIER-SECRET-2", "tok-carrier-page"}));

  struct Case {
    const char* what;
    const char* message;
    int pagesAfter;
    bool codePanelAfter;
  };
  // A cancel closes the page and ends the sign-in. A carrier failure or the choice of another way
  // closes the quick page and opens a new one with the SMS panel, so the sign-in stays in
  // progress.
  const Case cases[] = {
      {"the user cancels", R"(umOnTokenFailed:{"code":"700000","msg":"cancel"})", 0, false},
      {"the carrier fails", R"(umOnTokenFailed:{"code":"123","msg":"error"})", 1, true},
      {"the user picks another way", R"(umLoginClickOther:{"code":"100000","msg":"other"})", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the success answer given earlier: the carrier page opens, and the message of the
    // case is delivered by hand below.
    peer->Answer("umGetTokenPage", {});
    // The round before may have ended signed in, or with a sign-in in progress that would refuse a
    // new opening.
    login->ResetLoginData();
    login->IsOpenQuickLogin = true;
    if (OpenCount() > 0) {
      Tap(*page->closeLoginBtn);
      world.Step(2);
    }
    ASSERT_NE(OpenPage(), nullptr);
    ASSERT_TRUE(page->QuickLogin->activeSelf());
    listener->OnAndroidMessage(c.message);
    // When a page should remain, it must be a different one from the page just open; otherwise the
    // old page, not yet closed, would end the wait at once.
    world.RunUntil([&] { return OpenCount() == c.pagesAfter && (c.pagesAfter == 0 || Page() != page); }, 2.0);
    world.Step(2);
    EXPECT_EQ(OpenCount(), c.pagesAfter);
    EXPECT_EQ(login->IsLoging, c.pagesAfter == 1);
    if (c.pagesAfter == 1) {
      ASSERT_NE(Page(), nullptr);
      EXPECT_TRUE(Page()->CodeLogin->activeSelf());
      EXPECT_FALSE(Page()->QuickLogin->activeSelf());
      // The next case closes this page through `page`, so the pointer has to follow the reopened
      // one.
      page = Page();
    }
  }
}

TEST_F(SignInPage, APageThatCannotOpenLeavesSignInUnlocked) {
  struct Case {
    const char* what;
    bool noEntry;  // else the entry names a template that does not exist
  };
  const Case cases[] = {{"no entry in the page table", true}, {"a missing template", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the shipped table for this case. It has no toast page either, which the last check
    // relies on.
    auto table = std::make_shared<services::AppUIConfigAsset>();
    if (!c.noEntry)
      table->login = {std::make_shared<engine::TemplateAsset>(),
                      "Assets/ProjectSpace/0Main_Orvoland/Missing.template",
                      services::AppUIConfigAsset::Group::Popup};
    manager->SetPortrait(table);
    world.log().Clear();
    login->OpenLoginUI();
    world.Step(5);
    // The lock is taken before the page opens, so a failed opening has to release it; otherwise
    // later attempts would be refused as already signing in.
    EXPECT_FALSE(login->IsLoging);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "登录界面无法打开"));
    login->VerifySmsCodeAndLogin(kPhone, "", nullptr);  // a toast without a toast page is only logged
    EXPECT_TRUE(world.log().Contains("提示: 验证失败!"));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "提示无法显示：没有提示页面：验证失败!"));
  }
}

}  // namespace
}  // namespace orvo::shell::testing
