// The dialog and toast pages: layouts and default labels, callbacks that keep a dialog open, recycled
// dialogs without old handlers, and toasts that freeze while covered and close in stack order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "services/tests/ServicesTestSupport.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "services/ui/pages/PopupDialog.h"
#include "services/ui/pages/Toast.h"
#include "services/ui/pages/UISwitcher.h"

namespace orvo::services::testing {
namespace {

using UI::Framework::PopupDialog;
using UI::Framework::UIManager;
using Group = AppUIConfigAsset::Group;

constexpr const char* kDialog = "Assets/UI/Dialog.template";
constexpr const char* kToast = "Assets/UI/Toast.template";

std::string TextObject(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
}

std::string DialogTemplate() {
  return std::string(R"({"name": "Dialog", "components": [{"type": "RectTransform"},
    {"type": "UI.Framework.PopupDialog",
     "dialogSwitcher": {"ref": "Layouts"}, "buttonSwitcher": {"ref": "Buttons"},
     "lblTitle": {"ref": "Layouts/WithTitle/Title"}, "dialogTitleInfo": {"ref": "Layouts/WithTitle/Info"},
     "dialogNoTitleInfo": {"ref": "Layouts/NoTitle/Info"}, "btnWithTitleOkLabel": {"ref": "Layouts/WithTitle/Ok"},
     "btnNoTitleSingleOkLabel": {"ref": "Buttons/One/Ok"}, "btnNoTitleOkLabel": {"ref": "Buttons/Two/Ok"},
     "btnNoTitleCancelLabel": {"ref": "Buttons/Two/Cancel"}}],
    "children": [
      {"name": "Layouts", "components": [{"type": "RectTransform"}, {"type": "UI.Framework.UISwitcher"}], "children": [
        {"name": "NoTitle", "children": [)") +
         TextObject("Info") + R"(]},
        {"name": "WithTitle", "children": [)" +
         TextObject("Title") + "," + TextObject("Info") + "," + TextObject("Ok") + R"(]}]},
      {"name": "Buttons", "components": [{"type": "RectTransform"}, {"type": "UI.Framework.UISwitcher"}], "children": [
        {"name": "One", "children": [)" +
         TextObject("Ok") + R"(]},
        {"name": "Two", "children": [)" +
         TextObject("Ok") + "," + TextObject("Cancel") + R"(]}]}]})";
}

class Pages : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    UI::Framework::ResourceManager::ReleaseAllAssets();
    WritePackageFile("MainPackage", kDialog, DialogTemplate());
    WritePackageFile("MainPackage", kToast,
                     R"({"name": "Toast", "components": [{"type": "RectTransform"}, {"type": "UI.Framework.Toast",
                         "text": {"ref": "Label"}}], "children": [)" +
                         TextObject("Label") + "]}");
    StartSourcePackage("MainPackage");
    manager = world.CreateWith<UIManager>("UIRoot");
    auto table = std::make_shared<AppUIConfigAsset>();
    table->dialog = {std::make_shared<engine::TemplateAsset>(), kDialog, Group::Popup};
    table->toast = {std::make_shared<engine::TemplateAsset>(), kToast, Group::Toast};
    manager->SetPortrait(table);
  }
  void TearDown() override {
    UI::Framework::ResourceManager::ReleaseAllAssets();
    ContentTest::TearDown();
  }
  PopupDialog* Dialog(int serialId) {
    EXPECT_TRUE(world.RunUntil([&] { return manager->HasUIForm(serialId); }, 2.0));
    auto* form = dynamic_cast<UI::Framework::UIForm*>(manager->GetUIForm(serialId));
    return form ? dynamic_cast<PopupDialog*>(form->Logic()) : nullptr;
  }
  static std::string Label(engine::ui::Text* text) { return text ? text->text : "<none>"; }
  static bool Shown(PopupDialog* dialog, const std::string& path) {
    engine::Transform* found = dialog->transform().Find(path);
    return found && found->object().activeSelf();
  }

  UIManager* manager = nullptr;
};

TEST_F(Pages, DialogWithoutTitleShowsOneButtonWithTheDefaultLabel) {
  PopupDialog* dialog = Dialog(manager->OpenDialog("hello", [](PopupDialog&) { return true; }));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(manager->GetUIForm(1)->UIGroup()->Name(), "Popup");
  EXPECT_FALSE(dialog->HasTitle());
  EXPECT_FALSE(dialog->HasMultipleButton());
  EXPECT_TRUE(Shown(dialog, "Layouts/NoTitle"));
  EXPECT_FALSE(Shown(dialog, "Layouts/WithTitle"));
  EXPECT_TRUE(Shown(dialog, "Buttons/One"));
  EXPECT_FALSE(Shown(dialog, "Buttons/Two"));
  EXPECT_EQ(Label(dialog->dialogNoTitleInfo.get()), "hello");
  EXPECT_EQ(Label(dialog->btnNoTitleSingleOkLabel.get()), "确认");
  EXPECT_EQ(dialog->BtnCancelLabel(), nullptr);
}

TEST_F(Pages, ANullCancelCallbackStillGivesACancelButtonWithTheDefaultLabel) {
  PopupDialog* dialog = Dialog(manager->OpenSystemDialog("Title", "text", nullptr, nullptr));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(manager->GetUIForm(1)->UIGroup()->Name(), "System");
  EXPECT_TRUE(dialog->HasTitle());
  EXPECT_TRUE(dialog->HasMultipleButton());
  EXPECT_TRUE(Shown(dialog, "Layouts/WithTitle"));
  EXPECT_TRUE(Shown(dialog, "Buttons/Two"));
  EXPECT_EQ(Label(dialog->lblTitle.get()), "Title");
  EXPECT_EQ(Label(dialog->dialogTitleInfo.get()), "text");
  EXPECT_EQ(Label(dialog->btnWithTitleOkLabel.get()), "确认");
  EXPECT_EQ(Label(dialog->btnNoTitleCancelLabel.get()), "取消");
  // Without handlers a click closes the dialog.
  dialog->OnBtnCancelClick();
  EXPECT_FALSE(manager->HasUIForm(1));
}

TEST_F(Pages, ACallbackReturningFalseKeepsTheDialogOpenAndARecycledDialogHasNoOldHandlers) {
  int clicks = 0;
  const int id = manager->OpenDialog("sure?", [&](PopupDialog&) { return ++clicks >= 2; });
  PopupDialog* dialog = Dialog(id);
  ASSERT_NE(dialog, nullptr);
  dialog->OnBtnOkClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(manager->HasUIForm(id));
  dialog->OnBtnOkClick();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(manager->HasUIForm(id));
  world.Step();  // recycled
  int second = 0;
  const int again = manager->OpenDialog("again", [&](PopupDialog&) { ++second; return true; },
                                        [](PopupDialog&) { return true; });
  EXPECT_EQ(Dialog(again), dialog);  // the same instance, opened at once
  EXPECT_EQ(dialog->OkHandlerCount(), 1u);
  EXPECT_EQ(Label(dialog->btnNoTitleOkLabel.get()), "确认");
  dialog->OnBtnOkClick();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(second, 1);
}

TEST_F(Pages, ThreeToastsShowNewestFirstAndEachResumesItsRemainingShow) {
  std::vector<int> closed;
  std::vector<double> closedAt;
  double now = 0;
  const int handler = manager->OnCloseUIFormComplete().Add(
      [&](UIManager&, const UI::Framework::Event::CloseUIFormCompleteEventArgs& args) {
        closed.push_back(args.SerialId);
        closedAt.push_back(now);
      });
  const int one = manager->ShowToast("one");
  const int two = manager->ShowToast("two");
  const int three = manager->ShowToast("three");
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(one) && manager->HasUIForm(two) && manager->HasUIForm(three); }, 2.0));
  EXPECT_EQ(manager->GetUIGroup("Toast")->CurrentUIForm()->SerialId(), three);
  EXPECT_TRUE(manager->GetUIForm(three)->Handle()->activeSelf());
  EXPECT_FALSE(manager->GetUIForm(two)->Handle()->activeSelf());  // covered and frozen
  EXPECT_FALSE(manager->GetUIForm(one)->Handle()->activeSelf());
  const double dt = world.dt();
  while (now < 8.0 && closed.size() < 3) {
    world.Step();
    now += dt;
  }
  manager->OnCloseUIFormComplete().Remove(handler);
  ASSERT_EQ(closed, (std::vector<int>{three, two, one}));
  // Each stays its 2.0 s plus 0.4 s of sliding, counted only while it is on top.
  EXPECT_NEAR(closedAt[0], 2.4, 0.1);
  EXPECT_NEAR(closedAt[1], 4.8, 0.2);
  EXPECT_NEAR(closedAt[2], 7.2, 0.3);
}

TEST_F(Pages, AToastClosedEarlyDoesNotCloseItselfAgain) {
  const int toast = manager->ShowToast("bye", 1.0f);
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(toast); }, 2.0));
  auto closes = std::make_shared<int>(0);
  manager->OnCloseUIFormComplete().Add(
      [closes](UIManager&, const UI::Framework::Event::CloseUIFormCompleteEventArgs&) { ++*closes; });
  manager->CloseAllLoadedUIForms(std::any{});
  EXPECT_EQ(*closes, 1);
  world.Step();  // recycled
  const int next = manager->ShowToast("next", 5.0f);  // reuses the instance at once
  EXPECT_TRUE(manager->HasUIForm(next));
  world.RunFor(2.0);
  EXPECT_EQ(*closes, 1);
  EXPECT_TRUE(manager->HasUIForm(next));
}

}  // namespace
}  // namespace orvo::services::testing
