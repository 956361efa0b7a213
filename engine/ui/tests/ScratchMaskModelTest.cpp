/*
 * Draws strokes on small masks and checks the erased fraction, the alpha of single pixels and the
 * progress callbacks. A stroke either erases the cover or, in restoring mode, brings it back, and
 * each mode has its own thresholds, reported once as the fraction passes them. Reset or Fill
 * starts a new round in which thresholds can be reported again.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScratchMaskModel.h"

namespace engine::ui {
namespace {

TEST(ScratchMaskModel, StrokesRaiseTheErasedFractionAndReportEachThresholdOnce) {
  ScratchMaskModel mask(100, 100);
  mask.SetBrushRadius(6);
  // Given out of order on purpose: reports come in the order the fraction reaches them, 0.5 before
  // 0.9.
  mask.SetThresholds({0.9f, 0.5f});
  std::vector<float> reported;
  mask.onProgress.push_back([&](float threshold, float fraction) {
    EXPECT_GE(fraction, threshold);
    reported.push_back(threshold);
  });

  EXPECT_FLOAT_EQ(mask.ErasedFraction(), 0.0f);
  float previous = 0.0f;
  // Horizontal sweeps 8 px apart, like a child scrubbing left and right, then once more over it all.
  for (int pass = 0; pass < 2; ++pass) {
    // The sweeps run from y = 2 to y = 98. Each reaches 6 px to either side, more than half the 8
    // px spacing, so neighbours overlap and no strip is left.
    for (int row = 0; row <= 12; ++row) {
      const float y = 2.0f + row * 8.0f;
      const Vec2 path[] = {{-5, y}, {40, y + 3}, {105, y}};
      mask.EraseStroke(path);
      EXPECT_GE(mask.ErasedFraction(), previous);
      if (pass == 0) {
        EXPECT_GT(mask.ErasedFraction(), previous) << "row " << row;
      }
      previous = mask.ErasedFraction();
    }
  }
  EXPECT_FLOAT_EQ(mask.ErasedFraction(), 1.0f);
  EXPECT_EQ(reported, (std::vector<float>{0.5f, 0.9f}));

  mask.Reset();
  EXPECT_FLOAT_EQ(mask.ErasedFraction(), 0.0f);
  EXPECT_EQ(mask.AlphaAt(50, 50), ScratchMaskModel::kOpaque);
  const Vec2 all[] = {{0, 50}, {100, 50}};
  // The farthest pixels are about 50 px from the line, so one stroke clears everything and passes
  // both thresholds at once; both must still be reported, lowest first.
  mask.SetBrushRadius(80);
  mask.EraseStroke(all);
  EXPECT_EQ(reported, (std::vector<float>{0.5f, 0.9f, 0.5f, 0.9f}));
}

// A restoring mask, 10 x 10, brush of radius 0: a stroke along a row's centres restores exactly that row.
TEST(ScratchMaskModel, RestoringBringsTheCoverBackAndReportsItsOwnThresholdsOnce) {
  ScratchMaskModel mask(10, 10);
  mask.SetBrushRadius(0);
  mask.SetThresholds({0.5f});
  mask.SetRestoreThresholds({0.3f, 0.9f, 0.5f});
  mask.SetRestoring(true);
  std::vector<float> changes, restored, erased;
  mask.onChanged.push_back([&](float fraction) { changes.push_back(fraction); });
  mask.onRestoreProgress.push_back([&](float threshold, float fraction) {
    EXPECT_LE(fraction, threshold);
    restored.push_back(threshold);
  });
  mask.onProgress.push_back([&](float threshold, float) { erased.push_back(threshold); });
  // Ten pixels of a hundred, so each row moves the fraction by 0.1.
  auto row = [&](int y) {
    const Vec2 path[] = {{0.5f, y + 0.5f}, {9.5f, y + 0.5f}};
    mask.EraseStroke(path);
  };

  row(0);
  EXPECT_TRUE(changes.empty()) << "a covered mask has nothing to bring back";
  mask.Fill();
  EXPECT_EQ(mask.ErasedFraction(), 1.0f);
  EXPECT_EQ(mask.AlphaAt(3, 3), 0);
  EXPECT_EQ(changes, std::vector<float>{1.0f});
  mask.Fill();
  EXPECT_EQ(changes.size(), 1u) << "filling a filled mask changes nothing";

  // Six rows back leave 0.4 erased. The fraction falls here, so 0.9 is reported before 0.5, and
  // 0.3 is not reached yet.
  for (int y = 0; y < 6; ++y) row(y);
  EXPECT_FLOAT_EQ(mask.ErasedFraction(), 0.4f);
  EXPECT_EQ(mask.AlphaAt(3, 5), ScratchMaskModel::kOpaque);
  EXPECT_EQ(mask.AlphaAt(3, 6), 0);
  EXPECT_EQ(restored, (std::vector<float>{0.9f, 0.5f}));
  row(2);
  // One change from the fill and six from the rows.
  EXPECT_EQ(changes.size(), 7u) << "a stroke over restored cover changes nothing";
  row(6);
  EXPECT_EQ(mask.ErasedFraction(), 0.3f);
  EXPECT_EQ(restored, (std::vector<float>{0.9f, 0.5f, 0.3f})) << "exactly at a threshold counts";
  for (int y = 7; y < 10; ++y) row(y);
  EXPECT_EQ(restored.size(), 3u);
  EXPECT_TRUE(erased.empty()) << "the erase thresholds are not a restoring mask's";

  mask.Reset();
  EXPECT_EQ(changes.back(), 0.0f);
  mask.Fill();
  for (int y = 0; y < 10; ++y) row(y);
  EXPECT_EQ(restored, (std::vector<float>{0.9f, 0.5f, 0.3f, 0.9f, 0.5f, 0.3f})) << "a fill arms them again";

  // Erasing again: the erase thresholds are back, the restore ones stay quiet.
  mask.SetRestoring(false);
  // The mask is fully covered again at this point, so five rows of ten land exactly on 0.5, which
  // counts as reached.
  for (int y = 0; y < 5; ++y) row(y);
  EXPECT_EQ(erased, std::vector<float>{0.5f});
  EXPECT_EQ(restored.size(), 6u);
}

TEST(ScratchMaskModel, FastDragBetweenFarPointsLeavesNoGap) {
  ScratchMaskModel mask(100, 40);
  mask.SetBrushRadius(3);
  mask.BeginStroke({10, 20});
  mask.ContinueStroke({90, 20});  // one frame, 80 px apart
  mask.EndStroke();
  // Row 19 has its centre at 19.5, half a pixel from the line. The pixels checked next lie 5.5 px
  // below the line's level and 4.5 px before its start, both beyond the radius of 3.
  for (int x = 10; x < 90; ++x) EXPECT_EQ(mask.AlphaAt(x, 19), 0) << x;
  EXPECT_EQ(mask.AlphaAt(50, 25), ScratchMaskModel::kOpaque);  // outside the brush
  EXPECT_EQ(mask.AlphaAt(5, 19), ScratchMaskModel::kOpaque);

  // A new stroke does not join the previous one.
  mask.BeginStroke({10, 5});
  mask.ContinueStroke({12, 5});
  // A line joining the old end (90, 20) to the new start (10, 5) would cross x = 50 at y = 12.5
  // and erase this pixel.
  EXPECT_EQ(mask.AlphaAt(50, 12), ScratchMaskModel::kOpaque);
}

TEST(ScratchMaskModel, ThresholdsAlreadyPassedAreNotReportedLater) {
  ScratchMaskModel mask(10, 10);
  mask.SetBrushRadius(20);
  const Vec2 point[] = {{5, 5}};
  mask.EraseStroke(point);
  int calls = 0;
  mask.onProgress.push_back([&](float, float) { ++calls; });
  // The mask is already fully erased when the threshold is set, so 0.9 counts as passed and the
  // next stroke must stay silent.
  mask.SetThresholds({0.9f});
  mask.EraseStroke(point);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine::ui
