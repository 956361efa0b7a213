// The page system over a fake asset helper: first open, reopen from the cache, destroy, the refusals,
// loads that overlap or end in a destroy, hiding, per-frame updates and shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/pages/KvSprite.h"
#include "framework/pages/UIComponent.h"
#include "framework/tests/PageTestSupport.h"

namespace OrvoFramework::Tests {
namespace {

using Journal = std::vector<std::string>;

// The open call only starts the load. The page is made during a later frame, and both hooks run
// then, with the arguments given at the call.
TEST_F(PageTest, FirstOpenReturnsNoneThenThePageArrivesWithInitThenOpen) {
  EXPECT_EQ(ui->OpenUI<TestPage>({std::string("a")}), nullptr);
  EXPECT_EQ(ui->GetUI<TestPage>(), nullptr);
  // Enough frames for the helper's default delay to pass.
  world.Step(3);
  auto* page = ui->GetUI<TestPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(PageJournal(), (Journal{"OnInit", "OnOpen(a)"}));
  EXPECT_TRUE(page->foundSelf);  // already in the open map while its hooks run
  // Under its layer node, covering it.
  EXPECT_EQ(page->sceneObject()->parent(), Layer(UIType::RootUILayer));
  auto* rect = page->GetComponent<engine::ui::RectTransform>();
  // Equal sizes show that the page is stretched over its layer, whatever size the template gave
  // it.
  EXPECT_EQ(rect->rect().size(), Layer(UIType::RootUILayer)->GetComponent<engine::ui::RectTransform>()->rect().size());
  EXPECT_TRUE(world.log().Contains("[page] open TestPage"));
}

TEST_F(PageTest, OpenGivesThePageAtOnceWhenTheTemplateArrivesInsideTheCall) {
  // With no delay the load finishes inside OpenUI, so the call can return the page itself instead
  // of null.
  assets->delayFrames = 0;
  auto* page = ui->OpenUI<TestPage>({std::string("now")});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(PageJournal(), (Journal{"OnInit", "OnOpen(now)"}));
}

// Closing only deactivates the page and keeps it in the cache, so the reopen returns the same
// pointer and runs OnOpen without a second OnInit.
TEST_F(PageTest, CloseThenReopenGivesTheSameObjectWithOpenOnlyDrawnLast) {
  auto* page = Open<TestPage>({std::string("a")});
  ASSERT_NE(page, nullptr);
  // Opened after TestPage on the same layer, so TestPage is not the last sibling until its reopen
  // moves it there.
  ASSERT_NE(Open<OtherPage>(), nullptr);
  ui->CloseUI<TestPage>();
  EXPECT_EQ(ui->GetUI<TestPage>(), nullptr);
  EXPECT_FALSE(page->sceneObject()->activeSelf());
  PageJournal().clear();

  EXPECT_EQ(ui->OpenUI<TestPage>({std::string("b")}), page);
  EXPECT_EQ(PageJournal(), (Journal{"OnOpen(b)"}));
  EXPECT_FALSE(page->foundSelf);  // not in the open map yet while OnOpen runs on a reopen
  EXPECT_TRUE(page->sceneObject()->activeSelf());
  EXPECT_EQ(page->sceneObject()->siblingIndex(), static_cast<int>(Layer(UIType::RootUILayer)->childCount()) - 1);
  EXPECT_EQ(ui->GetUI<TestPage>(), page);
}

TEST_F(PageTest, DestroyingAClosedPageDoesNothingAndTheNextOpenReopensIt) {
  auto* page = Open<TestPage>();
  // The Ref turns empty once the object is destroyed, so it can be tested where the raw pointer
  // would dangle.
  engine::Ref<TestPage> ref(page);
  ui->CloseUI<TestPage>();
  ui->DestroyUI<TestPage>();
  world.Step(1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ui->OpenUI<TestPage>(), page);

  // Destroying the open page removes it at the end of the frame; a later open loads a new one.
  ui->DestroyUI<TestPage>();
  // The destroy takes effect at the end of a frame, so the Ref is checked only after this step.
  world.Step(1);
  EXPECT_FALSE(ref);
  PageJournal().clear();
  auto* again = Open<TestPage>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(PageJournal(), (Journal{"OnInit", "OnOpen()"}));
}

// The second request comes one frame into the load. It is refused with one log line and starts no
// second load, and the first request still produces its page.
TEST_F(PageTest, SecondOpenWhileTheTemplateLoadsLeavesExactlyOnePage) {
  ui->OpenUI<TestPage>();
  world.Step(1);
  EXPECT_EQ(ui->OpenUI<TestPage>(), nullptr);
  EXPECT_EQ(world.log().Count("重复打开界面 OrvoFramework.Tests.TestPage"), 1u);
  // Runs well past the arrival, so a second page would have had time to appear.
  world.Step(4);
  EXPECT_EQ(assets->loads[TestPage::kAddress], 1);
  EXPECT_EQ(Layer(UIType::RootUILayer)->GetComponentsInChildren<TestPage>(true).size(), 1u);
  EXPECT_EQ(PageJournal(), (Journal{"OnInit", "OnOpen()"}));
}

// A destroy during the load cancels the request: when the template arrives no object is created
// and no hook runs.
TEST_F(PageTest, PageDestroyedWhileLoadingIsNeverMade) {
  ui->OpenUI<TestPage>();
  ui->DestroyUI<TestPage>();
  world.Step(4);
  EXPECT_EQ(ui->GetUI<TestPage>(), nullptr);
  EXPECT_TRUE(Layer(UIType::RootUILayer)->GetComponentsInChildren<TestPage>(true).empty());
  EXPECT_TRUE(PageJournal().empty());
  // And the class can be opened again.
  EXPECT_NE(Open<TestPage>(), nullptr);
}

TEST_F(PageTest, RequestsWhileTheTemplateLoadsEndAsTheLastOneSays) {
  // 'o' opens with the argument after it, 'd' destroys; all before the template arrives.
  struct Case {
    std::string requests;
    bool pageMade;
    Journal journal;
  };
  // In "o1 d o2" the destroy cancels the first request and the second open replaces it, so the
  // page is made once, with argument 2. A final 'd' leaves no page.
  const Case cases[] = {
      {"o1 d", false, {}},
      {"o1 d o2", true, {"OnInit", "OnOpen(2)"}},
      {"o1 d o2 d", false, {}},
      {"o1 d o2 d o3", true, {"OnInit", "OnOpen(3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests);
    PageJournal().clear();
    // The log grows over all the cases, so the count is taken before each one and compared
    // afterwards.
    const size_t refusals = world.log().Count("重复打开界面 OrvoFramework.Tests.TestPage");
    for (size_t i = 0; i < c.requests.size(); ++i) {
      if (c.requests[i] == 'o') {
        // The ++i consumes the argument character, so "o1" is one request. The spaces match
        // neither branch and are skipped.
        EXPECT_EQ(ui->OpenUI<TestPage>({std::string(1, c.requests[++i])}), nullptr);
      } else if (c.requests[i] == 'd') {
        ui->DestroyUI<TestPage>();
      }
    }
    world.Step(4);
    // Opening again after a destroy is not a duplicate open, so no refusal may be added.
    EXPECT_EQ(world.log().Count("重复打开界面 OrvoFramework.Tests.TestPage"), refusals);
    EXPECT_EQ(ui->GetUI<TestPage>() != nullptr, c.pageMade);
    EXPECT_EQ(Layer(UIType::RootUILayer)->GetComponentsInChildren<TestPage>(true).size(), c.pageMade ? 1u : 0u);
    EXPECT_EQ(PageJournal(), c.journal);
    // Removes the page a case may have left, and the step lets the destroy finish, so the next
    // case starts without one.
    ui->DestroyUI<TestPage>();
    world.Step(1);
  }
}

TEST_F(PageTest, RefusalsAndTheirLogLines) {
  auto* page = Open<TestPage>();
  PageJournal().clear();
  // A refused open returns null even though the page exists, and it runs no hook on it.
  EXPECT_EQ(ui->OpenUI<TestPage>(), nullptr);  // open already
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "重复打开界面 OrvoFramework.Tests.TestPage"));
  EXPECT_TRUE(PageJournal().empty());
  EXPECT_EQ(ui->GetUI<TestPage>(), page);

  EXPECT_EQ(ui->OpenUI<UnmarkedPage>(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "UI资源 UnmarkedPage ,未做标记 UIResourceAttribute"));

  // An abstract page and a class that is no page are refused without a log line, so the entry
  // count must stay the same.
  const size_t lines = world.log().Entries().size();
  EXPECT_EQ(ui->OpenUI(engine::TypeCatalogue::Instance().Find<AbstractPage>()), nullptr);
  EXPECT_EQ(ui->OpenUI(engine::TypeCatalogue::Instance().Find<engine::Behaviour>()), nullptr);
  EXPECT_EQ(world.log().Entries().size(), lines);

  // A template that does not arrive: logged, nothing enters the open map.
  assets->assets.erase(OtherPage::kAddress);
  // Open waits out the delay first, so the null here means that the load failed and not that it is
  // still running.
  EXPECT_EQ(Open<OtherPage>(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "UI资源 OtherPage 加载失败"));
}

TEST_F(PageTest, HiddenPagesStayOpenAndKeepUpdating) {
  auto* page = Open<TestPage>();
  // Counted from here because the page has already updated during the frames that Open stepped.
  const int before = page->updates;
  ui->SetIsHideAll(true);
  EXPECT_TRUE(ui->IsHideAll());
  world.Step(2);
  // Hiding leaves the page inactive in the hierarchy, yet the manager still updates it once a
  // frame: two frames, two updates.
  EXPECT_EQ(page->updates, before + 2);
  EXPECT_EQ(ui->GetUI<TestPage>(), page);
  EXPECT_FALSE(page->sceneObject()->activeInHierarchy());
  ui->SetIsHideAll(false);
  EXPECT_TRUE(page->sceneObject()->activeInHierarchy());
}

TEST_F(PageTest, ShutdownRunsNoCloseHook) {
  Open<TestPage>();
  Open<OtherPage>();
  // Leaves one page open and one in the cache, so the shutdown has to empty both collections.
  ui->CloseUI<OtherPage>();
  PageJournal().clear();
  dynamic_cast<DefaultUIManager*>(ui->Manager())->Shutdown();
  world.Step(1);
  // Only TestPage writes to the journal, so this one entry shows that it was destroyed without
  // OnClose. OtherPage leaves no trace here.
  EXPECT_EQ(PageJournal(), (Journal{"OnDestroy"}));
  EXPECT_TRUE(ui->Manager()->OpendUIs().empty());
  EXPECT_TRUE(ui->Manager()->CacheUIs().empty());
}

TEST_F(PageTest, TemplateLookupsFirstNameWinsAndActiveMeansInTheScene) {
  auto* page = Open<TestPage>();
  // The template lists "mLabel" twice; getting the node of that name shows that the later entry
  // for "mBtnNext" was not used.
  EXPECT_EQ(page->GetVariable("mLabel")->name(), "mLabel");
  EXPECT_EQ(page->GetLabelText("mLabel"), "hello");
  EXPECT_EQ(page->GetVariable("nothing"), nullptr);
  EXPECT_FALSE(page->GetNodeActive("nothing"));
  // activeSelf reads only the node's own flag, while GetNodeActive also takes its parents into
  // account.
  EXPECT_TRUE(page->GetVariable("mInner")->activeSelf());
  EXPECT_FALSE(page->GetNodeActive("mInner"));  // its parent is hidden
  page->SetNodeActive("nothing", true);           // ignored
  page->SetChildText("mLabel", "bye");
  EXPECT_EQ(page->GetChildText("mLabel"), "bye");
}

}  // namespace
}  // namespace OrvoFramework::Tests

namespace OrvoFramework::Tests {
namespace {

TEST_F(PageTest, KvSpriteSetToItsOwnNameOnlyLogs) {
  auto* object = world.Create("Icon");
  auto* image = object->AddComponent<engine::ui::Image>();
  auto* kv = object->AddComponent<KvSprite>();
  // Written straight to the field, so the name is set without touching the image.
  kv->m_SpriteName = "star";
  auto shown = std::make_shared<engine::ui::Sprite>();
  image->sprite = shown;
  // The comparison is by name alone, so the image is neither looked up nor changed.
  kv->SetSpriteName("star");
  EXPECT_EQ(world.log().Count("赋值相同图片:star"), 1u);
  EXPECT_EQ(image->sprite, shown);  // even though the image shows another sprite
  // Another name that no built-in resource has: stored, and the image shows none.
  kv->SetSpriteName("moon");
  // The new name is kept although no sprite was found for it, and the old sprite is dropped.
  EXPECT_EQ(kv->SpriteName(), "moon");
  EXPECT_EQ(image->sprite, nullptr);
}

}  // namespace
}  // namespace OrvoFramework::Tests
