// The page system: groups and depths, the hook order of opening, covering, pausing, closing and
// recycling, serial ids, loads (cached, shared, cancelled, failed), exceptions in page code, inner
// groups, replace and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "services/tests/ServicesTestSupport.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/forms/UIFormLogic.h"
#include "services/ui/forms/UIGroupHelper.h"
#include "services/ui/manager/UIManager.h"

namespace orvo::services::testing {

// One list for all pages. Pages are created from templates, so a test has no chance to hand them a
// journal of its own. The static survives from test to test, which is why SetUp clears it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A page that writes every hook it receives into the journal, as "<page>.<hook>". OnUpdate is
// counted instead. `throwIn` names a hook that throws after the base behaviour.
class JournalPage : public UI::Framework::UIFormLogic {
 public:
  // Compared with the whole hook text, so a throw at shutdown needs "OnClose(shutdown)". The empty
  // default matches no hook. Templates fill it through the field registered at the end.
  std::string throwIn;
  // Tests compare this count before and after stepping the world. A journal row per frame would
  // upset the exact comparisons of hook order.
  int updates = 0;
  bool lastShutdownFlag = false;

  // Cuts the object's name at the first bracket, so "A(Clone)" becomes "A". Without a bracket,
  // find returns npos and the whole name is kept.
  std::string Tag() const {
    const std::string& name = object().name();
    return name.substr(0, name.find('('));
  }
  // The row is written before the throw, so a failing hook still shows up in the journal.
  void Note(const std::string& hook) {
    Journal().push_back(Tag() + "." + hook);
    if (hook == throwIn) throw std::runtime_error("boom");
  }
  void OnInit(const std::any& userData) override {
    UIFormLogic::OnInit(userData);
    Note("OnInit");
  }
  void OnRecycle() override { Note("OnRecycle"); }
  void OnOpen(const std::any& userData) override {
    UIFormLogic::OnOpen(userData);
    Note("OnOpen");
  }
  void OnClose(bool isShutdown, const std::any& userData) override {
    lastShutdownFlag = isShutdown;
    UIFormLogic::OnClose(isShutdown, userData);
    // The two kinds of closing get different rows, so a test can tell a shutdown from an ordinary
    // close.
    Note(isShutdown ? "OnClose(shutdown)" : "OnClose");
  }
  void OnPause() override {
    UIFormLogic::OnPause();
    Note("OnPause");
  }
  void OnResume() override {
    UIFormLogic::OnResume();
    Note("OnResume");
  }
  void OnCover() override {
    UIFormLogic::OnCover();
    Note("OnCover");
  }
  void OnReveal() override {
    UIFormLogic::OnReveal();
    Note("OnReveal");
  }
  void OnRefocus(const std::any&) override { Note("OnRefocus"); }
  void OnUpdate(float, float) override { ++updates; }
  // Writes both numbers into the row: "A.OnDepthChanged(200,1)" is the lowest page of the group
  // with depth 200.
  void OnDepthChanged(int groupDepth, int depth) override {
    Note("OnDepthChanged(" + std::to_string(groupDepth) + "," + std::to_string(depth) + ")");
  }
};

namespace {

using UI::Framework::IUIForm;
using UI::Framework::UIForm;
using UI::Framework::UIManager;
using Group = AppUIConfigAsset::Group;

// Used both for writing the template files and for opening pages, so the two paths cannot drift
// apart.
std::string PagePath(const std::string& page) { return "Assets/UI/" + page + ".template"; }

// Runs the manager on real template files in a package, so opens go through the loader and its
// cache.
class FormManager : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Journal().clear();
    // Without this, a template cached by an earlier test would open before OpenUIForm returns, and
    // the tests that check the loading state would fail.
    UI::Framework::ResourceManager::ReleaseAllAssets();
    for (const char* page : {"A", "B", "C", "Toast"})
      WritePackageFile("MainPackage", PagePath(page),
                       std::string(R"({"name": ")") + page +
                           R"(", "components": [{"type": "RectTransform"}, {"type": "Orvo.Tests.JournalPage"}]})");
    // Same page type, but the template sets throwIn, so the instance throws from OnOpen with no
    // help from the test.
    WritePackageFile("MainPackage", PagePath("Thrower"),
                     R"({"name": "Thrower", "components": [{"type": "RectTransform"},
                         {"type": "Orvo.Tests.JournalPage", "throwIn": "OnOpen"}]})");
    StartSourcePackage("MainPackage");
    manager = world.CreateWith<UIManager>("UIRoot");
  }
  void TearDown() override {
    UI::Framework::ResourceManager::ReleaseAllAssets();
    ContentTest::TearDown();
  }
  // Each call makes a new TemplateAsset. Tests still expect two entries for one page to share a
  // load and a cached template, so the path is what identifies the page and not the asset object.
  AppUIConfigAsset::UIAsset Entry(const std::string& page, Group group = Group::Main) {
    AppUIConfigAsset::UIAsset entry;
    entry.asset = std::make_shared<engine::TemplateAsset>();
    entry.Path = PagePath(page);
    entry.group = group;
    return entry;
  }
  // Opens and waits until the form is open.
  int Open(const std::string& page, bool pause = false, Group group = Group::Main) {
    const int id = manager->OpenUIForm(Entry(page, group), pause, std::any{});
    // A fatal assertion cannot be used in a function that returns a value. On a timeout the test
    // is marked as failed but goes on with the id.
    EXPECT_TRUE(world.RunUntil([&] { return manager->HasUIForm(id); }, 2.0)) << page;
    return id;
  }
  // Gives null when the form is not open or its logic is of another type. Take the pointer before
  // closing a form if it is needed afterwards.
  JournalPage* Page(int serialId) {
    auto* form = dynamic_cast<UIForm*>(manager->GetUIForm(serialId));
    return form ? dynamic_cast<JournalPage*>(form->Logic()) : nullptr;
  }
  // Copies the rows and empties the journal, so that each comparison covers only the hooks fired
  // since the previous call.
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> taken = Journal();
    Journal().clear();
    return taken;
  }

  // Not owned by the fixture. It belongs to the UIRoot object and must not be used once that
  // object is destroyed.
  UIManager* manager = nullptr;
};

TEST_F(FormManager, MakesFiveGroupsWithTheirCanvasDepths) {
  const std::vector<std::pair<std::string, int>> expected = {
      {"Main", 200}, {"Notify", 300}, {"Popup", 400}, {"Toast", 500}, {"System", 600}};
  // Stops the test on a wrong count, because the loop below indexes groups by the expected rows.
  ASSERT_EQ(manager->UIGroupCount(), 5);
  auto groups = manager->GetAllUIGroups();
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(groups[i]->Name(), expected[i].first);
    EXPECT_EQ(groups[i]->Depth(), expected[i].second);
    auto* helper = dynamic_cast<UI::Framework::UIGroupHelper*>(groups[i]->Helper());
    ASSERT_NE(helper, nullptr);
    ASSERT_NE(helper->canvas(), nullptr);
    // The group's depth is also its canvas sorting order, so a group with a higher depth draws
    // above the lower ones.
    EXPECT_EQ(helper->canvas()->sortingOrder, expected[i].second);
    EXPECT_TRUE(helper->canvas()->overrideSorting);
    EXPECT_EQ(helper->object().parent(), &manager->object());
  }
  // A name already in use is refused with false, whereas an empty name throws.
  EXPECT_FALSE(manager->AddUIGroup("Main", 1));
  EXPECT_THROW(manager->GetUIGroup(""), std::runtime_error);
}

TEST_F(FormManager, HookOrderForOpenCoverPauseCloseAndRecycle) {
  const int a = Open("A");
  EXPECT_EQ(a, 1);  // serial ids start at 1
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"A.OnInit", "A.OnOpen", "A.OnDepthChanged(200,1)",
                                                     "A.OnResume", "A.OnReveal"}));
  const int b = Open("B");
  EXPECT_EQ(b, 2);
  // The refresh after an open walks from the top page down: B is handled first at depth 2, then A
  // gets its depth 1 again and is covered.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"B.OnInit", "B.OnOpen", "B.OnDepthChanged(200,2)",
                                                     "B.OnResume", "B.OnReveal", "A.OnDepthChanged(200,1)",
                                                     "A.OnCover"}));
  EXPECT_FALSE(Page(a)->object().activeSelf());  // covered: switched off, still updated
  const int updatesBefore = Page(a)->updates;
  world.Step();
  EXPECT_GT(Page(a)->updates, updatesBefore);

  const int c = Open("C", true);  // pauses everything below it
  // B is on top until now, so it is covered and then paused. A was covered when B opened and gets
  // only OnPause.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"C.OnInit", "C.OnOpen", "C.OnDepthChanged(200,3)",
                                                     "C.OnResume", "C.OnReveal", "B.OnDepthChanged(200,2)",
                                                     "B.OnCover", "B.OnPause", "A.OnDepthChanged(200,1)",
                                                     "A.OnPause"}));
  // The counts are read after C is open, so the two steps below are the only frames measured.
  const int pausedUpdatesA = Page(a)->updates;
  const int pausedUpdatesB = Page(b)->updates;
  const int updatesC = Page(c)->updates;
  world.Step(2);
  EXPECT_EQ(Page(a)->updates, pausedUpdatesA);
  EXPECT_EQ(Page(b)->updates, pausedUpdatesB);
  EXPECT_EQ(Page(c)->updates, updatesC + 2);

  // Page(c) gives null once the form is closed, so the pointer is kept to recognise the instance
  // when it comes back.
  JournalPage* pageC = Page(c);
  manager->CloseUIForm(c, true);
  // C gets its own cover and pause before OnClose, and only then are the others refreshed. B is
  // now the top page and is resumed and revealed. A is resumed but stays covered by B.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"C.OnCover", "C.OnPause", "C.OnClose",
                                                     "B.OnDepthChanged(200,2)", "B.OnResume", "B.OnReveal",
                                                     "A.OnDepthChanged(200,1)", "A.OnResume"}));
  EXPECT_FALSE(manager->HasUIForm(c));
  world.Step();  // the next frame recycles the closed instance
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"C.OnRecycle"}));
  // A and B are in use and C lies idle, which makes three instances in the pool.
  EXPECT_EQ(manager->InstancePool().Count(), 3);

  // The recycled instance serves the next open of the page, without the logic's OnInit, at once.
  const int again = manager->OpenUIForm(Entry("C"), std::any{});
  // The instance is reused but the serial id is not: after 1, 2 and 3 comes 4.
  EXPECT_EQ(again, 4);
  ASSERT_TRUE(manager->HasUIForm(again));
  EXPECT_EQ(Page(again), pageC);
  // This time C opens without pausing the pages below. B is only covered, and A, covered already,
  // just gets its depth.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"C.OnOpen", "C.OnDepthChanged(200,3)", "C.OnResume",
                                                     "C.OnReveal", "B.OnDepthChanged(200,2)", "B.OnCover",
                                                     "A.OnDepthChanged(200,1)"}));
}

TEST_F(FormManager, ClosedWithoutRecycleIsDestroyedNextFrameAndCachedTemplateOpensBeforeReturn) {
  const int a = Open("A");
  // The Ref turns false once its object is destroyed, so it can still be tested after the instance
  // is gone, which a raw pointer could not.
  engine::Ref<engine::SceneObject> instance(manager->GetUIForm(a)->Handle());
  manager->CloseUIForm(a, false);
  // Closing only marks the end of the form; the object itself lasts until the next frame.
  EXPECT_TRUE(instance);
  world.Step();
  EXPECT_FALSE(instance);
  EXPECT_EQ(manager->InstancePool().Count(), 0);
  // Drops the rows of the first open and its close, so that front() below belongs to the second
  // open.
  TakeJournal();
  // The template stays with the loader: the next open is done before OpenUIForm returns.
  const int b = manager->OpenUIForm(Entry("A"), std::any{});
  EXPECT_TRUE(manager->HasUIForm(b));
  EXPECT_FALSE(manager->IsLoadingUIForm(b));
  EXPECT_EQ(TakeJournal().front(), "A.OnInit");  // a new instance
}

TEST_F(FormManager, AnOpenWhileTheTemplateIsLoadingSharesTheLoadAndBothOpenInOrder) {
  const int first = manager->OpenUIForm(Entry("Toast", Group::Toast), std::any{});
  const int second = manager->OpenUIForm(Entry("Toast", Group::Toast), std::any{});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // Ids are handed out at once, before the template has arrived, so a caller can ask about or
  // cancel a load by id.
  EXPECT_TRUE(manager->IsLoadingUIForm(first));
  EXPECT_TRUE(manager->IsLoadingUIForm(PagePath("Toast")));
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(first) && manager->HasUIForm(second); }, 2.0));
  // Lists the pages from the top down, so the second open comes first.
  auto forms = manager->GetUIForms(PagePath("Toast"));
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0]->SerialId(), second);  // opened last, on top
  EXPECT_EQ(forms[1]->SerialId(), first);
  // The load is shared but the instances are not: each open gets its own object.
  EXPECT_NE(forms[0]->Handle(), forms[1]->Handle());
}

TEST_F(FormManager, CancelWhileLoadingNeverShowsThePage) {
  const int one = manager->OpenUIForm(Entry("A"), std::any{});
  const int two = manager->OpenUIForm(Entry("B"), std::any{});
  const int three = manager->OpenUIForm(Entry("C"), std::any{});
  // This id is ignored without an exception, unlike the unknown id at the end of the test.
  manager->CloseUIForm(-1, true);  // nothing
  // Closing a form that is still loading cancels the open.
  manager->CloseUIForm(one, true);
  EXPECT_FALSE(manager->IsLoadingUIForm(one));
  manager->CloseAllLoadingUIForms();
  EXPECT_FALSE(manager->IsLoadingUIForm(two));
  EXPECT_FALSE(manager->IsLoadingUIForm(three));
  EXPECT_TRUE(manager->GetAllLoadingUIFormSerialIds().empty());
  // Ten frames give the loads time to finish. A template that arrives for a cancelled id must
  // create no instance and call no hook.
  world.Step(10);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(manager->GetAllLoadedUIForms().empty());
  EXPECT_EQ(manager->InstancePool().Count(), 0);
  EXPECT_THROW(manager->CloseUIForm(one, true), std::runtime_error);  // long gone: "Can not find UI form"
}

TEST_F(FormManager, ExceptionInOnOpenIsLoggedAndThePageIsStillOnTop) {
  Open("A");
  const int thrower = Open("Thrower");
  // The message carries the serial id, 2 here because A took 1, then the path and the text of the
  // exception.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "UI form '[2]" + PagePath("Thrower") +
                                                                "' OnOpen with exception 'boom'."));
  EXPECT_EQ(manager->GetUIGroup("Main")->CurrentUIForm()->SerialId(), thrower);
  // The rest of the open went on: the refresh after it ran.
  EXPECT_EQ(Journal().back(), "A.OnCover");
}

TEST_F(FormManager, InnerGroupClosesFirstAndIsRemoved) {
  const int parent = Open("A");
  auto* form = dynamic_cast<UIForm*>(manager->GetUIForm(parent));
  int openedChild = 0;
  // Opened through the form and not through the manager, which places the child in a group that
  // belongs to the parent page.
  const int child = form->OpenUIForm(
      std::make_shared<engine::TemplateAsset>(), PagePath("B"),
      [&](const UI::Framework::Event::OpenUIFormSuccessEventArgs& args) { openedChild = args.UIForm->SerialId(); },
      nullptr, std::any{});
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(child); }, 2.0));
  EXPECT_EQ(openedChild, child);
  // The group is named after the parent's serial id, so parent 1 owns "1_inner_group".
  const std::string inner = std::to_string(parent) + "_inner_group";
  ASSERT_TRUE(manager->HasUIGroup(inner));
  EXPECT_EQ(manager->GetUIForm(child)->UIGroup()->Name(), inner);
  // Two levels up from the child's instance is the parent page, so the inner group hangs below
  // that page in the scene.
  EXPECT_EQ(manager->GetUIForm(child)->Handle()->parent()->parent(), &form->object());
  TakeJournal();
  manager->CloseUIForm(parent, true);
  auto journal = TakeJournal();
  // Gives the position of a row, or the journal's size when the row is absent. The second check
  // below therefore proves that A was closed, and together with the first that B was too.
  auto at = [&](const std::string& row) { return std::find(journal.begin(), journal.end(), row) - journal.begin(); };
  EXPECT_LT(at("B.OnClose"), at("A.OnClose"));
  EXPECT_LT(at("A.OnClose"), static_cast<long>(journal.size()));
  EXPECT_FALSE(manager->HasUIGroup(inner));
  EXPECT_FALSE(manager->HasUIForm(child));
  world.Step(2);  // the child's instance goes with the inner group; nothing dangles
  // Only the parent's recycled instance is left.
  EXPECT_EQ(manager->InstancePool().Count(), 1);
}

// Closing or refocusing a form whose group is gone is refused without reading the group: a child of an
// inner group after its parent closed, and any form after the manager shut down.
TEST_F(FormManager, AFormWhoseGroupIsGoneIsRefusedAsInvalidGroup) {
  // Turns a call into the text of its exception, so that each refusal can be compared in one line.
  auto message = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string("no exception");
  };
  const int parent = Open("A");
  auto* parentForm = dynamic_cast<UIForm*>(manager->GetUIForm(parent));
  const int child = parentForm->OpenUIForm(std::make_shared<engine::TemplateAsset>(), PagePath("B"), nullptr,
                                           nullptr, std::any{});
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(child); }, 2.0));
  // Taken while the child is open, because it cannot be looked up by id later. No frame runs
  // before it is used, as closed instances go away with the next one.
  IUIForm* childForm = manager->GetUIForm(child);
  manager->CloseUIForm(parent, true);
  ASSERT_FALSE(manager->HasUIGroup(std::to_string(parent) + "_inner_group"));
  EXPECT_EQ(message([&] { manager->CloseUIForm(childForm, true); }), "UI group is invalid.");
  EXPECT_EQ(message([&] { manager->RefocusUIForm(childForm, std::any{}); }), "UI group is invalid.");

  IUIForm* form = manager->GetUIForm(Open("C"));
  manager->Shutdown();
  // Drops the hooks of the shutdown itself, so the last check sees only what the two refused calls
  // did.
  TakeJournal();
  EXPECT_EQ(message([&] { manager->CloseUIForm(form, true); }), "UI group is invalid.");
  EXPECT_EQ(message([&] { manager->RefocusUIForm(form, std::any{}); }), "UI group is invalid.");
  EXPECT_TRUE(TakeJournal().empty()) << "the refused form gets no hook";
}

TEST_F(FormManager, ReplaceOpensTheNewPageThenClosesTheOldTop) {
  const int a = Open("A");
  // B has not been loaded before, so this returns while the load is under way. Once B is open, A
  // must already be closed.
  const int b = manager->ReplaceUIForm(Entry("B"), false, std::any{});
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(b); }, 2.0));
  EXPECT_FALSE(manager->HasUIForm(a));
  EXPECT_EQ(manager->GetUIGroup("Main")->UIFormCount(), 1);
  // The closed instance is destroyed with the next frame, so the pool is counted after it.
  world.Step();
  EXPECT_EQ(manager->InstancePool().Count(), 1);  // closed without recycling
}

TEST_F(FormManager, FailedLoadRaisesTheFailureEventWithItsMessage) {
  std::vector<std::string> failures;
  manager->OnOpenUIFormFailure().Add([&](UIManager&, const UI::Framework::Event::OpenUIFormFailureEventArgs& args) {
    failures.push_back(std::to_string(args.SerialId) + " " + args.UIGroupName + " " + args.ErrorMessage);
  });
  // SetUp writes no template of this name, so the load fails after the call has returned an id.
  const int id = manager->OpenUIForm(Entry("Missing", Group::Popup), std::any{});
  ASSERT_TRUE(world.RunUntil([&] { return !failures.empty(); }, 2.0));
  // The handler's row starts with the serial id and the group name. Only the fixed part of the
  // message is compared, since the loader's own error text comes after it.
  EXPECT_EQ(failures[0].rfind("1 Popup Load UI form failure, asset name '" + PagePath("Missing") +
                                  "', status 'AssetError', error message '",
                              0),
            0u)
      << failures[0];
  // A failed load also takes its id off the loading list.
  EXPECT_FALSE(manager->IsLoadingUIForm(id));
}

TEST_F(FormManager, MisuseMessages) {
  auto message = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string("no exception");
  };
  // The null asset is reported under the same message as an invalid asset name, before any load
  // begins.
  EXPECT_EQ(message([&] { manager->OpenUIForm(nullptr, "x", "Main", std::any{}); }), "UI form asset name is invalid.");
  EXPECT_EQ(message([&] { manager->OpenUIForm(Entry("A").asset, "x", "", std::any{}); }), "UI group name is invalid.");
  EXPECT_EQ(message([&] { manager->OpenUIForm(Entry("A").asset, "x", "Nowhere", std::any{}); }),
            "UI group 'Nowhere' is not exist.");
  // The cast states that the overload taking a form is meant and not the one taking a serial id.
  EXPECT_EQ(message([&] { manager->CloseUIForm(static_cast<IUIForm*>(nullptr), true); }), "UI form is invalid.");
  EXPECT_EQ(message([&] { manager->CloseUIForm(42, true); }), "Can not find UI form '42'.");
  EXPECT_EQ(message([&] { manager->GetUIForm(std::string()); }), "UI form asset name is invalid.");
  EXPECT_EQ(message([&] { manager->SetUIFormHelper(nullptr); }), "UI form helper is invalid.");
  EXPECT_EQ(message([&] { manager->GetAllLoadedUIForms(nullptr); }), "Results is invalid.");
  // A valid path with no open form gives null, whereas the empty path above throws.
  EXPECT_EQ(manager->GetUIForm(PagePath("A")), nullptr);
  // Main has to hold a form for its removal to be refused. Notify is empty and can go, and a
  // second removal returns false because the group no longer exists.
  Open("A");
  EXPECT_EQ(message([&] { manager->RemoveUIGroup("Main"); }), "Can not remove UIGroup while UIForm count > 0");
  EXPECT_TRUE(manager->RemoveUIGroup("Notify"));
  EXPECT_FALSE(manager->RemoveUIGroup("Notify"));
}

TEST_F(FormManager, ShutdownClosesEveryFormWithTheShutdownFlag) {
  Open("A");
  // A second group makes sure that the shutdown goes beyond the first one.
  Open("Toast", false, Group::Toast);
  TakeJournal();
  manager->Shutdown();
  auto journal = TakeJournal();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "A.OnClose(shutdown)"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Toast.OnClose(shutdown)"), journal.end());
  EXPECT_EQ(manager->UIGroupCount(), 0);
  world.Step(2);
  EXPECT_TRUE(Journal().empty());  // queued forms get no OnRecycle
}

TEST_F(FormManager, DestroyingTheManagerWithOpenFormsIsSafe) {
  Open("A");
  // Leaves one form open and one load pending, so that the load's result can arrive after the
  // manager is gone.
  manager->OpenUIForm(Entry("B"), std::any{});  // still loading
  engine::Object::Destroy(&manager->object());
  world.Step(5);
  // A static call, because the manager pointer no longer refers to a live object.
  EXPECT_FALSE(UIManager::IsInited());
}

TEST_F(FormManager, GroupPauseCoversEverythingAndResumesDownToThePausingForm) {
  const int a = Open("A");
  // B pauses what is below it, so A is paused from here on, and C then opens on top without
  // pausing B.
  const int b = Open("B", true);
  const int c = Open("C");
  (void)a;
  (void)b;
  (void)c;
  auto* group = manager->GetUIGroup("Main");
  TakeJournal();
  group->SetPause(true);
  auto paused = TakeJournal();
  // Only the presence of the rows is checked here, not their order.
  EXPECT_NE(std::find(paused.begin(), paused.end(), "C.OnCover"), paused.end());
  EXPECT_NE(std::find(paused.begin(), paused.end(), "C.OnPause"), paused.end());
  EXPECT_NE(std::find(paused.begin(), paused.end(), "B.OnPause"), paused.end());
  group->SetPause(false);
  auto resumed = TakeJournal();
  EXPECT_NE(std::find(resumed.begin(), resumed.end(), "C.OnReveal"), resumed.end());
  EXPECT_NE(std::find(resumed.begin(), resumed.end(), "C.OnResume"), resumed.end());
  EXPECT_NE(std::find(resumed.begin(), resumed.end(), "B.OnResume"), resumed.end());
  // Resuming goes from C down to B and stops there, because B was opened as a pausing page: A
  // stays paused. B gets no OnReveal either, since C still covers it.
  EXPECT_EQ(std::find(resumed.begin(), resumed.end(), "A.OnResume"), resumed.end());
  EXPECT_EQ(std::find(resumed.begin(), resumed.end(), "B.OnReveal"), resumed.end());
}

TEST_F(FormManager, VisibleCannotChangeOnAPageThatIsNotOpen) {
  const int a = Open("A");
  // Page(a) would give null after the close, so the pointer is taken first. It is used before the
  // next frame.
  JournalPage* page = Page(a);
  manager->CloseUIForm(a, true);
  page->SetVisible(true);
  // The warning names the scene object, clone suffix included, and not the template path. The call
  // is then dropped, so Visible stays false.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "UI form 'A(Clone)' is not available."));
  EXPECT_FALSE(page->Visible());
}

}  // namespace
}  // namespace orvo::services::testing

// Ties the class to the type name written in the templates in SetUp; the two strings must match
// for a page to get its logic. Registering throwIn as a field is what lets the Thrower template
// set it.
ENGINE_REGISTER_TYPE(orvo::services::testing::JournalPage, "Orvo.Tests.JournalPage") {
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("throwIn", &orvo::services::testing::JournalPage::throwIn);
}
