/*
 * Checks clips on their own and then through AnimationPlayer, using small clips built in code. The
 * clip tests cover which events lie between two times and how a time outside the clip is mapped
 * back into it. The player tests advance time with Update and read the results from a recording
 * property sink and a list of event names. All times are passed in by hand, so the results do not
 * depend on a clock.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/tests/Recording.h"
#include "engine/core/Log.h"

using namespace engine::anim;

namespace {

struct EventLog : IEventSink {
  std::vector<std::string> names;
  void Fire(const AnimationEvent& e) override { names.push_back(e.functionName); }
};

// The curve rises from 0 to 1 over the clip, so a sampled value is the fraction of the clip that
// was reached. The events are added out of time order on purpose of the checks below, which expect
// them by time: 0, 10% and 90%.
std::shared_ptr<AnimationClip> MakeClip(const char* name, float length, ClipWrapMode wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrapMode = wrap;
  clip->AddCurve({"Ball", "", "localPosition.y"}, AnimationCurve::Linear(0, 0, length, 1));
  clip->AddEvent({0.9f * length, "Late", "", 0, 0});
  clip->AddEvent({0.0f, "Begin", "", 0, 0});
  clip->AddEvent({0.1f * length, "Early", "", 0, 0});
  return clip;
}

}  // namespace

TEST(AnimationClip, EventsBetweenTwoTimesFireOnceEachAcrossTheLoopWrap) {
  struct Case {
    ClipWrapMode wrap;
    float from, to;
    bool includeFrom;
    std::vector<std::string> expected;
  };
  // The start of a range is excluded unless includeFrom is set, and the end is included. Looping
  // from 0.95 to 3.0 thus fires Begin at 1, 2 and 3. A Once clip fires nothing past its end, and a
  // range running backwards fires nothing.
  const Case cases[] = {
      {ClipWrapMode::Loop, 0.85f, 1.15f, false, {"Late", "Begin", "Early"}},
      {ClipWrapMode::Loop, 0.0f, 0.05f, true, {"Begin"}},
      {ClipWrapMode::Loop, 0.0f, 0.05f, false, {}},
      {ClipWrapMode::Loop, 0.95f, 3.0f, false, {"Begin", "Early", "Late", "Begin", "Early", "Late", "Begin"}},
      {ClipWrapMode::Once, 0.85f, 1.15f, false, {"Late"}},
      {ClipWrapMode::Once, 1.0f, 3.0f, false, {}},
      {ClipWrapMode::Loop, 0.5f, 0.4f, false, {}},
  };
  for (const Case& c : cases) {
    auto clip = MakeClip("Bounce", 1.0f, c.wrap);
    EventLog log;
    clip->FireEvents(c.from, c.to, log, c.includeFrom);
    EXPECT_EQ(log.names, c.expected) << c.from << ".." << c.to;
  }
}

TEST(AnimationClip, SampleWrapsTimeByWrapMode) {
  struct Case {
    ClipWrapMode wrap;
    float time, expected;
  };
  // The clip lasts 2 s. PingPong at 2.5 has turned back to 1.5, giving 0.75; at 4.5 it is 0.5 s
  // into the next forward run, giving 0.25.
  const Case cases[] = {{ClipWrapMode::Once, 3.0f, 1.0f},      {ClipWrapMode::ClampForever, 3.0f, 1.0f},
                        {ClipWrapMode::Loop, 2.5f, 0.25f},     {ClipWrapMode::PingPong, 2.5f, 0.75f},
                        {ClipWrapMode::PingPong, 4.5f, 0.25f}, {ClipWrapMode::Once, -1.0f, 0.0f}};
  for (const Case& c : cases) {
    auto clip = MakeClip("Bounce", 2.0f, c.wrap);
    anim_test::RecordingPropertySink sink;
    clip->Sample(c.time, sink);
    EXPECT_NEAR(sink.floats["Ball:localPosition.y"], c.expected, 1e-5f) << c.time;
  }
}

TEST(AnimationPlayer, PlaysNamedClipsStopsOnceClipsAndKeepsLooping) {
  AnimationPlayer player;
  player.AddClip(MakeClip("Drop", 0.5f, ClipWrapMode::Once));
  // The second argument replaces the clip's own name as the key for Play and GetClipLength.
  player.AddClip(MakeClip("Spin", 1.0f, ClipWrapMode::Loop), "SpinLoop");
  EXPECT_EQ(player.defaultClip(), "Drop");
  EXPECT_FLOAT_EQ(player.GetClipLength("SpinLoop"), 1.0f);
  EXPECT_FLOAT_EQ(player.GetClipLength("Missing"), 0.0f);

  anim_test::RecordingPropertySink props;
  EventLog events;
  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(player.IsPlaying("Drop"));
  // Steps of 0.125 are exact in binary, so three give 0.375 and the fourth lands on 0.5 without
  // rounding.
  for (int i = 0; i < 3; ++i) player.Update(0.125f, &props, &events);
  EXPECT_TRUE(player.IsPlaying());
  player.Update(0.125f, &props, &events);  // reaches 0.5: ends on its last frame
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(props.floats["Ball:localPosition.y"], 1.0f);
  EXPECT_EQ(events.names, (std::vector<std::string>{"Begin", "Early", "Late"}));

  player.speed = 2;
  ASSERT_TRUE(player.Play("SpinLoop"));
  for (int i = 0; i < 5; ++i) player.Update(0.125f, &props, &events);  // 1.25 s of a 1 s loop
  EXPECT_TRUE(player.IsPlaying("SpinLoop"));
  EXPECT_NEAR(props.floats["Ball:localPosition.y"], 0.25f, 1e-5f);
  player.Play("SpinLoop");  // already playing: no rewind
  // The player's time is not wrapped: it reads 1.25 although the sample was taken at 0.25.
  EXPECT_FLOAT_EQ(player.time(), 1.25f);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(player.time(), 0.0f);

  engine::LogCapture log;
  EXPECT_FALSE(player.Play("Missing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing"));
}

// The handler calls Play while Update is still running. Once it returns, Update must neither stop
// the new clip nor give it the old clip's time, so Spin has to be playing at 0.
TEST(AnimationPlayer, EventHandlerMayPlayAnotherClip) {
  AnimationPlayer player;
  player.AddClip(MakeClip("Drop", 0.5f, ClipWrapMode::Once));
  player.AddClip(MakeClip("Spin", 1.0f, ClipWrapMode::Loop));
  struct Chain : IEventSink {
    AnimationPlayer* player;
    void Fire(const AnimationEvent& e) override {
      if (e.functionName == "Late") player->Play("Spin");
    }
  } chain;
  chain.player = &player;
  player.Play("Drop");
  player.Update(0.5f, nullptr, &chain);
  EXPECT_TRUE(player.IsPlaying("Spin"));
  EXPECT_FLOAT_EQ(player.time(), 0.0f);
}
