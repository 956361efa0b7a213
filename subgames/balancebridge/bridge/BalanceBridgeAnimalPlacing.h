#pragma once
// The child's hands on a chain bridge: pressing a palette item makes a new animal under the finger, an
// animal released over an open chain hangs at the bottom of its stack, one released elsewhere goes; an
// animal the child hung may be moved to the other chain or dropped away. Only a playing bridge listens.
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "foundation/elements/ElementParts.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"

namespace orvo::balancebridge {

class BalanceBridgeElement;
class BalanceBridgeIronChain;

// The drop areas the animal in the hand touches, in the order it entered them.
template <class Area>
class TouchedAreas {
 public:
  void Add(Area* area) {
    for (auto& held : _areas)
      if (held == area) return;
    _areas.emplace_back(area);
  }
  void Remove(Area* area) {
    std::erase_if(_areas, [area](const engine::Ref<Area>& held) { return !held || held == area; });
  }
  void Clear() { _areas.clear(); }
  // The first entered that still exists, or null.
  Area* First() const {
    for (auto& held : _areas)
      if (held) return held.get();
    return nullptr;
  }
  bool Empty() const { return First() == nullptr; }

 private:
  std::vector<engine::Ref<Area>> _areas;
};
using TouchedChains = TouchedAreas<BalanceBridgeIronChain>;

// The pointer on the plane z = 0, seen through `camera`; the origin without a camera.
engine::Vec3 PointerOnPlane(const engine::Camera* camera);

// The "Enemy" layer alone; nothing (with a warning) when the layer is unknown.
uint32_t EnemyLayerMask();
// A one-off effect on the sub-game's audio, when there is one.
void PlayEffectSound(const Clip& clip);

// Polls the pointer for presses on the own collider with `mask`; the owner decides what a press means.
bool PressedOwnCollider(const engine::Component& self, const engine::Camera* camera, uint32_t mask);

class Level1DragAnimal : public engine::Behaviour {
 public:
  BalanceBridgeLevel1AnimalType animalType = BalanceBridgeLevel1AnimalType::鸡;
  engine::Ref<BalanceBridgeElement> mElement;
  engine::Ref<engine::Camera> mainCamera;
  bool isMouseDown = false;

  bool CheckMouseClick() const;
  void Start() override;
  void OnEnable() override { isMouseDown = false; }
  void Update() override;
};

class Level1Animal : public engine::Behaviour,
                     public engine::physics::ITriggerEnter2D,
                     public engine::physics::ITriggerExit2D {
 public:
  BalanceBridgeLevel1AnimalType animalType = BalanceBridgeLevel1AnimalType::鸡;
  engine::Ref<BalanceBridgeElement> mElement;
  engine::Ref<engine::Camera> mainCamera;
  bool isMouseDown = false;
  bool IsLock = false;
  engine::Ref<BalanceBridgeIronChain> mAffiliationCollider;

  void SetPos(float x, float y, float z);
  // Only the "Enemy" layer: a hung animal in front of a drop area is still hit.
  bool CheckMouseClick() const;
  void Start() override;
  void OnEnable() override { isMouseDown = false; }
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;
};

// What both of a bridge's hands share: the drag flag, the touched chains, the pointer on the plane.
class BalanceBridgeHandController : public Dox44::SElement::ElementBehavior<BalanceBridgeElement> {
 public:
  bool mDragging = false;
  TouchedChains mTriggerObjects;
  engine::Ref<Level1Animal> mAnimal;

  bool BalanceBridgeIronChainIsSelf(const BalanceBridgeIronChain& chain) const;
  engine::Vec3 GetMouseWorldPosition() const;
  // An animal still in the hand goes at once.
  void OnDisable() override;

 protected:
  // Keeps the animal in the hand under the finger, shown.
  void Follow();
  void DropHeld();
};

class BalanceBridgeDragAnimalController : public BalanceBridgeHandController {
 public:
  engine::Ref<Level1DragAnimal> mDragAnimal;

  void AnimalClickedDown(Level1DragAnimal& item);
  void AnimalClickedUp(Level1DragAnimal& item);
  void TriggerEnterIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain);
  void TriggerExitIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain);
  void HandleUpdate() override;
  void OnEnable() override;
};

class BalanceBridgeAnimalController : public BalanceBridgeHandController {
 public:
  void AnimalClickedDown(Level1Animal& animal);
  void AnimalClickedUp(Level1Animal& animal);
  void TriggerEnterIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain);
  void TriggerExitIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain);
  void HandleUpdate() override;
  void OnEnable() override;
};

}  // namespace orvo::balancebridge
