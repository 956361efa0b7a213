#pragma once
// What a chain bridge and a balloon bridge do alike: the model copied from the chains, the balance test,
// the reaction to a change and the win sequence. `T` names the element, the view types its parts; `T`
// supplies `OpenRoad()` (the wall or obstacle goes) and its beam view the tilts `SetBridgeBalance2Left`
// and `SetBridgeBalance2Right`.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "foundation/elements/GenericSceneElement.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"
#include "subgames/balancebridge/bridge/BridgeParts.h"
#include "subgames/balancebridge/car/BalanceBridgeCar.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

template <class T, class ChainViewT, class BeamViewT>
class BridgeElementBase : public Dox44::SElement::GenericSceneElement<T, BalanceBridgeElementState> {
 public:
  using BridgeState = BalanceBridgeElementState;

  engine::Ref<BalanceBridgeCar> Car;  // injected; the bridge does not use it
  BalanceBridgePartModel* PartModel = nullptr;
  bool StartEquality = false;

  ChainViewT* ChainView() const { return View<ChainViewT>(); }
  BeamViewT* BeamView() const { return View<BeamViewT>(); }

  BridgeState State() const { return this->IsInit ? Self().StateModel().CurrentState() : BridgeState::Null; }
  void SetState(BridgeState state) {
    if (this->IsInit) this->StateModel().SetCurrentState(state);
  }
  bool IsPlaying() const { return State() == BridgeState::Playing; }
  bool IsWin() const { return State() == BridgeState::Win; }
  void SetWinState() { SetState(BridgeState::Win); }
  // `Standby` to `Playing`; nothing in the other states.
  void StartPlaying() {
    if (State() == BridgeState::Standby) SetState(BridgeState::Playing);
  }

  void UpdateModelWeight() {
    if (!PartModel) return;
    PartModel->SetLeftWeightList(GetSourceLeftWeightList());
    PartModel->SetLeftWeight(GetSourceLeftWeight());
    PartModel->SetRightWeightList(GetSourceRightWeightList());
    PartModel->SetRightWeight(GetSourceRightWeight());
  }
  AnimalList GetSourceLeftWeightList() const { return ChainView() ? ChainView()->GetLeftWeightList() : AnimalList{}; }
  int GetSourceLeftWeight() const { return ChainView() ? ChainView()->GetLeftWeight() : 0; }
  AnimalList GetSourceRightWeightList() const { return ChainView() ? ChainView()->GetRightWeightList() : AnimalList{}; }
  int GetSourceRightWeight() const { return ChainView() ? ChainView()->GetRightWeight() : 0; }

  // Equal weights with different animals, not both sides empty (which also count as the same).
  bool CheckWin() const {
    return PartModel && PartModel->LeftWeight == PartModel->RightWeight && !PartModel->IsSame() &&
           !PartModel->HasNullAnimal();
  }

  // Weighs again: wins, warns and levels out over `duration`, or tilts over `duration`.
  void Reweigh(float duration) {
    if (!this->IsInit) return;
    UpdateModelWeight();
    if (CheckWin()) {
      SetWinState();
      return;
    }
    auto* beam = BeamView();
    if (PartModel->LeftWeight == PartModel->RightWeight) {
      ShowBalancedWarning(PartModel->LeftWeight == 0, this->ID);
      if (beam) LevelBeam(beam->transform(), duration);
      return;
    }
    if (!beam) return;
    if (PartModel->LeftWeight > PartModel->RightWeight) {
      beam->SetBridgeBalance2Left(duration);
    } else {
      beam->SetBridgeBalance2Right(duration);
    }
  }

  // The win state's entry. Hosted on the bridge: a level restarted or left drops the rest.
  void OnWin() {
    if (this->sceneObject() && this->object().activeInHierarchy()) this->StartRoutine(WinSequence());
  }

 protected:
  template <class V>
  V* View() const {
    auto& views = Self().Views();
    return this->IsInit && views.template Contains<V>() ? views.template Get<V>() : nullptr;
  }
  T& Self() const { return const_cast<T&>(static_cast<const T&>(*this)); }

 private:
  engine::Routine WinSequence() {
    engine::Log::Info(std::string(kWinStateLog));
    auto* beam = BeamView();
    if (beam && !PartModel->StartEquality) beam->SetSkeletonStarActive(true);
    if (beam) co_await LevelBeam(beam->transform(), kBeamWinTime);
    Self().OpenRoad();
    PartModel->SetComplete(true);
  }
};

}  // namespace orvo::balancebridge
