// A child's quick drag on chapter 3's shipped page: an icon grabbed off its centre and moved from the
// list to its outline in one or two frames keeps the point the finger pressed under the finger, and
// fills the outline where the finger lets go.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "subgames/kit/testing/QuickDrag.h"
#include "subgames/shapes/chapter3/GChapter3MainUI.h"
#include "subgames/shapes/chapter3/GChapter3Play.h"
#include "subgames/shapes/tests/ShapesWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;

class QuickDragTest : public testing::ShapesVisit {
 protected:
  GChapter3MainUI* Ui() const { return Page<GChapter3MainUI>(); }
  GChapter3Play* Play() const { return Ui()->Play(); }
};

TEST_F(QuickDragTest, AQuickDragKeepsThePressedPointUnderTheFingerAndFillsTheOutlineWhereItIsLetGo) {
  EnterAt(3);
  ASSERT_TRUE(UntilMaskHidden(Ui(), 10.0));
  for (int frames : {1, 2}) {
    SCOPED_TRACE(std::to_string(frames) + " frames");
    const size_t n = static_cast<size_t>(frames - 1);
    auto* icon = Play()->uiItems.at(n)->GetComponentInChildren<GChapter3DragItem>(true);
    GChapter3ResponseItem* outline = Play()->targetItems.at(n).get();
    ASSERT_TRUE(icon->m_isPrecision);
    const auto size = icon->m_rt->rect();
    const engine::Vec2 grab{size.width * 0.3f, -size.height * 0.3f};
    const engine::Vec2 from = ScreenOf(*icon->sceneObject()) + grab;
    const engine::Vec2 to = ScreenOf(*outline->sceneObject()) + grab;
    ASSERT_GT(glm::distance(from, to), 200.0f) << "a long way";
    kit::testing::QuickDrag(input, world, from, to, frames, [&] {
      const engine::Vec2 pressedPoint = ScreenOf(*icon->sceneObject()) + grab;
      EXPECT_NEAR(pressedPoint.x, to.x, 0.5f);
      EXPECT_NEAR(pressedPoint.y, to.y, 0.5f);
    });
    world.Step(3);
    EXPECT_TRUE(outline->isComplete);
    EXPECT_EQ(Single(C::GChapter3PutVoice), static_cast<size_t>(frames));
    EXPECT_EQ(Single(C::ErrorVoice), 0u);
    ASSERT_TRUE(UntilMaskHidden(Ui(), 3.0));
  }
}

}  // namespace
}  // namespace orvo::shapes
