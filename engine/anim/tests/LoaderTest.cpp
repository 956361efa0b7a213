/*
 * Feeds JSON text to the clip, controller and skeleton parsers and checks what comes back. The
 * first test reads well-formed files from the data directory through ReadData and looks at the
 * values a reader of the format would rely on, including defaults for what the text leaves out.
 * The second runs a table of damaged texts, each of which must give a null asset and an error line
 * in a LogCapture. The parsers take the text and a file name separately, so no file is needed for
 * the bad cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimAssetLoader.h"
#include "engine/anim/tests/Recording.h"
#include "engine/core/Log.h"

using namespace engine::anim;

TEST(AnimAssetLoader, ReadsTheDocumentedFormats) {
  auto clip = ParseAnimationClip(anim_test::ReadData("DoorIdle.anim"), "DoorIdle.anim");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "DoorIdle");
  EXPECT_EQ(clip->wrapMode, ClipWrapMode::Loop);
  ASSERT_EQ(clip->curves().size(), 2u);
  EXPECT_EQ(clip->curves()[0].binding, (PropertyBinding{"Door", "Transform", "localPosition.x"}));
  EXPECT_FLOAT_EQ(clip->curves()[0].curve.Evaluate(0.25f), 2.5f);  // linear tangents by default
  EXPECT_TRUE(clip->curves()[1].isBool);                           // m_IsActive
  ASSERT_EQ(clip->referenceCurves().size(), 1u);
  ASSERT_EQ(clip->events().size(), 1u);
  EXPECT_EQ(clip->events()[0].functionName, "OnKnock");
  EXPECT_EQ(clip->events()[0].intParameter, 7);

  auto open = ParseAnimationClip(anim_test::ReadData("DoorOpen.anim"), "DoorOpen.anim");
  ASSERT_TRUE(open);
  EXPECT_FLOAT_EQ(open->length, 2.0f);                       // from the last key
  // A straight line from 0 through 45 at 1 s would give 22.5 at 0.5 s. A curve that starts flat
  // has to lie below that, which tells eased keys from linear ones.
  EXPECT_FLOAT_EQ(open->curves()[0].curve.Evaluate(1), 45);  // flat tangents: eased, symmetric
  EXPECT_LT(open->curves()[0].curve.Evaluate(0.5f), 22.5f);

  auto controller = ParseAnimatorController(anim_test::ReadData("Door.controller"), "Door.controller");
  ASSERT_TRUE(controller);
  ASSERT_EQ(controller->layers.size(), 1u);
  EXPECT_EQ(controller->layers[0].states.size(), 4u);
  EXPECT_EQ(controller->ClipReferences(),
            (std::vector<std::string>{"Assets/Anim/DoorIdle.anim", "Assets/Anim/DoorOpen.anim"}));
  EXPECT_EQ(controller->FindParameter("Count")->defaultInt, 1);

  // States at the top level, with no list of layers, are the short form for a single layer, which
  // then gets the name "Base Layer". The default is the second state, so taking the first one
  // regardless would fail the check.
  auto oneLayer = ParseAnimatorController(R"({"name": "Lamp", "states": [{"name": "Off"}, {"name": "On"}],
                                              "defaultState": "On"})",
                                          "Lamp.controller");
  ASSERT_TRUE(oneLayer);
  EXPECT_EQ(oneLayer->layers[0].name, "Base Layer");
  EXPECT_EQ(oneLayer->layers[0].defaultState, "On");

  auto skeleton = ParseSkeletonData(anim_test::ReadData("Hero.skeleton"), "Hero.skeleton");
  ASSERT_TRUE(skeleton);
  EXPECT_EQ(skeleton->animations().size(), 4u);
  EXPECT_FLOAT_EQ(skeleton->GetMix("idle", "walk"), 0.2f);
  EXPECT_EQ(skeleton->FindAnimation("attack")->events.front().name, "swing");  // sorted by time
}

TEST(AnimAssetLoader, BadFilesAreLoggedAndGiveNoAsset) {
  struct Case {
    const char* kind;  // anim, controller, skeleton
    const char* text;
    const char* logged;  // part of the error line
  };
  // Each text breaks one rule, and the expected part of the log names the spot or the offending
  // value, such as curves[0].keys[0] for a key with a time but no value. The checks also cover
  // links inside a file: transition targets, condition parameters and their types, default states
  // and mix names.
  const Case cases[] = {
      {"anim", "{ \"name\": ", "Bad.anim"},
      {"anim", "[1, 2]", "not a JSON object"},
      {"anim", R"({"curves": []})", "name: missing"},
      {"anim", R"({"name": "A", "curves": [{"path": "x", "keys": [[0, 1]]}]})",
       "curves[0].property: missing"},
      {"anim", R"({"name": "A", "curves": [{"property": "p", "keys": [[0]]}]})", "curves[0].keys[0]"},
      {"anim", R"({"name": "A", "curves": [{"property": "p", "keys": [["a", 1]]}]})", "not a number"},
      {"anim", R"({"name": "A", "wrapMode": "Bounce"})", "unknown value 'Bounce'"},
      {"anim", R"({"name": "A", "events": [{"time": 1}]})", "events[0].function: missing"},
      {"controller", R"({"name": "C"})", "states: missing"},
      {"controller", R"({"name": "C", "states": [{"name": "A"}], "defaultState": "B"})",
       "no state named 'B'"},
      {"controller",
       R"({"name": "C", "states": [{"name": "A", "transitions": [{"to": "Z", "hasExitTime": true}]}]})",
       "unknown state 'Z'"},
      {"controller",
       R"({"name": "C", "states": [{"name": "A", "transitions": [{"to": "A", )"
       R"("conditions": [{"parameter": "go"}]}]}]})",
       "no parameter named 'go'"},
      {"controller",
       R"({"name": "C", "parameters": [{"name": "n", "type": "int"}],
           "states": [{"name": "A", "transitions": [{"to": "A", )"
       R"("conditions": [{"mode": "If", "parameter": "n"}]}]}]})",
       "does not fit"},
      {"controller", R"({"name": "C", "states": [{"name": "A"}, {"name": "A"}]})", "second state"},
      {"skeleton", R"({"name": "S", "animations": [{"name": "a"}]})", "animations[0].duration: missing"},
      {"skeleton",
       R"({"name": "S", "animations": [{"name": "a", "duration": 1}], )"
       R"("mixes": [{"from": "a", "to": "b", "duration": 1}]})",
       "no animation named 'b'"},
      {"skeleton", R"({"name": "S", "animations": {}})", "animations: not an array"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier case's error line from satisfying this one.
    engine::LogCapture log;
    const std::string kind = c.kind;
    // Starts as true so that a mistyped kind, which calls no parser, fails the case instead of
    // passing it.
    bool loaded = true;
    if (kind == "anim") loaded = ParseAnimationClip(c.text, "Bad.anim") != nullptr;
    if (kind == "controller") loaded = ParseAnimatorController(c.text, "Bad.controller") != nullptr;
    if (kind == "skeleton") loaded = ParseSkeletonData(c.text, "Bad.skeleton") != nullptr;
    EXPECT_FALSE(loaded) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.text << "\n" << log.Joined();
    // The error must also carry the file name given to the parser, whatever its extension.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bad.")) << log.Joined();
  }
}
