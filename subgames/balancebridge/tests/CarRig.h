/*
 * Builds the smallest car that can really drive, so that car tests need no scene. The constructor
 * fills the shared clip table, lays the ground, assembles the car with its wheels and registers it
 * last, once its parts are connected. The destructor empties the clip table and the registry
 * again. Both are shared beyond the rig, so two rigs must not live at the same time.
 */
#pragma once
// A car on flat ground built in code: a body with two motor wheels, the art's pivot, the move and
// freeze controllers, registered with the element registry; the audio service with the engine clips.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/car/BalanceBridgeCar.h"

namespace orvo::balancebridge::testing {

namespace P = engine::physics;

struct CarRig {
  engine::SceneObject* ground = nullptr;
  BalanceBridgeCar* car = nullptr;
  BalanceBridgeCarMove* move = nullptr;
  BalanceBridgeAudio* audio = nullptr;

  static engine::SceneObject* Block(engine::testing::TestWorld& world, const char* name, engine::Vec3 at,
                                    engine::Vec2 size) {
    auto* o = world.Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<P::BoxCollider2D>()->SetSize(size);
    return o;
  }

  // Needs `car` to be set already, because the joint sits on the car's object and connects to the
  // wheel's own body. The wheel's local position and the joint's anchor use the same point; if
  // they differed, the joint would pull the wheel away from where it was placed.
  P::WheelJoint2D* Wheel(engine::testing::TestWorld& world, const char* name, float x) {
    auto* wheel = world.Create(name, &car->object());
    wheel->SetTag("Player");
    wheel->transform().SetLocalPosition({x, -0.35f, 0});
    auto* wheelBody = wheel->AddComponent<P::Rigidbody2D>();
    wheel->AddComponent<P::CircleCollider2D>()->SetRadius(0.3f);
    auto* joint = car->object().AddComponent<P::WheelJoint2D>();
    joint->SetConnectedBody(wheelBody);
    joint->SetAnchor({x, -0.35f});
    joint->SetUseMotor(true);
    joint->SetMaxMotorTorque(200.0f);
    return joint;
  }

  explicit CarRig(engine::testing::TestWorld& world) {
    BalanceBridgeAudioClip::Clear();
    BalanceBridgeAudioClip::CarMoveNormalSound = engine::audio::AudioClip::Placeholder("CarMoveNormal", 2);
    BalanceBridgeAudioClip::CarMoveBlockedSound = engine::audio::AudioClip::Placeholder("CarMoveBlocked", 2);
    audio = world.CreateWith<BalanceBridgeAudio>("Audio");
    ground = Block(world, "Ground", {0, -1, 0}, {200, 1});
    auto* o = world.Create("Car");
    // The ground's top is at -0.5. The wheels' centres start at 0.3 - 0.35 = -0.05 and their
    // lowest points at -0.35, so the car drops 0.15 before it rests. Tests have to let it settle
    // first.
    o->transform().SetPosition({0, 0.3f, 0});
    o->SetTag("Player");
    auto* body = o->AddComponent<P::Rigidbody2D>();
    o->AddComponent<P::BoxCollider2D>()->SetSize({2, 0.5f});
    car = o->AddComponent<BalanceBridgeCar>();
    car->ID = "Car";
    car->Body = body;
    move = o->AddComponent<BalanceBridgeCarMove>();
    o->AddComponent<BalanceBridgeCarFreezeController>();
    car->Pivot = &world.Create("Pivot", o)->transform();
    car->RearWheel = Wheel(world, "RearWheel", -0.7f);
    car->FrontWheel = Wheel(world, "FrontWheel", 0.7f);
    Dox44::SElement::SceneElementManager::Instance().RegisterElement(car);
  }
  ~CarRig() {
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    BalanceBridgeAudioClip::Clear();
  }
  BalanceBridgeCarMoveModel& model() const { return *car->MoveModel; }
  float X() const { return car->transform().position().x; }
};

}  // namespace orvo::balancebridge::testing
