/*
 * Checks AnimationCurve and Gradient as plain functions of time: build the keys, call Evaluate,
 * compare with a value worked out by hand. Keyframes are written as time, value, in tangent, out
 * tangent. The curve tests go from interpolation between keys to wrapping outside them, then to
 * steps and to curves with one key or none. The gradient test puts blending, fixed steps and an
 * empty gradient in one table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"

using namespace engine::anim;

TEST(AnimationCurve, PassesThroughEveryKeyAndFollowsHermiteBetween) {
  // Uneven spacing and tangents that overshoot, so a wrong span scaling shows.
  AnimationCurve curve({{0, 1, 0, 3}, {0.5f, -2, -4, 6}, {2, 4, 1, 0}});
  for (const Keyframe& k : curve.keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << "at " << k.time;

  struct Case {
    Keyframe a, b;
    float t, expected;
  };
  // At the middle of a span h10 is 0.125 and h11 is -0.125. The second case gives 0.125 * 1 * 2 =
  // 0.25 and the third -0.125 * 2 * 2 = -0.5; without the span factor the third would give -0.25.
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.5f, 0.5f},   // flat ends: symmetric S
      {{0, 0, 0, 2}, {1, 0, 0, 0}, 0.5f, 0.25f},  // out tangent only: h10 * span * m0
      {{0, 0, 0, 0}, {2, 0, 2, 0}, 1.0f, -0.5f},  // in tangent over a span of 2: h11 * 2 * 2
      {{1, 3, 0, 5}, {3, 3, 5, 0}, 2.0f, 3.0f},   // equal tangents cancel at the middle
      {{0, 0, 1, 1}, {4, 4, 1, 1}, 3.0f, 3.0f},   // slope of the line: exactly linear
  };
  for (const Case& c : cases) {
    AnimationCurve seg({c.a, c.b});
    EXPECT_NEAR(seg.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    EXPECT_FLOAT_EQ(seg.Evaluate(c.a.time), c.a.value);
    EXPECT_FLOAT_EQ(seg.Evaluate(c.b.time), c.b.value);
  }
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
  struct Case {
    CurveWrapMode pre, post;
    float t, expected;
  };
  const Case cases[] = {
      {CurveWrapMode::Clamp, CurveWrapMode::Clamp, 5.0f, 10.0f},
      {CurveWrapMode::Clamp, CurveWrapMode::Clamp, -3.0f, 0.0f},
      {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 1.25f, 7.5f},  // coming back after the last key
      {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 1.5f, 5.0f},
      {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 2.0f, 0.0f},
      {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 2.5f, 5.0f},  // and forward again
      {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 3.75f, 2.5f},
      {CurveWrapMode::Clamp, CurveWrapMode::Loop, 1.25f, 2.5f},
      {CurveWrapMode::Clamp, CurveWrapMode::Loop, 3.5f, 5.0f},
      {CurveWrapMode::PingPong, CurveWrapMode::Clamp, -0.25f, 2.5f},
      {CurveWrapMode::Loop, CurveWrapMode::Clamp, -0.25f, 7.5f},
      {CurveWrapMode::PingPong, CurveWrapMode::PingPong, 0.75f, 7.5f},  // inside the keys: no wrap
  };
  for (const Case& c : cases) {
    // The value is 10 times the folded time. PingPong at 3.75 has a period of 2, so it becomes
    // 1.75 and folds back to 0.25, giving 2.5; Loop at -0.25 becomes 0.75, giving 7.5.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f) << "t=" << c.t;
  }
}

TEST(AnimationCurve, PingPongOverKeysThatDoNotStartAtZero) {
  // Folding has to be relative to the first key: 6.0 is 5 past it, 5 mod 4 = 1, so it reads time
  // 2, value 2.
  AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 4);
  curve.postWrapMode = CurveWrapMode::PingPong;
  EXPECT_NEAR(curve.Evaluate(3.5f), 3.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(5.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(6.0f), 2.0f, 1e-5f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValueAndDegenerateCurvesAreSafe) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent would give no finite result in the Hermite formula, so the span is held as
  // a step until the next key.
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  AnimationCurve single({{2, 7, 0, 0}});
  // A single key spans no time, so there is no period to fold by and its value holds everywhere.
  single.postWrapMode = CurveWrapMode::PingPong;
  EXPECT_FLOAT_EQ(single.Evaluate(10), 7.0f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 2, 3).Evaluate(1.3f), 3.0f);

  AnimationCurve added;
  added.AddKey(1, 10);
  added.AddKey(0, 0);
  added.AddKey(1, 20);  // replaces the key at 1
  ASSERT_EQ(added.length(), 2u);
  EXPECT_FLOAT_EQ(added.Evaluate(1), 20.0f);
}

TEST(Gradient, EvaluateTable) {
  const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  // Colour and alpha have separate key lists. At 0.25 this gives 0.75 red, 0.25 blue and alpha
  // 0.75.
  Gradient blend({{red, 0}, {blue, 1}}, {{1, 0}, {0, 1}});
  // The keys are out of order and must be sorted. Fixed mode takes the first key at or after the
  // time: 0.3 is still red, 0.31 is green, and green stays past the last key.
  Gradient fixed({{green, 0.7f}, {red, 0.3f}}, {{0.2f, 0.5f}}, GradientMode::Fixed);
  Gradient none;
  struct Case {
    const Gradient* g;
    float t;
    engine::Color expected;
  };
  const Case cases[] = {
      {&blend, 0.0f, {1, 0, 0, 1}},    {&blend, 0.25f, {0.75f, 0, 0.25f, 0.75f}},
      {&blend, 1.0f, {0, 0, 1, 0}},    {&blend, -1.0f, {1, 0, 0, 1}},
      {&blend, 2.0f, {0, 0, 1, 0}},    {&fixed, 0.1f, {1, 0, 0, 0.2f}},
      {&fixed, 0.3f, {1, 0, 0, 0.2f}}, {&fixed, 0.31f, {0, 1, 0, 0.2f}},
      {&fixed, 0.9f, {0, 1, 0, 0.2f}}, {&none, 0.5f, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const engine::Color got = c.g->Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << "t=" << c.t;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << "t=" << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << "t=" << c.t;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << "t=" << c.t;
  }
}
