// Listener bookkeeping of pages and the touch relay: refusing a second listener of a kind, replacing it,
// removing every recorded listener at close (with the raise that only stored listeners hear), and
// injected pointer input reaching the relay's actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/pages/TouchEventCom.h"
#include "framework/pages/UIComponent.h"
#include "framework/tests/PageTestSupport.h"

namespace OrvoFramework::Tests {
namespace {

TEST_F(PageTest, AddButtonClickTwiceLogsWithClickAndKeepsTheFirstActionUntilReplaced) {
  auto* page = Open<TestPage>();
  auto* button = page->GetVariableComponent<engine::ui::Button>("mBtnNext");
  int other = 0;
  page->AddButtonClick("mBtnNext", UILogicBase::Action([&other] { ++other; }));
  EXPECT_EQ(world.log().Count("Listen typeClick is exist in nodemBtnNext"), 1u);
  button->Press();
  EXPECT_EQ(page->clicks, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(page->storedClicks, 1);  // the template's own listener runs on every click

  // Replacing: the earlier action goes, the click is raised once for the stored listener only.
  page->AddButtonClick("mBtnNext", UILogicBase::Action([&other] { ++other; }), true);
  EXPECT_EQ(page->storedClicks, 2);
  EXPECT_EQ(page->clicks, 1);
  button->Press();
  EXPECT_EQ(page->clicks, 1);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(world.log().Count("Listen typeClick is exist in nodemBtnNext"), 1u);
}

TEST_F(PageTest, CloseRemovesEveryRecordedListenerAndReopenAddsThemAgain) {
  auto* page = Open<TestPage>();
  auto* button = page->GetVariableComponent<engine::ui::Button>("mBtnNext");
  auto* toggle = page->GetVariableComponent<engine::ui::Toggle>("mToggle");
  // Other code listening to the same widget events goes too.
  button->onClick.AddListener(engine::Delegate<void()>([] {}));
  toggle->onValueChanged.AddListener(engine::Delegate<void(bool)>([](bool) {}));
  EXPECT_EQ(button->onClick.GetRuntimeListenerCount(), 2u);

  ui->CloseUI<TestPage>();
  EXPECT_EQ(button->onClick.GetRuntimeListenerCount(), 0u);
  EXPECT_EQ(toggle->onValueChanged.GetRuntimeListenerCount(), 0u);
  // Each record's event was raised once, which only the stored listeners heard: the toggle with false.
  EXPECT_EQ(page->storedClicks, 1);
  EXPECT_EQ(page->storedToggles, std::vector<bool>{false});
  EXPECT_EQ(page->clicks, 0);
  EXPECT_TRUE(page->ListenerMap.empty());
  EXPECT_TRUE(page->ListenerBoolMap.empty());

  ui->OpenUI<TestPage>();
  EXPECT_EQ(world.log().Count("Listen type"), 0u);
  EXPECT_EQ(button->onClick.GetRuntimeListenerCount(), 1u);
  button->Press();
  EXPECT_EQ(page->clicks, 1);
}

TEST_F(PageTest, InjectedPointerDownDragAndUpReachTheRelayActions) {
  auto* page = Open<TestPage>();
  std::vector<std::string> seen;
  auto note = [&seen](const char* what) {
    return TouchAction([&seen, what](engine::ui::PointerEventData* data) {
      seen.push_back(std::string(what) + (data != nullptr ? "" : "(no data)"));
    });
  };
  page->AddOnPointerDown("mDrag", note("down"));
  page->AddOnDrag("mDrag", note("drag"));
  page->AddOnEndDrag("mDrag", note("end"));  // the same kind as the drag: logged, and still in force
  page->AddOnPointerUp("mDrag", note("up"));
  EXPECT_EQ(world.log().Count("Listen typeOnDrag is exist in nodemDrag"), 1u);

  engine::InputInjector input;
  input.Press({1500, 800});
  input.Move({1560, 800});
  input.Move({1620, 800});
  input.Release({1620, 800});
  while (!input.Idle()) world.Step();
  world.Step();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "down");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "drag"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "end"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "up"), seen.end());

  // Closing clears the relay: its events are raised once without data while nothing listens any more.
  seen.clear();
  ui->CloseUI<TestPage>();
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(page->ListenerPointerEventDataMap.empty());
  auto* relay = page->GetVariableComponent<TouchEventCom>("mDrag");
  ASSERT_NE(relay, nullptr);  // the relay stays on its node
  EXPECT_EQ(relay->pointerDownEvent->GetRuntimeListenerCount(), 0u);
}

class TouchRelayTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override { relay = world.CreateWith<TouchEventCom>("Node"); }
  TouchEventCom* relay = nullptr;
};

TEST_F(TouchRelayTest, ASecondAddReplacesTheFirstWithoutCallingIt) {
  int first = 0, second = 0;
  relay->AddPointerDownListener(TouchAction([&first](engine::ui::PointerEventData*) { ++first; }));
  relay->AddPointerDownListener(TouchAction([&second](engine::ui::PointerEventData*) { ++second; }));
  EXPECT_EQ(first, 0);  // removed before the raise of the second add
  engine::ui::PointerEventData data;
  relay->OnPointerDown(data);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TouchRelayTest, ClickBeginIsRaisedOnlyByInvokeAndDragEventsStayApart) {
  int begin = 0, drag = 0, dragEnd = 0;
  relay->AddClickBeginListener(TouchAction([&begin](engine::ui::PointerEventData*) { ++begin; }));
  relay->AddDragListener(TouchAction([&drag](engine::ui::PointerEventData*) { ++drag; }));
  relay->AddDragEndListener(TouchAction([&dragEnd](engine::ui::PointerEventData*) { ++dragEnd; }));
  engine::ui::PointerEventData data;
  relay->OnPointerClick(data);
  relay->OnDrag(data);
  EXPECT_EQ(begin, 0);
  EXPECT_EQ(drag, 1);
  EXPECT_EQ(dragEnd, 0);
  relay->Invoke();
  EXPECT_EQ(begin, 1);
  EXPECT_EQ(drag, 2);
  EXPECT_EQ(dragEnd, 1);
  relay->RemoveAllListeners();
  relay->Invoke();
  EXPECT_EQ(begin + drag + dragEnd, 4);
}

TEST_F(TouchRelayTest, ARelayWithoutAddsIgnoresEverything) {
  engine::ui::PointerEventData data;
  relay->Invoke();
  relay->RemoveAllListeners();
  relay->OnPointerDown(data);
  relay->OnSelect(nullptr);
  EXPECT_EQ(relay->pointerDownEvent, nullptr);
  EXPECT_EQ(relay->selectEvent, nullptr);
}

}  // namespace
}  // namespace OrvoFramework::Tests
