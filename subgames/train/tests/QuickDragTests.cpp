// A child's quick drag on chapter 1's shipped page: a part grabbed off its centre and moved to its slot in
// one or two frames keeps the point the finger pressed under the finger, and fills the slot where the
// finger lets go.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "subgames/kit/testing/QuickDrag.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/chapter1/Chapter1Play.h"
#include "subgames/train/shell/TdDragItem.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

class QuickDragTest : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::SuccSound, 1.0);
    Clip(C::Great, 0.6);
  }
  engine::SceneObject* At(const std::string& path) const { return Node(page, "mMainPlay/Level1/" + path); }

  Chapter1MainUI* page = nullptr;
};

TEST_F(QuickDragTest, AQuickDragKeepsThePressedPointUnderTheFingerAndFillsTheSlotWhereItIsLetGo) {
  page = OpenChapter<Chapter1MainUI>(2, 15.0);
  ASSERT_NE(page, nullptr);
  engine::SceneObject* palette = At("Palette1");
  auto* piece = palette->GetComponent<TdDragItemBase>();
  ASSERT_NE(piece, nullptr);
  ASSERT_TRUE(piece->m_isPrecision);
  const auto size = piece->m_rt->rect();
  const engine::Vec2 grab{size.width * 0.3f, -size.height * 0.3f};
  for (int frames : {1, 2}) {
    const std::string slot = "Slot" + std::to_string(frames);
    SCOPED_TRACE(std::to_string(frames) + " frames onto " + slot);
    ASSERT_TRUE(At(slot)->activeSelf());
    const engine::Vec2 from = ScreenOf(palette) + grab;
    const engine::Vec2 to = ScreenOf(At(slot)) + grab;
    ASSERT_GT(glm::distance(from, to), 200.0f) << "a long way";
    kit::testing::QuickDrag(input, world, from, to, frames, [&] {
      const engine::Vec2 pressedPoint = ScreenOf(palette) + grab;
      EXPECT_NEAR(pressedPoint.x, to.x, 0.5f);
      EXPECT_NEAR(pressedPoint.y, to.y, 0.5f);
    });
    world.Step(3);
    EXPECT_FALSE(At(slot)->activeSelf()) << "the slot is filled";
    EXPECT_EQ(Single(C::SuccSound), static_cast<size_t>(frames));
    world.RunFor(0.7);
  }
}

}  // namespace
}  // namespace orvo::train
