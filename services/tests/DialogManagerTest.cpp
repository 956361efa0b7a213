// The lighter dialog system: stacking by sorting order, one load per dialog class shared by requests
// made while it loads, and the yes/no dialog's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "services/dialogs/DialogManager.h"
#include "services/dialogs/YesNoDialog.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services::testing {
namespace {

using Fenrow::Dialog::Dialog;
using Fenrow::Dialog::DialogManager;
using Fenrow::Dialog::YesNoDialog;

class Dialogs : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    WritePackageFile("MainPackage", "YesNoDialog.template",
                     R"({"name": "YesNoDialog", "components": [{"type": "YesNoDialog"}],
                         "children": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]}]})");
    StartSourcePackage("MainPackage");
    manager = world.CreateWith<DialogManager>("Dialogs");
    host = world.CreateWith<RoutineHost>("Host");
  }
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
  EXPECT_EQ(first->SortingOrder(), 101);
  EXPECT_EQ(second->SortingOrder(), 102);
  EXPECT_EQ(third->SortingOrder(), 103);
  EXPECT_EQ(third->object().GetComponentInChildren<engine::ui::Canvas>(true)->sortingOrder, 103);
  second->Deactivate();
  second->Activate();
  EXPECT_EQ(second->SortingOrder(), 104);  // above the third, which stayed up
  second->Activate();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Activate too many times."));
}

TEST_F(Dialogs, ASecondRequestDuringTheLoadWaitsForItAndGetsTheSameDialog) {
  std::vector<YesNoDialog*> got;
  host->StartRoutine(manager->GetDialog<YesNoDialog>([&](YesNoDialog* d) { got.push_back(d); }));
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
  EXPECT_FALSE(manager->IsActive<YesNoDialog>());
}

}  // namespace
}  // namespace orvo::services::testing
