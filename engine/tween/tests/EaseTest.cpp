/*
 * Checks the easing curves as plain functions of elapsed time and duration, with no tween or
 * runtime involved. A sweep over a list of eases tests what they share: 0 at the start, 1 at and
 * past the end, no jumps, and names that convert both ways. Further tests pin single values, the
 * overshoot and period parameters and the zero-duration case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine::tween {
namespace {

// The shared checks loop over this list, so an ease left out of it goes untested by them.
constexpr Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndIsContinuous) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(EaseEvaluate(ease, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(EaseEvaluate(ease, 2.0f, 2.0f), 1.0f);
    EXPECT_EQ(EaseEvaluate(ease, 3.0f, 2.0f), 1.0f);
    // Close to the ends the curve is close to the end values (no jump at the clamp).
    EXPECT_NEAR(EaseEvaluate(ease, 0.0001f, 2.0f), 0.0f, 0.02f);
    EXPECT_NEAR(EaseEvaluate(ease, 1.9999f, 2.0f), 1.0f, 0.02f);
    // And continuous in between.
    float last = EaseEvaluate(ease, 0.0f, 2.0f);
    // 400 steps cut the 2 s into 0.005 s each, 0.0025 of the curve. A limit of 0.2 per step allows
    // slopes up to 80, so steep curves pass while a real break fails.
    for (int i = 1; i <= 400; ++i) {
      const float value = EaseEvaluate(ease, 2.0f * static_cast<float>(i) / 400.0f, 2.0f);
      EXPECT_LT(std::abs(value - last), 0.2f) << "at step " << i;
      last = value;
    }
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The values can be worked out by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, InExpo at
  // 0.5 is 2 to the power -5 = 0.03125, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t, 1.0f), c.expected, 1e-5f);
  }
}

TEST(Ease, BackOvershootsAndElasticRingsAsParametersSay) {
  float lowestBack = 1.0f;
  float highestOutBack = 0.0f;
  float highestElastic = 0.0f;
  float highestWideElastic = 0.0f;
  // The two ends are left out, being 0 and 1 whatever the parameters; only samples between them
  // show an overshoot.
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    lowestBack = std::min(lowestBack, EaseEvaluate(Ease::InBack, t, 1.0f));
    highestOutBack = std::max(highestOutBack, EaseEvaluate(Ease::OutBack, t, 1.0f, 3.0f));
    highestElastic = std::max(highestElastic, EaseEvaluate(Ease::OutElastic, t, 1.0f));
    highestWideElastic = std::max(highestWideElastic, EaseEvaluate(Ease::OutElastic, t, 1.0f, 3.0f));
  }
  // The usual 1.70158 overshoot dips about 10% below the start.
  EXPECT_NEAR(lowestBack, -0.1f, 0.01f);
  EXPECT_GT(highestOutBack, 1.2f);
  EXPECT_GT(highestElastic, 1.0f);
  EXPECT_GT(highestWideElastic, highestElastic);
  // The period is in the same unit as the duration: half the default period rings twice as fast.
  EXPECT_NE(EaseEvaluate(Ease::OutElastic, 0.5f, 1.0f, 1.0f, 0.15f),
            EaseEvaluate(Ease::OutElastic, 0.5f, 1.0f));
  // Both calls ask for the same point: half of the duration, with a period of 0.3 durations.
  EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutElastic, 1.0f, 2.0f, 1.0f, 0.6f),
                  EaseEvaluate(Ease::OutElastic, 0.5f, 1.0f, 1.0f, 0.3f));
}

TEST(Ease, NamesRoundTrip) {
  for (Ease ease : kAllEases) EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  EXPECT_EQ(EaseFromName("OutQuad"), Ease::OutQuad);
  EXPECT_EQ(EaseFromName("outquad"), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
}

// Time 0 is both the start and the end here, and the end wins.
TEST(Ease, ZeroDurationIsAlreadyAtTheEnd) { EXPECT_EQ(EaseEvaluate(Ease::InQuad, 0.0f, 0.0f), 1.0f); }

}  // namespace
}  // namespace engine::tween
