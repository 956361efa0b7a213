// A child's quick drag on act 1's shipped page: a number piece grabbed off its centre and moved to its
// place in one or two frames keeps the point the finger pressed under the finger, and is placed where the
// finger lets go.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "subgames/bus/act1/Task1DragItem.h"
#include "subgames/bus/act1/Task1Page.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/tests/BusWorld.h"
#include "subgames/kit/testing/QuickDrag.h"

namespace orvo::bus {
namespace {

class QuickDragTest : public testing::BusVisit {
 protected:
  Task1Page* Act() const { return Page<Task1Page>(); }
  engine::Vec2 At(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
};

TEST_F(QuickDragTest, AQuickDragKeepsThePressedPointUnderTheFingerAndPlacesThePieceWhereItIsLetGo) {
  Enter();
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mHintClickBoyHand"); }, 20.0));
  Tap(Act()->GetVariable("mBoySkeleton"));
  ASSERT_TRUE(world.RunUntil([&] { return Act()->IsTimer; }, 30.0)) << world.log().Joined();
  Settle();
  const std::vector<int> drawn = Act()->DrawnNumbers();
  for (size_t i : {0u, 1u}) {
    const int frames = static_cast<int>(i) + 1;
    SCOPED_TRACE(std::to_string(frames) + " frames");
    Task1DragItem* piece = Act()->NumDragItems.at(i).get();
    ASSERT_TRUE(world.RunUntil([&] { return piece->canDrag; }, 10.0));
    ASSERT_TRUE(piece->m_isPrecision);
    Task1ResponseItem* place = nullptr;
    for (const auto& item : Act()->NumResponseItems)
      if (item->ID == drawn[i]) place = item.get();
    ASSERT_NE(place, nullptr);
    const auto size = piece->m_rt->rect();
    const engine::Vec2 grab{size.width * 0.3f, -size.height * 0.3f};
    const engine::Vec2 from = At(piece) + grab;
    const engine::Vec2 to = At(place) + grab;
    ASSERT_GT(glm::distance(from, to), 200.0f) << "a long way";
    kit::testing::QuickDrag(input, world, from, to, frames, [&] {
      const engine::Vec2 pressedPoint = At(piece) + grab;
      EXPECT_NEAR(pressedPoint.x, to.x, 0.5f);
      EXPECT_NEAR(pressedPoint.y, to.y, 0.5f);
    });
    Settle();
    EXPECT_TRUE(piece->IsSucc);
    EXPECT_TRUE(place->Icon()->activeSelf()) << "the place shows its number";
    EXPECT_EQ(Act()->CurrentCorrectCount, frames);
  }
}

}  // namespace
}  // namespace orvo::bus
