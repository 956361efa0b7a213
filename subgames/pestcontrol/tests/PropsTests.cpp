/*
 * Checks level props by calling their water, trigger and collision handlers directly on a live
 * level, then letting simulated time pass for fades, turns and timelines to finish. The fields
 * that level data would fill are set by hand, and where a prop reads them on waking or at its
 * first frame, the order of creating, filling and stepping matters. Results are read from the
 * car's models, colliders, sprites, played sounds and the log. The closing test leaves the parts
 * out and expects the level to play on.
 */
#include <gtest/gtest.h>

#include "engine/anim/Timeline.h"
#include "engine/ui/Material.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/pestcontrol/props/LevelProps.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using testing::PestVisit;

// Props on the first shipped level, told of the car's contacts directly.
class PestProps : public PestVisit {
 protected:
  void SetUp() override {
    PestVisit::SetUp();
    Enter();
  }
  template <class T>
  T* Prop(const std::string& name = "Prop") {
    // The component is live on return, before its fields are filled. A prop that reads them on
    // waking needs more: the fish cup is built on an inactive object, and the alpha changer has
    // OnEnable called again.
    return world.Create(name, &Stage()->Map->object())->AddComponent<T>();
  }
  engine::physics::BoxCollider2D* Collider(const std::string& name) {
    return world.Create(name, &Stage()->Map->object())->AddComponent<engine::physics::BoxCollider2D>();
  }
  engine::ui::SpriteRenderer* Sprite(const std::string& name) {
    return world.Create(name, &Stage()->Map->object())->AddComponent<engine::ui::SpriteRenderer>();
  }
  // The car held still at `x` on the level's road.
  void PlaceCar(float x) {
    Car()->Body->SetIsKinematic(true);
    Car()->Body->SetVelocity({0, 0});
    auto at = Car()->transform().position();
    at.x = x;
    Car()->transform().SetPosition(at);
  }
  int Cues(const std::string& name) const {
    int n = 0;
    for (const auto& cue : OneShots()) n += cue == name;
    return n;
  }
  // A timeline on `holder` that moves its child "Point" 5 units right over `seconds`.
  engine::anim::Timeline* Lift(engine::SceneObject& holder, double seconds) {
    auto asset = std::make_shared<engine::anim::TimelineAsset>();
    engine::anim::TimelineTrack track;
    track.path = "Point";
    // The track finds its child by path, so the holder needs one named "Point". With two keys the
    // middle is predictable: a 2 s timeline has it at 2.5 after 1 s.
    track.positions = {{0, {0, 0, 0}}, {static_cast<float>(seconds), {5, 0, 0}}};
    asset->tracks.push_back(track);
    asset->duration = static_cast<float>(seconds);
    auto* timeline = holder.AddComponent<engine::anim::Timeline>();
    // Otherwise the timeline would start by itself and not wait for the prop.
    timeline->playOnAwake = false;
    timeline->asset = asset;
    return timeline;
  }
};

TEST_F(PestProps, DirtWashesOffInThreeSpraysAndAFourthDoesNothing) {
  auto* dirt = Prop<AlphaChangeByWater>("Dirt");
  dirt->_renderer = dirt->object().AddComponent<engine::ui::SpriteRenderer>();
  dirt->_renderer->color = {0.5f, 0.4f, 0.3f, 1};
  for (const float alpha : {2.0f / 3, 1.0f / 3, 0.0f}) {
    dirt->WaterTrigger();
    // Long enough for one fade to end; each spray takes a third of the alpha, so the third leaves
    // 0.
    world.RunFor(0.35);
    EXPECT_NEAR(dirt->_renderer->color.a, alpha, 1e-3);
    EXPECT_NEAR(dirt->_renderer->color.r, 0.5f, 1e-4) << "only the alpha fades";
  }
  EXPECT_FALSE(dirt->object().activeSelf()) << "washed off";
  dirt->WaterTrigger();
  EXPECT_FLOAT_EQ(dirt->_currentTime, 3.0f);
}

TEST_F(PestProps, ASwitchTurnsAQuarterPerSprayAndTheThirdStartsItsTimeline) {
  auto* sw = Prop<WaterSwitch>("Switch");
  auto* own = sw->object().AddComponent<engine::physics::BoxCollider2D>();
  sw->_switchTransform = &world.Create("Handle", &sw->object())->transform();
  auto* gate = world.Create("Gate", &Stage()->Map->object());
  world.Create("Point", gate);
  sw->_playable = Lift(*gate, 2);
  world.Step();
  for (int hit = 1; hit <= 4; ++hit) {
    SCOPED_TRACE(hit);
    sw->WaterTrigger();
    world.RunFor(0.55);
    // Both sides are wrapped because 270 may read back as -90, and the fourth turn ends at 0
    // instead of 360.
    EXPECT_NEAR(engine::WrapDegrees(sw->_switchTransform->localEulerAngles().z), engine::WrapDegrees(90.0f * hit), 0.05f);
    EXPECT_EQ(sw->_playable->isPlaying() || sw->_playable->time() > 0, hit >= 3);
    // The collider goes off with the third spray, yet the handler, called directly, still turns
    // the handle a fourth time.
    EXPECT_EQ(own->enabled(), hit < 3);
  }
}

TEST_F(PestProps, CollidersSwapOnEachEntryAndTheSingleOneShutsAtTheFirst) {
  auto* change = Prop<PestCarTriggerColliderChange>();
  auto* close = Collider("Close");
  auto* open = Collider("Open");
  auto* single = Collider("Single");
  change->CloseCollider2ds = {close};
  change->OpenCollider2ds = {open};
  change->CloseCollider2d = single;
  // Both lists start enabled. The first entry leaves CloseCollider2ds on and turns OpenCollider2ds
  // off, the second does the reverse: the prop sets them opposite each time instead of toggling
  // each collider, which would have turned both off at first.
  for (const bool closeOn : {true, false, true}) {
    change->OnTriggerEnter2D(CarCollider());
    EXPECT_EQ(close->enabled(), closeOn);
    EXPECT_EQ(open->enabled(), !closeOn);
    EXPECT_FALSE(single->enabled());
  }
}

TEST_F(PestProps, ZonesChangeTheDriveInsideAndRestoreItOutside) {
  auto* slow = Prop<SpeedChangeArea>();
  slow->_changePrec = 0.5f;
  // 0.7 is neither the zone's value nor the default, so the exit shows that the earlier value is
  // not put back: it sets 1.
  Car()->MoveModel->SetSpeedChangePrec(0.7f);
  slow->OnTriggerStay2D(CarCollider());
  EXPECT_FLOAT_EQ(Car()->MoveModel->SpeedChangePrec, 0.5f);
  slow->OnTriggerExit2D(CarCollider());
  EXPECT_FLOAT_EQ(Car()->MoveModel->SpeedChangePrec, 1.0f) << "whatever it was before";
  auto* stop = Prop<PestCarStopCollider>();
  stop->_looseDirection = PestCarLooseSpeedDirection::Left;
  stop->OnTriggerEnter2D(CarCollider());
  EXPECT_EQ(Car()->MoveModel->LooseSpeedDirection, PestCarLooseSpeedDirection::Left);
  stop->OnTriggerExit2D(CarCollider());
  EXPECT_EQ(Car()->MoveModel->LooseSpeedDirection, PestCarLooseSpeedDirection::Null);
  // Something not tagged "Player" changes nothing.
  slow->OnTriggerStay2D(Collider("Stranger"));
  EXPECT_FLOAT_EQ(Car()->MoveModel->SpeedChangePrec, 1.0f);
}

TEST_F(PestProps, AJumpPadJumpsAsOftenAsItsJumpTime) {
  auto* pad = Prop<JumpLand>();
  pad->_jumpTime = 2;
  pad->_jumpSpeed = 5;
  engine::physics::Collision2D contact;
  contact.collider = CarCollider();
  int jumps = 0;
  for (int i = 0; i < 3; ++i) {
    pad->OnCollisionEnter2D(contact);
    // Counts only a jump asked for by this contact; the speed alone would not do, since it may
    // still be 5 from the contact before.
    jumps += Car()->MoveModel->NextFrameNeedJump && Car()->MoveModel->JumpSpeed == 5.0f;
    world.RunFor(0.04);  // the jump acts at the next physics step
    ASSERT_FALSE(Car()->MoveModel->NextFrameNeedJump);
  }
  EXPECT_EQ(jumps, 2);
  EXPECT_EQ(pad->_jumpTime, 0);
}

TEST_F(PestProps, TheScalerShrinksTheTargetAsTheCarNearsPointOne) {
  auto* scaler = Prop<DistanceScaler>();
  auto* p1 = world.Create("P1", &scaler->object());
  auto* p2 = world.Create("P2", &scaler->object());
  p1->transform().SetPosition({0, 0, 0});
  p2->transform().SetPosition({10, 0, 0});
  scaler->_point01 = &p1->transform();
  scaler->_point02 = &p2->transform();
  struct Case {
    engine::Vec3 car;
    float scale;
  };
  // The shrinking is not linear. Halfway, 0.05 of the full 0.2 is gone, a quarter, which fits 1 -
  // 0.2 * (1 - t)^2 with t the share of the way from point one to point two. The car at x -5 lies
  // beyond point one and still gets 0.8, so t is held at 0 there.
  for (const Case c : {Case{{10, 0, 0}, 1.0f}, Case{{0, 0, 0}, 0.8f}, Case{{5, 0, 0}, 0.95f}, Case{{-5, 3, 0}, 0.8f}}) {
    EXPECT_NEAR(scaler->GetCurrentScale(c.car), c.scale, 1e-5) << c.car.x;
  }
  p2->transform().SetPosition({0, 0, 0});
  // A path of no length gives no share to compute, so the scale falls back to 1.
  EXPECT_NEAR(scaler->GetCurrentScale({4, 0, 0}), 1.0f, 1e-6) << "both points in one place";
  // While the car stays inside, the target takes the scale.
  p2->transform().SetPosition({10, 0, 0});
  scaler->_scaleTarget = &world.Create("Tree", &scaler->object())->transform();
  PlaceCar(5);
  scaler->OnTriggerStay2D(CarCollider());
  EXPECT_NEAR(scaler->_scaleTarget->localScale().y, 0.95f, 1e-4);
}

TEST_F(PestProps, TheFishEyesPupilSitsOnTheLowerHalfTowardsTheTarget) {
  auto* eye = Prop<FishEye>("Eye");
  eye->transform().SetPosition({3, 4, 0});
  eye->_moveEyeTransform = &world.Create("Pupil", &eye->object())->transform();
  struct Case {
    engine::Vec3 target;
    engine::Vec2 offset;
  };
  // The pupil keeps 2 units from the eye's centre. A target 5 above gives (0, -2), the same as one
  // 5 below: the height is mirrored to the lower half. A target on the centre has no direction and
  // yields (2, 0).
  for (const Case c : {Case{{-5, 4, 0}, {-2, 0}}, Case{{9, 4, 0}, {2, 0}}, Case{{3, 9, 0}, {0, -2}},
                       Case{{3, -1, 0}, {0, -2}}, Case{{3, 4, 0}, {2, 0}}}) {
    const auto at = eye->PupilFor(c.target) - eye->transform().position();
    EXPECT_NEAR(at.x, c.offset.x, 1e-4) << c.target.x << ", " << c.target.y;
    EXPECT_NEAR(at.y, c.offset.y, 1e-4) << c.target.x << ", " << c.target.y;
  }
  // Whatever enters becomes the target, and the pupil follows it every frame.
  auto* fly = Collider("Fly");
  fly->transform().SetPosition({3, 10, 0});
  eye->OnTriggerEnter2D(fly);
  world.Step();
  EXPECT_NEAR(eye->_moveEyeTransform->position().y, 2.0f, 1e-4);
}

TEST_F(PestProps, ATimelineTriggerCarriesTheFrozenCarOnceAndFreesItAtTheEnd) {
  auto* trigger = Prop<TimelineTrigger>("Lift");
  trigger->_collider = trigger->object().AddComponent<engine::physics::BoxCollider2D>();
  // The freeze point is a child at the trigger's centre, so it starts on the car; otherwise that
  // gap would be added to the distances measured below.
  trigger->transform().SetPosition(Car()->transform().position());
  auto* point = world.Create("Point", &trigger->object());
  trigger->_carFreezePoint = &point->transform();
  trigger->_playable = Lift(trigger->object(), 2);
  world.Step();
  const float x0 = Car()->transform().position().x;
  trigger->OnTriggerEnter2D(Collider("Stranger"));
  EXPECT_FALSE(trigger->_hasTrigger) << "only a car starts it";
  trigger->OnTriggerEnter2D(CarCollider());
  EXPECT_EQ(Car()->State(), PestCardState::Freeze);
  EXPECT_FALSE(trigger->_collider->enabled());
  world.RunFor(1.0);
  EXPECT_EQ(Car()->State(), PestCardState::Freeze);
  EXPECT_NEAR(Car()->transform().position().x - x0, 2.5f, 0.2f) << "carried by the timeline";
  world.RunFor(1.2);
  EXPECT_EQ(Car()->State(), PestCardState::Moving) << "freed when the timeline ends";
  EXPECT_NEAR(Car()->transform().position().x - x0, 5.0f, 0.3f);
  EXPECT_FALSE(trigger->_car);
  // The collider is off by now, so a direct call is the way to show that the trigger itself
  // refuses a second ride.
  trigger->OnTriggerEnter2D(CarCollider());
  EXPECT_EQ(Car()->State(), PestCardState::Moving) << "once per level";
}

TEST_F(PestProps, ASeesawSoundsForOthersThanTheCarFromOneSecondOn) {
  auto* seesaw = Prop<Seesaw>("Seesaw");
  engine::physics::Collision2D ball, car;
  ball.collider = Collider("Ball");
  car.collider = CarCollider();
  world.RunFor(0.9);
  seesaw->OnCollisionEnter2D(ball);
  EXPECT_EQ(Cues("SeesawCLand"), 0) << "still settling";
  world.RunFor(0.2);
  seesaw->OnCollisionEnter2D(car);
  EXPECT_EQ(Cues("SeesawCLand"), 0) << "the car makes no clack";
  seesaw->OnCollisionEnter2D(ball);
  world.Step();
  // One cue in all after a full step: had either silent contact above sounded a frame late, the
  // count would be higher.
  EXPECT_EQ(Cues("SeesawCLand"), 1);
  // One gone before its second is up is left alone.
  auto* gone = Prop<Seesaw>("Gone");
  engine::Object::DestroyImmediate(&gone->object());
  world.RunFor(1.1);
  EXPECT_EQ(Cues("SeesawCLand"), 1);
}

TEST_F(PestProps, TheMirrorReflectsItsSourceThroughTheMirrorsPoint) {
  auto* mirror = world.Create("MirrorPoint");
  mirror->transform().SetPosition({2, 1, 0});
  auto* source = world.Create("Source");
  source->transform().SetPosition({5, -1, 3});
  auto* image = Prop<MirrorCamera>("Image");
  image->Mirror = &mirror->transform();
  image->objSrc = &source->transform();
  world.Step();
  EXPECT_TRUE(world.log().Contains("镜子物体初始位置： "));
  const auto at = image->transform().position();
  // Twice the mirror's point minus the source: 2 * 2 - 5 = -1 for x, 2 * 1 + 1 = 3 for y, 0 - 3 =
  // -3 for z.
  EXPECT_NEAR(at.x, -1, 1e-4);
  EXPECT_NEAR(at.y, 3, 1e-4);
  EXPECT_NEAR(at.z, -3, 1e-4);
  EXPECT_EQ(MirrorCamera::ProjectPointOntoPlane({3, 4, 5}, {0, 1, 0}, {0, 1, 0}), (engine::Vec3{3, 1, 5}));
}

TEST_F(PestProps, MirrorImagesFollowTheCarAlongTheDesk) {
  auto image = [&](const std::string& name) {
    auto* own = Sprite(name);
    auto* rts = own->object().AddComponent<RenderTextureToSprite>();
    rts->renderTexture = engine::RenderTexture::New(8, 4);
    rts->spriteRenderer = own;
    return rts;
  };
  auto* phone = image("Desk3-Mirror-Phone");
  phone->renderInterval = 3;
  auto* pen = image("Desk3-Mirror-Pen");
  auto* vrPen = Sprite("Desk3-VR-Pen");
  auto* glass = Sprite("Desk3-Mirror");
  world.Step();
  // Nothing here sets the type: it follows from the object's name and is there once the first step
  // is over.
  EXPECT_EQ(phone->type, 2);
  EXPECT_EQ(pen->type, 1);
  ASSERT_TRUE(phone->texture);
  EXPECT_EQ(phone->texture->width(), 8);
  struct Case {
    float x;
    bool shown;
    engine::Vec3 at;
  };
  // Over 5 units of car travel the image moves by 1 across and 0.5 up, that is 0.2 and 0.1 per
  // unit.
  for (const Case c : {Case{81, true, {-4.2f, -2.4f, -1}}, Case{86, true, {-3.2f, -1.9f, -1}}, Case{77.5f, false, {}},
                       Case{87.5f, false, {}}}) {
    SCOPED_TRACE(c.x);
    PlaceCar(c.x);
    world.Step();
    EXPECT_EQ(phone->spriteRenderer->enabled(), c.shown);
    if (!c.shown) continue;
    const auto at = phone->transform().localPosition();
    EXPECT_NEAR(at.x, c.at.x, 1e-3);
    EXPECT_NEAR(at.y, c.at.y, 1e-3);
    EXPECT_NEAR(at.z, c.at.z, 1e-3);
  }
  // Read back every third frame while the car is there.
  PlaceCar(82);
  world.Step();
  // Counted from after a step with the car in range, so that nine frames at an interval of 3 give
  // exactly three read-backs.
  const int before = phone->conversions;
  // A picture that no read-back could have made, so finding it again shows that an empty render
  // texture does not replace the sprite.
  auto placeholder = engine::ui::Sprite::Create(std::make_shared<engine::ui::Texture2D>(2, 2));
  phone->spriteRenderer->sprite = placeholder;
  world.Step(9);
  EXPECT_EQ(phone->conversions - before, 3);
  EXPECT_EQ(phone->spriteRenderer->sprite, placeholder) << "nothing drawn into the mirror's picture yet: it stays";
  // The pen's image and the mirror's outline from x 63 to 71.
  for (const Case c : {Case{69, true, {3, 0, 0}}, Case{68, true, {0, 0, 0}}, Case{72, false, {}}}) {
    // Here the case's at.x holds the outline width: 3 at 69, 0 at 68. The sprite vrPen is on
    // exactly when the pen's mirror image is off.
    SCOPED_TRACE(c.x);
    PlaceCar(c.x);
    world.Step();
    EXPECT_EQ(pen->spriteRenderer->enabled(), c.shown);
    EXPECT_EQ(vrPen->enabled(), !c.shown);
    if (c.shown) {
      EXPECT_FLOAT_EQ(glass->material()->GetFloat("_OutlineWidth"), c.at.x);
    }
  }
}

TEST_F(PestProps, ContactPropsAnimateAndSound) {
  auto* holder = world.Create("Cup", &Stage()->Map->object());
  // Adding the component to an active object could wake it before _animator is set, and the
  // animator would then not be switched off.
  holder->SetActive(false);
  auto* cup = holder->AddComponent<FishCup>();
  cup->_animator = holder->AddComponent<engine::anim::Animator>();
  holder->SetActive(true);
  world.Step();
  EXPECT_FALSE(cup->_animator->enabled()) << "still until hit";
  engine::physics::Collision2D contact;
  contact.collider = CarCollider();
  cup->OnCollisionEnter2D(contact);
  world.Step();
  EXPECT_TRUE(cup->_animator->enabled());
  EXPECT_EQ(Cues("CollisionCup"), 1);
  // The alpha changer fades in and out over half a second.
  auto* fade = Prop<AlphaChanger>("Fade");
  fade->_alphaTarget = Sprite("Bush");
  fade->OriginAlpha = {1, 1, 1, 1};
  fade->EnterAlpha = {1, 1, 1, 0.3f};
  // The prop woke before its target and colours were set, so this runs its start again with them
  // in place.
  fade->OnEnable();
  fade->OnTriggerEnter2D(CarCollider());
  world.RunFor(0.3);
  fade->OnTriggerEnter2D(CarCollider());  // another collider of the car: the fade goes on
  // 0.55 s after the first entry the half-second fade is over. Had the second entry restarted it,
  // only half of it would be done now.
  world.RunFor(0.25);
  EXPECT_NEAR(fade->_alphaTarget->color.a, 0.3f, 1e-3);
  fade->OnTriggerExit2D(CarCollider());
  world.RunFor(0.55);
  EXPECT_NEAR(fade->_alphaTarget->color.a, 1.0f, 1e-3);
}

}  // namespace
}  // namespace orvo::pestcontrol

namespace orvo::pestcontrol {
namespace {

// Props whose level data lacks a part: a log line where the part is a timeline, nothing else happens,
// and the level plays on.
TEST_F(PestProps, PropsMissingTheirPartsLogAndTheLevelPlaysOn) {
  auto* sw = Prop<WaterSwitch>("BareSwitch");
  // The timeline is asked for at the third spray, so fewer would not reach the missing part.
  for (int i = 0; i < 3; ++i) sw->WaterTrigger();
  EXPECT_TRUE(world.log().Contains("the switch BareSwitch has no timeline to start"));
  auto* lift = Prop<TimelineTrigger>("BareLift");
  lift->OnTriggerEnter2D(CarCollider());
  EXPECT_TRUE(world.log().Contains("the timeline trigger BareLift has no timeline"));
  world.Step(2);
  EXPECT_EQ(Car()->State(), PestCardState::Moving) << "nothing carries it, so it is let go at once";
  engine::physics::Collision2D contact;
  contact.collider = CarCollider();
  Prop<FishCup>("BareCup")->OnCollisionEnter2D(contact);
  Prop<PestCarCollisionPlayAudio>("BareBell")->OnCollisionEnter2D(contact);
  Prop<PestCarCollisionPlaySkeleton>("BareFrog")->OnCollisionEnter2D(contact);
  Prop<PestCarTriggerPlayAnim>("BareFlowers")->OnTriggerEnter2D(CarCollider());
  Prop<AlphaChanger>("BareBush")->OnTriggerEnter2D(CarCollider());
  Prop<AlphaChangeByWater>("BareDirt")->WaterTrigger();
  Prop<TimelineWater>("BareMill")->WaterTrigger();
  Prop<DistanceScaler>("BareScaler")->OnTriggerStay2D(CarCollider());
  Prop<FishEye>("BareEye")->OnTriggerEnter2D(CarCollider());
  Prop<MirrorCamera>("BareMirror");
  Prop<RenderTextureToSprite>("Desk3-Mirror-Phone");
  // Inside the stretch where the phone's image is shown, so that it tries to draw and reports its
  // missing picture.
  PlaceCar(82);
  world.Step(3);
  for (const char* line : {"the cup BareCup has no animator", "BareFlowers has no animator to fire",
                           "the mirror image Desk3-Mirror-Phone lacks its picture"})
    EXPECT_TRUE(world.log().Contains(line)) << line;
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::pestcontrol
