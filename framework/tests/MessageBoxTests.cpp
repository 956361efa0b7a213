// The framework's message box: texts and buttons of both styles, closing into the cache after a button,
// reuse with only the new actions, and a box opened from a box's own action.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "framework/pages/MessageBoxPage.h"
#include "framework/pages/UIComponent.h"
#include "framework/tests/PageTestSupport.h"

namespace OrvoFramework::Tests {
namespace {

// Builds the page template the tests load. Each name goes in twice, as a child node with its
// components and as a variable that refers to that node, because the tests look up labels and
// buttons by variable name.
std::string MessageBoxTemplateJson() {
  std::string variables, children;
  for (const char* text : {"mTitle", "mMessage", "mSureBtnTxt", "mCancelBtnTxt"}) {
    variables += std::string(R"({"Name": ")") + text + R"(", "Node": {"ref": ")" + text + R"("}},)";
    children += std::string(R"({"name": ")") + text + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]},)";
  }
  for (const char* button : {"mBtnSure", "mBtnCancel", "mBtnClose"}) {
    variables += std::string(R"({"Name": ")") + button + R"(", "Node": {"ref": ")" + button + R"("}},)";
    children += std::string(R"({"name": ")") + button +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},)";
  }
  // Each piece ends with a comma, and JSON allows none after the last element.
  variables.pop_back();
  children.pop_back();
  return R"({"name": "MessageBoxPage", "components": [{"type": "RectTransform"}, {"type": "OrvoFramework.MessageBoxPage"},
    {"type": "OrvoFramework.KvTemplate", "Variables": [)" +
         variables + R"(]}], "children": [)" + children + "]}";
}

class MessageBoxTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The template has to be registered before the first open, which loads it by this path.
    assets->assets[MessageBoxPage::kResourcePath] = TemplateFrom(MessageBoxPage::kResourcePath, MessageBoxTemplateJson());
  }
  // Gives null once the box is closed, although the page object lives on in the cache and earlier
  // pointers to it stay usable.
  MessageBoxPage* Box() { return ui->GetUI<MessageBoxPage>(); }
  void Press(MessageBoxPage* box, const char* button) {
    box->GetVariableComponent<engine::ui::Button>(button)->Press();
  }
};

TEST_F(MessageBoxTest, TwoButtonBoxShowsItsTextsAndClosesAfterAButton) {
  int sure = 0, cancel = 0;
  ui->OpenMessageBox("是否退出?", [&sure] { ++sure; }, [&cancel] { ++cancel; });
  // The first open has to load the template and needs some frames, whereas a cached box reopens
  // within the call.
  world.Step(3);
  MessageBoxPage* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->sceneObject()->parent(), Layer(UIType::GMUILayer));
  EXPECT_EQ(box->GetLabelText("mTitle"), "提示信息");
  EXPECT_EQ(box->GetLabelText("mMessage"), "是否退出?");
  EXPECT_EQ(box->GetLabelText("mSureBtnTxt"), "确定");
  EXPECT_EQ(box->GetLabelText("mCancelBtnTxt"), "取消");
  EXPECT_TRUE(box->GetNodeActive("mBtnCancel"));

  Press(box, "mBtnSure");
  EXPECT_EQ(sure, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(Box(), nullptr);  // closed into the cache
  // Closing clears the texts and actions, so nothing of this box can leak into the next one that
  // reuses the page.
  EXPECT_TRUE(box->Title.empty());
  EXPECT_FALSE(box->SureBtnAction);
}

TEST_F(MessageBoxTest, ASecondBoxReusesThePageAndEachButtonCallsOnlyItsNewAction) {
  int firstSure = 0, firstCancel = 0, secondSure = 0, secondCancel = 0;
  ui->OpenMessageBox("one", [&] { ++firstSure; }, [&] { ++firstCancel; });
  world.Step(3);
  MessageBoxPage* box = Box();
  Press(box, "mBtnCancel");
  EXPECT_EQ(firstCancel, 1);

  ui->OpenMessageBox("two", [&] { ++secondSure; }, [&] { ++secondCancel; }, "好", "不");
  EXPECT_EQ(Box(), box);  // reopened at once
  EXPECT_EQ(box->GetLabelText("mMessage"), "two");
  EXPECT_EQ(box->GetLabelText("mSureBtnTxt"), "好");
  Press(box, "mBtnClose");  // acts as cancel
  EXPECT_EQ(secondCancel, 1);
  EXPECT_EQ(firstCancel, 1);
  // Neither confirm action ran: cancel and close both lead to the cancel action of the box that is
  // open.
  EXPECT_EQ(firstSure + secondSure, 0);
  // A single load for two boxes shows that the second came from the cache.
  EXPECT_EQ(assets->loads[MessageBoxPage::kResourcePath], 1);
  // The first box's click actions went at its close, so the second box added its own without a refusal.
  EXPECT_EQ(world.log().Count("Listen type"), 0u);
  EXPECT_EQ(box->GetVariableComponent<engine::ui::Button>("mBtnSure")->onClick.GetRuntimeListenerCount(), 0u);
}

TEST_F(MessageBoxTest, SingleButtonBoxHidesCancelAndItsCloseCallsNothing) {
  int sure = 0;
  ui->OpenSingleMessageBox("完成", [&sure] { ++sure; });
  world.Step(3);
  MessageBoxPage* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->GetNodeActive("mBtnCancel"));
  EXPECT_EQ(box->GetLabelText("mCancelBtnTxt"), "");
  Press(box, "mBtnClose");
  // Close stands for cancel, and a single-button box has no cancel action, so the confirm action
  // must not run in its place.
  EXPECT_EQ(sure, 0);
  EXPECT_EQ(Box(), nullptr);

  // A confirm without an action only closes.
  ui->OpenSingleMessageBox("again");
  // The pointer from the first box is still valid because the second one reuses the same page.
  Press(box, "mBtnSure");
  EXPECT_EQ(Box(), nullptr);
}

TEST_F(MessageBoxTest, ABoxOpenedFromABoxActionIsRefusedWhileTheFirstIsOpen) {
  int inner = 0;
  // The button's action runs before the box closes, so the inner open meets a page that is still
  // open. It is refused with an error and not queued, then the outer box closes and the inner one
  // never appears.
  ui->OpenMessageBox("outer", [this, &inner] { ui->OpenSingleMessageBox("inner", [&inner] { ++inner; }); });
  world.Step(3);
  MessageBoxPage* box = Box();
  Press(box, "mBtnSure");
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "重复打开界面 OrvoFramework.MessageBoxPage"));
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(inner, 0);
}

TEST_F(MessageBoxTest, ArgumentsOfAnotherLayoutRaise) {
  ui->OpenMessageBox("x");
  world.Step(3);
  MessageBoxPage* box = Box();
  // The box is closed first, and the cached page then gets its arguments directly, which lets the
  // test pass lists that the typed open calls would not build.
  ui->CloseUI<MessageBoxPage>();
  // The first argument must be an int, so a string there fails the cast even though the count is
  // right.
  EXPECT_THROW(box->OnOpen(UIArgs{std::string("not an int"), 1, 2, 3, 4, 5, 6}), std::bad_any_cast);
  // Here the int is accepted, but reading the next argument runs past the end of the list.
  EXPECT_THROW(box->OnOpen(UIArgs{0}), std::out_of_range);
}

}  // namespace
}  // namespace OrvoFramework::Tests

namespace OrvoFramework::Tests {
namespace {

TEST_F(MessageBoxTest, ActionsOfADestroyedOwnerAreDroppedAndTheButtonOnlyCloses) {
  auto* owner = world.Create("Owner");
  int sure = 0;
  // The texts repeat the defaults only to reach the last parameter, the owner whose lifetime
  // guards the actions.
  ui->OpenMessageBox("x", [&sure] { ++sure; }, nullptr, "确定", "取消", "提示信息", engine::Ref<engine::Object>(owner));
  world.Step(3);
  MessageBoxPage* box = Box();
  ASSERT_NE(box, nullptr);
  // Destroyed at once rather than at the end of a frame, so the owner is already gone when the
  // button is pressed.
  engine::Object::DestroyImmediate(owner);
  Press(box, "mBtnSure");
  EXPECT_EQ(sure, 0);
  EXPECT_EQ(Box(), nullptr);
}

}  // namespace
}  // namespace OrvoFramework::Tests
