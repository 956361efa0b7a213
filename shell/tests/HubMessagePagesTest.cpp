// The shipped toast and dialog pages on the hub's form manager with the shipped page table: what they
// show, when a toast closes itself, stacked toasts, the dialog's buttons tapped through the input, the
// toast drawn over the pages below it, and the hub's sign-in messages reaching the child as toasts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "services/ui/pages/PopupDialog.h"
#include "services/ui/pages/Toast.h"
#include "services/ui/pages/UISwitcher.h"
#include "shell/activity/ActivityManager.h"
#include "shell/activity/SigninActivity.h"
#include "shell/hubpages/HubToast.h"
#include "shell/hubpages/UserCentrePages.h"
#include "shell/pages/TextCopyExtend.h"
#include "shell/tests/ShippedPagesTestSupport.h"

namespace orvo::shell::testing {
namespace {

using UI::Framework::PopupDialog;
using UI::Framework::PopupDialogButtonData;
using UI::Framework::UIManager;
using Group = services::AppUIConfigAsset::Group;

// The page table must list exactly this address for the dialog; the first test compares the two,
// so moving the template means changing both.
constexpr const char* kDialogPage = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/dialog.template";
// Also used by ToastWithoutAPage, once as the address of an entry that lacks its template and once
// to ask whether a load of the page was started.
constexpr const char* kToastPage = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/toast.template";

// Adds to the shipped-pages fixture the account pages that talk to the form manager, so messages
// from sign-in code arrive as real toast pages, and helpers that go from a form's serial id to the
// page behind it.
class HubMessagePages : public ShippedPagesTest {
 protected:
  // The form-manager pages are installed after the base set-up, so this installation is the one in
  // force when a test body starts.
  void SetUp() override {
    ShippedPagesTest::SetUp();
    AccountPages::Install(AccountPages::FormManager());
  }
  // The drawing test puts its renderer into the current render system. Clearing it here rather
  // than in that test also covers the case where an ASSERT_ leaves the test early, and it happens
  // before the base takes the world down.
  void TearDown() override {
    engine::render::RenderSystem::Current()->SetBackend(nullptr);
    ShippedPagesTest::TearDown();
  }

  // Opening is asynchronous, so this steps the world for up to 2 s until the form exists. A
  // timeout is recorded as a failure with the log, but the function still returns: it gives
  // nullptr when the form is missing or its logic is not a Logic, and callers have to check for
  // that.
  template <class Logic>
  Logic* Page(int serialId) {
    // A form that is already open costs no step, which matters to tests that measure time around
    // this call.
    if (!manager->HasUIForm(serialId)) {
      EXPECT_TRUE(world.RunUntil([&] { return manager->HasUIForm(serialId); }, 2.0)) << world.log().Joined();
    }
    // A dynamic_cast of a null pointer gives null again, so a form that never opened needs no
    // check of its own here.
    auto* form = dynamic_cast<UI::Framework::UIForm*>(manager->GetUIForm(serialId));
    return form ? dynamic_cast<Logic*>(form->Logic()) : nullptr;
  }
  // A closed form gives a readable word instead of a null access, so a comparison with a group
  // name fails with a clear message.
  std::string GroupOf(int serialId) {
    auto* form = manager->GetUIForm(serialId);
    return form ? form->UIGroup()->Name() : "<closed>";
  }
  // The cast is to a reference, so a component whose object has no RectTransform throws
  // std::bad_cast instead of giving a wrong number.
  static float AnchoredY(const engine::Component& c) {
    return dynamic_cast<const engine::ui::RectTransform&>(c.transform()).anchoredPosition().y;
  }
  // The button a label sits on, when the label is shown.
  static const engine::Component* ShownButton(engine::ui::Text* label) {
    // activeInHierarchy is false as well when the button or something above it is switched off, so
    // a label on a hidden button counts as not shown. Only the label's direct parent is asked for
    // the button.
    if (!label || !label->object().activeInHierarchy()) return nullptr;
    return label->transform().parent()->object().GetComponent<engine::ui::Button>();
  }

};

TEST_F(HubMessagePages, ThePageTableListsTheDialogAndTheToastInTheirGroups) {
  // The template and the address both count: ToastWithoutAPage shows that a toast entry lacking
  // either one opens no page.
  ASSERT_TRUE(table->dialog.asset && table->toast.asset);
  EXPECT_EQ(table->dialog.Path, kDialogPage);
  EXPECT_EQ(table->toast.Path, kToastPage);
  EXPECT_EQ(table->dialog.group, Group::Popup);
  EXPECT_EQ(table->toast.group, Group::Toast);
}

TEST_F(HubMessagePages, AToastShowsItsTextAndClosesItselfTwoPointFourSecondsAfterOpening) {
  // With frames of 0.02 s the expected 2.4 s are 120 frames, and the tolerance used at the end is
  // about one of them.
  world.SetDt(0.02);
  // Shared with the handlers, which the manager may still call when it shuts down after the test.
  auto times = std::make_shared<std::pair<double, double>>(-1, -1);
  // Both times start at -1, which means that the event has not come yet; the loop that waits for
  // the close relies on this sign.
  double& openedAt = times->first;
  double& closedAt = times->second;
  // Neither handler looks at the serial id. That is enough here because the test opens a single
  // form.
  manager->OnOpenUIFormSuccess().Add([times](UIManager&, const UI::Framework::Event::OpenUIFormSuccessEventArgs&) {
    times->first = engine::Time::timeAsDouble();
  });
  manager->OnCloseUIFormComplete().Add([times](UIManager&, const UI::Framework::Event::CloseUIFormCompleteEventArgs&) {
    times->second = engine::Time::timeAsDouble();
  });
  const int id = manager->ShowToast("签到成功");
  // Page returns after the form has opened, so the success handler must have run by the time
  // openedAt is checked.
  auto* toast = Page<UI::Framework::Toast>(id);
  ASSERT_NE(toast, nullptr);
  ASSERT_GE(openedAt, 0.0);
  EXPECT_EQ(GroupOf(id), "Toast");
  ASSERT_TRUE(toast->text);
  EXPECT_EQ(toast->text->text, "签到成功");
  EXPECT_TRUE(toast->text->object().activeInHierarchy());
  // The stay is shorter than the toast's life: it closes 2.4 s after opening, which leaves 0.4 s
  // around the 2 s for sliding in and out.
  EXPECT_FLOAT_EQ(toast->StayTime(), 2.0f);
  // It rests at 0 and slides up from there (the frame it opened in counts towards the slide).
  EXPECT_LT(AnchoredY(*toast), UI::Framework::Toast::ShownY * 0.3f);
  EXPECT_GT(AnchoredY(*toast), 0.0f);
  // A toast lets taps through to the page below it.
  for (auto* graphic : toast->GetComponentsInChildren<engine::ui::Graphic>(true))
    EXPECT_FALSE(graphic->raycastTarget) << graphic->object().name();

  // Counted from the opening event and not from the ShowToast call, so the time spent loading the
  // page does not enter the result.
  auto since = [&] { return engine::Time::timeAsDouble() - openedAt; };
  // 2.3 s are 115 frames. The small allowance keeps a sum such as 2.2999999 from causing one frame
  // more than meant.
  while (since() < 2.3 - 1e-6) {
    world.Step();
    // The window leaves out both slides: just after 0.2 s the toast has arrived, and up to 2.1 s
    // it has not yet begun to leave. In between it has to stand still on each frame.
    if (since() > 0.2 && since() < 2.1) {
      ASSERT_FLOAT_EQ(AnchoredY(*toast), UI::Framework::Toast::ShownY) << since();
    }
  }
  EXPECT_TRUE(manager->HasUIForm(id)) << "closed after " << closedAt - openedAt << " s";
  while (since() < 3.0 && closedAt < 0) world.Step();
  // The loop above gives up at 3 s, so a toast that never closes fails here instead of hanging the
  // test.
  EXPECT_FALSE(manager->HasUIForm(id));
  // The close can be seen only on a frame boundary, so one frame either way is accepted, roughly
  // 2.38 to 2.42 s; the extra hundredth of a frame absorbs rounding.
  EXPECT_NEAR(closedAt - openedAt, 2.4, 1.01 * world.dt());
  // The page is read after its form has closed, so the instance must outlive the form. It has slid
  // back to where it started.
  EXPECT_NEAR(AnchoredY(*toast), 0.0f, 1e-3f);
}

TEST_F(HubMessagePages, ThreeQuickToastsShowNewestFirstAndEachResumesItsShow) {
  world.SetDt(0.02);
  std::vector<int> ids;
  for (const char* text : {"one", "two", "three"}) ids.push_back(manager->ShowToast(text));
  // All three have to be open before the clock starts, otherwise loading time would be counted
  // into the first toast's show.
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(ids[0]) && manager->HasUIForm(ids[1]) &&
                                          manager->HasUIForm(ids[2]); }, 2.0));
  std::vector<UI::Framework::Toast*> toasts;
  // The forms are open already, so Page takes no steps here and the start time read below still
  // matches the moment the third toast came up.
  for (int id : ids) toasts.push_back(Page<UI::Framework::Toast>(id));
  // Two lists in step: at[i] is the time at which the form ids[i] closed.
  struct Closes {
    std::vector<int> ids;
    std::vector<double> at;
  };
  auto closes = std::make_shared<Closes>();  // outlives the test for the manager's shutdown
  // These are references into the shared record, so they see each entry the handler adds while the
  // world steps.
  const std::vector<int>& closed = closes->ids;
  const std::vector<double>& closedAt = closes->at;
  const double start = engine::Time::timeAsDouble();
  manager->OnCloseUIFormComplete().Add([closes](UIManager&, const UI::Framework::Event::CloseUIFormCompleteEventArgs& args) {
    closes->ids.push_back(args.SerialId);
    closes->at.push_back(engine::Time::timeAsDouble());
  });
  // Only the toast on top is shown, each with its own text when its turn comes.
  auto shown = [&] {
    // The page pointers stay in the list after their forms close, so the form's validity is asked
    // first; of the open ones, a covered toast has its text inactive and is left out.
    std::vector<std::string> texts;
    for (auto* toast : toasts)
      if (manager->IsValidUIForm(toast->GetUIForm()) && toast->text->object().activeInHierarchy())
        texts.push_back(toast->text->text);
    return texts;
  };
  // The first entry is taken before anything closes and one more after each close, so three closes
  // give four entries, the last of them empty.
  std::vector<std::vector<std::string>> turns = {shown()};
  // Three shows of 2.4 s need 7.2 s; the limit of 8 s ends the loop when a toast fails to close.
  while (engine::Time::timeAsDouble() - start < 8.0 && closed.size() < 3) {
    // The close handler runs inside Step, so a changed count marks the frame in which the next
    // toast comes to the top. Two closes in one frame would add a single entry and fail the
    // comparison of turns.
    const size_t before = closed.size();
    world.Step();
    if (closed.size() != before) turns.push_back(shown());
  }
  // This has to be an ASSERT: the lines below read closedAt[0] to closedAt[2], which exist only if
  // three closes were recorded.
  ASSERT_EQ(closed, (std::vector<int>{ids[2], ids[1], ids[0]}));
  EXPECT_EQ(turns, (std::vector<std::vector<std::string>>{{"three"}, {"two"}, {"one"}, {}}));
  // Each shows its whole 2.4 s, counted only while on top; none is lost.
  EXPECT_NEAR(closedAt[0] - start, 2.4, 1.01 * world.dt());
  // If a covered toast's time kept running, the second would close almost together with the first,
  // at about 2.4 s. Being paused, it closes at about 4.8 s and the third at about 7.2 s.
  EXPECT_NEAR(closedAt[1] - closedAt[0], 2.4, 1.01 * world.dt());
  EXPECT_NEAR(closedAt[2] - closedAt[1], 2.4, 1.01 * world.dt());
}

TEST_F(HubMessagePages, DialogsShowTheirTextsAndTheirTappedButtonsCloseOrKeepThem) {
  using Cb = PopupDialog::BtnClickCb;
  using Open = std::function<int(UIManager&, Cb, Cb)>;
  // One way of opening a dialog with what it must show and which button is tapped. The open
  // function gets both callbacks, and the one-button cases simply ignore the second.
  struct Case {
    const char* what;
    Open open;
    const char* group;
    const char* title;        // empty: none
    const char* text;
    const char* shownOk;      // the OK label shown
    const char* shownCancel;  // null: no cancel button shown
    bool tapCancel;           // else OK
    bool answer;              // what the tapped button's callback returns
  };
  // A lone string is the message; with two leading strings the first is the title. Cases that give
  // no labels expect the default 确认 and 取消. Together they cover closing and keeping through either
  // button.
  const Case cases[] = {
      {"one button closes", [](UIManager& m, Cb ok, Cb) { return m.OpenDialog("要退出游戏吗？", ok); }, "Popup", "",
       "要退出游戏吗？", "确认", nullptr, false, true},
      {"one button keeps", [](UIManager& m, Cb ok, Cb) { return m.OpenDialog("再玩一会儿？", ok); }, "Popup", "",
       "再玩一会儿？", "确认", nullptr, false, false},
      {"two buttons, cancel closes", [](UIManager& m, Cb ok, Cb no) { return m.OpenDialog("要下载吗？", ok, no); },
       "Popup", "", "要下载吗？", "确认", "取消", true, true},
      {"two labelled buttons, OK keeps",
       [](UIManager& m, Cb ok, Cb no) {
         // Each label travels with its callback, so this case also shows that given labels replace
         // the default ones without mixing up the two buttons.
         return m.OpenDialog("确定吗？", PopupDialogButtonData(ok, "好的"), PopupDialogButtonData(no, "再想想"));
       },
       "Popup", "", "确定吗？", "好的", "再想想", false, false},
      {"two buttons, cancel keeps", [](UIManager& m, Cb ok, Cb no) { return m.OpenDialog("真的吗？", ok, no); }, "Popup",
       "", "真的吗？", "确认", "取消", true, false},
      {"a title, its OK closes", [](UIManager& m, Cb ok, Cb) { return m.OpenDialog("提示", "网络不好", ok); }, "Popup",
       "提示", "网络不好", "确认", nullptr, false, true},
      {"a title and a cancel", [](UIManager& m, Cb ok, Cb no) { return m.OpenDialog("提示", "好吗", ok, no); }, "Popup",
       "提示", "好吗", "确认", "取消", true, true},
      {"a title and labelled buttons",
       [](UIManager& m, Cb ok, Cb no) {
         return m.OpenDialog("提示", "换一个游戏？", PopupDialogButtonData(ok, "换"), PopupDialogButtonData(no, "不换"));
       },
       "Popup", "提示", "换一个游戏？", "换", "不换", false, true},
      {"a system dialog", [](UIManager& m, Cb ok, Cb no) { return m.OpenSystemDialog("存储空间不足", ok, no); },
       "System", "", "存储空间不足", "确认", "取消", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callbacks hold these counters by reference, so the dialog must be closed before this
    // pass of the loop ends.
    int okCalls = 0, cancelCalls = 0;
    const bool answer = c.answer;
    // The returned value is the callback's answer to the dialog: true lets it close, false keeps
    // it open.
    const int id = c.open(*manager, [&okCalls, answer](PopupDialog&) { ++okCalls; return answer; },
                          [&cancelCalls, answer](PopupDialog&) { ++cancelCalls; return answer; });
    PopupDialog* dialog = Page<PopupDialog>(id);
    ASSERT_NE(dialog, nullptr);
    world.Step();  // the button row lays itself out before the frame is drawn
    EXPECT_EQ(GroupOf(id), c.group);
    const bool titled = *c.title != '\0';
    // The page has two message labels, one for the layout with a title and one for the layout
    // without. One must carry the text while the other stays hidden.
    engine::ui::Text* message = titled ? dialog->dialogTitleInfo.get() : dialog->dialogNoTitleInfo.get();
    engine::ui::Text* other = titled ? dialog->dialogNoTitleInfo.get() : dialog->dialogTitleInfo.get();
    ASSERT_TRUE(message && other && dialog->lblTitle);
    EXPECT_EQ(message->text, c.text);
    EXPECT_TRUE(message->object().activeInHierarchy());
    EXPECT_FALSE(other->object().activeInHierarchy());
    EXPECT_EQ(dialog->lblTitle->object().activeInHierarchy(), titled);
    if (titled) {
      EXPECT_EQ(dialog->lblTitle->text, c.title);
    }

    // Every label the dialog writes sits on a shown button, and no other button is shown.
    const engine::Component* okButton = ShownButton(dialog->BtnOkLabel());
    ASSERT_NE(okButton, nullptr);
    EXPECT_EQ(dialog->BtnOkLabel()->text, c.shownOk);
    const engine::Component* cancelButton = ShownButton(dialog->BtnCancelLabel());
    // An ASSERT, because the tap below dereferences cancelButton when tapCancel is set; each case
    // that sets it also names a cancel label.
    ASSERT_EQ(cancelButton != nullptr, c.shownCancel != nullptr);
    if (c.shownCancel) {
      EXPECT_EQ(dialog->BtnCancelLabel()->text, c.shownCancel);
    }
    size_t buttons = 0;
    // Adds 1 for each button that is really visible, so a leftover button without a checked label
    // would show up in the count.
    for (auto* b : dialog->GetComponentsInChildren<engine::ui::Button>(false)) buttons += b->object().activeInHierarchy();
    EXPECT_EQ(buttons, c.shownCancel ? 2u : 1u);

    // A lone OK sits in the middle of the board; with a cancel button the two sit either side of it.
    const float middle = Centre(*dynamic_cast<engine::ui::RectTransform*>(dialog->transform().Find("Board"))).x;
    if (cancelButton) {
      EXPECT_LT(Centre(*cancelButton).x, middle - 100.0f);
      // The two distances from the middle must match within one unit: with cancel 150 to the left,
      // OK may sit 149 to 151 to the right.
      EXPECT_NEAR(Centre(*okButton).x - middle, middle - Centre(*cancelButton).x, 1.0f);
    } else {
      EXPECT_NEAR(Centre(*okButton).x, middle, 1.0f);
    }

    // The tap is made at a place on the screen and not on the button object, so it also proves
    // that nothing lying above takes it.
    Tap(Centre(c.tapCancel ? *cancelButton : *okButton));
    // The tapped button's callback runs exactly once and the other one not at all.
    EXPECT_EQ(okCalls, c.tapCancel ? 0 : 1);
    EXPECT_EQ(cancelCalls, c.tapCancel ? 1 : 0);
    EXPECT_EQ(manager->HasUIForm(id), !c.answer);
    // A dialog kept by its answer is closed by hand, so that it neither covers the next case's
    // dialog nor keeps callbacks to counters that are about to go.
    if (manager->HasUIForm(id)) manager->CloseUIForm(id, true);
    world.Step();
  }
}

TEST_F(HubMessagePages, ALongMessageScrollsAndEveryOpenStartsAtItsTop) {
  std::string longText;
  // Thirty short lines are meant to be taller than the view; the test asserts that below, since a
  // text that fits could not show any scrolling.
  for (int line = 1; line <= 30; ++line) longText += "第" + std::to_string(line) + "行\n";
  // An empty title selects the layout without one, so both message labels are tried.
  for (const char* title : {"", "说明"}) {
    SCOPED_TRACE(*title ? "with a title" : "without a title");
    PopupDialog* dialog = Page<PopupDialog>(manager->OpenDialog(title, longText, nullptr));
    ASSERT_NE(dialog, nullptr);
    world.Step(2);  // the message's content grows to its text
    engine::ui::Text* message = *title ? dialog->dialogTitleInfo.get() : dialog->dialogNoTitleInfo.get();
    // Searching upwards from the label finds the scroll view around that very layout's message.
    auto* scroll = message->GetComponentInParent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->content->rect().height, scroll->viewport->rect().height) << "the text is longer than its view";
    // In this measure 1 is the top of the text and 0 its end.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.0f);  // read to the end
    manager->CloseUIForm(dialog->GetUIForm(), true);
    world.Step();
    // The same instance must come back for the next check to mean anything: it was left scrolled
    // to 0, while a fresh page might stand at the top by itself.
    ASSERT_EQ(Page<PopupDialog>(manager->OpenDialog(title, longText, nullptr)), dialog);  // the recycled instance
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    manager->CloseUIForm(dialog->GetUIForm(), true);
    world.Step();
  }
}

TEST_F(HubMessagePages, AToastDrawsOverAPopupPageAndUnderASystemDialog) {
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  // A machine without headless drawing reports this test as skipped, not failed.
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  auto* render = engine::render::RenderSystem::Current();
  render->SetBackend(renderer);
  // Draws a frame at once and reads it back. It uses EXPECT because an ASSERT_ may stand only in a
  // function that returns void; after a failed read the caller gets an empty texture.
  auto frame = [&] {
    render->RenderNow();
    auto shot = renderer->ReadScreen();
    EXPECT_TRUE(shot.has_value());
    return shot ? std::move(*shot) : engine::ui::Texture2D();
  };
  // The mean of the three colour channels: 30, 60 and 90 give 60. Alpha is left out.
  auto grey = [](engine::ui::Color32 c) { return (c.r + c.g + c.b) / 3; };

  // The toast first: a page opened later into the same group would cover it.
  auto* toast = Page<UI::Framework::Toast>(manager->ShowToast("复制成功，快去粘贴吧！"));
  ASSERT_NE(toast, nullptr);
  // The dialog opens after the toast and must still be drawn below it, so the groups decide the
  // order here and not the time of opening.
  PopupDialog* dialog = Page<PopupDialog>(manager->OpenDialog("要下载吗？", nullptr));
  ASSERT_NE(dialog, nullptr);
  // Long enough for the slide-in of about 0.2 s and well short of the 2.4 s after which the toast
  // would close.
  world.RunFor(0.5);  // slid in
  // Inside the top left corner of the toast's plate, clear of its text, where the dialog's white board
  // lies below.
  const auto& rect = dynamic_cast<const engine::ui::RectTransform&>(*toast->transform().Find("Plate"));
  // The offset is in the plate's own units, 12 in from the left edge and 8 down from the top one,
  // and is then turned into a world position.
  const engine::Vec3 margin = rect.TransformPoint(engine::Vec3(rect.rect().xMin() + 12.0f, rect.rect().yMax() - 8.0f, 0.0f));
  const engine::Vec2 point = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, margin);
  const auto* board = dynamic_cast<const engine::ui::RectTransform*>(dialog->transform().Find("Board"));
  ASSERT_NE(board, nullptr);
  // Without the board under this point the second reading would show something else, and the
  // comparison of dark and white would prove nothing.
  ASSERT_TRUE(engine::ui::RectTransformUtility::RectangleContainsScreenPoint(*board, point, nullptr));
  // Cut down to whole pixels; the same pixel is read again for the system dialog at the end.
  const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);

  const engine::ui::Texture2D over = frame();
  EXPECT_LT(grey(over.GetPixel32(x, y)), 110) << "the toast's dark plate is drawn over the board";
  // Hiding the toast without closing it uncovers what lies beneath, which shows that the dark
  // pixel came from its plate.
  toast->object().SetActive(false);
  EXPECT_GT(grey(frame().GetPixel32(x, y)), 240) << "the board is white there";
  toast->object().SetActive(true);

  // A system dialog's board covers a toast shown after it.
  manager->CloseAllLoadedUIForms(std::any{});
  world.Step();
  // The order is turned round here: the dialog opens first and the toast second, so the toast
  // would be on top if the later page won.
  ASSERT_NE(Page<PopupDialog>(manager->OpenSystemDialog("存储空间不足", nullptr)), nullptr);
  ASSERT_NE(Page<UI::Framework::Toast>(manager->ShowToast("复制成功，快去粘贴吧！")), nullptr);
  world.RunFor(0.5);
  // White means that the system dialog's board is in front; the toast's plate would give a value
  // below 110, as before.
  EXPECT_GT(grey(frame().GetPixel32(x, y)), 240);
}

TEST_F(HubMessagePages, SignInAndHubMessagesOpenTheToastPage) {
  auto* activities = user->object().AddComponent<ActivityManager>();
  ASSERT_TRUE(activities->SigninActivity);
  // The action has to answer the requests it causes itself; the loop then only waits for the page
  // and compares its text.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string toast;
  };
  const Case cases[] = {
      {"the daily sign-in without network", [&] { activities->SigninActivity->PostSignin(); FailNetwork(); },
       "签到失败"},
      {"the daily sign-in refused", [&] { activities->SigninActivity->PostSignin(); Answer(R"({"code":1})"); },
       "签到失败"},
      {"the code check without network",
       [&] { login->VerifySmsCodeAndLogin("13800000000", "531975", nullptr); FailNetwork(); },
       "网络错误！请求失败: no connection"},
      {"the login refused",
       [&] {
         // Two requests follow each other here: the code check gets code 0 and passes, then the
         // login gets code 1 and is refused, which produces the toast.
         login->VerifySmsCodeAndLogin("13800000000", "531975", nullptr);
         Answer(R"({"code":0})");
         Answer(R"({"code":1})");
       },
       "登录失败"},
      {"a hub page's thanks", [&] { world.CreateWith<AboutUSUI>("AboutUS")->TouSuBtnEvent(); },
       AboutUSUI::ThanksToast},
      {"a code held to copy",
       [&] {
         auto* code = world.CreateWith<TextCopyExtend>("Code");
         code->copyString = "ORVO-1234";
         engine::ui::PointerEventData press;
         code->OnPointerDown(press);
         // Held slightly longer than HoldSeconds, so that rounding in the summed frame times
         // cannot leave the press too short.
         world.RunFor(TextCopyExtend::HoldSeconds + 0.05);
         code->OnPointerUp(press);
         EXPECT_EQ(engine::platform::Platform::ClipboardText(), "ORVO-1234");
         EXPECT_FALSE(world.log().Contains("ORVO-1234")) << "the copied text is never logged";
         // The clipboard is reached through static calls and not through the test's world, so it
         // is emptied by hand.
         engine::platform::Platform::SetClipboardText("");
       },
       "复制成功，快去粘贴吧！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the checks for the warning and for the copied text concern this
    // case alone.
    world.log().Clear();
    c.act();
    world.Step(2);
    // These senders hand back no serial id, so the toast is found as the current form of its
    // group.
    auto* form = dynamic_cast<UI::Framework::UIForm*>(manager->GetUIGroup("Toast")->CurrentUIForm());
    ASSERT_NE(form, nullptr) << world.log().Joined();
    auto* toast = dynamic_cast<UI::Framework::Toast*>(form->Logic());
    ASSERT_TRUE(toast && toast->text);
    EXPECT_EQ(toast->text->text, c.toast);
    EXPECT_TRUE(toast->object().activeInHierarchy());
    // This warning is what a hub toast leaves in the log when no page can show it; its absence
    // confirms the normal path.
    EXPECT_FALSE(world.log().Contains(kNoToastPageWarning));
    // The first two cases expect the same text, so a toast left open by the first could make the
    // second pass without having opened one.
    manager->CloseAllLoadedUIForms(std::any{});
    world.Step();
  }
}


// The hub's toasts where no toast page can show them: a warning naming the toast instead, nothing thrown,
// nothing opened, and no form manager made for a toast.
class ToastWithoutAPage : public engine::testing::WorldTest {};

TEST_F(ToastWithoutAPage, IsLoggedAsAWarningAndMakesNoFormManager) {
  UIManager* manager = nullptr;
  // Makes the form manager on first use and afterwards only swaps its page table, so the manager
  // stays for all later cases.
  auto withTable = [&](std::shared_ptr<services::AppUIConfigAsset> table) {
    if (!manager) manager = world.CreateWith<UIManager>("UIRoot");
    manager->SetPortrait(std::move(table));
  };
  // Builds a table whose only filled entry is the toast; a null template or an empty address is
  // passed through on purpose.
  auto toastEntry = [](std::shared_ptr<engine::TemplateAsset> asset, std::string path) {
    auto table = std::make_shared<services::AppUIConfigAsset>();
    table->toast = {std::move(asset), std::move(path), Group::Toast};
    return table;
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // The order matters: the case without a form manager must come first, since the later ones
  // create one that is not removed again.
  const Case cases[] = {
      {"no form manager", [] {}},
      {"a form manager without a page table", [&] { withTable(nullptr); }},
      {"a page table without a toast page", [&] { withTable(std::make_shared<services::AppUIConfigAsset>()); }},
      {"a toast entry without its template", [&] { withTable(toastEntry(nullptr, kToastPage)); }},
      {"a toast entry without its address",
       [&] { withTable(toastEntry(std::make_shared<engine::TemplateAsset>(), "")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // Cleared after arranging, so that nothing logged while the table was set can count as the
    // toast's warning.
    world.log().Clear();
    // Starts as true, so the check for false below passes only if the call really returned false.
    bool shown = true;
    EXPECT_NO_THROW(shown = ShowHubToast("签到失败"));
    world.Step();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, std::string(kNoToastPageWarning) + "：签到失败"))
        << world.log().Joined();
    // The manager may exist only if the test made it; in the first case this shows that asking for
    // a toast does not create one.
    EXPECT_EQ(UIManager::IsInited(), manager != nullptr);
    if (manager) {
      EXPECT_TRUE(manager->GetAllLoadedUIForms().empty());
      // Together with the empty list this shows that the page is neither open nor on its way.
      EXPECT_FALSE(manager->IsLoadingUIForm(kToastPage));
    }
  }
}

}  // namespace
}  // namespace orvo::shell::testing
