#include <gtest/gtest.h>

#include "engine/ui/ScratchMaskModel.h"

namespace engine::ui {
namespace {

TEST(ScratchMaskModel, StrokesRaiseTheErasedFractionAndReportEachThresholdOnce) {
  ScratchMaskModel mask(100, 100);
  mask.SetBrushRadius(6);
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
  mask.SetBrushRadius(80);
  mask.EraseStroke(all);
  EXPECT_EQ(reported, (std::vector<float>{0.5f, 0.9f, 0.5f, 0.9f}));
}

TEST(ScratchMaskModel, FastDragBetweenFarPointsLeavesNoGap) {
  ScratchMaskModel mask(100, 40);
  mask.SetBrushRadius(3);
  mask.BeginStroke({10, 20});
  mask.ContinueStroke({90, 20});  // one frame, 80 px apart
  mask.EndStroke();
  for (int x = 10; x < 90; ++x) EXPECT_EQ(mask.AlphaAt(x, 19), 0) << x;
  EXPECT_EQ(mask.AlphaAt(50, 25), ScratchMaskModel::kOpaque);  // outside the brush
  EXPECT_EQ(mask.AlphaAt(5, 19), ScratchMaskModel::kOpaque);

  // A new stroke does not join the previous one.
  mask.BeginStroke({10, 5});
  mask.ContinueStroke({12, 5});
  EXPECT_EQ(mask.AlphaAt(50, 12), ScratchMaskModel::kOpaque);
}

TEST(ScratchMaskModel, ThresholdsAlreadyPassedAreNotReportedLater) {
  ScratchMaskModel mask(10, 10);
  mask.SetBrushRadius(20);
  const Vec2 point[] = {{5, 5}};
  mask.EraseStroke(point);
  int calls = 0;
  mask.onProgress.push_back([&](float, float) { ++calls; });
  mask.SetThresholds({0.9f});
  mask.EraseStroke(point);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine::ui
