/*
 * Drives scroll views with injected drags and checks where the content and the page index end up.
 * In the pager tests the scroll view classifies a finished drag by direction, length and speed,
 * and the pager picks a page and glides the content to it. In the nested tests a vertical list
 * either keeps a drag or hands it whole to the horizontal view around it. Movement is unrestricted
 * and inertia is off in both fixtures, so the scroll views add no bounce or coasting of their own
 * to the measured positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/tests/UiTestSupport.h"
#include "foundation/scroll/AssitanceScrollRect.h"
#include "foundation/scroll/ContentSlideRegulator.h"
#include "foundation/scroll/SayChildScrollRect.h"

using namespace Dox44::Utils;
using engine::Vec2;
using engine::ui::RectTransform;
namespace ts = engine::ui::testsupport;

namespace {

// A 400x300 pager at the screen centre over three pages laid side by side.
struct PagerTest : engine::testing::WorldTest {
  AssitanceScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  ContentSlideRegulator* pager = nullptr;
  std::vector<int> pages;
  // Touches and slide reports share one list so that their relative order can be checked too.
  std::vector<std::string> order;

  void SetUp() override {
    auto* canvas = ts::MakeCanvas("Canvas");
    auto* view = ts::AddImage(&canvas->object(), "View", {960, 540}, {400, 300});
    scroll = view->object().AddComponent<AssitanceScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    content = ts::Place(&view->object(), "Content", {0, 0}, {1200, 300});
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the anchors at the view's centre and the pivot on the content's left edge, anchored x
    // is the distance from the view's centre to that edge. Page p is centred at -(p + 0.5) * 400,
    // so the pages rest at -200, -600 and -1000.
    content->SetPivot({0, 0.5f});
    for (int i = 0; i < 3; ++i) ts::Place(&content->object(), "Page" + std::to_string(i), {0, 0}, {400, 300});
    scroll->content = content;
    pager = view->object().AddComponent<ContentSlideRegulator>();
    // The pager is off while its scroll view is assigned, so the view is already known when
    // enabling hooks the two together.
    pager->SetEnabled(false);
    pager->_assistanceScroll = scroll;
    pager->SetEnabled(true);
    pager->OnPageChange.Add([this](int p) { pages.push_back(p); });
    scroll->OnTouch.Add([this] { order.push_back("touch"); });
    scroll->OnSlideEnd.Add([this](bool left, bool isLong, bool fast) {
      order.push_back(std::string(left ? "left" : "right") + (isLong ? " long" : "") + (fast ? " fast" : ""));
    });
    content->SetAnchoredPosition({pager->GetContentPosition(0), 0});
    world.Step();
  }
  // Drags by dx over the given number of frames, negative being to the left, then runs 3 more
  // seconds so the glide has finished before anything is measured.
  void Swipe(float dx, int frames) {
    engine::InputInjector in;
    in.Drag({{1100, 540}, {1100 + dx, 540}}, frames);
    while (!in.Idle()) world.Step();
    world.RunFor(3);
  }
};

TEST_F(PagerTest, SwipesTurnPagesAndTheContentGlidesToThem) {
  // The rows run in order on one pager, each starting from the page the row before left: 0, then
  // 1, 1, 2, 2, 2, 1, 0, 0. Reordering or inserting rows changes the expected pages. A page turns
  // when the slide is long or fast, as long as there is a page on that side.
  struct Case {
    float dx;
    int frames;
    int page;
    const char* report;
  } cases[] = {
      // The drag is measured from where it begins, one frame step after the press.
      {-240, 10, 1, "left long"},  // slow, 216 units: over half the viewport
      {-120, 10, 1, "left"},       // slow, 108 units: glides back
      {-120, 2, 2, "left fast"},   // a quick flick of 60 units
      {-80, 2, 2, "left"},         // 40 units is no flick
      {-300, 10, 2, "left long"},  // already on the last page
      {240, 10, 1, "right long"},
      {120, 2, 0, "right fast"},
      {240, 10, 0, "right long"},  // already on page 0
  };
  for (const auto& c : cases) {
    order.clear();
    Swipe(c.dx, c.frames);
    EXPECT_EQ(pager->CurrentPageIndex(), c.page) << c.dx << " over " << c.frames;
    EXPECT_NEAR(content->anchoredPosition().x, -(c.page + 0.5f) * 400, 0.5f) << c.dx;
    // One swipe gives exactly one touch and then one slide report; the list is cleared for each
    // row.
    EXPECT_EQ(order, (std::vector<std::string>{"touch", c.report})) << c.dx;
    EXPECT_FALSE(scroll->IsDragging);
  }
  // Eight swipes but four events: gliding back or pushing against an end does not count as a page
  // change.
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 1, 0}));
  EXPECT_TRUE(pager->IsDisplayFirstPage());

  // Disabled, the pager no longer listens to the view.
  pager->SetEnabled(false);
  Swipe(-240, 10);
  EXPECT_EQ(pager->CurrentPageIndex(), 0);
  pager->SetEnabled(true);
  // InitIndex moves to the last page without raising OnPageChange, so the count of recorded pages
  // stays at 4.
  pager->InitIndex(2);
  EXPECT_TRUE(pager->IsDisplayLastPage());
  EXPECT_EQ(pages.size(), 4u);
}

TEST_F(PagerTest, ContentPulledPastAnEndIsClampedBack) {
  // At x 100 the content's left edge is right of the view's centre, 300 units past the resting
  // place of page 0. One step must bring it back to -200 or less.
  content->SetAnchoredPosition({100, 0});
  world.Step();
  EXPECT_GE(scroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_LE(content->anchoredPosition().x, -200 + 1e-3f);
}

// A vertical list inside a horizontal pager.
struct NestedTest : engine::testing::WorldTest {
  engine::ui::ScrollRect* outer = nullptr;
  RectTransform* outerContent = nullptr;
  SayChildScrollRect* inner = nullptr;
  RectTransform* innerContent = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    auto* canvas = ts::MakeCanvas("Canvas");
    auto* view = ts::AddImage(&canvas->object(), "Outer", {960, 540}, {400, 300});
    outer = view->object().AddComponent<engine::ui::ScrollRect>();
    outer->vertical = false;
    outer->inertia = false;
    outer->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    outerContent = ts::Place(&view->object(), "Content", {0, 0}, {1200, 300});
    outerContent->SetAnchors({0, 0}, {0, 0});
    outerContent->SetPivot({0, 0});
    outer->content = outerContent;
    auto* list = ts::AddImage(&outerContent->object(), "List", {200, 150}, {400, 300});
    inner = list->object().AddComponent<SayChildScrollRect>();
    inner->horizontal = false;
    inner->inertia = false;
    inner->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    innerContent = ts::Place(&list->object(), "Items", {0, 0}, {400, 900});
    innerContent->SetAnchors({0, 1}, {0, 1});
    innerContent->SetPivot({0, 1});
    inner->content = innerContent;
    inner->OnDragEnd.Add([this] { log.push_back("inner end"); });
    // Gives the components a frame to start before a test asks for the parent scroll view or drags
    // anything.
    world.Step();
  }
  // Starts at the screen centre, where the list covers the outer view, so the inner view is the
  // one that receives the drag.
  void Drag(Vec2 delta) {
    engine::InputInjector in;
    in.Drag({{960, 540}, Vec2(960, 540) + delta}, 6);
    while (!in.Idle()) world.Step();
    world.Step();
  }
};

TEST_F(NestedTest, DragsAlongTheOwnAxisStayAndOthersGoToTheOuterView) {
  EXPECT_TRUE(inner->IsVertical);
  ASSERT_EQ(inner->parentScroll(), outer);

  // Straight along the list's own axis: the list scrolls, the outer content stays put and the
  // inner drag end is reported once.
  Drag({0, 120});
  EXPECT_GT(innerContent->anchoredPosition().y, 50);
  EXPECT_NEAR(outerContent->anchoredPosition().x, 0, 1e-3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner end"}));

  // Mostly horizontal with some vertical drift: the whole drag moves the outer view only.
  const float innerY = innerContent->anchoredPosition().y;
  // The larger part of the movement, 150 against 40, decides for the whole drag. Since it was
  // handed on, the inner view reports no drag end and the log keeps its single entry.
  Drag({-150, 40});
  EXPECT_LT(outerContent->anchoredPosition().x, -50);
  EXPECT_NEAR(innerContent->anchoredPosition().y, innerY, 1e-3);
  EXPECT_FALSE(outer->isDragging());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(NestedTest, WithoutAFingerEveryDragGoesToTheOuterView) {
  // The handlers are called directly here, so no touch exists. Without one the list does not claim
  // the drag.
  ASSERT_EQ(engine::Input::touchCount(), 0);
  engine::ui::PointerEventData e;
  e.position = {960, 540};
  inner->OnBeginDrag(e);
  EXPECT_FALSE(inner->isSelf());
  EXPECT_TRUE(outer->isDragging());
  EXPECT_FALSE(inner->isDragging());
  // The end must follow the same route as the beginning, or the outer view would be left dragging.
  inner->OnEndDrag(e);
  EXPECT_FALSE(outer->isDragging());
  EXPECT_TRUE(log.empty());
}

}  // namespace
