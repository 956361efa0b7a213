// The lighter dialog system: stacking by sorting order, one load per dialog class shared by requests
// made while it loads, and the yes/no dialog's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "services/dialogs/DialogManager.h"
#include "services/dialogs/YesNoDialog.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services::testing {
namespace {

using Fenrow::Dialog::Dialog;
using Fenrow::Dialog::DialogManager;
using Fenrow::Dialog::YesNoDialog;

// Drives dialogs both directly and through the manager, which loads a dialog from its package
// template in a routine and hands it to a callback. The fixture writes the template, starts the
// package and creates the manager along with a host to run the routines. Being shown and being
// visible are separate states: a closed dialog stops counting as shown at once, but its object
// stays active until the hide has played. The tests therefore run the world forward between a
// click and the check that follows it.
class Dialogs : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // As the shipped dialog: two buttons and an animator that plays the show and hide.
    WritePackageFile("MainPackage", "YesNoDialog.template",
                     R"({"name": "YesNoDialog",
                         "components": [{"type": "YesNoDialog", "_animator": {"ref": "", "component": "Animator"},
                                         "_btnOk": {"ref": "Canvas/Ok", "component": "Button"},
                                         "_btnNo": {"ref": "Canvas/No", "component": "Button"}},
                                        {"type": "Animator"}],
                         "children": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
                                       "children": [
                           {"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                           {"name": "No", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
    StartSourcePackage("MainPackage");
    manager = world.CreateWith<DialogManager>("Dialogs");
    host = world.CreateWith<RoutineHost>("Host");
  }
  // Builds a bare dialog without the package. Its canvas sits on a child object, because showing
  // the dialog also writes the sorting order to a canvas found below it.
  Dialog* MakeDialog(const std::string& name) {
    auto* dialog = world.CreateWith<Dialog>(name);
    world.CreateWith<engine::ui::Canvas>("Canvas", &dialog->object());
    return dialog;
  }
  DialogManager* manager = nullptr;
  RoutineHost* host = nullptr;
};

TEST_F(Dialogs, ShownDialogsStackAboveEachOther) {
  Dialog* first = MakeDialog("First");
  Dialog* second = MakeDialog("Second");
  Dialog* third = MakeDialog("Third");
  first->Activate();
  second->Activate();
  third->Activate();
  // The first dialog shown gets 101 and each later one goes one above the highest still up.
  EXPECT_EQ(first->SortingOrder(), 101);
  EXPECT_EQ(second->SortingOrder(), 102);
  EXPECT_EQ(third->SortingOrder(), 103);
  EXPECT_EQ(third->object().GetComponentInChildren<engine::ui::Canvas>(true)->sortingOrder, 103);
  second->Deactivate();
  second->Activate();
  EXPECT_EQ(second->SortingOrder(), 104);  // above the third, which stayed up
  // The dialog is already up, so activating it again without a Deactivate is reported as an error.
  second->Activate();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Activate too many times."));
}

TEST_F(Dialogs, ASecondRequestDuringTheLoadWaitsForItAndGetsTheSameDialog) {
  std::vector<YesNoDialog*> got;
  host->StartRoutine(manager->GetDialog<YesNoDialog>([&](YesNoDialog* d) { got.push_back(d); }));
  // Started before the world has run, so the first load is still under way. Both callbacks must
  // receive one dialog, not two copies of it.
  host->StartRoutine(manager->GetDialog<YesNoDialog>([&](YesNoDialog* d) { got.push_back(d); }));
  ASSERT_TRUE(world.RunUntil([&] { return got.size() == 2; }, 2.0));
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_TRUE(manager->ContainDialog("YesNoDialog"));
  EXPECT_EQ(got[0]->object().parent(), &manager->object());

  int oks = 0;
  got[0]->Show("sure?", [&] { ++oks; }, nullptr);
  EXPECT_TRUE(manager->IsActive<YesNoDialog>());
  got[0]->ClickOk();
  EXPECT_EQ(oks, 1);
  // The hide lasts longer than 0.1 and at most 0.2 seconds, as the later visibility test pins
  // down, so this wait is enough to see it through.
  world.RunFor(0.2);  // the hide
  EXPECT_FALSE(manager->IsActive<YesNoDialog>());
}

// Starts each test with a loaded dialog whose buttons are known to be bound, since the tests click
// them directly through their onClick events.
class YesNo : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    host->StartRoutine(manager->GetDialog<YesNoDialog>([&](YesNoDialog* d) { dialog = d; }));
    ASSERT_TRUE(world.RunUntil([&] { return dialog != nullptr; }, 2.0));
    ASSERT_NE(dialog->_btnOk.get(), nullptr);
    ASSERT_NE(dialog->_btnNo.get(), nullptr);
  }
  bool Visible() const { return dialog->object().activeSelf(); }
  YesNoDialog* dialog = nullptr;
};

TEST_F(YesNo, AHiddenDialogStaysOnScreenForItsHideThenGoes) {
  dialog->Show("sure?", [] {}, nullptr);
  dialog->_btnOk->onClick.Invoke();
  // Closing takes effect at once for IsShown, even though the object is still on screen.
  EXPECT_FALSE(Dialog::IsShown(dialog));
  world.RunFor(0.1);
  EXPECT_TRUE(Visible()) << "the hide still plays";
  world.RunFor(0.1);
  EXPECT_FALSE(Visible());
}

TEST_F(YesNo, ADialogShownAgainDuringItsHideStaysShown) {
  dialog->Show("sure?", [] {}, nullptr);
  dialog->_btnOk->onClick.Invoke();
  world.RunFor(0.05);
  // Shown again 0.05 seconds into the hide. The earlier hide must not switch the object off when
  // its time is up, and the 0.5 seconds that follow run well past that point.
  dialog->Show("again?", [] {}, nullptr);
  world.RunFor(0.5);
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(Dialog::IsShown(dialog));
}

TEST_F(YesNo, OnCloseRunsOnTheFirstHidingOnly) {
  int closes = 0;
  dialog->OnClose = [&] { ++closes; };
  dialog->Show("sure?", [] {}, nullptr);
  dialog->_btnOk->onClick.Invoke();
  EXPECT_EQ(closes, 1);
  // OnClose is not set again before this second showing. The count stays at 1, so a handler is
  // used up by the first close and must be assigned anew for a later one.
  dialog->Show("again?", [] {}, [] {});
  dialog->_btnNo->onClick.Invoke();
  EXPECT_EQ(closes, 1);
}

TEST_F(YesNo, TheCancelButtonShowsOnlyWithACancelAction) {
  struct Case {
    bool withCancel;
    bool cancelShown;
  };
  // The last case repeats the first on the same dialog, to check that the cancel button is hidden
  // again after a showing that needed it.
  for (const Case c : {Case{false, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.withCancel);
    int oks = 0, cancels = 0;
    YesNoDialog::Action cancel;
    if (c.withCancel) cancel = [&] { ++cancels; };
    dialog->Show("sure?", [&] { ++oks; }, cancel);
    EXPECT_EQ(dialog->_btnNo->object().activeSelf(), c.cancelShown);
    EXPECT_TRUE(dialog->_btnOk->object().activeSelf());
    (c.withCancel ? dialog->_btnNo : dialog->_btnOk)->onClick.Invoke();
    EXPECT_EQ(oks, c.withCancel ? 0 : 1);
    EXPECT_EQ(cancels, c.withCancel ? 1 : 0);
    EXPECT_FALSE(Dialog::IsShown(dialog));
    // Lets the hide finish, so that the next case starts from a dialog that is off the screen.
    world.RunFor(0.2);
  }
}

}  // namespace
}  // namespace orvo::services::testing
