// Chapter 3 on the shipped page: the list's scroll steps, drops on the right and the wrong outline, the
// star and the end, through the engine's pointer input.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "subgames/shapes/chapter3/GChapter3MainUI.h"
#include "subgames/shapes/chapter3/GChapter3Play.h"
#include "subgames/shapes/tests/ShapesWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;

TEST(ChapterThreeScroll, OneStepUpOrDownClampedToTheList) {
  struct Row {
    const char* what;
    float position, content, viewport, step;
    float up, down;
  };
  // H = 400 below: a step of 100 is a quarter of the range.
  const Row rows[] = {
      {"top", 1.0f, 1000, 600, 100, 1.0f, 0.75f},
      {"bottom", 0.0f, 1000, 600, 100, 0.25f, 0.0f},
      {"middle", 0.5f, 1000, 600, 100, 0.75f, 0.25f},
      {"near the top", 0.9f, 1000, 600, 100, 1.0f, 0.65f},
      {"H = 0", 0.3f, 600, 600, 100, 0.3f, 0.3f},
      {"content shorter than the view", 0.3f, 400, 600, 100, 0.3f, 0.3f},
      {"no step", 0.5f, 1000, 600, 0, 0.5f, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_NEAR(ScrollUpPosition(row.position, row.content, row.viewport, row.step), row.up, 1e-5);
    EXPECT_NEAR(ScrollDownPosition(row.position, row.content, row.viewport, row.step), row.down, 1e-5);
  }
}

class Chapter3Test : public testing::ShapesVisit {
 protected:
  GChapter3MainUI* Ui() const { return Page<GChapter3MainUI>(); }
  GChapter3Play* Play() const { return Ui()->Play(); }
  engine::SceneObject* Outline(int n) const {
    return Play()->targetItems.at(static_cast<size_t>(n - 1))->sceneObject();
  }
  GChapter3ResponseItem* OutlineItem(int n) const {
    return Play()->targetItems.at(static_cast<size_t>(n - 1)).get();
  }
  engine::SceneObject* Slot(int n) const { return Play()->uiItems.at(static_cast<size_t>(n - 1)).get(); }
  GChapter3DragItem* Icon(int n) const { return Slot(n)->GetComponentInChildren<GChapter3DragItem>(true); }

  void EnterPastIntro() {
    EnterAt(3);
    ASSERT_TRUE(UntilMaskHidden(Ui(), 10.0));
  }
  // Drags icon n from its place in the list along the given world points (screen pixels here).
  void DragIcon(int n, std::vector<engine::Vec2> through) {
    std::vector<engine::Vec2> path = {ScreenOf(*Icon(n)->sceneObject())};
    path.insert(path.end(), through.begin(), through.end());
    DragAlong(path, 10 * static_cast<int>(through.size()));
  }
  void DropOn(int icon, int outline) { DragIcon(icon, {ScreenOf(*Outline(outline))}); }
  float ListPosition() const { return Play()->scrollRect->verticalNormalizedPosition(); }
};

bool Filled(const GChapter3ResponseItem* outline) {
  return outline->isComplete && outline->img->sceneObject()->activeSelf() &&
         !outline->blackImg->sceneObject()->activeSelf();
}

TEST_F(Chapter3Test, TheListScrollsOneSlotPerPressAndStopsAtItsEnds) {
  EnterPastIntro();
  auto* play = Play();
  // Five slots of 200 with 20 between in a view of 660: H = 420, one step is 220.
  EXPECT_NEAR(play->scrollRect->content->rect().height, 1080.0f, 0.5f);
  EXPECT_NEAR(ListPosition(), 1.0f, 1e-4);
  struct Press {
    const char* button;
    float expected;
  };
  const Press presses[] = {{"UpBtn", 1.0f},   {"DownBtn", 1.0f - 220.0f / 420.0f}, {"DownBtn", 0.0f},
                           {"DownBtn", 0.0f}, {"UpBtn", 220.0f / 420.0f},          {"UpBtn", 1.0f}};
  for (const Press& press : presses) {
    SCOPED_TRACE(press.button);
    Tap(Node(Ui(), std::string("mMainPlay/") + press.button));
    EXPECT_NEAR(ListPosition(), press.expected, 1e-3);
  }
}

TEST_F(Chapter3Test, ADropCountsOnlyOnTheLastOutlineTouchedWhenItIsTheIconsOwn) {
  EnterPastIntro();
  auto* icon = Icon(1);
  const engine::Vec2 start = icon->m_rt->anchoredPosition();
  struct Case {
    const char* what;
    std::vector<int> over;  // outlines passed, the last one is the drop
  };
  const Case misses[] = {{"on another outline", {2}}, {"over its own, dropped on another", {1, 2}}};
  size_t errors = 0;
  for (const Case& c : misses) {
    SCOPED_TRACE(c.what);
    std::vector<engine::Vec2> path;
    for (int outline : c.over) path.push_back(ScreenOf(*Outline(outline)));
    DragIcon(1, path);
    EXPECT_EQ(Single(C::ErrorVoice), ++errors);
    EXPECT_EQ(icon->sceneObject()->parent(), Slot(1));
    EXPECT_EQ(icon->m_rt->anchoredPosition(), start);
    EXPECT_TRUE(icon->IconImg->activeSelf());
    EXPECT_FALSE(icon->ShowImg->activeSelf());
    EXPECT_TRUE(icon->isDrag);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(OutlineItem(n)->isComplete) << n;
    EXPECT_FALSE(MaskShown(Ui()));
  }
  // A drop beside every outline.
  DragIcon(1, {{900.0f, -500.0f + 540.0f}});
  EXPECT_EQ(Single(C::ErrorVoice), ++errors);

  // Over another outline first, then its own: it fills.
  DragIcon(2, {ScreenOf(*Outline(1)), ScreenOf(*Outline(2))});
  EXPECT_EQ(Single(C::ErrorVoice), errors);
  EXPECT_TRUE(Filled(OutlineItem(2)));
  EXPECT_EQ(Single(C::GChapter3PutVoice), 1u);
  EXPECT_FALSE(Icon(2)->isDrag);
  EXPECT_EQ(Slot(2)->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f);
  EXPECT_TRUE(Slot(2)->activeSelf());
  EXPECT_TRUE(MaskShown(Ui())) << "the star plays under the mask";
  world.RunFor(0.5);
  EXPECT_FALSE(Slot(2)->activeSelf()) << "the slot goes 0.5 s after the drop";
  ASSERT_TRUE(UntilMaskHidden(Ui(), 3.0));
}

TEST_F(Chapter3Test, EveryOutlineFilledEndsTheChapterAndThePageRecordsItself) {
  EnterPastIntro();
  auto* play = Play();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    DropOn(n, n);
    ASSERT_TRUE(Filled(OutlineItem(n))) << world.log().Joined();
    if (n < 5) {
      ASSERT_TRUE(UntilMaskHidden(Ui(), 3.0));
    }
  }
  // After the last drop the hint is not armed again and the end runs under the mask.
  const size_t hints = Single(C::GChapter3KCB2);
  ASSERT_TRUE(world.RunUntil([&] { return play->succImg->activeSelf(); }, 5.0));
  EXPECT_TRUE(play->yellowStar->activeSelf());
  EXPECT_TRUE(MaskShown(Ui()));
  ASSERT_TRUE(world.RunUntil([&] { return std::filesystem::exists(RecordPath()); }, 10.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":3,"Finished":true}])");
  EXPECT_EQ(Single(C::GChapter3EndVoice), 1u);
  EXPECT_EQ(Single(C::GChapter3KCB2), hints);
  EXPECT_EQ(Nav()->CurrentProcedure, 4);
}

TEST_F(Chapter3Test, TheIdleHintRepeatsTheInstructionWithTheHandOnceUntilTheNextDrag) {
  EnterPastIntro();
  auto* ui = Ui();
  // The intro hides the mask 1 s after showing the hand, and the hand 1 s later.
  EXPECT_TRUE(Node(ui, "mGuideDrag")->activeSelf());
  EXPECT_NEAR(world.SecondsUntil([&] { return !Node(ui, "mGuideDrag")->activeSelf(); }), 1.0, 0.1);
  EXPECT_NEAR(world.SecondsUntil([&] { return Single(C::GChapter3KCB2) == 2; }), 5.0, 0.1);
  EXPECT_FALSE(MaskShown(ui));
  ASSERT_TRUE(world.RunUntil([&] { return Node(ui, "mGuideDrag")->activeSelf(); }, 3.0));
  world.RunFor(1.1);
  EXPECT_FALSE(Node(ui, "mGuideDrag")->activeSelf());
  world.RunFor(10.0);
  EXPECT_EQ(Single(C::GChapter3KCB2), 2u) << "the hint does not arm itself again";
  DragIcon(1, {ScreenOf(*Outline(2))});
  // Armed when the drag began, a few frames into the 13 the drag took.
  const double again = world.SecondsUntil([&] { return Single(C::GChapter3KCB2) == 3; });
  EXPECT_GT(again, 5.0 - 13 * world.dt());
  EXPECT_LT(again, 5.0);
}

}  // namespace
}  // namespace orvo::shapes

namespace orvo::shapes {
namespace {

// Without its star animation a filled outline still lets the play go on.
TEST_F(Chapter3Test, AFilledOutlineCountsWithoutTheStar) {
  EnterPastIntro();
  auto* star = Play()->Star.get();
  star->skeletonData = nullptr;
  star->Initialize();
  DropOn(1, 1);
  EXPECT_TRUE(Filled(OutlineItem(1)));
  EXPECT_FALSE(MaskShown(Ui()));
  DropOn(2, 2);
  EXPECT_TRUE(Filled(OutlineItem(2)));
}

}  // namespace
}  // namespace orvo::shapes
