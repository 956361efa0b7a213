// The chapter navigator on the shipped entrance scene, with stand-ins for the chapter pages: the page list
// that the three routes build, the pages the buttons skip, when the buttons show, and its close.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/rubbish/tests/RubbishWorld.h"

namespace orvo::rubbish {
namespace {

using testing::RubbishVisit;

// One order of choosing the three routes, with the page list it should give. `keys[i]` belongs to
// page number `i + 1`, so the hub at index 5 is page 6.
struct RouteCase {
  const char* name;
  std::vector<RubbishType> order;
  std::vector<std::string> keys;  // every page number's key, from 1
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// Pages 1 to 6, which come before any choice. The last of them, `rChapter5`, is the hub where a
// route is picked.
const std::vector<std::string> kFirst = {"start", "rChapter1", "rChapter2", "rChapter3", "rChapter4", "rChapter5"};
const std::vector<std::string> kHarmful = {"rChapter6", "rChapter7HarmfulRubbish", "rChapter8", "rChapter9",
                                           "rChapter10"};
const std::vector<std::string> kKitchen = {"rChapter7KitchenRubbish", "rChapter13", "rChapter14", "rChapter15"};
// `end` belongs to this route, not to the end of the visit. When recyclables are chosen first or
// second, `end` lies in the middle of the list.
const std::vector<std::string> kRecyclables = {"rChapter7Recyclables", "rChapter18", "rChapter19", "rChapter20",
                                               "end"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The hub again, placed between two routes so that the next one can be chosen. The third route has
// no hub after it.
const std::vector<std::string> kHub = {"rChapter5"};
constexpr auto H = RubbishType::HarmfulRubbish;
constexpr auto K = RubbishType::KitchenRubbish;
constexpr auto R = RubbishType::Recyclables;

class RouteTest : public RubbishVisit, public ::testing::WithParamInterface<RouteCase> {
 protected:
  // Picks a route as the hub would, by calling the navigator directly. A choice makes the page
  // list longer, so `Stub` runs again afterwards to cover the pages just added.
  void Choose(RubbishType route) {
    if (route == H) Nav()->SetHarmfulRubbishRoad();
    if (route == K) Nav()->SetKitchenRubbishRoad();
    if (route == R) Nav()->SetRecyclablesRoad();
    Stub();
  }
};

// Playing every page in order: each page number opens its key's page, a hub follows the first two
// routes only, and the visit ends once, on the last page of the third route.
TEST_P(RouteTest, EveryPageNumberOpensItsKeyAndTheLastPageEndsTheVisitOnce) {
  const RouteCase& c = GetParam();
  Enter();
  Stub();
  std::vector<std::string> seen;
  size_t routes = 0;
  while (true) {
    const int number = Nav()->CurrentProcedure;
    // Bounds the walk. The full list has 22 pages, so a navigator that keeps counting upwards
    // fails here instead of looping on.
    ASSERT_LE(number, 30);
    seen.push_back(Nav()->KeyOf(number));
    EXPECT_EQ(OpenPages(), 1u) << "page " << number;
    // Page 1 is exempt from the log check; from page 2 on, the log must name both the number and
    // the key.
    EXPECT_TRUE(world.log().Contains("[rubbish] page " + std::to_string(number) + " " + seen.back()) || number == 1);
    // The choice has to come before `IsLastProcedure` is read, because a hub with no route chosen
    // is itself the last page of the list.
    if (seen.back() == "rChapter5" && routes < c.order.size()) Choose(c.order[routes++]);
    // Read before `Complete`, which may move the navigator to another page.
    const bool last = Nav()->IsLastProcedure();
    EXPECT_EQ(shell->subTaskOverCalls, 0) << "page " << number;
    Complete();
    if (last) break;
  }
  EXPECT_EQ(seen, c.keys);
  EXPECT_EQ(Nav()->MainTaskProcedureDic.size(), c.keys.size());
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(OpenPages(), 1u) << "the last page stays open under the hub's result page";
  // A further press on the last page must not report the end of the visit a second time.
  Nav()->BtnNextClicked();
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(Nav()->SelectedRubbishList(), c.order);
}

// The three orders are rotations, so each route is tested in first, middle and last place. For
// kitchen, recyclables, harmful the pages run 7-10, hub 11, 12-16, hub 17, 18-22: `end` is page 16
// and the visit finishes on `rChapter10`.
INSTANTIATE_TEST_SUITE_P(
    Orders, RouteTest,
    ::testing::Values(
        RouteCase{"HarmfulKitchenRecyclables", {H, K, R}, Join({kFirst, kHarmful, kHub, kKitchen, kHub, kRecyclables})},
        RouteCase{"KitchenRecyclablesHarmful", {K, R, H}, Join({kFirst, kKitchen, kHub, kRecyclables, kHub, kHarmful})},
        RouteCase{"RecyclablesHarmfulKitchen", {R, H, K}, Join({kFirst, kRecyclables, kHub, kHarmful, kHub, kKitchen})}),
    [](const auto& info) { return std::string(info.param.name); });

class NavigatorTest : public RubbishVisit {
 protected:
  // From the start page to the hub (page 6) by completing each page.
  void ToHub() {
    Enter();
    Stub();
    while (Nav()->CurrentProcedure < 6) Complete();
  }
  // Presses the button and then steps the world, so that the checks that follow see the page
  // change finished. Tests that look at the moment of the press call the navigator directly.
  void Back() {
    Nav()->BtnPreClicked();
    world.Step(3);
  }
  void Next() {
    Nav()->BtnNextClicked();
    world.Step(3);
  }
};

// Chooses all three routes without opening their pages, to check the numbering alone. Six opening
// pages and five harmful ones put the next hub on 12, four kitchen pages put another on 17, and
// five recyclables pages end on 22.
TEST_F(NavigatorTest, HarmfulRouteOnPageTwentyTwoIsTheEndPageWhenRecyclablesComeLast) {
  ToHub();
  Nav()->SetHarmfulRubbishRoad();
  EXPECT_EQ(Nav()->KeyOf(12), "rChapter5");
  Nav()->SetKitchenRubbishRoad();
  EXPECT_EQ(Nav()->KeyOf(17), "rChapter5");
  Nav()->SetRecyclablesRoad();
  EXPECT_EQ(Nav()->KeyOf(22), "end");
  EXPECT_EQ(Nav()->ChapterDic().at(22), engine::TypeCatalogue::Instance().Find<RubbishCarMainTaskEnd>());
  EXPECT_EQ(Nav()->ChapterDic().size(), 22u);
}

// Which page each button opens when listed pages lie on the way (one listed page per press).
TEST_F(NavigatorTest, ButtonsSkipOneListedPagePerPress) {
  struct SkipCase {
    const char* what;
    RubbishType route;
    int from;             // page number the child is on
    bool driveArrived;    // the route's drive (chapter 7) listed its number
    bool back;
    int opens;
  };
  // A press passes over one listed page at most. In the third case the drive on page 7 is passed,
  // so the hub on page 6 opens although it would be skipped from page 7, as the second case shows.
  const std::vector<SkipCase> cases = {
      {"back from chapter 8 skips the finished drive", H, 9, true, true, 7},
      {"back from a route's first page skips the hub", H, 7, false, true, 5},
      {"back from the kitchen route's second page passes the drive and opens the hub", K, 8, true, true, 6},
      {"next on a chosen hub opens the route's first page", K, 6, false, false, 7},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToHub();
    if (c.route == H) Nav()->SetHarmfulRubbishRoad();
    if (c.route == K) Nav()->SetKitchenRubbishRoad();
    Stub();
    if (c.driveArrived) {
      // The drive is the second page of the harmful route (6 + 2 = 8) but the first page of the
      // kitchen route (6 + 1 = 7).
      const int drive = c.route == H ? 8 : 7;
      Nav()->selectedChapterKey.push_back(drive);
    }
    while (Nav()->CurrentProcedure < c.from) Next();
    // Catches a walk that overshoots the starting page, since the loop above only stops once the
    // number is no longer below it.
    ASSERT_EQ(Nav()->CurrentProcedure, c.from);
    if (c.back) {
      Back();
    } else {
      Next();
    }
    EXPECT_EQ(Nav()->CurrentProcedure, c.opens);
    EXPECT_EQ(OpenPages(), 1u);
    EXPECT_TRUE(world.log().Contains("[rubbish] page " + std::to_string(c.opens) + " " + Nav()->KeyOf(c.opens)));
  }
}

TEST_F(NavigatorTest, OnAFirstVisitNextShowsOnlyOnAChosenHub) {
  Enter();
  Stub();
  EXPECT_FALSE(PreShown()) << "start";
  EXPECT_FALSE(NextShown()) << "start";
  for (int page = 2; page <= 6; ++page) {
    Complete();
    ASSERT_EQ(Nav()->CurrentProcedure, page);
    EXPECT_TRUE(PreShown()) << page;
    EXPECT_FALSE(NextShown()) << page << ": the hub is the last page until a route is chosen";
  }
  // Nothing steps or opens between the choice and the check below, so the choice itself must
  // refresh the buttons.
  Nav()->SetKitchenRubbishRoad();
  EXPECT_TRUE(NextShown()) << "a chosen hub";
  Stub();
  Complete();
  EXPECT_FALSE(NextShown()) << "the kitchen drive";
}

TEST_F(NavigatorTest, AfterARestartFinishedPagesShowNextAtOnceButNeverTheLast) {
  // The record has to exist before `Enter`. It leaves out `rChapter3`, page 4, so the walk meets
  // one unfinished page between finished ones.
  testing::WriteFile(RecordPath(),
                     R"([{"SceneName":"start","Finished":true},{"SceneName":"rChapter1","Finished":true},)"
                     R"({"SceneName":"rChapter2","Finished":true},{"SceneName":"rChapter4","Finished":true}])");
  Enter();
  Stub();
  EXPECT_TRUE(NextShown()) << "start";
  EXPECT_FALSE(PreShown());
  Next();
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  EXPECT_TRUE(NextShown());
  Next();
  EXPECT_TRUE(NextShown()) << "rChapter2";
  Next();
  EXPECT_FALSE(NextShown()) << "rChapter3 is not recorded";
  Complete();
  EXPECT_EQ(Nav()->CurrentProcedure, 5);
  EXPECT_TRUE(NextShown()) << "rChapter4";

  // The last page of the list, though finished, never offers next.
  Next();
  Nav()->SetHarmfulRubbishRoad();
  Nav()->SetKitchenRubbishRoad();
  Nav()->SetRecyclablesRoad();
  Stub();
  // Jumps to page 21 by hand rather than playing there: close the open page, set the number, then
  // open the page for it.
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 21;
  Nav()->OpenCurPage();
  // Puts `end` into the record, so page 22 counts as finished and the only reason left to hide
  // next is that it is the last page.
  RecordAndPressNext("end");
  world.Step(3);
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 22;
  Nav()->RefreshLeftAndRightBtnActive();
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(PreShown());
}

TEST_F(NavigatorTest, ANumberWithoutAPageClassOpensNothingAndTheVisitGoesOn) {
  Enter();
  // Replaces the class of page 2 with null before the move. The number still advances, no page
  // opens, and the back button must remain as the way out.
  Nav()->MainTaskProcedureDic[2] = nullptr;
  RecordAndPressNext("start");
  world.Step(3);
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  EXPECT_EQ(OpenPages(), 0u);
  EXPECT_TRUE(PreShown());
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Page<RubbishCarMainTaskStart>() != nullptr; }, 3.0));
  EXPECT_EQ(Nav()->CurrentProcedure, 1);
}

TEST_F(NavigatorTest, ClosingDestroysEveryPageAndCancelsPendingTimers) {
  ToHub();
  Nav()->SetRecyclablesRoad();
  Stub();
  Next();
  ASSERT_EQ(OpenPages(), 1u);
  bool fired = false;
  // The timer is still pending when the navigator is destroyed. The three seconds run at the end
  // outlast its one second, so a timer that survived would have set `fired`.
  kit::TimeToolkit::SetTimeout(1.0f, [&fired] { fired = true; });
  OrvoFramework::GameMain::UI()->DestroyUI<RubbishCarMainTaskHelperPage>();
  world.Step(2);
  EXPECT_EQ(Nav(), nullptr);
  EXPECT_EQ(OpenPages(), 0u);
  world.RunFor(3.0);
  EXPECT_FALSE(fired);
}

// A second press, or a page's completion, while the page just opened is still loading does not move on:
// exactly one page ends up open.
TEST_F(NavigatorTest, MovesWhileThePageStillLoadsAreIgnored) {
  ToHub();
  Nav()->SetHarmfulRubbishRoad();
  Stub();
  // Holds the load of page 7 open. The number changes at the press, before the page exists, so the
  // next press, the completion and the back press below all arrive in that gap.
  shell->holdLoads = true;
  Nav()->BtnNextClicked();
  ASSERT_EQ(Nav()->CurrentProcedure, 7);
  Nav()->BtnNextClicked();
  RecordAndPressNext("rChapter6");
  Nav()->BtnPreClicked();
  EXPECT_EQ(Nav()->CurrentProcedure, 7);
  // Cleared before the release so that page 8, opened by the later `Next`, is not held as well.
  shell->holdLoads = false;
  shell->ReleaseLoads();
  world.Step(3);
  EXPECT_EQ(OpenPages(), 1u);
  Next();
  EXPECT_EQ(Nav()->CurrentProcedure, 8) << "once loaded, next moves again";
  EXPECT_EQ(OpenPages(), 1u);
}

}  // namespace
}  // namespace orvo::rubbish
