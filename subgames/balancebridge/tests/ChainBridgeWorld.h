#pragma once
// The first level's bridges on the shipped scene: handles on a bridge and its parts, chains set to known
// animals, bridges cloned from a shipped one under another ID, and the child's pointer on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "subgames/balancebridge/tests/BalanceBridgeWorld.h"

namespace orvo::balancebridge::testing {

using Kind = BalanceBridgeLevel1AnimalType;

class ChainBridges : public BalanceBridgeVisit {
 protected:
  static BalanceBridgeElement* Bridge(const std::string& id) {
    return Dox44::SElement::SceneElementManager::Instance().Resolve<BalanceBridgeElement>(id);
  }
  static BalanceBridgeElementIronChainView& Chains(BalanceBridgeElement& b) { return *b.ChainView(); }
  static BalanceBridgeIronChain& Left(BalanceBridgeElement& b) { return *Chains(b).LeftIronChain; }
  static BalanceBridgeIronChain& Right(BalanceBridgeElement& b) { return *Chains(b).RightIronChain; }

  static std::vector<Level1Animal*> Animals(BalanceBridgeIronChain& chain) {
    std::vector<Level1Animal*> out;
    for (auto* child : chain.IronChain->object().children())
      if (auto* a = child->GetComponent<Level1Animal>()) out.push_back(a);
    return out;
  }
  static void Clear(BalanceBridgeIronChain& chain) {
    for (auto* child : chain.IronChain->object().children()) engine::Object::DestroyImmediate(child);
  }
  // Both chains with generated (locked) animals only, the model weighed again.
  static void Hang(BalanceBridgeElement& b, const AnimalList& left, const AnimalList& right) {
    Clear(Left(b));
    Clear(Right(b));
    Chains(b).GenAnimalLeft(left);
    Chains(b).GenAnimalRight(right);
    b.UpdateModelWeight();
  }
  // An animal as the child leaves it: open, and hung on the chain.
  static Level1Animal* Place(BalanceBridgeElement& b, BalanceBridgeIronChain& chain, Kind kind) {
    auto* made = b.LevelTemplates->GenAnimal(kind);
    auto* animal = made->GetComponent<Level1Animal>();
    animal->mElement = &b;
    animal->mAffiliationCollider = &chain;
    made->SetParent(&chain.IronChain->object(), false);
    made->SetActive(true);
    Chains(b).UpdatePosition();
    b.UpdateModelWeight();
    return animal;
  }
  // The beam's turn in degrees, counter-clockwise positive.
  static float Angle(BalanceBridgeElement& b) {
    float z = b.BeamView()->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  static bool StarsShown(BalanceBridgeElement& b) {
    for (auto& control : b.BeamView()->SkeletonControls)
      if (!control || !control->object().activeSelf()) return false;
    return !b.BeamView()->SkeletonControls.empty();
  }
  static bool WallUp(BalanceBridgeElement& b) { return b.WallView()->mStartTriggerCollider->activeSelf(); }

  // A copy of a shipped bridge `dx` further right, set up afresh under `id`.
  BalanceBridgeElement* Clone(BalanceBridgeElement& source, const std::string& id, bool startEquality, float dx) {
    auto* copy = engine::Instantiate(source.object(), source.object().parent());
    copy->transform().SetPosition(source.transform().position() + engine::Vec3(dx, 0, 0));
    auto* element = copy->GetComponent<BalanceBridgeElement>();
    auto* chains = copy->GetComponent<BalanceBridgeElementIronChainView>();
    Clear(*chains->LeftIronChain);
    Clear(*chains->RightIronChain);
    element->ID = id;
    element->StartEquality = startEquality;
    Dox44::SElement::SceneElementManager::Instance().RegisterElement(element);
    return element;
  }

  std::string WarningShown() const {
    auto* page = View<BalanceBridgeWarningHintUI>();
    return Shown(page) ? page->WarningText->text : std::string();
  }
  size_t Played(const std::string& clip) { return world.log().Count("[audio] started " + clip); }

  // The pointer in screen pixels over a world point.
  static engine::Vec2 Screen(engine::Vec3 world) {
    const auto p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Press at `from`, move to `to` over ten frames, hold there two frames and release; runs until done.
  void DragTo(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec2 a = Screen(from), b = Screen(to);
    injector.Press(a);
    for (int i = 1; i <= 10; ++i) injector.Move(a + (b - a) * (static_cast<float>(i) / 10.0f));
    injector.Wait(2);
    injector.Release(b);
    ASSERT_TRUE(world.RunUntil([&] { return injector.Idle(); }, 5.0));
    world.Step(2);
  }
  static engine::Vec3 Top(BalanceBridgeIronChain& chain) {
    return chain.IronChain->transform().position() + engine::Vec3(0, 1.0f, 0);
  }
  static engine::Vec3 PaletteItem(BalanceBridgeElement& b, const std::string& name) {
    return b.object().FindChild("Palette/" + name)->transform().position();
  }

  engine::InputInjector injector;
};

}  // namespace orvo::balancebridge::testing
