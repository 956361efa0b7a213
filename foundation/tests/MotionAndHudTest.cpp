/*
 * Steps a test world through known frame times and checks movers, the frame rate display, camera
 * helpers, material access, content loading and pooled sounds against values worked out by hand.
 * Components that read their fields on starting are added to an inactive object, filled in and
 * then switched on. Frame lengths of 1/8 s or 1/64 s are used where a result depends on landing
 * exactly on a bound. The tests on random starts either set the seed or narrow the range to one
 * value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/motion/AnimationCompletedHelper.h"
#include "foundation/extensions/CameraHelper.h"
#include "foundation/motion/CircleMover.h"
#include "foundation/extensions/EngineExtension.h"
#include "foundation/widgets/FpsHud.h"
#include "foundation/motion/ObjectRotator.h"
#include "foundation/text/TextGradientColor.h"
#include "engine/core/Template.h"
#include "foundation/pools/PoolAbstractObject.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/extensions/SimpleLookerCamera.h"

using namespace Dox44::Utils;

namespace {

// Steps of 1/8 s are exact in binary, so angles and period ends land on their bounds exactly.
struct EighthWorld : ::testing::Test {
  engine::testing::TestWorld world{engine::testing::TestWorld::Options{0.125, 12345, 0.02}};
};

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(const engine::Vec3& got, const engine::Vec3& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

using FpsHudTest = EighthWorld;

TEST_F(FpsHudTest, RatePerHalfSecondAndColour) {
  auto* label = world.CreateWith<engine::ui::Text>("FpsText");
  auto* host = world.Create("Hud");
  // The host stays off until the label is assigned, so the display does not start without its
  // text.
  host->SetActive(false);
  auto* hud = host->AddComponent<FpsHud>();
  hud->_text = label;
  host->SetActive(true);

  // Real time .125 ... .5 stays inside the first period; .625 passes it with five frames counted.
  world.Step(4);
  EXPECT_EQ(hud->shownText(), "");
  world.Step(1);
  // The count is divided by the nominal half second, not by the time really passed: 5 / 0.5 = 10,
  // whereas 5 / 0.625 would give 8.
  EXPECT_EQ(hud->currentFps(), 10);
  EXPECT_EQ(label->text, "10 FPS");
  // Next period ends at 1.0: frames at .75, .875, 1.0, 1.125 give 8 per second.
  world.Step(4);
  EXPECT_EQ(label->text, "8 FPS");
  EXPECT_EQ(label->color, engine::Color::Yellow());

  world.SetDt(1.0 / 64.0);
  // Eighty frames last 1.25 s. The period that ends at 1.5 started late and counts only 25 frames;
  // the next one counts 32, and 32 / 0.5 gives 64.
  world.Step(80);
  EXPECT_EQ(hud->currentFps(), 64);
  EXPECT_EQ(label->text, "64 FPS");
  EXPECT_EQ(label->color, engine::Color::Green());
}

TEST_F(FpsHudTest, CommandSwitchesTheHudAndItsText) {
  auto* label = world.CreateWith<engine::ui::Text>("FpsText");
  auto* hud = world.CreateWith<FpsHud>("Hud");
  hud->_text = label;
  FpsHud::CommandOpenFPS(false);
  EXPECT_FALSE(hud->enabled());
  EXPECT_FALSE(label->object().activeSelf());
  // The command has to find the display again even though the previous call disabled it.
  FpsHud::CommandOpenFPS(true);
  EXPECT_TRUE(hud->enabled());
  EXPECT_TRUE(label->object().activeSelf());
  EXPECT_TRUE(world.log().Entries().empty()) << world.log().Joined();
}

TEST(MaterialHelpersTest, ReadAndReplaceTheSharedMaterial) {
  engine::testing::TestWorld world;
  auto* sprite = world.CreateWith<engine::ui::SpriteRenderer>("Sprite");
  // A renderer without a material gives null and an empty list, not a list with a null in it.
  EXPECT_EQ(EngineExtension::GetMaterial(*sprite), nullptr);
  EXPECT_TRUE(EngineExtension::GetMaterials(*sprite).empty());

  auto mat = engine::ui::Material::Create("Sprites/Default");
  EngineExtension::SetMaterial(*sprite, mat);
  EXPECT_EQ(EngineExtension::GetMaterial(*sprite), mat);
  ASSERT_EQ(EngineExtension::GetMaterials(*sprite).size(), 1u);
  // Reading never makes the per-renderer copy: a change through the result reaches the renderer's copy
  // made later too.
  EngineExtension::GetMaterial(*sprite)->SetFloat("_Fade", 0.25f);
  // The renderer's own material() makes its private copy at this point, and the copy takes over
  // the value set on the shared one.
  EXPECT_FLOAT_EQ(sprite->material()->GetFloat("_Fade"), 0.25f);
  EXPECT_NE(sprite->material(), mat);
  // Even with a private copy in place, the helper goes on returning the shared material.
  EXPECT_EQ(EngineExtension::GetMaterial(*sprite), mat);

  auto* image = world.CreateWith<engine::ui::Image>("Image");
  EngineExtension::SetMaterial(*image, mat);
  EXPECT_EQ(EngineExtension::GetMaterial(*image), mat);
}

TEST(CameraHelperTest, SameScreenPlaceInTheOtherCamera) {
  engine::testing::TestWorld world;
  // The screen size is fixed because the place on screen depends on the aspect ratio.
  engine::Screen::SetResolution(800, 600);
  auto* from = world.CreateWith<engine::Camera>("From");
  from->transform().SetPosition({0, 0, -10});
  auto* to = world.CreateWith<engine::Camera>("To");
  to->transform().SetPosition({100, 50, -10});
  to->orthographicSize = 10.0f;  // twice the view: the same screen place is twice as far out

  // Depth is the distance to the point with its height along the up axis left out: sqrt(2^2 + 10^2)
  // for both heights.
  const float depth = std::sqrt(104.0f);
  for (float y : {0.0f, 3.0f}) {
    const engine::Vec3 got = CameraHelper::TransitionToCameraSpace({2, y, 0}, *from, *to);
    // The offset from the first camera is doubled in the second: x = 2 gives 100 + 4, and y = 3
    // gives 50 + 6.
    ExpectNear(got, {104, 50 + 2 * y, -10 + depth});
  }
  // This point lies straight ahead at a distance of 30, so z becomes -10 + 30 = 20.
  const engine::Vec3 farther = CameraHelper::TransitionToCameraSpace({0, 0, 20}, *from, *to);
  EXPECT_NEAR(farther.z, 20.0f, 1e-3f);
}

TEST(SimpleLookerCameraTest, GlidesXYAfterTheUpdatesAndKeepsZ) {
  engine::testing::TestWorld world;
  auto* target = world.Create("Target");
  target->transform().SetPosition({30, 60, 5});
  auto* looker = world.CreateWith<SimpleLookerCamera>("Camera");
  looker->transform().SetPosition({0, 0, -10});
  looker->_lerpSpeed = 3.0f;  // a tenth of the way per 1/30 s frame
  looker->_target = &target->transform();
  // Each frame covers a tenth of what is left: (3, 6) first, then 3 + 2.7 = 5.7 and 6 + 5.4 =
  // 11.4. The target's z of 5 is ignored.
  world.Step(1);
  ExpectNear(looker->transform().position(), {3, 6, -10});
  world.Step(1);
  ExpectNear(looker->transform().position(), {5.7f, 11.4f, -10});
  looker->_lerpSpeed = 100.0f;  // the fraction is clamped to 1
  world.Step(1);
  ExpectNear(looker->transform().position(), {30, 60, -10});
}

using CircleMoverTest = EighthWorld;

TEST_F(CircleMoverTest, AnchoredPositionOnTheCircleAndWrapsAt360) {
  auto* centre = world.Create("Centre")->AddComponent<engine::ui::RectTransform>();
  centre->SetAnchoredPosition({10, 20});
  auto* obj = world.Create("Mover");
  auto* rect = obj->AddComponent<engine::ui::RectTransform>();
  auto* mover = obj->AddComponent<CircleMover>();
  mover->_rotateSpeed = 90.0f;  // degrees per second
  mover->_radius = 100.0f;
  mover->_origin = centre;
  // Eight frames make one second and 90 degrees, which puts the mover straight above the centre:
  // (10, 20 + 100).
  world.Step(8);
  EXPECT_FLOAT_EQ(mover->angle(), 90.0f);
  EXPECT_NEAR(rect->anchoredPosition().x, 10.0f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition().y, 120.0f, 1e-3f);
  // A frame adds 11.25 degrees, so 23 of them lead from 90 to 348.75. The next one reaches 360
  // exactly, which must read as 0 and bring the mover to (110, 20).
  world.Step(23);
  EXPECT_FLOAT_EQ(mover->angle(), 348.75f);
  world.Step(1);
  EXPECT_EQ(mover->angle(), 0.0f);
  EXPECT_NEAR(rect->anchoredPosition().x, 110.0f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition().y, 20.0f, 1e-3f);
}

TEST_F(CircleMoverTest, NormalMoverCompletesOnce) {
  auto* mover = world.CreateWith<CircleMoverNormal>("Mover");
  mover->transform().SetPosition({3, 4, 0});
  int done = 0;
  mover->Play(0.5f, {0, 0, 0}, [&] { ++done; });
  // The radius is taken from the current position: (3, 4) is 5 away from the origin.
  EXPECT_FLOAT_EQ(mover->radius(), 5.0f);
  // Four frames add up to exactly 0.5 s, and the callback has not run by then. The later steps
  // check that it runs once and that the object stays where it stopped.
  world.Step(4);
  EXPECT_EQ(done, 0);
  world.Step(6);
  EXPECT_EQ(done, 1);
  const engine::Vec3 rest = mover->transform().position();
  world.Step(3);
  ExpectNear(mover->transform().position(), rest);
}

using FloaterTest = EighthWorld;

TEST_F(FloaterTest, FollowsThePingPongCurveFromTheStartPosition) {
  auto* obj = world.Create("Floater");
  obj->transform().SetLocalPosition({5, 1, 0});
  // The floater is set up while inactive, so its curve and speed are ready when it starts from (5,
  // 1, 0).
  obj->SetActive(false);
  auto* floater = obj->AddComponent<ObjectFloater>();
  floater->Curve = engine::anim::AnimationCurve::Linear(0, 0, 1, 1);
  floater->Speed = {10, -2, 0};
  obj->SetActive(true);
  // Frames and curve values are listed in pairs. The running time is 0.5, 1, 1.25, 2 and 2.25 s,
  // and past 1 the curve is read backwards, so 1.25 gives 0.75 and 2 gives 0. The offset is Speed
  // times that value.
  const std::pair<int, float> table[] = {{4, 0.5f}, {4, 1.0f}, {2, 0.75f}, {6, 0.0f}, {2, 0.25f}};
  for (const auto& [frames, value] : table) {
    world.Step(frames);
    ExpectNear(obj->transform().localPosition(), engine::Vec3(5, 1, 0) + engine::Vec3(10, -2, 0) * value);
  }
  // The current place, (5, 1) + 0.25 * (10, -2) = (7.5, 0.5), becomes the new start. The curve
  // time is not reset, so it goes on from 2.25.
  floater->ResetOriginalPosition();
  world.Step(2);  // t = 2.5 -> 0.5
  ExpectNear(obj->transform().localPosition(), engine::Vec3(7.5f, 0.5f, 0) + engine::Vec3(10, -2, 0) * 0.5f);
}

// Content sets the floater's curve and the text gradient's colours; a damaged curve names its field.
TEST(ContentFieldsTest, TemplatesSetCurvesAndGradients) {
  engine::testing::TestWorld world;
  // Both spellings are used on purpose: a key may be a pair or an object, and a colour may be a
  // hex string or a list of numbers.
  auto* obj = world.FromJson(R"({"name": "Floater", "components": [
      {"type": "Dox44.Utils.ObjectFloater", "Speed": [0, 2, 0],
       "Curve": {"keys": [[0, 0], {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}], "postWrap": "PingPong"}},
      {"type": "Dox44.Utils.TextGradientColor",
       "gradientColor": {"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                         "alphaKeys": [{"alpha": 0.5, "time": 0}], "mode": "Fixed"}}]})");
  ASSERT_NE(obj, nullptr);
  const auto& curve = obj->GetComponent<ObjectFloater>()->Curve;
  ASSERT_EQ(curve.length(), 2u);
  EXPECT_EQ(curve.keys()[1].inTangent, 1.0f);
  EXPECT_EQ(curve.postWrapMode, engine::anim::CurveWrapMode::PingPong);
  // The first key is flat and the second has slope 1, so the middle is 0.5 - 0.125 = 0.375; a
  // straight line would give 0.5.
  EXPECT_NEAR(curve.Evaluate(1.5f), 0.375f, 1e-4f);  // ping-pong back to t = 0.5 of the Hermite segment
  const auto& gradient = obj->GetComponent<TextGradientColor>()->gradientColor;
  ASSERT_EQ(gradient.colorKeys().size(), 2u);
  EXPECT_EQ(gradient.mode, engine::anim::GradientMode::Fixed);
  EXPECT_FLOAT_EQ(gradient.colorKeys()[1].color.b, 1.0f);
  // With a single alpha key, its value applies without any blending.
  EXPECT_FLOAT_EQ(gradient.Evaluate(0.0f).a, 0.5f);

  // One kind of damage per entry: a key without a value, a number too large for a float, an
  // unknown wrap name, a colour key without a colour, and a list where an object belongs.
  const char* damaged[] = {
      R"({"type": "Dox44.Utils.ObjectFloater", "Curve": {"keys": [[0]]}})",
      R"({"type": "Dox44.Utils.ObjectFloater", "Curve": {"keys": [[0, 1e300]]}})",
      R"({"type": "Dox44.Utils.ObjectFloater", "Curve": {"preWrap": "Sideways"}})",
      R"({"type": "Dox44.Utils.TextGradientColor", "gradientColor": {"colorKeys": [{"time": 0}]}})",
      R"({"type": "Dox44.Utils.TextGradientColor", "gradientColor": [1, 2]})",
  };
  for (const char* component : damaged) {
    std::string error;
    // The component is put into an otherwise valid template, so the damaged field is the only
    // reason for the null result. The message has to name both the template and the field.
    EXPECT_EQ(engine::InstantiateJson(std::string(R"({"name": "Bad", "components": [)") + component + "]}", nullptr,
                                      "bad.template", &error),
              nullptr)
        << component;
    EXPECT_NE(error.find("bad.template"), std::string::npos) << error;
    EXPECT_TRUE(error.find("Curve") != std::string::npos || error.find("gradientColor") != std::string::npos) << error;
  }
}

TEST(ObjectRotatorTest, AddsItsAnglesEveryFrame) {
  engine::testing::TestWorld world;
  auto* rotator = world.CreateWith<ObjectRotator>("Rotor");
  // The angles are per frame and do not depend on the frame time: four frames give 4 * 15 = 60
  // degrees.
  rotator->PreFrameAngles = {0, 0, 15};
  world.Step(4);
  EXPECT_NEAR(rotator->transform().localEulerAngles().z, 60.0f, 1e-3f);
  world.Step(26);  // 450 degrees in all
  EXPECT_NEAR(rotator->transform().localEulerAngles().z, 90.0f, 1e-3f);
}

TEST(ObjectRotatorTest, RandomStartActsAsIfFramesHadPassed) {
  engine::testing::TestWorld world;
  auto* rotator = world.CreateWith<ObjectRotator>("Rotor");
  rotator->PreFrameAngles = {0, 0, 1};
  rotator->IsStartRandom = true;
  // The draw is made during the first step, so the seed is set just before it and then set again
  // to repeat the same draw here.
  engine::Random::InitState(77);
  world.Step(1);
  engine::Random::InitState(77);
  const int n = engine::Random::Range(0, 360);
  // The drawn number of frames comes first and the real frame adds one more, which is why n + 1 is
  // expected. The remainder handles n = 359, where the angle is back at 0.
  EXPECT_NEAR(rotator->transform().localEulerAngles().z, static_cast<float>((n + 1) % 360), 1e-3f);
}

TEST(AnimatorRandomStarterTest, HoldsTheAnimatorOffForTheDrawnScaledTime) {
  engine::testing::TestWorld world;
  auto* obj = world.Create("Animated");
  auto* animator = obj->AddComponent<engine::anim::Animator>();
  auto* starter = obj->AddComponent<AnimatorRandomStarter>();
  // Equal ends turn the random delay into a fixed 0.5 s of scaled time.
  starter->_randomRange = {0.5f, 0.5f};
  engine::Time::SetTimeScale(0.5f);  // scaled time: one game second takes two
  world.Step(1);
  EXPECT_FALSE(animator->enabled());
  // The steps stop just short of one second and then just past it. The last run checks that the
  // animator is not switched off again.
  world.RunFor(0.9);
  EXPECT_FALSE(animator->enabled());
  world.RunFor(0.2);
  EXPECT_TRUE(animator->enabled());
  world.RunFor(1.0);
  EXPECT_TRUE(animator->enabled());
}

TEST(AnimatorRandomStarterTest, WithoutAnAnimatorNothingHappens) {
  engine::testing::TestWorld world;
  world.CreateWith<AnimatorRandomStarter>("Plain");
  world.RunFor(2.0);
  EXPECT_TRUE(world.log().Entries().empty()) << world.log().Joined();
}

TEST(SoundPointTest, PlaysOnAPooledPointThatGoesBackAfterTheTime) {
  engine::testing::TestWorld world;
  auto* templ = world.Create("Sound");
  auto* source = templ->AddComponent<engine::audio::AudioSource>();
  templ->AddComponent<SoundPoint>()->_source = source;
  // The template is kept inactive, so it serves only as the source of copies and does not play.
  templ->SetActive(false);
  auto* host = world.Create("PoolManager");
  // The manager is filled in while its object is off, so the pool list is complete when it starts.
  host->SetActive(false);
  host->AddComponent<PoolManager>()->_poolInfos = {{engine::TypeNameOf<SoundPoint>(), templ, 1}};
  host->SetActive(true);

  auto clip = engine::audio::AudioClip::Placeholder("ding", 5.0);
  // The clip lasts 5 s but the call asks for 1 s, so the time argument decides when the point goes
  // back.
  SoundPoint::PlayClip(1.0f, clip);
  SoundPoint* playing = nullptr;
  // The template carries the same component, so it has to be passed over to find the copy.
  for (auto* point : engine::SceneObject::FindObjectsOfType<SoundPoint>())
    if (&point->object() != templ) playing = point;
  ASSERT_NE(playing, nullptr);
  // The copy plays on its own source, not on the template's.
  auto* own = playing->_source.get();
  ASSERT_NE(own, nullptr);
  // The copy's source field must point to its own object; a field still aimed at the template
  // would make all copies share one source.
  EXPECT_EQ(&own->object(), &playing->object());
  EXPECT_EQ(own->clip(), clip);
  EXPECT_TRUE(own->isPlaying());
  EXPECT_EQ(source->clip(), nullptr);
  // At 0.9 s the point is still out, and at 1.1 s it is inactive again, although the clip is far
  // from over.
  world.RunFor(0.9);
  EXPECT_TRUE(playing->object().activeSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(playing->object().activeSelf());
}

}  // namespace
