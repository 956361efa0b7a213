// A child's quick drag on chapter 1's shipped page: a thing grabbed off its centre and moved to its place
// in one or two frames keeps the point the finger pressed under the finger, and is tidied where the
// finger rests and lets go.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "subgames/kit/testing/QuickDrag.h"
#include "subgames/rubbish/chapter1/RChapter1MainPlay.h"
#include "subgames/rubbish/chapter1/RChapter1MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

class QuickDragTest : public testing::RubbishChapter {
 protected:
  engine::SceneObject* Node(const std::string& path) const {
    auto* found = page->transform().Find("mMainPlay/BedRoom/" + path);
    return found == nullptr ? nullptr : &found->object();
  }

  RChapter1MainUI* page = nullptr;
};

TEST_F(QuickDragTest, AQuickDragKeepsThePressedPointUnderTheFingerAndTidiesTheThingWhereItIsLetGo) {
  page = OpenChapter<RChapter1MainUI>(1);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(UntilMaskHidden(page));
  struct Case {
    const char* item;
    const char* place;
    int frames;
  };
  size_t tidied = 0;
  for (const Case& c : {Case{"Pillow", "BedPlace", 1}, Case{"Book", "ShelfPlace", 2}}) {
    SCOPED_TRACE(std::string(c.item) + ", " + std::to_string(c.frames) + " frames");
    engine::SceneObject* item = Node(std::string("Items/") + c.item);
    ASSERT_NE(item, nullptr);
    auto* piece = item->GetComponent<RChapter1DragItem>();
    auto* place = Node(std::string("Places/") + c.place)->GetComponent<RChapter1ResponseItem>();
    ASSERT_TRUE(piece->m_isPrecision);
    const int before = place->completeCounts;
    const auto size = piece->m_rt->rect();
    const engine::Vec2 grab{size.width * 0.3f, -size.height * 0.3f};
    const engine::Vec2 from = ScreenOf(*item) + grab;
    const engine::Vec2 to = ScreenOf(*place->sceneObject()) + grab;
    ASSERT_GT(glm::distance(from, to), 200.0f) << "a long way";
    // The finger rests a few frames before it lifts: these items take their target from the trigger
    // contact's stay, which begins a physics step after the contact.
    kit::testing::QuickDrag(
        input, world, from, to, c.frames,
        [&] {
          const engine::Vec2 pressedPoint = ScreenOf(*item) + grab;
          EXPECT_NEAR(pressedPoint.x, to.x, 0.5f);
          EXPECT_NEAR(pressedPoint.y, to.y, 0.5f);
        },
        3);
    world.RunFor(1.1);
    EXPECT_EQ(place->completeCounts, before + 1);
    EXPECT_EQ(Started(C::CorrectVoice), ++tidied);
    EXPECT_FALSE(item->activeSelf()) << "the tidied thing is hidden after its sound";
  }
}

}  // namespace
}  // namespace orvo::rubbish
